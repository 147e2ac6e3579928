/*
 * Tests how ProjectFiles::saveSettings writes Config.cfg, the rule that isProjectFolder and
 * listProjectFolders use to accept a folder, PlayerModel's choice of template and databases, and
 * the order in which createProjectFolder works and stops. The creation tests run on ProjectTest's
 * program folder. Each one removes an installed file so creation stops at a known step, then
 * checks which files the new project folder holds.
 */
#include "app/Ini.h"
#include "app/Helpers.h"
#include "project/PlayerModel.h"
#include "project/ProjectCreation.h"
#include "project/ProjectFolder.h"
#include "ProjectFixture.h"

#include <QFile>

namespace {

// A Panel record, type 4 and mode 5, with Analyzer on. PlayerConfig keeps the ProjectRecord
// default, which the expected file shows as 0.
ProjectRecord panelRecord(const QString& folder)
{
    ProjectRecord p;
    p.ProjectName = "Shop";
    p.ProjectFolder = folder;
    p.PlayerType = 4;
    p.PlayerName = "Panel";
    p.PlayerConfigDesc = "Panel (Playlist Loop)";
    p.PlayerMode = 5;
    p.Analyzer = true;
    return p;
}

// ---- Config.cfg ----

TEST(ProjectFile, HoldsTheSevenEntriesInOrder)
{
    TestProgram program;
    ProjectRecord p = panelRecord(program.folder());
    EXPECT_TRUE(ProjectFiles(p.ProjectFolder).saveSettings(p));
    // The expected text fixes the upper-case section name, the CRLF endings, the order of the
    // entries and Analyzer written as 1.
    EXPECT_EQ(program.readFile("Config.cfg"), "[CONFIG]\r\nProjectName=Shop\r\nPlayerName=Panel\r\nPlayerType=4\r\n"
                                              "PlayerConfig=0\r\nPlayerConfigDesc=Panel (Playlist Loop)\r\n"
                                              "PlayerMode=5\r\nAnalyzer=1\r\n");
}

TEST(ProjectFile, EmptyNameIsTakenFromTheFolder)
{
    TestProgram program;
    QDir().mkpath(program.path("P/Shop"));
    ProjectRecord p = panelRecord(program.path("P/Shop"));
    p.ProjectName.clear();
    // saveSettings takes the record so it can fill in ProjectName: when the name is empty, the
    // last part of the folder path, here Shop, goes into both the record and the file.
    ProjectFiles(p.ProjectFolder).saveSettings(p);
    EXPECT_EQ(p.ProjectName, "Shop");
    // ReadIni asks for section Config while the file holds [CONFIG], so this lookup depends on
    // section names matching in any case.
    EXPECT_EQ(ReadIni(program.path("P/Shop/Config.cfg"), "Config", "ProjectName", ""), "Shop");
}

// A hand-written file with odd spacing and case, and a lower-case name: the Use485 entry is kept
// with its value, everything else is rewritten, and no second file appears beside it.
TEST(ProjectFile, KeepsAHandWrittenUse485Entry)
{
    TestProgram program;
    // Spaces around the section, name and value, and lower case throughout, check that the entry
    // is found by trimmed matching that ignores case. The Junk entry must not survive the rewrite.
    program.writeFile("config.cfg", "  [ config ]  \r\n projectname =  Old \r\n  use485 =  1  \r\nJunk=2\r\n");
    ProjectRecord p = panelRecord(program.folder());
    ProjectFiles(p.ProjectFolder).saveSettings(p);
    // Only config.cfg matches *.cfg: the existing lower-case file is rewritten in place, and no
    // Config.cfg is created beside it.
    EXPECT_EQ(QDir(program.folder()).entryList({"*.cfg"}, QDir::Files), QStringList{"config.cfg"});
    EXPECT_EQ(program.readFile("config.cfg"), "[CONFIG]\r\nProjectName=Shop\r\nPlayerName=Panel\r\nPlayerType=4\r\n"
                                              "PlayerConfig=0\r\nPlayerConfigDesc=Panel (Playlist Loop)\r\n"
                                              "PlayerMode=5\r\nAnalyzer=1\r\nUse485=1\r\n");
}

TEST(ProjectFile, Use485OnlyWhenItWasThere)
{
    TestProgram program;
    // Here Use485 sits in another section, so it is not the project's entry and is not carried
    // over.
    program.writeFile("Config.cfg", "[CONFIG]\r\nProjectName=Old\r\n[Other]\r\nUse485=1\r\n");
    ProjectRecord p = panelRecord(program.folder());
    ProjectFiles(p.ProjectFolder).saveSettings(p);
    EXPECT_FALSE(program.readFile("Config.cfg").contains("Use485"));
}

TEST(ProjectFile, UnwritableFolderIsReportedToTheCaller)
{
    TestProgram program;
    // The folder is never created, so saveSettings returns false and does not make the path.
    ProjectRecord p = panelRecord(program.path("missing/folder"));
    EXPECT_FALSE(ProjectFiles(p.ProjectFolder).saveSettings(p));
}

// ---- the project list ----

TEST(ProjectFolderRule, NeedsBothFilesInAnyCase)
{
    TestProgram program;
    program.writeFile("P/Upper/CONFIG.TXT", "");
    program.writeFile("P/Upper/config.cfg", "");
    program.writeFile("P/Mixed/Config.txt", "");
    program.writeFile("P/Mixed/Config.Cfg", "");
    program.writeFile("P/OnlyCfg/config.cfg", "");
    program.writeFile("P/OnlyTxt/config.txt", "");
    program.writeFile("P/FolderNotFile/config.cfg", "");
    // A folder named config.txt does not count as the device file, so FolderNotFile stays out of
    // the list.
    QDir().mkpath(program.path("P/FolderNotFile/config.txt"));
    program.writeFile("P/a-first/config.txt", "");
    program.writeFile("P/a-first/config.cfg", "");
    EXPECT_TRUE(isProjectFolder(program.path("P/Upper")));
    EXPECT_FALSE(isProjectFolder(program.path("P/OnlyCfg")));
    // Folders missing either file are left out. The list is sorted ignoring case, so a-first comes
    // before Mixed and Upper.
    EXPECT_EQ(listProjectFolders(program.path("P")), (QStringList{"a-first", "Mixed", "Upper"}));
}

// ---- templates and databases by type, configuration and mode ----

TEST(ProjectLayout, TemplateAndDatabasesByTypeConfigurationAndMode)
{
    const QString I = kInputDatabase, L = kPlaylistDatabase, S = kSchedulerDatabase;
    const struct {
        int type, config, mode;
        const char* templateName;
        QStringList databases;
    } rows[] = {
        {1, 0, 0, "1Config.txt", {I}},      {2, 1, 0, "21Config.txt", {I, L}}, {2, 2, 0, "22Config.txt", {I, L}},
        {2, 3, 0, "23Config.txt", {L}},     {2, 4, 0, "24Config.txt", {L}},    {3, 0, 1, "31Config.txt", {I}},
        {3, 0, 2, "32Config.txt", {S}},     {3, 0, 3, "33Config.txt", {S}},    {3, 0, 4, "34Config.txt", {L}},
        {3, 0, 9, "39Config.txt", {L}},     {4, 0, 1, "41Config.txt", {I}},    {4, 0, 2, "42Config.txt", {S}},
        {4, 0, 4, "44Config.txt", {L}},     {4, 0, 7, "47Config.txt", {L}},    {0, 0, 0, "", {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.templateName);
        // The template name is the type, then the configuration for type 2 or the mode for types 3
        // and 4, then Config.txt. For example, type 2 with config 3 gives 23Config.txt, type 3
        // with mode 9 gives 39Config.txt, and type 1 gives 1Config.txt. Type 0 has no template.
        EXPECT_EQ(PlayerModel::fromNumbers(r.type, r.config, r.mode).templateFileName(), r.templateName);
        // The databases follow the same numbers. For type 3, mode 1 needs only the input database,
        // modes 2 and 3 the scheduler and modes 4 and 9 the playlist. Type 0 needs none.
        EXPECT_EQ(PlayerModel::fromNumbers(r.type, r.config, r.mode).databases(), r.databases);
    }
}

// ---- creation failures (the screens show the messages) ----

class ProjectCreationTest : public ProjectTest {
protected:
    // A Replay record, type 3, placed in the projects folder with Analyzer on, so tests can see
    // whether creation clears it. The mode picks the template as 3 followed by the mode.
    ProjectRecord replayRecord(const QString& name, int mode)
    {
        ProjectRecord p;
        p.ProjectName = name;
        p.ProjectFolder = projectPath(name);
        p.PlayerType = 3;
        p.PlayerName = "Replay";
        p.PlayerMode = mode;
        p.PlayerConfigDesc = "Replay (Playlist)";
        p.Analyzer = true;
        return p;
    }
};

TEST_F(ProjectCreationTest, FillsTheFolderAndResetsTheAnalyzer)
{
    ProjectRecord p = replayRecord("Bar", 2);
    // createProjectFolder is given the program folder, from which it copies the Defaults template,
    // the picture and source.mdb.
    ASSERT_TRUE(createProjectFolder(p, program.folder()).succeeded());
    EXPECT_FALSE(p.Analyzer);
    // Mode 2 gives template 32Config.txt, copied as Config.txt, plus the scheduler database and
    // the Replay picture.
    EXPECT_EQ(projectFiles("Bar"), (QStringList{"Config.cfg", "Config.txt", "Replay.gif", "scheduler.mdb"}));
    EXPECT_EQ(bytesOf(projectPath("Bar", "Config.txt")), bytesOf(program.path("Defaults/32Config.txt")));
    // Each database starts as a byte-for-byte copy of source.mdb.
    EXPECT_EQ(bytesOf(projectPath("Bar", "scheduler.mdb")), sourceDatabaseBytes());
}

TEST_F(ProjectCreationTest, MissingPictureIsIgnored)
{
    // Without the picture, creation still succeeds and leaves it out. Mode 4 brings playlist.mdb
    // instead.
    QFile::remove(program.path("Pictures/Replay.gif"));
    ProjectRecord p = replayRecord("Bar", 4);
    EXPECT_TRUE(createProjectFolder(p, program.folder()).succeeded());
    EXPECT_EQ(projectFiles("Bar"), (QStringList{"Config.cfg", "Config.txt", "playlist.mdb"}));
}

TEST_F(ProjectCreationTest, MissingTemplateStopsAfterTheProjectFileAndPicture)
{
    QFile::remove(program.path("Defaults/35Config.txt"));
    ProjectRecord p = replayRecord("Bar", 5);
    // Creation writes the project file, then the picture, then the template. Stopping at the
    // template leaves the first two in place and does not remove them.
    EXPECT_EQ(createProjectFolder(p, program.folder()).failure, ProjectCreation::Failure::TemplateCopy);
    EXPECT_EQ(projectFiles("Bar"), (QStringList{"Config.cfg", "Replay.gif"}));
}

TEST_F(ProjectCreationTest, MissingSourceDatabaseStopsAfterTheTemplate)
{
    // Mode 1 needs the input database, so when source.mdb is gone, the copy fails after Config.txt
    // has already been written.
    QFile::remove(program.path("source.mdb"));
    ProjectRecord p = replayRecord("Bar", 1);
    EXPECT_EQ(createProjectFolder(p, program.folder()).failure, ProjectCreation::Failure::DatabaseCopy);
    EXPECT_EQ(projectFiles("Bar"), (QStringList{"Config.cfg", "Config.txt", "Replay.gif"}));
}

TEST_F(ProjectCreationTest, FolderThatCannotBeMadeGivesTheSystemError)
{
    program.writeFile("NotAFolder", "x");
    ProjectRecord p = replayRecord("Bar", 1);
    // A regular file in the parent path makes folder creation fail with ENOTDIR. The result
    // carries this as errorNumber together with its text.
    p.ProjectFolder = program.path("NotAFolder/Bar");
    const ProjectCreation result = createProjectFolder(p, program.folder());
    EXPECT_EQ(result.failure, ProjectCreation::Failure::FolderNotCreated);
    EXPECT_EQ(result.errorNumber, ENOTDIR);
    EXPECT_FALSE(result.errorText.isEmpty());
    EXPECT_TRUE(p.Analyzer) << "nothing of the record changes before the folder exists";
}

} // namespace
