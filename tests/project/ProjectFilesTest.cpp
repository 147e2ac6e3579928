// The files of a project folder: where each one is, whatever the case of its name, and the typed
// reading of Config.cfg.
#include "project/ProjectFiles.h"
#include "report/HtmlReport.h"
#include "support/TestProgram.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

TEST(ProjectFiles, FindsEachFileInAnyCaseAndNamesAMissingOneAsUsual)
{
    TestProgram program;
    for (const char* present : {"config.cfg", "CONFIG.TXT", "Playlist.mdb", "shop.HTM"})
        program.writeFile(present, "x");
    const ProjectFiles files(program.folder());
    const struct {
        QString path;
        const char* name;
    } cases[] = {
        {files.projectFile(), "config.cfg"},
        {files.deviceFile(), "CONFIG.TXT"},
        {files.playlistDatabase(), "Playlist.mdb"},
        {files.report("Shop"), "shop.HTM"},
        {files.inputDatabase(), "inputcfg.mdb"},
        {files.schedulerDatabase(), "scheduler.mdb"},
        {files.workingPlaylistDatabase(), "tmpPlaylist.mdb"},
        {files.workingSchedulerDatabase(), "tmpScheduler.mdb"},
        {files.report(kScheduleReportName), "Scheduler.htm"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.path, program.path(c.name));
}

// The serial port dialog and the player configuration editor both read Use485 here: "01" was on
// in the one and off in the other.
TEST(ProjectFiles, Use485IsOnOnlyForTheWholeNumberOne)
{
    const struct {
        const char* line;
        bool on;
    } cases[] = {{"Use485=1", true},  {"Use485=01", true},  {"use485 = 1 ", true}, {"Use485=0", false},
                 {"Use485=2", false}, {"Use485=yes", false}, {"Use485=", false},   {"Use485=1.0", false},
                 {"Use485=-1", false}, {"Use485=+1", false}, {nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "no Use485");
        TestProgram program;
        program.writeFile("Config.cfg", QByteArray("[CONFIG]\r\nProjectName=Shop\r\n") + (c.line ? c.line : "") + "\r\n");
        EXPECT_EQ(ProjectFiles(program.folder()).use485(), c.on);
    }
}

TEST(ProjectFiles, TheSerialDialogsUse485EntryReadsBack)
{
    for (const bool on : {true, false}) {
        TestProgram program;
        program.writeFile("Config.cfg", "[CONFIG]\r\nProjectName=Shop\r\n");
        const ProjectFiles files(program.folder());
        ASSERT_TRUE(files.writeValues({use485Entry(on)}));
        EXPECT_EQ(files.use485(), on);
        EXPECT_EQ(program.readFile("Config.cfg"), QString("[CONFIG]\r\nProjectName=Shop\r\nUse485=") + (on ? "1" : "0") + "\r\n");
    }
}

TEST(ProjectFiles, AWriteToAMissingProjectFileWritesNothingAndSaysSo)
{
    TestProgram program;
    EXPECT_FALSE(ProjectFiles(program.folder()).writeValues({use485Entry(true)}));
    EXPECT_FALSE(QFileInfo::exists(program.path("Config.cfg")));
}

TEST(ProjectFiles, ProjectNameAsStoredWithoutCreatingAMissingFile)
{
    TestProgram program;
    EXPECT_EQ(ProjectFiles(program.folder()).projectName(), "");
    EXPECT_FALSE(QFileInfo::exists(program.path("Config.cfg")));
    program.writeFile("CONFIG.CFG", "[config]\r\nprojectname = Bar Nord \r\n");
    EXPECT_EQ(ProjectFiles(program.folder()).projectName(), "Bar Nord");
}

// A project read back from a card may hold "shop.htm": the report replaces it instead of making a
// second page that the card, which ignores case, would take as the same file.
TEST(ProjectFiles, AReportKeepsTheSpellingOfTheFileItReplaces)
{
    TestProgram program;
    program.installResource("Report");
    program.writeFile("shop.htm", "old report");
    program.writeFile("LOGO_MENU.JPG", "logo");
    HtmlReport report;
    ASSERT_TRUE(report.BeginReport(program.folder(), "Shop"));
    report.WriteReportLine("new");
    ASSERT_TRUE(report.EndReport());
    EXPECT_EQ(report.path(), program.path("shop.htm"));
    EXPECT_EQ(QDir(program.folder()).entryList({"*.htm"}, QDir::Files), QStringList{"shop.htm"});
    EXPECT_TRUE(program.readFile("shop.htm").contains("new"));
    EXPECT_EQ(QDir(program.folder()).entryList({"*.jpg"}, QDir::Files), (QStringList{"LOGO_MENU.JPG", "sf_menu.jpg"}));
}

} // namespace
