/*
 * Checks ShowHelp in a TestProgram folder: a language file whose [HelpFiles] entry 001 names a
 * document makes it open that document under Help. A missing language file is reported, created
 * with only a [Config] section, and the Help folder itself opens.
 */
#include "app/AppState.h"
#include "app/Shell.h"
#include "support/ScriptedDialogs.h"
#include "support/TestProgram.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(Help, OpensTheDocumentNamedByTheLanguageFile)
{
    TestProgram program;
    program.writeFile("Language/English.lan", "[Strings]\r\n[HelpFiles]\r\n001=Guide.pdf\r\n");
    AppSettings.LanguageFilePath = program.path("Language/English.lan");
    ShowHelp(nullptr);
    EXPECT_EQ(program.opened(), QStringList{program.path("Help/Guide.pdf")});
}

TEST(Help, MissingLanguageFileIsCreatedAndTheHelpFolderOpens)
{
    TestProgram program;
    ScopedDialogs dialogs;
    // The scripted Ok answers the one message ShowHelp shows.
    dialogs->answer(Answer::Ok);
    AppSettings.LanguageFilePath = program.path("Language.lan");
    ShowHelp(nullptr);
    EXPECT_EQ(dialogs->texts(), QStringList{"Unable to find configuration file.File will be created"});
    EXPECT_EQ(program.readFile("Language.lan"), "[Config]\r\n");
    EXPECT_EQ(program.opened(), QStringList{program.path("Help/")});
}

} // namespace
