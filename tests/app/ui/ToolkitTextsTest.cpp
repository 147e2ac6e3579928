// The toolkit's own texts (standard buttons, pickers) follow the language chosen at start-up.

#include "app/AppState.h"
#include "app/Language.h"
#include "app/ui/Dialogs.h"
#include "support/TestProgram.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Reads the texts of the modal dialog that `run` opens, then closes it with Escape.
template <class Dialog> QStringList buttonTextsOf(const std::function<void()>& run)
{
    // The single shot is queued before run, so it fires inside the modal dialog's own event loop
    // while run is still blocked. reject then ends that loop.
    QStringList texts;
    QTimer::singleShot(0, [&texts] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        // Nothing is read if the active modal widget is not of the expected type.
        if (!dialog)
            return;
        for (auto* box : dialog->template findChildren<QDialogButtonBox*>())
            for (QAbstractButton* button : box->buttons())
                texts << button->text();
        dialog->reject();
    });
    run();
    // Sorted, so the result does not depend on the order the platform lays out the buttons.
    texts.sort();
    return texts;
}

class ToolkitTextsTest : public ::testing::Test {
protected:
    TestProgram program;
    void SetUp() override
    {
        // Both files exist, so startIn can switch between them within one test.
        program.writeFile("Language/English.lan", "[Strings]\r\n9800001=en\r\n");
        program.writeFile("Language/Italiano.lan", "[Strings]\r\n9800001=it\r\n");
    }
    void TearDown() override
    {
        // Clears the path and reloads the toolkit texts, so later tests start from the texts an
        // empty path gives.
        AppSettings.LanguageFilePath.clear();
        loadToolkitTexts();
    }
    void startIn(const QString& languageFile)
    {
        program.writeSettings({"[Config]", "LanguageFile=" + languageFile});
        InitLanguage();
    }
    QStringList messageBoxButtons()
    {
        // The real widget dialog service, not the scripted one, so the toolkit's own button texts
        // are shown.
        auto service = makeWidgetDialogService();
        return buttonTextsOf<QMessageBox>([&service] {
            service->ask(nullptr, Prompt::messageBox(MessageIcon::Question, MessageButtons::YesNoCancel, "t", "x"));
        });
    }
    QStringList folderPickerButtons()
    {
        auto service = makeWidgetDialogService();
        Prompt prompt;
        prompt.kind = Prompt::Kind::PickFolder;
        prompt.startFolder = program.folder();
        return buttonTextsOf<QFileDialog>([&] { service->pick(nullptr, prompt); });
    }
};

TEST_F(ToolkitTextsTest, StandardButtonsAndPickersSpeakTheChosenLanguageAndFollowAChange)
{
    startIn("Italiano.lan");
    // Compared as sorted lists, with accelerator ampersands as the toolkit gives them.
    EXPECT_EQ(messageBoxButtons(), QStringList({"&No", "&Sì", "Annulla"}));
    EXPECT_EQ(folderPickerButtons(), QStringList({"Annulla", "S&cegli"}));

    // The second call must replace the Italian texts, not add to them.
    startIn("English.lan"); // the configuration screen closed with another language
    EXPECT_EQ(messageBoxButtons(), QStringList({"&No", "&Yes", "Cancel"}));
    EXPECT_EQ(folderPickerButtons(), QStringList({"&Choose", "Cancel"}));
}

TEST_F(ToolkitTextsTest, ALanguageFileThatNamesNoLocaleLeavesTheToolkitInEnglish)
{
    startIn("Italiano.lan");
    program.writeFile("Language/Deutsch.lan", "[Strings]\r\n");
    // Switching from Italiano.lan to a file that names no locale must bring back English, not keep
    // Italian.
    startIn("Deutsch.lan");
    EXPECT_EQ(messageBoxButtons(), QStringList({"&No", "&Yes", "Cancel"}));
}

} // namespace
