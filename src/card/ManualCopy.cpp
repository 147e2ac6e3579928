/*
 * Helpers for the manual copy screen: they format the card's free space, choose which files a
 * "copy all" sends, delete the card's MP3 files and run a copy onto the card. planCopyAll builds
 * the pairs that copyToCard takes. copyToCard copies onto a CardRoot, which leaves flushing to the
 * caller, so it flushes the card itself after every copy and turns each failure into a line of the
 * report.
 */
#include "card/ManualCopy.h"

#include "app/Operation.h"

#include "app/Language.h"
#include "card/DiskSpace.h"
#include "media/Mp3Info.h"

#include <QDir>
#include <QFile>
#include <algorithm>

// qRound64 rounds half away from zero, so 1536.5 Kb shows as "1,537Kb" in an English locale.
QString formatKb(double kb, const QLocale& locale) { return locale.toString(qRound64(kb)) + "Kb"; }

QString freeSpaceCaption(const QString& cardPath, const QLocale& locale)
{
    const double kb = GetDiskSpace(cardPath);
    // GetDiskSpace gives Kb, and formatSize takes bytes: 2048 Kb becomes 2048 * 1024 = 2097152
    // bytes.
    return GetString("0180002") + ": " + formatKb(kb, locale) + " (" + formatSize(qint64(kb * 1024), locale) + ")";
}

bool cardHolds(const QString& cardPath, const QString& name) { return !findEntryIgnoringCase(cardPath, name).isEmpty(); }

QList<CopyPair> planCopyAll(const QString& folder, const QStringList& names, const QString& cardPath)
{
    QList<CopyPair> pairs;
    for (const QString& name : names) {
        const QString source = AddBackslash(folder) + name;
        // A name the card already has in any case is skipped, so running "copy all" twice sends
        // nothing the second time.
        if (!IsPlayerCompatibleMp3(GetMp3Info(source)) || cardHolds(cardPath, name))
            continue;
        // A source that appears twice in `names`, even in another case, is planned once; each name
        // is checked against every pair planned so far.
        const bool listed = std::any_of(pairs.cbegin(), pairs.cend(), [&](const CopyPair& pair) {
            return pair.source.compare(source, Qt::CaseInsensitive) == 0;
        });
        if (!listed)
            pairs.append({source, AddBackslash(cardPath) + name});
    }
    return pairs;
}

QStringList deleteCardMp3Files(const QString& cardPath)
{
    QStringList failed;
    for (const QString& name : mp3FilesIn(cardPath))
        if (!QFile::remove(AddBackslash(cardPath) + name))
            failed << name;
    return failed;
}

OperationReport copyToCard(const QList<CopyPair>& pairs, const QString& cardPath, OperationHost& host)
{
    OperationReport report;
    // The pairs keep knownToDiffer false, so each file is compared with the card's copy before it
    // is written.
    const CopyOutcome copied = CopyFilePairs(pairs, CardRoot(cardPath), host);
    for (const CopyFailure& failure : copied.failures)
        report.add(OperationProblem::Kind::NotCopied, ExtractFileName(failure.destination), failure.reason);
    // The flush runs after a cancel or failure too, because the files already copied still need
    // it.
    if (const QString error = flushFileSystem(cardPath); !error.isEmpty())
        report.add(OperationProblem::Kind::Unreachable, cardPath, error);
    // Cancelled outranks any problems; otherwise a single problem, a failed flush included, makes
    // the report Incomplete.
    if (copied.cancelled)
        report.status = OperationReport::Status::Cancelled;
    else if (!report.problems.isEmpty())
        report.status = OperationReport::Status::Incomplete;
    return report;
}
