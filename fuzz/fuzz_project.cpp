// The project-file reader on any Config.cfg. Input: one byte choosing the record's values before
// the read, then the file's bytes.
// Checked: each field is filled by its rule (texts from their entries, the name falling back to
// the folder's; a number only from an entry that is a number; Analyzer true only for 1, false
// when missing), the folder and player name follow, and the other fields stay as they were.
#include "FuzzSupport.h"

#include "app/AppState.h"
#include "app/Helpers.h"
#include "app/Ini.h"
#include "app/TextFile.h"
#include "project/PlayerModel.h"
#include "project/ProjectFiles.h"
#include "project/ProjectFolder.h"
#include "project/ProjectLoading.h"

#include <QDir>

namespace {

ProjectRecord recordBefore(int choice)
{
    ProjectRecord project;
    project.ProjectName = "Before";
    project.PlayerType = choice % 5;
    project.PlayerName = "Before";
    project.PlayerConfig = choice / 5 % 10;
    project.PlayerConfigDesc = "Before";
    project.PlayerMode = choice / 50 % 10;
    project.Analyzer = choice & 0x40;
    project.Use485 = choice & 0x80;
    return project;
}

// The entry's text as the reader gives it: empty when missing.
QString entry(const IniText& file, const char* key) { return file.value(kProjectSection, key).value_or(QString()); }

int numberOr(const QString& text, int before)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : before;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    prepareFuzzProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    const ProjectRecord before = recordBefore(input.byte());
    const QByteArray bytes = input.rest();

    const ScratchFolder scratch;
    const QString folder = scratch.file("Project");
    QDir().mkpath(folder);
    check(writeBytes(folder + "/" + kProjectFileName, bytes), "the file is written");
    const IniText file = IniText::fromText(decodeText(bytes));

    ProjectRecord project = before;
    ProjectFiles(folder).readSettings(project);
    const QString name = entry(file, "ProjectName");
    check(project.ProjectFolder == folder, "the folder");
    check(project.ProjectName == (name.isEmpty() ? QString("Project") : name), "the name or the folder's name");
    check(project.PlayerType == numberOr(entry(file, "PlayerType"), before.PlayerType), "the player type");
    check(project.PlayerName == playerTypeName(playerTypeOf(project.PlayerType)), "the player name follows the type");
    check(project.PlayerConfig == numberOr(entry(file, "PlayerConfig"), before.PlayerConfig), "the configuration");
    check(project.PlayerConfigDesc == entry(file, "PlayerConfigDesc"), "the configuration's description");
    check(project.PlayerMode == numberOr(entry(file, "PlayerMode"), before.PlayerMode), "the mode");
    const QString analyzer = entry(file, "Analyzer");
    check(project.Analyzer == (numberOr(analyzer.isEmpty() ? "0" : analyzer, before.Analyzer ? 1 : 0) == 1),
          "the analyser");
    check(project.Use485 == before.Use485, "Use485 is not read here");

    ProjectRecord opened = before;
    const ProjectCheck outcome = openProjectFolder(folder, opened);
    check(outcome == ProjectCheck::MissingDeviceFile && opened.ProjectFolder == folder,
          "a folder without Config.txt is not a project");
    return 0;
}
