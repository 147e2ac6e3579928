// The editor knows when it shows changes that are not saved: the card write and the exit ask
// whether to save them first.

#include "EditorFixture.h"
#include "support/ui/Windows.h"
#include "device/ui/InputArea.h"

#include <QMap>
#include <QPointer>
#include <optional>
#include <QRadioButton>
#include <QSlider>

namespace {

// Each test drives the editor through the EditorTest fixture's scripted dialogs, so every answer
// must be queued before the click or close that raises its dialog, because those dialogs are modal
// and the click returns only after they end.
class EditorUnsavedChangesTest : public EditorTest {
protected:
    // A Security project with one association, open in the editor, the card folder chosen.
    frmPlayerConfig* openSecurityEditor(const QString& name = "Shop")
    {
        // The name is a parameter so that the looping tests can give each case its own project,
        // such as "Exit0" to "Exit3" or the answer's button name.
        createProject({1, 0, 0}, {}, name);
        writeDeviceParameter(configTxt(), "IMOD", "0");
        putMp3(music("alarm.mp3"));
        // One association is saved before the editor opens, so a test that stores one more sees
        // two working rows while inputcfg.mdb still has one.
        addInputRow(3, "alarm.mp3", music() + "/", "3.mp3");
        QDir().mkpath(program.path("Card"));
        // CardPath ends with a slash; the card tests look for Card/Config.txt and
        // Card/inputcfg.mdb in this folder.
        CardPath = program.path("Card") + "/";
        return openEditor();
    }
    // The save through its dialog, then its final message.
    void scriptSave()
    {
        // onModal clicks lblSalva when the save dialog opens, and the Ok that follows answers the
        // message shown after the save, so both are queued before picSave is clicked.
        dialogs->onModal([](QDialog* d) { QTest::mouseClick(d->findChild<QWidget*>("lblSalva"), Qt::LeftButton); });
        dialogs->answer(Answer::Ok);
    }
    // Answers the unsaved-changes question with one of its buttons and records what it showed.
    void answerUnsaved(const char* button)
    {
        // An unknown button name gets a default-constructed Answer from QMap::value, not an error.
        const QMap<QString, Answer> answers = {
            {"cmdSave", Answer::Yes}, {"cmdKeepSaved", Answer::No}, {"cmdGoBack", Answer::Cancel}};
        dialogs->answer(answers.value(button));
        // The count of prompts shown so far is the index the next prompt, the question itself,
        // will take, and question() reads that index.
        unsavedPrompt = dialogs->prompts().size();
    }
    // The title, text and captions of the unsaved-changes question answered last.
    QStringList question()
    {
        // If no prompt came after answerUnsaved, the list is empty and the tests' comparison with
        // the expected title fails.
        if (unsavedPrompt >= dialogs->prompts().size())
            return {};
        const Prompt& asked = dialogs->prompts()[unsavedPrompt];
        // The layout is the title, then the text, then each button caption in order, and the
        // expected lists in the tests follow it.
        return QStringList{asked.title, asked.text} + asked.buttonTexts;
    }
    // Index into dialogs->prompts(), set by answerUnsaved.
    qsizetype unsavedPrompt = 0;
    // The volume saved in the project's Config.txt; the tests compare it with a value read before
    // the edit.
    QString savedVolume() const { return readDeviceParameter(configTxt(), "LOUT"); }
    QString cardVolume() const { return readDeviceParameter(program.path("Card/Config.txt"), "LOUT"); }
};

// Each edit must set the modified mark and a save must clear it; saving after every edit means
// each edit starts from a clean editor.
TEST_F(EditorUnsavedChangesTest, EditsMarkTheEditorAndASaveClearsTheMark)
{
    frmPlayerConfig* editor = openSecurityEditor();
    // Qt replaces the "[*]" placeholder in a window title only while isWindowModified is true, so
    // the mark depends on that flag.
    EXPECT_TRUE(editor->windowTitle().endsWith("[*]"));
    EXPECT_FALSE(editor->isWindowModified()) << "the load changes nothing";

    const std::function<void()> edits[] = {
        [&] { child<QSlider>(editor, "sliVolume")->setValue(3); },
        [&] { click(editor, "optMonitor_On"); },
        [&] { click(editor, "opt_Analizer_On"); },
    };
    for (const auto& edit : edits) {
        edit();
        EXPECT_TRUE(editor->isWindowModified());
        scriptSave();
        click(editor, "picSave");
        EXPECT_FALSE(editor->isWindowModified());
    }
}

TEST_F(EditorUnsavedChangesTest, StoringAnAssociationMarksTheEditor)
{
    frmPlayerConfig* editor = openSecurityEditor();
    InputArea* inputs = editor->inputArea();
    inputs->setFolder(music());
    // Ticking an input and storing the chosen file puts a second row in the working copy only; the
    // size checks below rely on this.
    child<QAbstractButton>(editor, "chkIn_1")->click();
    inputs->chooseEntry(1);
    inputs->storeChosenFile();
    ASSERT_EQ(workingRows().size(), 2);
    EXPECT_TRUE(editor->isWindowModified());

    // The card gets the saved associations only.
    answerUnsaved("cmdKeepSaved");
    dialogs->lenient(); // the write's closing notice
    click(editor, "picRecordFlash");
    // "../../Card" is taken from the project folder Projects/Shop and leads to the program's Card
    // folder, so this compares the card's copy with the saved rows and not the working copy's two.
    EXPECT_EQ(inputRows("../../Card/inputcfg.mdb"), inputRows());
    EXPECT_EQ(inputRows().size(), 1);

    // Leaving without saving drops the change.
    answerUnsaved("cmdKeepSaved");
    // This No answers the exit question that comes after Keep saved; in the exit cases No is the
    // answer that ends the program.
    dialogs->answer(Answer::No);
    editor->close();
    EXPECT_EQ(inputRows().size(), 1);
    // Leaving without saving must also delete the working copy file, not just leave inputcfg.mdb
    // unchanged.
    EXPECT_FALSE(QFile::exists(projectPath(kWorkingInputs)));
}

TEST_F(EditorUnsavedChangesTest, SaveCommitsTheAssociations)
{
    frmPlayerConfig* editor = openSecurityEditor();
    InputArea* inputs = editor->inputArea();
    inputs->setFolder(music());
    child<QAbstractButton>(editor, "chkIn_1")->click();
    inputs->chooseEntry(1);
    inputs->storeChosenFile();
    scriptSave();
    click(editor, "picSave");
    // After a save, inputcfg.mdb holds exactly what the working copy held, both rows.
    EXPECT_EQ(inputRows(), workingRows());
    EXPECT_EQ(inputRows().size(), 2);
    EXPECT_FALSE(editor->isWindowModified());
}

TEST_F(EditorUnsavedChangesTest, WriteWithUnsavedChangesAsksFirst)
{
    struct Case {
        const char* answer;
        bool written;      // the card gets a Config.txt
        bool newVolume;    // ... with the raised level
        bool stillChanged; // the editor still shows unsaved changes
    };
    const Case cases[] = {
        {"cmdSave", true, true, false},
        {"cmdKeepSaved", true, false, true},
        {"cmdGoBack", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // The answer's name also names the project, so each case works on a fresh project folder.
        QPointer<frmPlayerConfig> editor = openSecurityEditor(c.answer);
        // The card folder is emptied so that the presence of Card/Config.txt proves this case's
        // write and not an earlier one.
        QDir(program.path("Card")).removeRecursively();
        QDir().mkpath(program.path("Card"));
        const QString before = savedVolume();
        // Raising the level by 4 from its current value guarantees a different saved value
        // whenever Save is chosen.
        child<QSlider>(editor, "sliVolume")->setValue(child<QSlider>(editor, "sliVolume")->value() + 4);
        answerUnsaved(c.answer);
        if (QString(c.answer) == "cmdSave")
            scriptSave();
        dialogs->lenient(); // the write's closing notice
        click(editor, "picRecordFlash");

        // Every answer faces the same question; its text is two strings joined by a blank line.
        EXPECT_EQ(question(), (QStringList{T("9300004"), T("9500001") + "\n\n" + T("9500002"), T("9300006"),
                                         T("9500004"), T("9500005")}));
        EXPECT_EQ(QFile::exists(program.path("Card/Config.txt")), c.written);
        if (c.written) {
            EXPECT_EQ(cardVolume() != before, c.newVolume) << cardVolume().toStdString();
        }
        // Only Save changes the project's Config.txt; Keep saved writes the card from the saved
        // file, so the card keeps the old level.
        EXPECT_EQ(savedVolume() != before, c.newVolume) << "the project folder's Config.txt";
        EXPECT_EQ(editor->isWindowModified(), c.stillChanged);
        // Closing every window and resetting the scripted dialogs lets the next case count its
        // prompts from zero.
        closeAllWindows();
        dialogs->lenient(false);
        *dialogs = ScriptedDialogs();
    }
}

TEST_F(EditorUnsavedChangesTest, WriteWithoutChangesAsksNothing)
{
    frmPlayerConfig* editor = openSecurityEditor();
    dialogs->answer(Answer::Ok); // the write's closing notice
    click(editor, "picRecordFlash");
    // With nothing changed, the write shows no modal screen and its only prompt is the closing
    // notice queued above.
    EXPECT_TRUE(dialogs->modalScreens().isEmpty());
    EXPECT_EQ(dialogs->prompts().size(), 1);
    EXPECT_TRUE(QFile::exists(program.path("Card/Config.txt")));
}

TEST_F(EditorUnsavedChangesTest, ExitWithUnsavedChangesAsksFirst)
{
    struct Case {
        const char* unsaved;        // the button of the unsaved-changes question
        std::optional<Answer> exit; // the exit question's answer, when it is asked
        bool saved;
        bool ended; // the program ends
    };
    const Case cases[] = {
        {"cmdGoBack", std::nullopt, false, false},
        {"cmdKeepSaved", Answer::No, false, true}, // Discard, then end the program
        {"cmdSave", Answer::No, true, true},
        {"cmdKeepSaved", Answer::Cancel, false, false},
    };
    for (const Case& c : cases) {
        // The distance of c from the start of the array gives 0 to 3, so the projects are named
        // Exit0 to Exit3.
        const QString name = "Exit" + QString::number(&c - cases);
        SCOPED_TRACE(name.toStdString());
        QPointer<frmPlayerConfig> editor = openSecurityEditor(name);
        const QString before = savedVolume();
        const int endsBefore = program.programEnds();
        child<QSlider>(editor, "sliVolume")->setValue(child<QSlider>(editor, "sliVolume")->value() + 4);
        answerUnsaved(c.unsaved);
        if (QString(c.unsaved) == "cmdSave")
            scriptSave();
        // The exit question is asked only after Save or Keep saved; Go back stops the close before
        // it.
        if (c.exit)
            dialogs->answer(*c.exit);
        editor->close(); // the close box; Exit closes the same way

        EXPECT_EQ(question(), (QStringList{T("9300004"), T("9500007"), T("9300006"), T("9300007"), T("9300008")}));
        // Every queued answer must have been used, so no queued question was skipped.
        EXPECT_TRUE(dialogs->scriptUsedUp());
        // The exit question's text is four strings joined by CRLF and must appear exactly in the
        // cases that answer it.
        EXPECT_EQ(dialogs->texts().contains(T("0040017") + "\r\n" + T("0040018") + "\r\n" + T("0040019") + "\r\n"
                                            + T("0040020")),
                  c.exit.has_value());
        EXPECT_EQ(savedVolume() != before, c.saved);
        // programEnds counts how often the program ended, so the difference is 1 only for a case
        // that ends it.
        EXPECT_EQ(program.programEnds() - endsBefore, c.ended ? 1 : 0);
        // The QPointer becomes null if the editor was deleted, so the check does not touch a
        // destroyed window.
        EXPECT_EQ(editor && editor->isVisible(), !c.ended);
        closeAllWindows();
        *dialogs = ScriptedDialogs();
    }
}

TEST_F(EditorUnsavedChangesTest, EscapeLeavesAsExitDoesAndAsksFirst)
{
    frmPlayerConfig* editor = openSecurityEditor();
    child<QSlider>(editor, "sliVolume")->setValue(child<QSlider>(editor, "sliVolume")->value() + 1);
    answerUnsaved("cmdGoBack");
    QTest::keyClick(editor, Qt::Key_Escape);
    // Because Go back was answered, Escape must stop at the unsaved-changes question and never
    // reach the exit question.
    EXPECT_EQ(dialogs->titles(), QStringList{T("9300004")}) << "only the unsaved-changes question";
    EXPECT_TRUE(editor->isVisible());
}

} // namespace
