/*
 * Checks ShowHelp, which takes the name of the help document from the [HelpFiles] entry 001 of the
 * language file in AppSettings and asks the program to open it. Each test writes a language file
 * into a TestProgram folder, points AppSettings.LanguageFilePath at it and calls ShowHelp with no
 * parent. It then reads what the program recorded: the paths it opened, the prompts the scripted
 * dialogs received, and how many times the program ended.
 */
#include "app/AppState.h"
#include "app/ui/Shell.h"
#include "app/TextFile.h"
#include "support/ui/ScriptedDialogs.h"
#include "support/TestProgram.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(Help, OpensTheDocumentNamedByTheLanguageFile)
{
    TestProgram program;
    // The help name resolves under the program's Help folder, not next to the language file:
    // Language/English.lan naming Guide.pdf opens Help/Guide.pdf.
    program.writeFile("Language/English.lan", "[Strings]\r\n[HelpFiles]\r\n001=Guide.pdf\r\n");
    AppSettings.LanguageFilePath = program.path("Language/English.lan");
    ShowHelp(nullptr);
    EXPECT_EQ(program.opened(), QStringList{program.path("Help/Guide.pdf")});
}

// Help reads the language file without creating it and never ends the program: the screen that
// asked may hold unsaved edits.
TEST(Help, UnreadableLanguageFileGivesANoticeNamingIt)
{
    // Three ways to fail: a file that does not exist, a path whose folder does not exist, and a
    // file one byte over kTextFileSizeLimit.
    const char* languageFiles[] = {"Language.lan", "NoSuchFolder/English.lan", "Huge.lan"};
    for (const char* relative : languageFiles) {
        TestProgram program;
        ScopedDialogs dialogs;
        dialogs->answer(Answer::Ok);
        // Huge.lan is written on every pass, even when another path is tested, so each pass starts
        // from the same folder contents.
        QFile huge(program.path("Huge.lan"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        huge.write("[HelpFiles]\r\n001=Guide.pdf\r\n");
        // resize pads the file with zero bytes up to kTextFileSizeLimit + 1, past the entry
        // written above, so only the size can make it unreadable.
        ASSERT_TRUE(huge.resize(kTextFileSizeLimit + 1));
        huge.close();
        AppSettings.LanguageFilePath = program.path(relative);
        ShowHelp(nullptr);
        EXPECT_EQ(program.programEnds(), 0) << relative;
        ASSERT_EQ(dialogs->prompts().size(), 1) << relative;
        EXPECT_TRUE(dialogs->prompts()[0].text.contains(program.path(relative))) << relative;
        EXPECT_TRUE(program.opened().isEmpty()) << relative;
        // Checked on every pass: no pass may create Language.lan, including the pass that asks for
        // it.
        EXPECT_FALSE(QFile::exists(program.path("Language.lan"))) << relative;
    }
}

TEST(Help, LanguageFileWithoutHelpEntryOpensTheHelpFolder)
{
    TestProgram program;
    program.writeFile("Language/English.lan", "[Strings]\r\n");
    AppSettings.LanguageFilePath = program.path("Language/English.lan");
    ShowHelp(nullptr);
    // With no 001 entry the Help folder itself is opened, and its path keeps the trailing slash.
    EXPECT_EQ(program.opened(), QStringList{program.path("Help/")});
}

} // namespace
