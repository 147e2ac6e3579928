/*
 * Exercises frmConfig, the screen that edits the projects folder, the language file and the player
 * choice, and saves them to the settings file. The fixture writes two language files, a Projects
 * folder and settings that name Italiano.lan. The screen's texts come from English.lan through
 * AppSettings.LanguageFilePath. Dialogs are scripted, so each choose or answer must be queued
 * before the click that raises the picker or prompt. saveShown tells whether changes are pending.
 * Closing the screen, through the close box or a confirmed exit, runs start-up again, shown by a
 * splash.
 */
#include "app/AppState.h"
#include "app/Ini.h"
#include "app/ui/Startup.h"
#include "app/ui/frmConfig.h"
#include "support/ui/ScriptedDialogs.h"
#include "support/TestProgram.h"
#include "support/ui/Windows.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class frmConfigTest : public ::testing::Test {
protected:
    TestProgram program;
    ScopedDialogs dialogs;
    // A QPointer, so the checks see null if closing deletes the screen.
    QPointer<frmConfig> screen;

    void SetUp() override
    {
        program.writeFile("Language/English.lan",
                          "[Strings]\r\n0090008=Leave without saving?\r\n0090009=Settings saved\r\n"
                          "0090010=Configuration\r\n0090015=That folder does not exist\r\n0090005=Choose the folder\r\n"
                          "0090020=Not written:\r\n");
        program.writeFile("Language/Italiano.lan", "[Strings]\r\n");
        QDir().mkpath(program.path("Projects"));
        program.writeSettings({"[Config]", "UseExternalPlayer=0", "LanguageFile=Italiano.lan", "[Path]",
                               "ProjectsDir=" + program.path("Projects")});
        // The texts come from English while the setting names Italiano, so the list must show the
        // setting, not the file in use.
        AppSettings.LanguageFilePath = program.path("Language/English.lan");
    }
    void open()
    {
        screen = new frmConfig;
        screen->show();
    }
    template <class T> T* control(const char* name) { return screen->findChild<T*>(name); }
    // Both the save button and its label must be visible.
    bool saveShown() { return control<QToolButton>("cmdSave")->isVisible() && control<QWidget>("lblSave")->isVisible(); }
    QString setting(const char* section, const char* key) { return ReadIni(program.settingsFile(), section, key, ""); }
};

TEST_F(frmConfigTest, LoadShowsTheSettingsWithoutPendingChanges)
{
    open();
    EXPECT_EQ(control<QLineEdit>("txtProjectDir")->text(), program.path("Projects"));
    EXPECT_EQ(control<QLineEdit>("txtProjectDir")->toolTip(), program.path("Projects"));
    EXPECT_EQ(control<QToolButton>("cmdSelPrjDir")->toolTip(), "Choose the folder");
    // Both language files are listed, shown without the .lan extension.
    EXPECT_EQ(control<QComboBox>("cmbLanguage")->count(), 2);
    EXPECT_EQ(control<QComboBox>("cmbLanguage")->currentText(), "Italiano");
    EXPECT_TRUE(control<QRadioButton>("optInternal")->isChecked());
    EXPECT_FALSE(saveShown());
}

TEST_F(frmConfigTest, SavingStoresTheFolderWithTrailingSeparator)
{
    QDir().mkpath(program.path("Data"));
    open();
    dialogs->choose(program.path("Data"));
    QTest::mouseClick(control<QToolButton>("cmdSelPrjDir"), Qt::LeftButton);
    EXPECT_TRUE(saveShown());
    // The tooltip shows the chosen folder without a separator. Only the saved value below gets the
    // trailing "/".
    EXPECT_EQ(control<QLineEdit>("txtProjectDir")->toolTip(), program.path("Data"));
    control<QRadioButton>("optExternal")->click();
    dialogs->answer(Answer::Ok);
    QTest::mouseClick(control<QWidget>("lblSave"), Qt::LeftButton);
    EXPECT_EQ(dialogs->prompts().last().text, "Settings saved");
    EXPECT_EQ(dialogs->prompts().last().title, "Configuration");
    EXPECT_EQ(setting("Path", "ProjectsDir"), program.path("Data") + "/");
    EXPECT_EQ(setting("Config", "UseExternalPlayer"), "1");
    // The unchanged language is still written back as it was.
    EXPECT_EQ(setting("Config", "LanguageFile"), "Italiano.lan");
    EXPECT_FALSE(saveShown());

    // A later change can be saved again.
    control<QRadioButton>("optInternal")->click();
    EXPECT_TRUE(saveShown());
    EXPECT_TRUE(control<QToolButton>("cmdSave")->isEnabled());
}

TEST_F(frmConfigTest, AKeyInTheFolderBoxOpensThePickerAndACancelChangesNothing)
{
    open();
    // An empty choice acts as a cancel.
    dialogs->choose("");
    // A key typed in the folder box opens the picker instead of editing the text.
    QTest::keyClick(control<QLineEdit>("txtProjectDir"), Qt::Key_A);
    EXPECT_EQ(dialogs->prompts().last().kind, Prompt::Kind::PickFolder);
    EXPECT_EQ(control<QLineEdit>("txtProjectDir")->text(), program.path("Projects"));
    // A folder that does not exist is also refused, and the box and pending state stay as they
    // were.
    dialogs->choose(program.path("no such folder"));
    QTest::keyClick(control<QLineEdit>("txtProjectDir"), Qt::Key_Delete);
    EXPECT_EQ(control<QLineEdit>("txtProjectDir")->text(), program.path("Projects"));
    EXPECT_FALSE(saveShown());
}

TEST_F(frmConfigTest, AFolderThatVanishedIsRefusedAtSave)
{
    QDir().mkpath(program.path("Gone"));
    open();
    dialogs->choose(program.path("Gone"));
    QTest::mouseClick(control<QToolButton>("cmdSelPrjDir"), Qt::LeftButton);
    // The folder is removed between picking and saving, so the check at save time must catch it.
    QDir().rmdir(program.path("Gone"));
    dialogs->answer(Answer::Ok);
    QTest::mouseClick(control<QToolButton>("cmdSave"), Qt::LeftButton);
    EXPECT_EQ(dialogs->prompts().last().text, "That folder does not exist");
    EXPECT_EQ(setting("Path", "ProjectsDir"), program.path("Projects"));
    EXPECT_TRUE(saveShown());
}

// A settings file that cannot be written is named, and the changes stay pending.
TEST_F(frmConfigTest, AFailedWriteIsReportedAndTheChangesStayPending)
{
    open();
    control<QRadioButton>("optExternal")->click();
    // With the settings file removed, the save fails. The file must not be created again, and one
    // warning names it.
    QFile::remove(program.settingsFile());
    dialogs->answer(Answer::Ok);
    QTest::mouseClick(control<QToolButton>("cmdSave"), Qt::LeftButton);
    ASSERT_EQ(dialogs->prompts().size(), 1);
    EXPECT_EQ(dialogs->prompts()[0].icon, MessageIcon::Warning);
    EXPECT_EQ(dialogs->prompts()[0].text, "Not written:\r\n" + program.settingsFile());
    EXPECT_FALSE(QFile::exists(program.settingsFile()));
    EXPECT_TRUE(saveShown());
}

TEST_F(frmConfigTest, LeavingWithChangesAsksAndYesLeavesWithoutSaving)
{
    open();
    control<QRadioButton>("optExternal")->click();
    // The answer No keeps the screen open. The question must offer Yes and No.
    dialogs->answer(Answer::No);
    QTest::mouseClick(control<QToolButton>("cmdExit"), Qt::LeftButton);
    EXPECT_EQ(dialogs->prompts().last().text, "Leave without saving?");
    EXPECT_EQ(dialogs->prompts().last().buttons, MessageButtons::YesNo);
    EXPECT_TRUE(screen->isVisible());

    dialogs->answer(Answer::Yes);
    // The exit label works like the exit button.
    QTest::mouseClick(control<QWidget>("lblEsci"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(!screen || !screen->isVisible());
    // Leaving after Yes does not save the pending change.
    EXPECT_EQ(setting("Config", "UseExternalPlayer"), "0");
    EXPECT_NE(visibleWindowOf<frmSplash>(), nullptr); // start-up runs again
}

TEST_F(frmConfigTest, CloseBoxAsksNothingSavesNothingAndRestarts)
{
    open();
    // Choosing another list entry marks a change.
    control<QComboBox>("cmbLanguage")->setCurrentIndex(0);
    EXPECT_TRUE(saveShown());
    screen->close();
    EXPECT_TRUE(dialogs->prompts().isEmpty());
    EXPECT_EQ(setting("Config", "LanguageFile"), "Italiano.lan");
    // The path is built again from the stored Italiano.lan by the restart, not from the unsaved
    // choice.
    EXPECT_EQ(AppSettings.LanguageFilePath, program.path("Language/Italiano.lan"));
    EXPECT_NE(visibleWindowOf<frmSplash>(), nullptr);
}

TEST_F(frmConfigTest, LanguageListEdgeCases)
{
    // A setting naming a file that is not in the list selects the first entry.
    program.writeSettings({"[Config]", "LanguageFile=Klingon.lan", "[Path]", "ProjectsDir=" + program.path("Projects")});
    open();
    EXPECT_EQ(control<QComboBox>("cmbLanguage")->currentIndex(), 0);
    // Hidden and scheduled for deletion before open assigns a new screen to the pointer.
    screen->hide();
    screen->deleteLater();

    QFile::remove(program.path("Language/English.lan"));
    QFile::remove(program.path("Language/Italiano.lan"));
    program.writeSettings({"[Config]", "[Path]", "ProjectsDir=" + program.path("Projects")});
    open();
    // With no language files the list is empty, and saving writes an empty LanguageFile while
    // still saving the player choice.
    EXPECT_EQ(control<QComboBox>("cmbLanguage")->count(), 0);
    control<QRadioButton>("optExternal")->click();
    dialogs->answer(Answer::Ok);
    QTest::mouseClick(control<QToolButton>("cmdSave"), Qt::LeftButton);
    EXPECT_EQ(setting("Config", "LanguageFile"), "");
    EXPECT_EQ(setting("Config", "UseExternalPlayer"), "1");
}

} // namespace
