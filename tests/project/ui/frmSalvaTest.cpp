/*
 * Checks the save-project confirmation dialog: it takes its texts from the language file written
 * in SetUp, shows and writes back the shared SaveMp3Inputs flag, and makes confirmProjectSave
 * return true only through its save controls. It also checks that F1 opens the help file. Each
 * test scripts the modal dialog through ScopedDialogs before calling confirmProjectSave, so the
 * script runs while the dialog is up.
 */
#include "app/AppState.h"
#include "project/ui/frmSalva.h"
#include "support/ui/ScriptedDialogs.h"
#include "support/TestProgram.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class frmSalvaTest : public ::testing::Test {
protected:
    TestProgram program;
    ScopedDialogs dialogs;
    QWidget editor;
    void SetUp() override
    {
        // The strings are looked up by number, and the help section maps entry 001 to the file
        // that F1 should open.
        program.writeFile("Language/English.lan", "[Strings]\r\n0120000=Save project\r\n0120001=Copy the MP3 files\r\n"
                                                  "[HelpFiles]\r\n001=Guide.html\r\n");
        AppSettings.LanguageFilePath = program.path("Language/English.lan");
        // Every test starts with the box ticked, so a test that clears it can see the change.
        SaveMp3Inputs = true;
    }
    // Finds the child by object name; a wrong name gives findChild a null result.
    static void click(QDialog* d, const char* name) { QTest::mouseClick(d->findChild<QWidget*>(name), Qt::LeftButton); }
};

TEST_F(frmSalvaTest, LoadTranslatesAndTicksTheBoxFromTheSharedFlag)
{
    for (bool flag : {true, false}) {
        SaveMp3Inputs = flag;
        frmSalva dialog;
        // The translated title is expected with two trailing spaces.
        EXPECT_EQ(dialog.windowTitle(), "Save project  ");
        EXPECT_EQ(dialog.findChild<QLabel*>("lblSalvaprogetto")->text(), "Save project");
        EXPECT_EQ(dialog.findChild<QCheckBox*>("chkSaveMp3Inputs")->isChecked(), flag);
    }
}

TEST_F(frmSalvaTest, SaveWithTheBoxClearedGoesOnWithoutCopying)
{
    dialogs->onModal([](QDialog* d) {
        click(d, "lblSaveMp3Inputs"); // the label toggles the box
        click(d, "lblSalva");
    });
    EXPECT_TRUE(confirmProjectSave(&editor));
    // Clearing the box is written back to the shared flag, and the save still goes on.
    EXPECT_FALSE(SaveMp3Inputs);
    // Only the save dialog itself is shown modally.
    EXPECT_EQ(dialogs->modalScreens(), QStringList{"frmSalva"});
}

TEST_F(frmSalvaTest, CancelCloseBoxAndEscapeDoNotSave)
{
    const std::function<void(QDialog*)> ways[] = {
        [](QDialog* d) { click(d, "picGoBack"); },
        [](QDialog* d) { d->close(); },
        [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); d->close(); },
    };
    // None of the three ways touches the box, so the flag stays true and each way makes
    // confirmProjectSave return false.
    for (const auto& way : ways) {
        dialogs->onModal(way);
        EXPECT_FALSE(confirmProjectSave(&editor));
        EXPECT_TRUE(SaveMp3Inputs);
    }
}

TEST_F(frmSalvaTest, F1OpensHelpAndLeavesTheDialogOpen)
{
    dialogs->onModal([](QDialog* d) {
        QTest::keyClick(d, Qt::Key_F1);
        EXPECT_TRUE(d->isVisible());
        click(d, "picSalva");
    });
    EXPECT_TRUE(confirmProjectSave(&editor));
    // Help entry 001 is resolved under the program's Help folder and opened once.
    EXPECT_EQ(program.opened(), QStringList{program.path("Help/Guide.html")});
}

} // namespace
