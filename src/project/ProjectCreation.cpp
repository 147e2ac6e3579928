/*
 * Makes a new project folder one level deep and fills it from the program folder. The record is
 * first completed and written as Config.cfg, then the player type's picture, its parameter
 * template as Config.txt, and one copy of source.mdb for each database the player model names are
 * copied in. createProjectFolder runs these steps in that order and returns the first failure as a
 * ProjectCreation, leaving the files already made in place. makeProjectFolder is also called on
 * its own by the card read-back, which fills the folder itself.
 */
#include "project/ProjectCreation.h"

#include "app/Helpers.h"
#include "card/FileCopy.h"
#include "app/Language.h"
#include "device/DeviceParameters.h"
#include "project/PlayerModel.h"
#include "project/ProjectFolder.h"

#include <QFile>
#include <filesystem>
#include <system_error>

namespace {

// Step a of the filling: the fields the wizard leaves open.
void completeRecord(ProjectRecord& project)
{
    const PlayerModel player = PlayerModel::of(project);
    // The description is looked up by a key built from the configuration number, so it follows the
    // PlayerConfig that will be saved.
    if (player.hasConfiguration())
        project.PlayerConfigDesc = GetString("010000" + QString::number(project.PlayerConfig));
    // A known player without modes is saved with mode 0, and also with configuration 0 when it has
    // no configurations, whatever the wizard left in those fields.
    if (player.isKnown() && !player.hasMode()) { // Security and Din
        if (!player.hasConfiguration())
            project.PlayerConfig = 0;
        project.PlayerMode = 0;
    }
    // Every new project starts with Analyzer off.
    project.Analyzer = false;
}

// The aggregate order is failure, errorNumber, errorText, so `reason` lands in errorText and
// `number` in errorNumber.
ProjectCreation failed(ProjectCreation::Failure failure, const QString& reason, int number = 0)
{
    return {failure, number, reason};
}

void copyPicture(const ProjectRecord& project, const QString& programFolder)
{
    // The player name becomes part of a file name, so a name that is not plain skips the picture
    // rather than building another path.
    if (!isPlainFileName(project.PlayerName))
        return;
    const QString name = project.PlayerName + ".gif";
    copyOneFile(AddBackslash(AddBackslash(programFolder) + "Pictures") + name, ProjectFiles(project.ProjectFolder).path(name));
}

QString copyTemplate(const ProjectRecord& project, const QString& programFolder)
{
    const ProjectFiles files(project.ProjectFolder);
    // An existing Config.txt, in any case, must go first so the template is written under
    // kDeviceFileName; if it cannot be removed, the step fails with that reason.
    if (files.holds(kDeviceFileName) && !QFile::remove(files.deviceFile()))
        return "the old Config.txt cannot be removed";
    const QString name = PlayerModel::of(project).templateFileName();
    if (name.isEmpty())
        return "no template for this player type";
    const QString defaults = AddBackslash(programFolder) + "Defaults";
    // The template is found in Defaults whatever its case; when no entry matches, the copy is
    // tried under the given name.
    const QString entry = findEntryIgnoringCase(defaults, name);
    return copyOneFile(AddBackslash(defaults) + (entry.isEmpty() ? name : entry),
                       files.path(kDeviceFileName));
}

} // namespace

ProjectCreation makeProjectFolder(const QString& folder)
{
    std::error_code error;
    const std::filesystem::path path(QFile::encodeName(folder).toStdString());
    // create_directory returns false with no error when the folder already exists, so that case is
    // turned into file_exists below and the caller always gets a number and a text.
    if (std::filesystem::create_directory(path, error))
        return {};
    if (!error)
        error = std::make_error_code(std::errc::file_exists);
    return failed(ProjectCreation::Failure::FolderNotCreated, QString::fromStdString(error.message()), error.value());
}

QString projectFolderFor(const QString& projectsDir, const QString& name) { return AddBackslash(projectsDir) + name; }

bool projectFolderExists(const QString& projectsDir, const QString& name)
{
    return !findEntryIgnoringCase(projectsDir, name).isEmpty();
}

ProjectCreation createProjectFolder(ProjectRecord& project, const QString& programFolder)
{
    if (auto made = makeProjectFolder(project.ProjectFolder); !made.succeeded())
        return made;

    completeRecord(project);
    const ProjectFiles files(project.ProjectFolder);
    files.saveSettings(project);
    copyPicture(project, programFolder);

    if (const QString error = copyTemplate(project, programFolder); !error.isEmpty())
        return failed(ProjectCreation::Failure::TemplateCopy, error);

    // Every database is a copy of the same source.mdb: a player model listing two databases gets
    // two identical files under their two names.
    const QString source = AddBackslash(programFolder) + kSourceDatabase;
    for (const QString& database : PlayerModel::of(project).databases()) {
        if (const QString error = copyOneFile(source, files.path(database)); !error.isEmpty())
            return failed(ProjectCreation::Failure::DatabaseCopy, database + ": " + error);
    }
    return {};
}
