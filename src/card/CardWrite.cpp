/*
 * Copies a saved project to one or more memory cards. CardPlanner reads the project folder and its
 * three databases once into a CardWritePlan: ordered steps of source and card-name pairs with the
 * MP3 step last, plus the rows left out and any missing file. CardWriter then takes one card
 * through a fixed order: a probe that the card can be written, matching the plan against the
 * card's listing so identical files are skipped, a room check, the copies step by step, a flush, a
 * read-back comparison and the final notice. writeCards plans from the first request and writes
 * every card from that one plan, on one thread per card when there are several.
 */
#include "card/CardWrite.h"

#include "app/Database.h"
#include "app/Helpers.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/ProgramFolder.h"
#include "app/Operation.h"
#include "card/FileCopy.h"
#include "card/DiskSpace.h"
#include "app/ProgressWindow.h"
#include "project/FileNames.h"
#include "project/ProjectFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlError>

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <thread>
#include <vector>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

// Each list of the final notice names at most this many files, then ends with "...".
constexpr int kListedProblems = 15;

QString crlf() { return QStringLiteral("\r\n"); }

// The regular files of the folder's root whose names match `pattern`, without regard to case.
QStringList filesMatching(const QString& folder, const QString& pattern)
{
    QDir dir(folder);
    dir.setNameFilters({pattern});
    dir.setFilter(QDir::Files | QDir::NoDotAndDotDot);
    // Sorted by name without regard to case, so the files of a step go to the card in a stable
    // order.
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}

// A line of the diagnostic log, when the log is on.
void logLine(const QString& text)
{
    if (AppSettings.DebugLogging)
        WriteLog(text);
}

// Any name ending in _LOCAL_.m3u matches, in any case.
bool isLocalPlaylistFile(const QString& name) { return name.endsWith("_LOCAL_.m3u", Qt::CaseInsensitive); }

// Appends the line "test" to the card's test.txt (made when missing, never its folder): empty
// text when that worked, else the system's reason.
QString appendProbeLine(const QString& path)
{
    // The POSIX open appends and creates without truncating. Mode 0666 is reduced by the process
    // umask.
    const int file = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (file < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    const QByteArray line = "test\r\n";
    const ssize_t written = ::write(file, line.constData(), size_t(line.size()));
    // A short write is reported as ENOSPC; for example, 3 of the 6 bytes written gives the
    // no-space reason. A close error is used only when the write itself had no error.
    int error = written < 0 ? errno : written < line.size() ? ENOSPC : 0;
    if (::close(file) != 0 && !error)
        error = errno;
    return error ? QString::fromLocal8Bit(std::strerror(error)) : QString();
}

// ---- planning: the project folder and its databases ----

class CardPlanner {
public:
    // Keeps a reference to the request, so the request must outlive the planner. The project
    // folder is listed once, here.
    explicit CardPlanner(const CardWriteRequest& request) : m_request(request), m_sources(request.projectFolder) {}
    CardWritePlan run();

private:
    // The project folder's entry of that name, in any case (the folder is listed once).
    QString projectPath(const QString& name) const { return m_sources.inProjectFolder(name); }
    void fixedFile(CardWritePlan::Step& step, const QString& name, bool required);
    void matching(CardWritePlan::Step& step, const QStringList& patterns, bool withoutLocalPlaylists = false);
    void plan(const QString& source, const QString& cardName);
    bool planRowFiles(const char* database, const QString& orderBy);
    void leaveOut(const QString& database, const QString& name, const QString& reason);

    const CardWriteRequest& m_request;
    CardWritePlan m_plan;
    const CardRowSources m_sources;
    QSet<QString> m_planned; // source and card name of every planned MP3 file, case folded
};

// A missing required file becomes a plan problem; a missing optional file is skipped without a
// word.
void CardPlanner::fixedFile(CardWritePlan::Step& step, const QString& name, bool required)
{
    const QString source = projectPath(name);
    if (QFileInfo(source).isFile())
        step.files.append({source, name});
    else if (required)
        m_plan.problems.append({name, QObject::tr("the project folder holds no such file")});
}

// Patterns are used in the order given, and each pattern's matches are sorted. When
// withoutLocalPlaylists is set, local playlists are dropped.
void CardPlanner::matching(CardWritePlan::Step& step, const QStringList& patterns, bool withoutLocalPlaylists)
{
    for (const QString& pattern : patterns)
        for (const QString& name : filesMatching(m_request.projectFolder, pattern))
            if (!(withoutLocalPlaylists && isLocalPlaylistFile(name)))
                step.files.append({projectPath(name), name});
}

// Always adds to the last step, the MP3 step, so run must set the steps first. The NUL between the
// two parts keeps "a"+"bc" apart from "ab"+"c". Because of case folding, a pair that differs only
// in case is planned once, while one source under two card names is planned twice.
void CardPlanner::plan(const QString& source, const QString& cardName)
{
    const QString key = (source + QChar(0) + cardName).toCaseFolded();
    if (m_planned.contains(key))
        return;
    m_planned.insert(key);
    m_plan.steps.last().files.append({source, cardName});
}

void CardPlanner::leaveOut(const QString& database, const QString& name, const QString& reason)
{
    // The third field marks a row left out, which the final notice lists apart from files that
    // were not copied.
    m_plan.problems.append({database + ": " + name, reason, true});
    logLine("Card write: row of " + database + " left out: " + name + " (" + reason + ")");
}

// Returns false only when a row's file is found nowhere; that row becomes missingFile and the
// later rows are not read. An absent database is skipped. An unreadable database is recorded as a
// left-out problem and the planning goes on.
bool CardPlanner::planRowFiles(const char* database, const QString& orderBy)
{
    if (!m_sources.holds(database))
        return true;
    // A database that cannot be read names files that would be missing from the card unseen.
    const QString file = projectPath(database);
    // Read only, in one pass: a plain query rather than an editable row set.
    DbConnection connection("card-write");
    // When open fails, no query runs and the rows stay empty; the check below then reports the
    // connection's error.
    const QList<QVariantList> rows = connection.open(file)
        ? connection.queryRows("SELECT [Alias],[FileName],[FilePath] FROM [List] ORDER BY " + orderBy)
        : QList<QVariantList>();
    if (!connection.isOpen() || connection.lastError().type() != QSqlError::NoError) {
        m_plan.problems.append({ExtractFileName(file), connection.lastError().text(), true});
        return true;
    }
    for (const QVariantList& row : rows) {
        const QString alias = row[0].toString();
        const QString fileName = row[1].toString();
        const QString filePath = row[2].toString();
        // An unusable row is logged and left out, and the rows after it are still planned.
        if (!isUsableCardRow(alias, fileName)) {
            leaveOut(database, alias.isEmpty() ? fileName : alias,
                     QObject::tr("the card name or the file name is not a plain file name"));
            continue;
        }
        const QString source = m_sources.source(alias, filePath, fileName);
        if (source.isEmpty()) {
            // An input association is named by its file name, a playlist or schedule row by its path.
            const bool inputRow = QString(database) == kInputDatabase;
            m_plan.missingFile = inputRow ? fileName : AddBackslash(filePath) + fileName;
            return false;
        }
        plan(source, alias);
    }
    return true;
}

// Steps run in this order: databases (no progress advance), project files, playlists, the report's
// files, then the MP3 step. Analyzer.mp3 comes first in the MP3 step when the project asks for it.
CardWritePlan CardPlanner::run()
{
    m_plan.removeLocalPlaylists = m_request.player.leavesLocalPlaylistsOffCard();
    CardWritePlan::Step databases{"0070014", false, {}};
    for (const char* database : {kInputDatabase, kPlaylistDatabase, kSchedulerDatabase})
        fixedFile(databases, database, false);
    CardWritePlan::Step projectFiles{"0070015", true, {}};
    fixedFile(projectFiles, kDeviceFileName, true);
    fixedFile(projectFiles, kProjectFileName, true);
    CardWritePlan::Step playlists{"0070016", true, {}};
    matching(playlists, {"*.m3u"}, m_plan.removeLocalPlaylists);
    fixedFile(playlists, "PALIN.TXT", false);
    matching(playlists, {"*.pal"});
    CardWritePlan::Step report{"0070017", true, {}};
    matching(report, {"*.htm", "*.jpg", "*.gif"});
    m_plan.steps = {databases, projectFiles, playlists, report, {"0070013", true, {}}};

    if (m_request.analyzer)
        plan(AddBackslash(m_request.programFolder) + "Analyzer.mp3", "Analyzer.mp3");
    const QString everyRow = "[NPlaylist],[Pos] ASC";
    // Each input association has a card name of its own: a file used by two combinations goes to
    // the card twice, once under each name.
    const bool found = (!m_request.player.hasInputs()
                        || planRowFiles(kInputDatabase, "[Pos] ASC"))
        && planRowFiles(kPlaylistDatabase, everyRow) && planRowFiles(kSchedulerDatabase, everyRow);
    // A missing file empties the whole MP3 step, Analyzer.mp3 included, while the other steps stay
    // planned.
    if (!found)
        m_plan.steps.last().files.clear();
    return m_plan;
}

// ---- writing one card ----

// A file of the card's root as the listing found it.
struct CardEntry {
    QString name;
    qint64 size = 0;
    // Stays false with size 0 when fstatat fails; it is also false for a symbolic link, a folder
    // or any other non-regular entry.
    bool regular = false;
};

// The card's root listed once, by case-folded name: names on a card do not differ by case.
QHash<QString, CardEntry> listCard(const CardRoot& card)
{
    QHash<QString, CardEntry> entries;
    const int folder = card.open();
    if (folder < 0)
        return entries;
    DIR* dir = ::fdopendir(folder);
    if (!dir) {
        ::close(folder);
        return entries;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray raw(entry->d_name);
        if (raw == "." || raw == "..")
            continue;
        struct stat info {};
        CardEntry found{QFile::decodeName(raw), 0, false};
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0) {
            found.regular = S_ISREG(info.st_mode);
            found.size = qint64(info.st_size);
        }
        entries.insert(found.name.toCaseFolded(), found);
    }
    ::closedir(dir);
    return entries;
}

qint64 fileSize(const QString& path)
{
    struct stat info {};
    // A file that cannot be read by stat counts as 0 bytes.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? qint64(info.st_size) : 0;
}

// The bytes a file of `size` bytes needs on the card beyond the file of its name it replaces there.
qint64 netFootprint(const VolumeRoom& room, qint64 size, const CardEntry& replaced)
{
    // A replaced regular file gives back its own footprint, so the result is negative when the new
    // file is smaller. A missing or non-regular entry gives back nothing.
    return room.footprint(size) - (replaced.regular ? room.footprint(replaced.size) : 0);
}

class CardWriter {
public:
    CardWriter(const CardWriteRequest& request, const CardWritePlan& plan, OperationHost& host)
        : m_request(request), m_plan(plan), m_host(host), m_progress(host.progress()), m_card(request.cardPath)
    {
        m_outcome.cardPath = request.cardPath;
        // The plan's problems come first, so rows left out during planning reach this card's final
        // notice and report.
        m_outcome.problems = plan.problems;
    }

    CardWriteOutcome run();

private:
    // A plan step with each file's destination path on the card, leaving out files the card
    // already holds.
    struct Step {
        const char* code;
        bool advance;
        QList<CopyPair> pairs;
    };

    bool probe();
    // The plan's steps with the card's own spelling of each name, without the files the card
    // holds already.
    void resolve();
    bool roomForAll();
    void copySteps();
    void copyNow(const QList<CopyPair>& pairs);
    void removeLocalPlaylists();
    void flushCard();
    void verify();
    CardWriteOutcome finish();
    void stopForMissingFile();
    QString cardPath(const QString& name) const { return AddBackslash(m_request.cardPath) + name; }
    void notOnCard(const QString& destination, const QString& reason);
    // The card is gone: the write copies nothing more, and what it copied went with the card.
    void cardWentAway(const QString& reason);
    void setStep(const char* code, bool advance);

    const CardWriteRequest& m_request;
    const CardWritePlan& m_plan;
    OperationHost& m_host;
    ProgressWindow& m_progress;
    CardWriteOutcome m_outcome;
    const CardRoot m_card;
    // The card's listing from resolve. Names planned but not yet on the card are added with
    // regular false, so they replace nothing in the room count.
    QHash<QString, CardEntry> m_onCard;
    QList<Step> m_steps;
    ByteTally m_bytes;
    QString m_cardGone;      // why the card went away during the write; empty while it is there
    QList<CopyPair> m_copied; // the card files written so far
};

void CardWriter::setStep(const char* code, bool advance)
{
    m_progress.setOperazione(GetString(code));
    // Only steps flagged to advance move the progress bar.
    if (advance)
        m_progress.Step(0, false);
}

// test.txt is deleted whether or not the append worked. On failure, the card path and the system's
// reason become a problem, a notice is shown, and run stops with NotWritable.
bool CardWriter::probe()
{
    const QString probeFile = AddBackslash(m_request.cardPath) + "test.txt";
    const QString error = appendProbeLine(probeFile);
    if (!error.isEmpty()) {
        QFile::remove(probeFile);
        m_outcome.problems.append({AddBackslash(m_request.cardPath), error});
        m_host.notice(GetString("0040037"), GetString("0040048") + ". " + GetString("0040049"),
                          GetString("0140022"));
        return false;
    }
    QFile::remove(probeFile);
    return true;
}

// A file is skipped only when the card holds a regular file of that name and size, it has not
// already been queued in this run, and the comparison finds no difference. A second plan file with
// the same card name is therefore always copied.
void CardWriter::resolve()
{
    m_onCard = listCard(m_card);
    QSet<QString> written;
    for (const CardWritePlan::Step& planned : m_plan.steps) {
        Step step{planned.code, planned.advance, {}};
        for (const CardWritePlan::File& file : planned.files) {
            const QString key = file.cardName.toCaseFolded();
            const auto existing = m_onCard.constFind(key);
            const bool onCard = existing != m_onCard.constEnd();
            // The card's own spelling, so a card folder on a case-sensitive file system does not end
            // up with two spellings of one file.
            CopyPair pair{file.source, cardPath(onCard ? existing->name : file.cardName)};
            const bool sameSize = onCard && existing->regular && existing->size == fileSize(file.source);
            // Read through the page cache: pages cached from this card are what it holds (a card
            // changed elsewhere has been unmounted, which empties them).
            if (sameSize && !written.contains(key)
                && compareCardFile(file.source, m_card, existing->name, false).isEmpty()) {
                ++m_outcome.filesUnchanged;
                continue;
            }
            // Set when the sizes match but the content differed, or when an earlier file of this
            // run already took that name.
            pair.knownToDiffer = sameSize;
            if (!onCard)
                m_onCard.insert(key, {file.cardName, 0, false});
            written.insert(key);
            step.pairs.append(pair);
        }
        m_steps.append(step);
    }
    // Mirrors the plan: with a missing file, nothing of the MP3 step is copied.
    if (!m_plan.missingFile.isEmpty())
        m_steps.last().pairs.clear();
}

// m_bytes.total collects every source size for the copy progress. The room needed is net of the
// files being replaced. For example, needing 10 MB against 8 MB free gives NoRoom with both
// figures.
bool CardWriter::roomForAll()
{
    const VolumeRoom room = volumeRoom(m_request.cardPath);
    qint64 needed = 0;
    for (const Step& step : m_steps) {
        for (const CopyPair& pair : step.pairs) {
            const qint64 size = fileSize(pair.source);
            m_bytes.total += size;
            needed += netFootprint(room, size, m_onCard.value(ExtractFileName(pair.destination).toCaseFolded()));
        }
    }
    if (needed <= room.freeBytes)
        return true;
    m_outcome.status = CardWriteStatus::NoRoom;
    m_outcome.bytesNeeded = needed;
    m_outcome.bytesFree = room.freeBytes;
    const QString text = GetString("9200001").arg(formatSize(needed), formatSize(room.freeBytes));
    m_outcome.problems.append({AddBackslash(m_request.cardPath), text});
    m_host.notice(GetString("0070020"), text, GetString("0140022"), TextTone::Attention);
    return false;
}

void CardWriter::copyNow(const QList<CopyPair>& pairs)
{
    // Once the card has gone, each remaining file is listed as not written without any copy being
    // tried.
    if (!m_cardGone.isEmpty()) {
        for (const CopyPair& pair : pairs)
            notOnCard(pair.destination, m_cardGone);
        return;
    }
    if (pairs.isEmpty())
        return;
    const CopyOutcome copied = CopyFilePairs(pairs, m_card, m_host, &m_bytes);
    // Only destinations that CopyFilePairs reports as copied count as written and are later read
    // back.
    const QSet<QString> arrived(copied.copied.cbegin(), copied.copied.cend());
    for (const CopyPair& pair : pairs)
        if (arrived.contains(pair.destination))
            m_copied.append(pair);
    // Called before the failures are listed, so the files already copied are named first with the
    // card's reason.
    if (!copied.cardGone.isEmpty())
        cardWentAway(copied.cardGone);
    for (const CopyFailure& failure : copied.failures) {
        notOnCard(failure.destination, failure.reason);
        logLine("Card write: " + failure.source + " -> " + failure.destination + ": " + failure.reason);
    }
}

void CardWriter::notOnCard(const QString& destination, const QString& reason)
{
    m_outcome.problems.append({ExtractFileName(destination), reason});
}

void CardWriter::cardWentAway(const QString& reason)
{
    m_cardGone = reason;
    logLine("Card write: the card " + m_request.cardPath + " has gone: " + reason);
    // std::exchange leaves m_copied empty, so verify has nothing to read back and filesWritten
    // ends at 0.
    for (const CopyPair& pair : std::exchange(m_copied, {}))
        notOnCard(pair.destination, reason);
}

void CardWriter::removeLocalPlaylists()
{
    // Uses the listing taken by resolve. Names added for new files are marked non-regular, so only
    // local playlists that were already on the card are deleted.
    if (!m_plan.removeLocalPlaylists || !m_cardGone.isEmpty())
        return;
    for (const CardEntry& entry : std::as_const(m_onCard)) {
        if (!entry.regular || !isLocalPlaylistFile(entry.name))
            continue;
        QFile file(cardPath(entry.name));
        if (!file.remove())
            m_outcome.problems.append({entry.name, file.errorString()});
    }
}

void CardWriter::copySteps()
{
    // The last step is always the MP3 step. Before it, the progress advances twice more and its
    // window is hidden, and a missing file stops the write before any MP3 copy.
    for (qsizetype i = 0; i < m_steps.size(); ++i) {
        const Step& step = m_steps.at(i);
        setStep(step.code, step.advance);
        if (i == m_steps.size() - 1) {
            // the MP3 files: the copy window shows their progress
            m_progress.Step(0, false);
            m_progress.Step(0, false);
            m_progress.setShown(false);
            if (!m_plan.missingFile.isEmpty()) {
                stopForMissingFile();
                return;
            }
        }
        copyNow(step.pairs);
        // Local playlists are removed right after the playlists step ("0070016" in the plan) has
        // copied.
        if (QString(step.code) == "0070016")
            removeLocalPlaylists();
    }
}

void CardWriter::stopForMissingFile()
{
    m_outcome.status = CardWriteStatus::MissingFile;
    m_outcome.missingFile = m_plan.missingFile;
    m_host.notice(GetString("0070009"), GetString("0070019") + ":" + crlf() + m_plan.missingFile, GetString("0140022"),
                  TextTone::Attention);
}

void CardWriter::flushCard()
{
    // A card that has already gone is not flushed.
    if (!m_cardGone.isEmpty())
        return;
    const QString error = flushFileSystem(m_request.cardPath);
    // A card that went away after the last copy took the files with it, flushed or not.
    if (const QString gone = m_card.goneBecause(); !gone.isEmpty())
        cardWentAway(gone);
    else if (!error.isEmpty())
        m_outcome.problems.append({AddBackslash(m_request.cardPath), error});
}

void CardWriter::verify()
{
    // Set before the early return, so the count is there even when verification is off.
    m_outcome.filesWritten = int(m_copied.size());
    if (!m_request.verify || !m_cardGone.isEmpty())
        return;
    if (m_request.beforeVerify)
        m_request.beforeVerify(m_request.cardPath);
    // Stays Passed unless a file differs; when verification is skipped, it keeps its initial
    // value.
    m_outcome.verification = CardWriteOutcome::Verification::Passed;
    // The files are read again from the card a batch at a time, the reads of a batch all under way
    // together, so many small files do not each wait for the card in turn.
    constexpr qsizetype kBatch = 64;
    // Files are read back in batches of 64; for example, 150 copied files go as 64, 64 and 22.
    for (qsizetype first = 0; first < m_copied.size(); first += kBatch) {
        const QList<CopyPair> batch = m_copied.mid(first, kBatch);
        QStringList names;
        for (const CopyPair& pair : batch)
            names << ExtractFileName(pair.destination);
        rereadFromCard(m_card, names);
        for (const CopyPair& pair : batch) {
            const QString name = ExtractFileName(pair.destination);
            const QString difference = compareCardFile(pair.source, m_card, name, false);
            if (difference.isEmpty())
                continue;
            m_outcome.verification = CardWriteOutcome::Verification::Failed;
            // The fourth field marks a difference, which goes to its own list in the notice and to
            // Differs in the report.
            m_outcome.problems.append({name, difference, false, true});
            logLine("Card write: read back " + pair.destination + ": " + difference);
        }
    }
}

} // namespace

QString CardWriteOutcome::verificationLine() const
{
    switch (verification) {
    // A Failed verification gives an empty line, since the differences are listed elsewhere.
    case CardWriteOutcome::Verification::Passed: return GetString("9200003").arg(filesWritten);
    case CardWriteOutcome::Verification::NotRun: return GetString("9200004");
    case CardWriteOutcome::Verification::Failed: break;
    }
    return {};
}

namespace {

// Only Written turns into Incomplete when there are problems, so NoRoom, NotWritable and
// MissingFile keep their status. Cancellation and the success notice count only when there are no
// problems at all.
CardWriteOutcome CardWriter::finish()
{
    const auto listed = [](QStringList names) {
        // For example, 20 names show as the first 15 followed by "...".
        if (names.size() > kListedProblems)
            names = names.mid(0, kListedProblems) << "...";
        return names.join(crlf());
    };
    if (!m_outcome.problems.isEmpty()) {
        if (m_outcome.status == CardWriteStatus::Written)
            m_outcome.status = CardWriteStatus::Incomplete;
        QStringList notWritten, differ, leftOut;
        for (const CardWriteProblem& problem : m_outcome.problems) {
            if (problem.rowLeftOut)
                leftOut << problem.name;
            else
                (problem.differs ? differ : notWritten) << problem.name + ": " + problem.reason;
        }
        QStringList parts;
        if (!notWritten.isEmpty())
            parts << GetString("0070021") + ":" + crlf() + listed(notWritten);
        if (!differ.isEmpty())
            parts << GetString("9200002") + ":" + crlf() + listed(differ);
        if (!leftOut.isEmpty())
            parts << GetString("0070022") + ":" + crlf() + listed(leftOut);
        // The closing line follows only files not written or differing, not rows that were merely
        // left out.
        if (!notWritten.isEmpty() || !differ.isEmpty())
            parts << GetString("0040049");
        m_host.notice(GetString("0070020"), parts.join(crlf() + crlf()), GetString("0140022"), TextTone::Attention);
    } else if (m_outcome.status == CardWriteStatus::MissingFile) {
        // the missing-file notice has been shown
    } else if (m_host.cancelled()) {
        m_outcome.status = CardWriteStatus::Cancelled;
        m_host.notice(GetString("0070005"), GetString("0070007"), GetString("0140022"), TextTone::Attention);
    } else if (m_request.announceSuccess) {
        m_host.notice(GetString("0070023"), GetString("0070024") + crlf() + crlf() + m_outcome.verificationLine(),
                      GetString("0140022"));
    }
    return m_outcome;
}

// The order is fixed: cancel reset, probe, resolve, room check, then copies, flush and read-back
// under one busy state.
CardWriteOutcome CardWriter::run()
{
    m_host.resetCancel();
    if (!probe()) {
        m_outcome.status = CardWriteStatus::NotWritable;
        return m_outcome;
    }
    resolve();
    if (!roomForAll())
        return m_outcome;
    {
        HostBusy busy(m_host);
        m_progress.setOperazione(GetString("0070002"));
        m_progress.ProgMax = 7;
        m_progress.setShown(true);
        m_progress.Progresso(1);
        copySteps();
        m_progress.setShown(false);
        flushCard();
        verify();
    }
    return finish();
}

} // namespace

CardWriteRequest CardWriteRequest::forProject(const ProjectRecord& project, const QString& cardPath)
{
    CardWriteRequest request;
    // The project's folder, player model and analyzer choice come from the record; the program
    // folder comes from where the program runs.
    request.projectFolder = project.ProjectFolder;
    request.cardPath = cardPath;
    request.player = PlayerModel::of(project);
    request.analyzer = project.Analyzer;
    request.programFolder = ::programFolder();
    return request;
}

bool isUsableCardRow(const QString& alias, const QString& fileName)
{
    // Every card name a row can have is an MP3 name: a row naming Config.txt or a database would
    // put its audio over that file of the card.
    return isMp3Name(alias) && isPlainFileName(alias) && isPlainFileName(fileName);
}

OperationReport CardWriteOutcome::report() const
{
    using S = OperationReport::Status;
    OperationReport report;
    // NotWritable, NoRoom and MissingFile all map to Failed; the missing file is added first among
    // the problems.
    switch (status) {
    case CardWriteStatus::Written: report.status = S::Done; break;
    case CardWriteStatus::Cancelled: report.status = S::Cancelled; break;
    case CardWriteStatus::Incomplete: report.status = S::Incomplete; break;
    case CardWriteStatus::NotWritable:
    case CardWriteStatus::NoRoom:
    case CardWriteStatus::MissingFile: report.status = S::Failed; break;
    }
    if (!missingFile.isEmpty())
        report.add(OperationProblem::Kind::Missing, missingFile);
    for (const CardWriteProblem& problem : problems)
        report.add(problem.rowLeftOut ? OperationProblem::Kind::RowLeftOut
                       : problem.differs  ? OperationProblem::Kind::Differs
                                          : OperationProblem::Kind::NotCopied,
                   problem.name, problem.reason);
    return report;
}

CardWritePlan planCardWrite(const CardWriteRequest& request) { return CardPlanner(request).run(); }

CardWriteOutcome writePlannedCard(const CardWriteRequest& request, const CardWritePlan& plan, OperationHost& host)
{
    return CardWriter(request, plan, host).run();
}

CardWriteOutcome writeCard(const CardWriteRequest& request, OperationHost& host)
{
    // A single request, which writePlannedCards writes on the calling thread.
    return writeCards({request}, [&host](int) -> OperationHost& { return host; }).first();
}

// Every card is written from the first request's plan, so the other requests' project fields are
// never planned from. The release and reacquire callbacks bracket both the planning and every
// card's write.
QList<CardWriteOutcome> writeCards(const QList<CardWriteRequest>& requests,
                                   const std::function<OperationHost&(int)>& hostFor)
{
    if (requests.isEmpty())
        return {};
    const CardWriteRequest& first = requests.first();
    if (first.releaseInputDatabase)
        first.releaseInputDatabase();
    const CardWritePlan plan = planCardWrite(first);
    const QList<CardWriteOutcome> outcomes = writePlannedCards(requests, plan, hostFor);
    if (first.reacquireInputDatabase)
        first.reacquireInputDatabase();
    return outcomes;
}

QList<CardWriteOutcome> writePlannedCards(const QList<CardWriteRequest>& requests, const CardWritePlan& plan,
                                          const std::function<OperationHost&(int)>& hostFor)
{
    QList<CardWriteOutcome> outcomes(requests.size());
    // One card runs on the calling thread. With more, each request gets its own thread, its own
    // outcome slot and its own hostFor call made inside that thread, while all threads read the
    // same plan. Every thread is joined before the outcomes are returned.
    if (requests.size() == 1) {
        outcomes[0] = writePlannedCard(requests.first(), plan, hostFor(0));
    } else {
        std::vector<std::thread> workers;
        for (qsizetype i = 0; i < requests.size(); ++i)
            workers.emplace_back([&, i] { outcomes[i] = writePlannedCard(requests[i], plan, hostFor(int(i))); });
        for (std::thread& worker : workers)
            worker.join();
    }
    return outcomes;
}

QString CardWriteOutcome::summary() const
{
    QString result;
    switch (status) {
    case CardWriteStatus::Written:
        // A written card gets one message when its read-back passed and another otherwise,
        // including when no read-back was run.
        result = verification == Verification::Passed ? GetString("9200005") : GetString("9200006");
        break;
    case CardWriteStatus::Cancelled: result = GetString("0070007"); break;
    case CardWriteStatus::NoRoom: result = GetString("9200001").arg(formatSize(bytesNeeded), formatSize(bytesFree)); break;
    case CardWriteStatus::NotWritable: result = GetString("0040048"); break;
    case CardWriteStatus::MissingFile: result = GetString("0070019") + ": " + missingFile; break;
    case CardWriteStatus::Incomplete: result = GetString("0070020"); break;
    }
    return cardPath + ": " + result;
}

// Estimates the net room the plan needs on a card without writing to it. Each card name is counted
// once, and the MP3 step is left out when a file is missing, as the write itself does.
CardRoomNeeded cardRoomFor(const CardWritePlan& plan, const QString& cardPath)
{
    const VolumeRoom room = volumeRoom(cardPath);
    const QHash<QString, CardEntry> onCard = listCard(CardRoot(cardPath));
    CardRoomNeeded result{0, room.freeBytes};
    QSet<QString> counted;
    for (qsizetype i = 0; i < plan.steps.size(); ++i) {
        // A missing MP3 file keeps the write from copying the MP3 step.
        if (i == plan.steps.size() - 1 && !plan.missingFile.isEmpty())
            break;
        for (const CardWritePlan::File& file : plan.steps[i].files) {
            const QString key = file.cardName.toCaseFolded();
            if (!counted.contains(key)) {
                counted.insert(key);
                result.needed += netFootprint(room, fileSize(file.source), onCard.value(key));
            }
        }
    }
    return result;
}

CardRowSources::CardRowSources(const QString& projectFolder) : m_folder(projectFolder)
{
    const QStringList entries =
        QDir(projectFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Keyed by lower-case name, holding every spelling of that name found in the folder.
    for (const QString& entry : entries)
        m_entries[entry.toLower()] << entry;
}

// Prefers the exact spelling when it exists, then the first other spelling, and otherwise returns
// the name as given even though no such entry exists. For example, a folder holding Song.MP3 turns
// a request for song.mp3 into .../Song.MP3.
QString CardRowSources::inProjectFolder(const QString& name) const
{
    const QStringList entries = m_entries.value(name.toLower());
    return AddBackslash(m_folder) + (entries.isEmpty() || entries.contains(name) ? name : entries.first());
}

QString CardRowSources::source(const QString& alias, const QString& filePath, const QString& fileName) const
{
    // A project read back from a card holds its files under their card names, or, for the
    // inputs, under their own names again once the editor has opened it; a saved project may hold
    // copies of the input files under their own names.
    QStringList candidates;
    if (!alias.isEmpty())
        candidates << inProjectFolder(alias);
    if (!fileName.isEmpty())
        candidates << AddBackslash(filePath) + fileName << inProjectFolder(fileName);
    // Returns the first candidate that is an existing file, trying the card name, then the row's
    // own path, then the file name within the project folder; it returns empty when none exists.
    for (const QString& candidate : candidates)
        if (!ExtractFileName(candidate).isEmpty() && QFileInfo(candidate).isFile())
            return candidate;
    return {};
}
