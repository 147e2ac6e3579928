/*
 * Drives start-up through Main. Main reads the language and settings, then shows a splash whose
 * two-second tmrChiusura timer, once fired, hides the splash and opens the first screen. A lone /C
 * switch opens frmConfig; anything else opens frmMain. The fixture writes an English.lan with menu
 * texts and a help file list, plus settings, before every test. finishSplash fires the timer slot
 * by hand instead of waiting. The later tests build frmMain directly to check what showing it
 * resets and what its controls do.
 */
#include "app/AppState.h"
#include "app/Ini.h"
#include "app/ui/Startup.h"
#include "app/ui/frmConfig.h"
#include "app/ui/frmMain.h"
#include "support/ui/ScriptedDialogs.h"
#include "support/TestProgram.h"
#include "support/ui/Windows.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class StartupTest : public ::testing::Test {
protected:
    TestProgram program;
    void SetUp() override
    {
        // [HelpFiles] entry 001 is the page the F1 test expects to be opened from the Help folder.
        program.writeFile("Language/English.lan",
                          "[Strings]\r\n0020000=Main menu\r\n0020001=New project\r\n0090000=Settings\r\n"
                          "[HelpFiles]\r\n001=Guide.html\r\n");
        program.writeSettings({"[Config]", "UseExternalPlayer=0", "[Path]", "ProjectsDir=" + program.path("Projects")});
    }
    // Lets the splash's close timer fire now and returns the screen it showed.
    QWidget* finishSplash()
    {
        // A QPointer, so the checks below see null if closing the splash deletes it.
        QPointer<frmSplash> splash = visibleWindowOf<frmSplash>();
        EXPECT_NE(splash, nullptr);
        if (!splash)
            return nullptr;
        EXPECT_TRUE(splash->tmrChiusura()->isActive());
        EXPECT_EQ(splash->tmrChiusura()->interval(), 2000);
        // Calls the timer slot directly. processEvents then lets the queued hide and the opening
        // of the next screen happen.
        splash->tmrChiusura_Timer();
        QCoreApplication::processEvents();
        EXPECT_TRUE(!splash || !splash->isVisible());
        // If no window is active, it falls back to the first visible window of type "Screen".
        return QApplication::activeWindow() ? QApplication::activeWindow() : firstVisibleWindowOfType("Screen");
    }
    QString startWith(const QString& commandLine)
    {
        setProcessCommandLine(commandLine);
        Main();
        QWidget* screen = finishSplash();
        return screen ? screen->objectName() : QString();
    }
};

TEST_F(StartupTest, SplashShowsTheVersion)
{
    setProcessCommandLine("");
    Main();
    auto* splash = visibleWindowOf<frmSplash>();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->findChild<QLabel*>("lblVersion")->text(), programVersion());
    // The version must be three dot-separated numbers.
    EXPECT_TRUE(programVersion().contains(QRegularExpression("^\\d+\\.\\d+\\.\\d+$")));
}

TEST_F(StartupTest, CommandLineChoosesTheFirstScreen)
{
    struct Case {
        const char* commandLine;
        const char* screen;
    };
    // Blanks around the switch are ignored, but "/c" in lower case and "/C" followed by more text
    // both give the main menu.
    for (const Case& c : {Case{"/C", "frmConfig"}, Case{"  /C  ", "frmConfig"}, Case{"/c", "frmMain"},
                          Case{"", "frmMain"}, Case{"/C x", "frmMain"}}) {
        // Cleared before each case, so every Main call starts from the same state.
        FirstStartDone = false;
        EXPECT_EQ(startWith(c.commandLine), c.screen) << c.commandLine;
        // Closed between cases, so the next startWith does not find a window left from the
        // previous case.
        closeAllWindows();
    }
}

TEST_F(StartupTest, ClosingTheConfigurationRunsStartUpAgainWithoutTheSwitch)
{
    ASSERT_EQ(startWith("/C"), "frmConfig");
    // The language file and the Projects folder change while the configuration is open. The checks
    // below show that the second start-up reads both again.
    program.writeFile("Language/English.lan", "[Strings]\r\n0020000=Fresh language\r\n");
    QDir(program.path("Projects")).removeRecursively();
    visibleWindowOf<frmConfig>()->close();
    QWidget* next = finishSplash();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->objectName(), "frmMain");
    EXPECT_EQ(next->windowTitle(), "Fresh language");
    EXPECT_TRUE(QFileInfo(program.path("Projects")).isDir());
}

// On a loaded machine the splash's 2 seconds can run out while start-up still works: here at the
// first event processing after the timer started, which is the yield of the first start's settings
// (no projects folder yet). The next screen still comes only after start-up has finished.
TEST_F(StartupTest, SplashTimeRunningOutDuringStartUpWaitsForItsEnd)
{
    program.writeSettings({"[Config]", "UseExternalPlayer=0"});
    bool startUpRunning = false;
    QStringList screensDuringStartUp;
    // A zero-interval timer fires at every pass through the event loop, including passes made
    // inside Main. It does nothing until Main is running and the splash timer is active. Then it
    // fires the splash slot early, once, and records any screen that appears before Main returns.
    QTimer timeRunsOut;
    timeRunsOut.setInterval(0);
    QObject::connect(&timeRunsOut, &QTimer::timeout, [&] {
        auto* splash = visibleWindowOf<frmSplash>();
        if (!startUpRunning || !splash || !splash->tmrChiusura()->isActive())
            return;
        timeRunsOut.stop();
        splash->tmrChiusura_Timer();
        if (QWidget* screen = firstVisibleWindowOfType("Screen"))
            screensDuringStartUp << screen->objectName();
    });
    timeRunsOut.start();
    setProcessCommandLine("");
    startUpRunning = true;
    Main();
    startUpRunning = false;
    // The timer stops only once the handler has fired the splash slot, so a timer still active
    // means the early firing never happened.
    ASSERT_FALSE(timeRunsOut.isActive()) << "the timer did not run out during start-up";
    EXPECT_EQ(screensDuringStartUp.join(", "), "") << "screens shown during start-up";
    // After Main returns, event processing lets the deferred screen open.
    QCoreApplication::processEvents();
    EXPECT_EQ(visibleWindowOf<frmSplash>(), nullptr);
    EXPECT_NE(visibleWindowOf<frmMain>(), nullptr);
    EXPECT_EQ(AppSettings.ProjectsDir, program.path("Projects"));
}

TEST_F(StartupTest, NoLanguageFileEndsBeforeAnyWindow)
{
    ScopedDialogs dialogs;
    dialogs->answer(Answer::Ok);
    QFile::remove(program.path("Language/English.lan"));
    setProcessCommandLine("");
    Main();
    EXPECT_EQ(program.programEnds(), 1);
    // The program ends once, and no splash is ever shown.
    EXPECT_EQ(visibleWindowOf<frmSplash>(), nullptr);
}

TEST_F(StartupTest, MainMenuLoadResetsTypeAndCardAndTranslates)
{
    Project.PlayerType = 3;
    CardPath = "/media/card/";
    AppSettings.LanguageFilePath = program.path("Language/English.lan");
    frmMain menu;
    menu.show();
    // Showing a new menu resets the player type and the card path, and translates form 2: caption
    // 0020000 and the label tagged 1 (0020001).
    EXPECT_EQ(Project.PlayerType, 0);
    EXPECT_EQ(CardPath, "");
    EXPECT_EQ(menu.windowTitle(), "Main menu");
    EXPECT_EQ(menu.findChild<QLabel*>("lblNuovoProgetto")->text(), "New project");
}

// The menu hides while a new project is made; the card chosen for that project is forgotten when
// the menu comes back, as when a fresh menu is made.
TEST_F(StartupTest, TheCardIsForgottenWhenTheHiddenMenuComesBack)
{
    AppSettings.LanguageFilePath = program.path("Language/English.lan");
    frmMain menu;
    menu.show();
    menu.hide();
    Project.PlayerType = 3;
    CardPath = "/media/card/";
    menu.show();
    EXPECT_EQ(CardPath, "");
    // Re-showing the menu clears only the card path, not the type.
    EXPECT_EQ(Project.PlayerType, 3) << "the type chosen last stays for the next new project";
}

TEST_F(StartupTest, MenuActions)
{
    AppSettings.LanguageFilePath = program.path("Language/English.lan");
    // Allocated on the heap because closing the menu or leaving it may delete it.
    auto* menu = new frmMain;
    menu->show();
    QTest::keyClick(menu, Qt::Key_F1);
    // F1 opens the page listed under [HelpFiles] 001. The help button opens it again, giving two
    // calls.
    EXPECT_EQ(program.opened(), QStringList{program.path("Help/Guide.html")});
    QTest::mouseClick(menu->findChild<QToolButton*>("picHelp"), Qt::LeftButton);
    EXPECT_EQ(program.opened().size(), 2);

    QTest::mouseClick(menu->findChild<QLabel*>("lblConfigurazione"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_NE(visibleWindowOf<frmConfig>(), nullptr);
    // The configuration label opens frmConfig and hides the menu.
    EXPECT_EQ(visibleWindowOf<frmMain>(), nullptr);

    closeAllWindows();
    menu = new frmMain;
    menu->show();
    QTest::mouseClick(menu->findChild<QToolButton*>("picEsci"), Qt::LeftButton);
    QCoreApplication::processEvents();
    // The exit button leaves no visible window at all.
    EXPECT_EQ(firstVisibleWindowOfType("QWidget"), nullptr);
}

} // namespace
