/*
 * Covers LoadSettings and the debug log. LoadSettings reads OrvelCfg.ini into AppSettings, and on
 * a first start it creates the file with defaults and makes the Projects folder. InitLog turns
 * logging on from EnableDebug, and WriteLog appends timed lines to one file per day under Logs.
 * setLogClock replaces the log's time source. Each log test resets it with an empty function, so
 * later code sees the real clock again.
 */
#include "app/AppState.h"
#include "app/Ini.h"
#include "app/Log.h"
#include "app/Settings.h"
#include "app/TextFile.h"
#include "support/ui/ScriptedDialogs.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

TEST(Settings, FirstStartCreatesFileWithDefaultsAfterOneWarning)
{
    TestProgram program;
    ScopedDialogs dialogs;
    dialogs->answer(Answer::Ok);
    LoadSettings();
    // Exactly one prompt. The created file holds only UseExternalPlayer=0 and a ProjectsDir inside
    // the program folder.
    EXPECT_EQ(dialogs->texts(), QStringList{"Unable to find configuration file.File will be created"});
    EXPECT_EQ(program.readFile("OrvelCfg.ini"),
              "[Config]\r\nUseExternalPlayer=0\r\n[Path]\r\nProjectsDir=" + program.path("Projects") + "\r\n");
    EXPECT_TRUE(QFileInfo(program.path("Projects")).isDir());
    EXPECT_EQ(AppSettings.ProjectsDir, program.path("Projects"));
    EXPECT_FALSE(AppSettings.UseExternalPlayer);
}

TEST(Settings, UseExternalPlayerValues)
{
    struct Case {
        const char* line;
        bool external;
        const char* storedAfter;
    };
    // Only "1", after trimming blanks, turns the external player on. An empty value is rewritten
    // as "0" and " 1 " as "1", while an unrecognised "yes" is left in the file as written.
    const Case cases[] = {
        {"UseExternalPlayer=1", true, "1"},
        {"UseExternalPlayer=yes", false, "yes"},
        {"UseExternalPlayer=", false, "0"},
        {"UseExternalPlayer= 1 ", true, "1"},
    };
    for (const Case& c : cases) {
        TestProgram program;
        program.writeSettings({"[Path]", "ProjectsDir=" + program.path("P"), "[Config]", c.line});
        LoadSettings();
        EXPECT_EQ(AppSettings.UseExternalPlayer, c.external) << c.line;
        EXPECT_EQ(ReadIni(program.settingsFile(), "Config", "UseExternalPlayer", ""), c.storedAfter) << c.line;
    }
}

TEST(Settings, LongProjectsFolderIsReadWhole)
{
    TestProgram program;
    // A path of 139 characters must come back in full.
    const QString longPath = "/" + QString(138, 'p');
    program.writeSettings({"[Path]", "ProjectsDir=" + longPath, "[Config]", "UseExternalPlayer=0"});
    LoadSettings();
    EXPECT_EQ(AppSettings.ProjectsDir, longPath);
}

// A settings file too large to read is neither read nor rewritten: the defaults hold for the run.
TEST(Settings, FileOverTheSizeLimitGivesTheDefaultsAfterOneWarning)
{
    TestProgram program;
    ScopedDialogs dialogs;
    dialogs->answer(Answer::Ok);
    {
        QFile f(program.settingsFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Path]\r\nProjectsDir=/elsewhere\r\n[Config]\r\nUseExternalPlayer=1\r\n");
        ASSERT_TRUE(f.resize(kTextFileSizeLimit + 1));
    }
    LoadSettings();
    EXPECT_EQ(AppSettings.ProjectsDir, program.path("Projects"));
    EXPECT_FALSE(AppSettings.UseExternalPlayer);
    ASSERT_EQ(dialogs->prompts().size(), 1);
    EXPECT_TRUE(dialogs->prompts()[0].text.contains(program.settingsFile()));
    // The size is unchanged, which shows that LoadSettings did not rewrite the oversized file.
    EXPECT_EQ(QFileInfo(program.settingsFile()).size(), kTextFileSizeLimit + 1);
}

TEST(Log, EnableDebugSwitchesTheLogOn)
{
    struct Case {
        const char* value;
        bool on;
    };
    // Only the exact value "1" turns logging on, and only then is the Logs folder created.
    for (const Case& c : {Case{"1", true}, Case{"true", false}, Case{"", false}, Case{"0", false}}) {
        TestProgram program;
        program.writeSettings({"[Config]", QString("EnableDebug=") + c.value});
        InitLog();
        EXPECT_EQ(AppSettings.DebugLogging, c.on) << c.value;
        EXPECT_EQ(QFileInfo(program.path("Logs")).isDir(), c.on) << c.value;
    }
}

TEST(Log, LinesGoToTheFileOfTheirDay)
{
    TestProgram program;
    // Two seconds before midnight, then five seconds after. Each line goes to the file named by
    // its own date, prefixed with HH:mm:ss and ended with CRLF.
    QDateTime now(QDate(2026, 3, 31), QTime(23, 59, 58));
    setLogClock([&now] { return now; });
    WriteLog("before midnight");
    now = QDateTime(QDate(2026, 4, 1), QTime(0, 0, 5));
    WriteLog("after midnight");
    setLogClock({});
    EXPECT_EQ(program.readFile("Logs/20260331.log"), "23:59:58 before midnight\r\n");
    EXPECT_EQ(program.readFile("Logs/20260401.log"), "00:00:05 after midnight\r\n");
}

TEST(Log, MissingFilesAreLoggedWhenTheLogIsOn)
{
    TestProgram program;
    ScopedDialogs dialogs;
    dialogs->answer(Answer::Ok);
    // Set directly, without InitLog, so the test depends only on the flag.
    AppSettings.DebugLogging = true;
    QDateTime now(QDate(2026, 1, 2), QTime(10, 0, 0));
    setLogClock([&now] { return now; });
    WriteIni(program.path("gone.ini"), "S", "K", "V");
    ReadIni(program.path("new.ini"), "S", "K", "");
    setLogClock({});
    // Writing to a missing file and reading a missing file each add one line. The wording is
    // compared word for word.
    EXPECT_EQ(program.readFile("Logs/20260102.log"),
              "10:00:00 Scrittura file " + program.path("gone.ini")
                  + "Sezione [S] Parametro=K Valore=V : Errore lettura parametri - errore:file inesistente\r\n"
                  + "10:00:00 Read file " + program.path("new.ini") + ": File non found.File will be crated\r\n");
}

} // namespace
