/*
 * Checks names for project files and plans how files are gathered into a project folder.
 * planGathering drops repeated (folder, name) pairs and lets a Planner give each file a Step:
 * UnsafeName, Missing, InFolder, Copy, SameBytes or NameTaken. The Planner remembers, by
 * lower-case name, which file's bytes each name of the folder will hold, so later files of the
 * same name are compared with that holder. GatherPlan then copies the Copy entries and, from the
 * CopyOutcome, reports which files reached the folder, which stay where they are and which failed,
 * with reasons.
 */
#include "project/FileNames.h"

#include "project/ProjectFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QObject>
#include <QSet>
#include <optional>

// Each forbidden character is preceded by a space: for characters X and Y the result is " X Y".
QString forbiddenCharactersShown()
{
    QString shown;
    for (const char* c = kForbiddenNameCharacters; *c; ++c)
        shown += QStringLiteral(" ") + QChar(*c);
    return shown;
}

// Blank is tested first, on the trimmed text. The forbidden characters are then searched in the
// untrimmed name, and "." and ".." are rejected by hand besides isPlainFileName.
NameFault nameFault(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return NameFault::Blank;
    for (const char* c = kForbiddenNameCharacters; *c; ++c)
        if (name.contains(QChar(*c)))
            return NameFault::ForbiddenCharacter;
    if (trimmed == "." || trimmed == ".." || !isPlainFileName(name))
        return NameFault::NotAFileName;
    return NameFault::None;
}

// The size test keeps a bare ".mp3" from counting as an MP3 name; "a.MP3" passes because case is
// ignored.
bool isMp3Name(const QString& name) { return name.size() > 4 && name.endsWith(".mp3", Qt::CaseInsensitive); }

QString cardStem(const QString& cardName)
{
    // "Song.MP3" gives "Song"; names without that ending come back unchanged.
    return cardName.endsWith(".mp3", Qt::CaseInsensitive) ? cardName.chopped(4) : cardName;
}

namespace {

bool sameFileContent(const QString& a, const QString& b)
{
    QFile first(a);
    QFile second(b);
    // Sizes are compared before either file is opened. A size difference or a failed open counts
    // as different content.
    if (first.size() != second.size() || !first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly))
        return false;
    // Reads 64 KiB chunks from both files in step; the equal sizes checked above keep the two
    // reads aligned to the end.
    constexpr qint64 kChunk = 1 << 16;
    while (!first.atEnd())
        if (first.read(kChunk) != second.read(kChunk))
            return false;
    return true;
}

bool samePath(const QString& a, const QString& b)
{
    // canonicalFilePath is empty for a path that does not exist, so two missing paths never count
    // as the same.
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

// What a name of the project folder holds: the file whose bytes it has (the file there, or the
// source of the file gathered under it) and the path of the name.
struct NameHolder {
    QString bytesOf;
    QString destination;
};

class Planner {
public:
    explicit Planner(const QString& projectFolder) : m_folder(projectFolder) {}

    GatherPlan::Entry place(const GatherFile& file)
    {
        using Step = GatherPlan::Step;
        const QString source = file.source();
        // Unsafe names are neither copied nor used; keptInPlace lists their sources.
        if (!isPlainFileName(file.fileName))
            return {file, Step::UnsafeName, {}};
        if (file.folder.isEmpty() || !QFileInfo(source).isFile())
            return placeWithoutSource(file);
        const QString destination = AddBackslash(m_folder) + file.fileName;
        // The source already is the destination. It is recorded as the name's holder so that later
        // files of the same name are compared with it.
        if (samePath(source, destination)) {
            m_holders.insert(key(file), {source, destination});
            return {file, Step::InFolder, destination};
        }
        const auto holder = holderOf(file);
        if (!holder) {
            // Recorded before any copy happens, so a later file of the same name in this plan is
            // compared with this source rather than with the old file in the folder.
            m_holders.insert(key(file), {source, destination});
            return {file, Step::Copy, destination};
        }
        // Same bytes: the file reuses the holder's destination and needs no copy. Different bytes:
        // NameTaken, and the file stays where it is.
        if (sameFileContent(source, holder->bytesOf))
            return {file, Step::SameBytes, holder->destination};
        return {file, Step::NameTaken, {}};
    }

private:
    // A file without a folder, or gone from it: the project folder's file of that name is the one
    // the rows mean (a read-back project has its files there only).
    GatherPlan::Entry placeWithoutSource(const GatherFile& file)
    {
        using Step = GatherPlan::Step;
        const QString path = fileInFolder(file.fileName);
        if (path.isEmpty())
            return {file, Step::Missing, {}};
        // An earlier holder is kept, e.g. a source planned for Copy to this name, so the name
        // still means that file's bytes.
        if (!m_holders.contains(key(file)))
            m_holders.insert(key(file), {path, path});
        return {file, Step::InFolder, path};
    }

    // Names differing only in case, such as "A.mp3" and "a.MP3", share one key and so one holder.
    static QString key(const GatherFile& file) { return file.fileName.toLower(); }

    // The project folder's file of that name, in any case; empty when it has none.
    QString fileInFolder(const QString& name) const
    {
        const QString path = ProjectFiles(m_folder).path(name);
        return QFileInfo(path).isFile() ? path : QString();
    }

    // The holder of the file's name: an earlier file of this plan or the project folder's own
    // entry. An entry that is not a file (a folder) holds nothing: the copy over it fails and is
    // reported like any failed copy.
    std::optional<NameHolder> holderOf(const GatherFile& file)
    {
        const auto planned = m_holders.constFind(key(file));
        if (planned != m_holders.constEnd())
            return *planned;
        const QString path = fileInFolder(file.fileName);
        if (path.isEmpty())
            return std::nullopt;
        const NameHolder holder{path, path};
        // Cached so later files of this name skip the disk lookup and compare with the same
        // holder.
        m_holders.insert(key(file), holder);
        return holder;
    }

    QString m_folder;
    QHash<QString, NameHolder> m_holders; // lower-case name -> what the name holds
};

} // namespace

GatherPlan planGathering(const QString& projectFolder, const QList<GatherFile>& files)
{
    GatherPlan plan;
    Planner planner(projectFolder);
    QSet<QString> seen;
    for (const GatherFile& file : files) {
        // The NUL separator keeps folder "a" with name "bc" apart from folder "ab" with name "c".
        const QString identity = file.folder + QChar(0) + file.fileName;
        if (seen.contains(identity))
            continue;
        seen.insert(identity);
        plan.entries.append(planner.place(file));
    }
    return plan;
}

QList<CopyPair> GatherPlan::copies() const
{
    QList<CopyPair> pairs;
    for (const Entry& entry : entries)
        if (entry.step == Step::Copy)
            pairs.append({entry.file.source(), entry.destination});
    return pairs;
}

CopyOutcome GatherPlan::copy(OperationHost& host) const
{
    const QList<CopyPair> pairs = copies();
    // An empty plan returns an empty outcome without calling CopyFilePairs.
    return pairs.isEmpty() ? CopyOutcome{} : CopyFilePairs(pairs, host);
}

QStringList GatherPlan::keptInPlace() const
{
    QStringList kept;
    for (const Entry& entry : entries)
        if (entry.step == Step::NameTaken || entry.step == Step::UnsafeName)
            kept << entry.file.source();
    return kept;
}

QList<GatherFile> GatherPlan::gathered(const CopyOutcome& copied) const
{
    QSet<QString> planned;
    for (const CopyPair& pair : copies())
        planned.insert(pair.destination);
    const QSet<QString> written(copied.copied.cbegin(), copied.copied.cend());
    // A destination this plan copies to counts only if the copy reported it written. Example: a
    // SameBytes entry whose holder was a cancelled Copy does not arrive. Other destinations count
    // if the file is on disk.
    const auto arrived = [&](const QString& destination) {
        return planned.contains(destination) ? written.contains(destination) : QFileInfo(destination).isFile();
    };
    QList<GatherFile> files;
    for (const Entry& entry : entries)
        if ((entry.step == Step::Copy || entry.step == Step::SameBytes) && arrived(entry.destination))
            files.append(entry.file);
    return files;
}

QList<GatherFile> GatherPlan::inProjectFolder(const CopyOutcome& copied) const
{
    QList<GatherFile> files;
    for (const Entry& entry : entries)
        if (entry.step == Step::InFolder)
            files.append(entry.file);
    // InFolder entries come first, then the gathered ones, each group in plan order.
    return files + gathered(copied);
}

QList<CopyFailure> GatherPlan::notCopied(const CopyOutcome& copied) const
{
    QHash<QString, QString> reasons;
    for (const CopyFailure& failure : copied.failures)
        reasons.insert(failure.destination, failure.reason);
    const QSet<QString> written(copied.copied.cbegin(), copied.copied.cend());
    QList<CopyFailure> failures;
    for (const Entry& entry : entries) {
        // Missing entries have no destination. A Copy that was not written takes the reported
        // reason for its destination, or the cancelled text when no failure was reported.
        if (entry.step == Step::Missing)
            failures.append({entry.file.source(), {}, QObject::tr("the file does not exist")});
        else if (entry.step == Step::Copy && !written.contains(entry.destination))
            failures.append({entry.file.source(), entry.destination,
                             reasons.value(entry.destination, QObject::tr("the copy was cancelled"))});
    }
    return failures;
}
