/*
 * Opens a project folder and reads a project back from a memory card into a new folder under the
 * projects folder. Before anything is made, copyCardProject runs a fixed chain of checks: a
 * Config.cfg on the card, a usable and unused name, copyable root file names, and at least one
 * project-type file. It then makes the folder, copies the root files, opens the copy as a project
 * and checks its databases; readCardBack adds the restoring of file names in the databases. Each
 * outcome is a CardReadBack status, which report() and describeReadBack turn into an operation
 * report or a message. All card steps share the one listing rootFiles gives.
 */
#include "project/ProjectLoading.h"

#include "card/DiskSpace.h"

#include "app/Operation.h"
#include "app/Language.h"

#include "app/Ini.h"
#include "device/CardReadBack.h"
#include "device/DeviceParameters.h"
#include "device/InputAssociations.h"
#include "project/PlayerModel.h"
#include "project/ProjectCreation.h"
#include "project/FileNames.h"
#include "project/ProjectFolder.h"
#include "project/ProjectLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>

namespace {

// What the card's file list looks for to tell whether the card holds a project at all.
const QStringList kProjectFilePatterns = {"*.txt", "*.cfg", "*.mdb", "*.htm", "*.html",
                                          "*.jpg", "*.pal", "*.m3u", "*.mp3"};

// A regular file at the card's root, named as the file system names it.
struct RootFile {
    QString name;
    bool copyable = true; // the name can be given to a copy: no separator, bytes that decode
};

// The card's root files: regular files only, never a folder, a link or a device, nor the lock of a
// project open in the editor (when the "card" is a project folder), sorted by name without regard
// to case. Listed from the file system itself, as a directory listing of Qt drops names whose bytes
// are not valid in the file-name encoding.
QList<RootFile> rootFiles(const QString& cardPath)
{
    namespace fs = std::filesystem;
    QList<RootFile> files;
    std::error_code error;
    // The loop stops at the first iteration error, so an unreadable card yields an empty or
    // partial list rather than a failure.
    for (fs::directory_iterator it(QFile::encodeName(cardPath).toStdString(), error), end; !error && it != end;
         it.increment(error)) {
        std::error_code typeError;
        // symlink_status does not follow links, so a link to a file is skipped; an entry whose
        // status cannot be read is not regular and is skipped too.
        if (!fs::is_regular_file(it->symlink_status(typeError)))
            continue;
        // The raw name bytes are kept so that re-encoding the decoded name can be compared with
        // them: a name whose bytes do not survive the round trip is marked not copyable.
        const QByteArray bytes = QByteArray::fromStdString(it->path().filename().string());
        const QString name = QFile::decodeName(bytes);
        if (name.compare(kProjectLockFile, Qt::CaseInsensitive) == 0)
            continue;
        files.append({name, isPlainFileName(name) && QFile::encodeName(name) == bytes});
    }
    // Case-insensitive order keeps the listing, and so the copy order, the same whatever case the
    // card uses.
    std::sort(files.begin(), files.end(), [](const RootFile& a, const RootFile& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return files;
}

} // namespace

ProjectCheck openProjectFolder(const QString& folder, ProjectRecord& project)
{
    // A blank or whitespace-only path counts as no folder.
    if (folder.trimmed().isEmpty() || !QFileInfo(folder).isDir())
        return ProjectCheck::NoFolder;
    // ProjectFolder is set before the file checks, so a failed open still leaves the record
    // pointing at the folder.
    project.ProjectFolder = folder;
    const ProjectFiles files(folder);
    // The first missing file decides the result: Config.txt, then Config.cfg, then, after the
    // settings are read, the input database, but only for players with inputs.
    if (!files.holds(kDeviceFileName))
        return ProjectCheck::MissingDeviceFile;
    if (!files.holds(kProjectFileName))
        return ProjectCheck::MissingProjectFile;
    files.readSettings(project);
    if (PlayerModel::of(project).hasInputs() && !files.holds(kInputDatabase))
        return ProjectCheck::MissingInputDatabase;
    return ProjectCheck::Opened;
}

QString missingFileName(ProjectCheck check)
{
    // The names come quoted, ready to follow a message text; any other check gives an empty
    // string.
    switch (check) {
    case ProjectCheck::MissingDeviceFile: return "'Config.txt'";
    case ProjectCheck::MissingProjectFile: return "'config.cfg'";
    case ProjectCheck::MissingInputDatabase: return QString("'") + kInputDatabase + "'";
    default: return {};
    }
}

// ---- reading back from a memory card ----

CardProjectName readCardProjectName(const QString& cardPath)
{
    CardProjectName result;
    const ProjectFiles card(cardPath);
    const QFileInfo info(card.projectFile());
    // A link or anything but a regular file leaves the result at its defaults, without reading a
    // name.
    if (info.isSymLink() || !info.isFile())
        return result;
    result.name = card.projectName();
    if (result.name.isEmpty())
        result.status = CardProjectName::Status::Empty;
    else if (!isUsableName(result.name))
        result.status = CardProjectName::Status::NotUsable;
    else
        result.status = CardProjectName::Status::Found;
    return result;
}

bool cardHoldsProjectFiles(const QString& cardPath)
{
    const QList<RootFile> files = rootFiles(cardPath);
    // True as soon as one copyable root file matches a pattern; QDir::match compares without
    // regard to case, so "PLAYLIST.MDB" matches "*.mdb".
    return std::any_of(files.begin(), files.end(), [](const RootFile& file) {
        return file.copyable && QDir::match(kProjectFilePatterns, file.name);
    });
}

QList<CopyPair> cardRootFiles(const QString& cardPath, const QString& target)
{
    QList<CopyPair> pairs;
    // Files with uncopyable names are left out here; uncopyableCardFiles lists exactly those, so
    // the two together cover every root file.
    for (const RootFile& file : rootFiles(cardPath))
        if (file.copyable)
            pairs.append({AddBackslash(cardPath) + file.name, AddBackslash(target) + file.name});
    return pairs;
}

QList<CopyFailure> uncopyableCardFiles(const QString& cardPath)
{
    QList<CopyFailure> failures;
    for (const RootFile& file : rootFiles(cardPath))
        if (!file.copyable)
            failures.append({AddBackslash(cardPath) + file.name, {},
                             QObject::tr("the name cannot be given to a file in the projects folder")});
    return failures;
}

QStringList describeReadBackFailures(const QList<CopyFailure>& failures)
{
    QStringList lines;
    for (const CopyFailure& failure : failures)
        lines << QFileInfo(failure.source).fileName() + ": " + failure.reason;
    return lines;
}

QStringList restoreReadBackNames(const ProjectRecord& project)
{
    const PlayerModel player = PlayerModel::of(project);
    QStringList skipped;
    // Names are restored only for the databases this player model has; an input database that will
    // not open is passed over here.
    if (player.hasInputs()) {
        InputAssociations inputs;
        if (inputs.open(project.ProjectFolder))
            skipped << restoreInputFileNames(project.ProjectFolder, inputs.rows()).skipped;
    }
    if (player.restoresPlaylistNames())
        skipped << restorePlaylistFileNames(project.ProjectFolder).skipped;
    return skipped;
}

QString unreadableReadBackDatabase(const ProjectRecord& project)
{
    const PlayerModel player = PlayerModel::of(project);
    // These are the same tests as in restoreReadBackNames, in the same order; the first database
    // that cannot be read is named.
    if (player.hasInputs()) {
        InputAssociations inputs;
        if (!inputs.open(project.ProjectFolder))
            return kInputDatabase;
    }
    if (player.restoresPlaylistNames() && !playlistNamesReadable(project.ProjectFolder))
        return kPlaylistDatabase;
    return {};
}

CardReadBack copyCardProject(const QString& cardPath, const QString& projectsDir, const QString& name, OperationHost& host)
{
    using S = CardReadBack::Status;
    CardReadBack result;
    const CardProjectName card = readCardProjectName(cardPath);
    // There is no regular Config.cfg on the card.
    if (card.status == CardProjectName::Status::NoProjectFile) {
        result.status = S::NoProjectFile;
        return result;
    }
    // A given name overrides the card's, so an empty name on the card only stops the read-back
    // when no name is given.
    result.name = name.isEmpty() ? card.name : name;
    if (name.isEmpty() && card.status == CardProjectName::Status::Empty) {
        result.status = S::EmptyName;
        return result;
    }
    // A given name is checked too, because it becomes a folder under the projects folder.
    if (!isUsableName(result.name)) {
        result.status = S::NameNotUsable;
        return result;
    }
    if (projectFolderExists(projectsDir, result.name)) {
        result.status = S::NameInUse;
        return result;
    }
    // Uncopyable names refuse the whole read-back before any folder exists, so a refused card
    // leaves nothing behind.
    result.failures = uncopyableCardFiles(cardPath);
    if (!result.failures.isEmpty()) {
        result.status = S::CopyFailed;
        return result;
    }
    if (!cardHoldsProjectFiles(cardPath)) {
        result.status = S::NoProjectFile;
        return result;
    }

    result.folder = projectFolderFor(projectsDir, result.name);
    const ProjectCreation made = makeProjectFolder(result.folder);
    if (!made.succeeded()) {
        result.errorNumber = made.errorNumber;
        result.errorText = made.errorText;
        result.status = S::FolderNotCreated;
        return result;
    }
    // The cancel flag is cleared so that a cancel from an earlier operation does not stop this
    // copy at once.
    host.resetCancel();
    // The folder is new: its files are flushed together once all are there.
    CopyOutcome copy = CopyFilePairs(cardRootFiles(cardPath, result.folder), host, Durability::FlushLater);
    // A flush error is recorded only when no copy failed, so it never adds to or hides the copy
    // failures; it is given as card to folder.
    if (const QString error = flushFileSystem(result.folder); !error.isEmpty() && copy.failures.isEmpty())
        copy.failures.append({cardPath, result.folder, error});
    result.failures = copy.failures;
    // A cancel returns before the removal below, so the folder and the files copied so far remain.
    if (copy.cancelled || host.cancelled()) {
        result.status = S::Cancelled;
        return result;
    }
    if (!copy.failures.isEmpty()) {
        // After a failed copy the folder is removed, so the name is free for another attempt.
        QDir(result.folder).removeRecursively();
        result.status = S::CopyFailed;
        return result;
    }
    // The copy must open as a project; the check is kept so that describeReadBack can name the
    // missing file.
    result.check = openProjectFolder(result.folder, result.project);
    if (result.check != ProjectCheck::Opened) {
        result.status = S::NotAProject;
        return result;
    }
    result.database = unreadableReadBackDatabase(result.project);
    // With an unreadable database the folder and the opened project are kept; only the status
    // reports it.
    if (!result.database.isEmpty())
        result.status = S::DatabaseNotUsable;
    return result;
}

CardReadBack readCardBack(const QString& cardPath, const QString& projectsDir, const QString& name, OperationHost& host)
{
    CardReadBack result = copyCardProject(cardPath, projectsDir, name, host);
    if (result.succeeded())
        result.skippedRows = restoreReadBackNames(result.project);
    return result;
}

OperationReport CardReadBack::report() const
{
    using S = Status;
    OperationReport report;
    // Done keeps the report's default status. A folder that was copied but is no full project
    // counts as incomplete; every other status counts as failed.
    switch (status) {
    case S::Done: break;
    case S::Cancelled: report.status = OperationReport::Status::Cancelled; break;
    case S::NotAProject:
    case S::DatabaseNotUsable: report.status = OperationReport::Status::Incomplete; break;
    default: report.status = OperationReport::Status::Failed; break;
    }
    for (const CopyFailure& failure : failures)
        report.add(OperationProblem::Kind::NotCopied, QFileInfo(failure.source).fileName(), failure.reason);
    // The folder that could not be made is reported along with the system's error text.
    if (status == S::FolderNotCreated)
        report.add(OperationProblem::Kind::Unreachable, folder, errorText);
    if (status == S::DatabaseNotUsable)
        report.add(OperationProblem::Kind::Missing, database);
    return report;
}

QString ReadBackMessage::windowText() const
{
    QStringList all{statement};
    if (!detail.isEmpty())
        all << detail;
    // The window text puts the statement, the detail and every line each on its own line, joined
    // by CRLF.
    return (all + lines).join("\r\n");
}

QStringList ReadBackMessage::terminalLines() const
{
    // On a terminal the detail follows the statement on the same line.
    return QStringList{detail.isEmpty() ? statement : statement + " " + detail} + lines;
}

ReadBackMessage describeReadBack(const CardReadBack& result)
{
    using S = CardReadBack::Status;
    ReadBackMessage message;
    message.title = GetString("0090017");
    switch (result.status) {
    // Done gives an empty message, without a title.
    case S::Done: return {};
    case S::NotAProject:
        message.statement = GetString("0090018") + missingFileName(result.check);
        message.detail = GetString("0090019");
        break;
    case S::NoProjectFile:
        message.statement = GetString("0090018") + "'config.cfg'";
        message.detail = GetString("0090019");
        break;
    // An empty name gets no explanatory detail, unlike a missing file.
    case S::EmptyName: message.statement = GetString("0090018") + "'config.cfg'"; break;
    case S::NameNotUsable:
        // The name would become a folder name: one that leaves the projects folder is refused.
        message.statement = GetString("0080012");
        message.detail = "'" + result.name + "'";
        break;
    case S::NameInUse:
        message.statement = GetString("0030010");
        message.detail = "'" + result.name + "'";
        break;
    case S::FolderNotCreated:
        message.title = GetString("0080006");
        message.statement = GetString("0080007");
        // The lines are two fixed texts, the first of them followed by the system error number,
        // then the system's own error text.
        message.lines = {GetString("0080008"), GetString("0080009") + ":" + QString::number(result.errorNumber),
                         result.errorText};
        break;
    case S::Cancelled:
        message.title = GetString("0080005");
        message.statement = GetString("0080011");
        message.tone = TextTone::Attention;
        break;
    case S::CopyFailed:
        message.title = GetString("0080005");
        message.statement = GetString("0080013");
        message.lines = describeReadBackFailures(result.failures);
        message.tone = TextTone::Attention;
        break;
    case S::DatabaseNotUsable:
        message.statement = GetString("0080014");
        message.detail = result.database;
        break;
    }
    return message;
}
