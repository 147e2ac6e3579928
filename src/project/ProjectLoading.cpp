#include "project/ProjectLoading.h"

#include "app/Ini.h"
#include "device/CardReadBack.h"
#include "device/DeviceParameters.h"
#include "device/InputAssociations.h"
#include "project/ProjectCreation.h"
#include "project/ProjectFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// What the card's file list looks for to tell whether the card holds a project at all.
const QStringList kProjectFilePatterns = {"*.txt", "*.cfg", "*.mdb", "*.htm", "*.html",
                                          "*.jpg", "*.pal", "*.m3u", "*.mp3"};

void readNumber(const QString& file, const char* key, int& field)
{
    bool ok = false;
    const int value = readIniValue(file, kProjectSection, key, "").toInt(&ok);
    if (ok)
        field = value;
}

bool holds(const QString& folder, const QString& name) { return !findEntryIgnoringCase(folder, name).isEmpty(); }

// The card's root files: regular files only, never a folder or a link.
QFileInfoList rootFiles(const QString& cardPath, const QStringList& patterns = {})
{
    QDir card(cardPath);
    card.setNameFilters(patterns);
    card.setFilter(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    card.setSorting(QDir::Name | QDir::IgnoreCase);
    QFileInfoList files;
    for (const QFileInfo& entry : card.entryInfoList())
        if (entry.isFile() && !entry.isSymLink() && isPlainFileName(entry.fileName()))
            files << entry;
    return files;
}

} // namespace

void readProjectFile(const QString& folder, ProjectRecord& project)
{
    const QString file = projectFilePath(folder);
    project.ProjectFolder = folder;
    project.ProjectName = readIniValue(file, kProjectSection, "ProjectName", "");
    if (project.ProjectName.isEmpty())
        project.ProjectName = ExtractFileName(QDir::cleanPath(folder));
    readNumber(file, "PlayerType", project.PlayerType);
    project.PlayerName = PlayerTypeName(project.PlayerType);
    readNumber(file, "PlayerConfig", project.PlayerConfig);
    project.PlayerConfigDesc = readIniValue(file, kProjectSection, "PlayerConfigDesc", "");
    readNumber(file, "PlayerMode", project.PlayerMode);
    int analyzer = project.Analyzer ? 1 : 0;
    readNumber(file, "Analyzer", analyzer);
    project.Analyzer = analyzer == 1;
}

ProjectCheck openProjectFolder(const QString& folder, ProjectRecord& project)
{
    if (folder.trimmed().isEmpty() || !QFileInfo(folder).isDir())
        return ProjectCheck::NoFolder;
    project.ProjectFolder = folder;
    if (!holds(folder, kDeviceFileName))
        return ProjectCheck::MissingDeviceFile;
    if (!holds(folder, kProjectFileName))
        return ProjectCheck::MissingProjectFile;
    readProjectFile(folder, project);
    if (needsInputDatabase(project.PlayerType, project.PlayerConfig, project.PlayerMode)
        && !holds(folder, kInputDatabase))
        return ProjectCheck::MissingInputDatabase;
    return ProjectCheck::Opened;
}

QString missingFileName(ProjectCheck check)
{
    switch (check) {
    case ProjectCheck::MissingDeviceFile: return "'Config.txt'";
    case ProjectCheck::MissingProjectFile: return "'config.cfg'";
    case ProjectCheck::MissingInputDatabase: return QString("'") + kInputDatabase + "'";
    default: return {};
    }
}

// ---- reading back from a memory card ----

bool isUsableProjectName(const QString& name)
{
    return !isBlankName(name) && !hasForbiddenCharacter(name) && isPlainFileName(name);
}

CardProjectName readCardProjectName(const QString& cardPath)
{
    CardProjectName result;
    const QString file = findEntryIgnoringCase(cardPath, kProjectFileName);
    if (file.isEmpty() || !QFileInfo(AddBackslash(cardPath) + file).isFile())
        return result;
    result.name = readIniValue(AddBackslash(cardPath) + file, kProjectSection, "ProjectName", "");
    if (result.name.isEmpty())
        result.status = CardProjectName::Status::Empty;
    else if (!isUsableProjectName(result.name))
        result.status = CardProjectName::Status::NotUsable;
    else
        result.status = CardProjectName::Status::Found;
    return result;
}

bool cardHoldsProjectFiles(const QString& cardPath) { return !rootFiles(cardPath, kProjectFilePatterns).isEmpty(); }

QList<CopyPair> cardRootFiles(const QString& cardPath, const QString& target)
{
    QList<CopyPair> pairs;
    for (const QFileInfo& file : rootFiles(cardPath))
        pairs.append({file.filePath(), AddBackslash(target) + file.fileName()});
    return pairs;
}

CopyOutcome copyCardToProject(const QString& cardPath, const QString& target, QWidget* owner)
{
    return CopyFilePairs(cardRootFiles(cardPath, target), owner);
}

QStringList restoreReadBackNames(const ProjectRecord& project)
{
    QStringList skipped;
    if (needsInputDatabase(project.PlayerType, project.PlayerConfig, project.PlayerMode)) {
        InputAssociations inputs;
        if (inputs.open(project.ProjectFolder))
            skipped << restoreInputFileNames(project.ProjectFolder, inputs.rows()).skipped;
    }
    if (restoresPlaylistNames(project.PlayerType, project.PlayerMode))
        skipped << restorePlaylistFileNames(project.ProjectFolder).skipped;
    return skipped;
}

CardReadBack readCardBack(const QString& cardPath, const QString& projectsDir, const QString& name)
{
    using S = CardReadBack::Status;
    CardReadBack result;
    const CardProjectName card = readCardProjectName(cardPath);
    if (card.status == CardProjectName::Status::NoProjectFile) {
        result.status = S::NoProjectFile;
        return result;
    }
    result.name = name.isEmpty() ? card.name : name;
    if (name.isEmpty() && card.status == CardProjectName::Status::Empty) {
        result.status = S::EmptyName;
        return result;
    }
    if (!isUsableProjectName(result.name)) {
        result.status = S::NameNotUsable;
        return result;
    }
    if (projectFolderExists(projectsDir, result.name)) {
        result.status = S::NameInUse;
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
    OperationCancelled = false;
    const CopyOutcome copy = copyCardToProject(cardPath, result.folder);
    result.failures = copy.failures;
    if (copy.cancelled || OperationCancelled) {
        result.status = S::Cancelled;
        return result;
    }
    if (!copy.failures.isEmpty()) {
        result.status = S::CopyFailed;
        return result;
    }
    result.check = openProjectFolder(result.folder, result.project);
    if (result.check != ProjectCheck::Opened) {
        result.status = S::NotAProject;
        return result;
    }
    result.skippedRows = restoreReadBackNames(result.project);
    return result;
}
