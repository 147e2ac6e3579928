// The player configuration editor driven through its widgets: load, parameters, persistence box,
// report, save, exit, and the hand-over from the naming screen.
#include "EditorFixture.h"
#include "support/ui/Windows.h"
#include "app/Ini.h"
#include "app/ui/Widgets.h"
#include "app/ui/frmMain.h"
#include "app/ui/frmProgress.h"
#include "device/ui/InputArea.h"
#include "project/ui/frmRichiestaNomeForm.h"

#include <QApplication>
#include <QDate>
#include <QPointer>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>

namespace {

// Adds lookups by object name for a radio button's state and a label's text, and a save that runs
// the modal save dialog from a handler, because the click blocks until that dialog closes.
class EditorScreenTest : public EditorTest {
protected:
    static bool checked(QWidget* editor, const char* name) { return child<QRadioButton>(editor, name)->isChecked(); }
    static QString text(QWidget* editor, const char* name) { return child<QLabel>(editor, name)->text(); }
    // The modal handler and the Ok answer for the closing message are queued before the click on
    // picSave. With copyFiles false the handler first clicks lblSaveMp3Inputs, which leaves
    // SaveMp3Inputs false, so only Analyzer.mp3 is copied. It then clicks lblSalva to confirm.
    void saveThroughDialog(QWidget* editor, bool copyFiles = true)
    {
        dialogs->onModal([copyFiles](QDialog* d) {
            if (!copyFiles)
                QTest::mouseClick(d->findChild<QWidget*>("lblSaveMp3Inputs"), Qt::LeftButton);
            QTest::mouseClick(d->findChild<QWidget*>("lblSalva"), Qt::LeftButton);
        });
        dialogs->answer(Answer::Ok); // the final message
        click(editor, "picSave");
    }
};

// ---- load ----

TEST_F(EditorScreenTest, LoadShowsTheProjectAndTheParametersOfConfigTxt)
{
    createSecurityProject();
    // Each value sets up one load rule. LOUT 25 is out of range and opens at 14. LBAS "x" is not a
    // number and opens at 10. LTRE 0 shows "-12". TPCM "007" appears in the box as "7".
    for (const auto& [key, value] : {std::pair{"LOUT", "25"}, {"LLOU", "20"}, {"LTRE", "0"}, {"LBAS", "x"},
                                     {"MOMN", "1"}, {"TPCM", "007"}, {"MICP", "1"}, {"MIRS", "0"}})
        writeDeviceParameter(configTxt(), key, value);
    // The analyzer choice is read from the project record, not from Config.txt, so it is set
    // before opening; it shows as opt_Analizer_On.
    Project.Analyzer = true;
    frmPlayerConfig* editor = openEditor();

    // windowTitle() returns the text with Qt's "[*]" modified placeholder in it, so the expected
    // title ends with it.
    EXPECT_EQ(editor->windowTitle(), "Orvel GUI - " + T("0040000") + " - Shop[*]");
    EXPECT_EQ(child<QGroupBox>(editor, "fraFileName")->title(), T("0040058"));
    EXPECT_EQ(child<QGroupBox>(editor, "fraMonitor")->title(), T("0040005"));
    EXPECT_EQ(child<QRadioButton>(editor, "optIMOD_ActiveLow")->text(), T("0040009"));
    EXPECT_EQ(text(editor, "lblPathMemoryCard"), T("0040029"));
    EXPECT_EQ(child<QSlider>(editor, "sliVolume")->value(), 14);
    EXPECT_EQ(text(editor, "lblVolume_DB"), "0 dB");
    EXPECT_EQ(child<QSlider>(editor, "sliLoudness")->value(), 20);
    EXPECT_EQ(text(editor, "lblLoudness_dB"), "+17 dB");
    EXPECT_EQ(text(editor, "lblTreble_dB"), "-12");
    EXPECT_EQ(child<QSlider>(editor, "sliBass")->value(), 10);
    EXPECT_TRUE(checked(editor, "optMonitor_On"));
    EXPECT_TRUE(checked(editor, "optIMOD_ActiveHigh"));
    EXPECT_TRUE(checked(editor, "optTPCM_On"));
    EXPECT_EQ(child<QLineEdit>(editor, "lstTPCM")->text(), "7");
    EXPECT_TRUE(checked(editor, "optMICP_ContinuosPlay"));
    EXPECT_TRUE(checked(editor, "optMirs_Zero"));
    EXPECT_TRUE(checked(editor, "opt_Analizer_On"));
    EXPECT_TRUE(SaveMp3Inputs);
    EXPECT_EQ(editor->reportPath(), projectPath("Shop.htm"));
    EXPECT_EQ(editor->inputArea()->folder(), projectPath()) << "opened from disk: the project folder";

    // Saving writes back what the screen shows; the out-of-range output level becomes 14.
    saveThroughDialog(editor);
    // The save writes LOUT=14, not 25. LBAS=10 replaces "x". TPCM=7 loses the leading zeros that
    // passed through the box. The checked active-high option is written as IMOD=0.
    EXPECT_EQ(configEntries(), "LOUT=14 LLOU=20 LTRE=0 LBAS=10 MOMN=1 IMOD=0 TPCM=7 MICP=1 MIRS=0");
}

TEST_F(EditorScreenTest, ActiveLowAtLoadShowsTheNoticeBeforeTheEditorIsShown)
{
    struct Case {
        PlayerChoice player;
        QString text;
    };
    // Only the Security player and Panel mode 1 are checked here. Each has its own pair of text
    // keys joined by a space.
    const Case cases[] = {{{1, 0, 0}, T("0040052") + " " + T("0040053")},
                          {{4, 0, 1}, T("0040055") + " " + T("0040056")}};
    for (const Case& c : cases) {
        // Each case gets its own project name, so the Panel case does not reopen the Security
        // project's folder.
        createProject(c.player, {}, "P" + QString::number(c.player.type));
        writeDeviceParameter(configTxt(), "IMOD", "2");
        // The notice is modal during Load, so its answer must be queued first.
        dialogs->answer(Answer::Ok);
        // Prompts are counted from here, so earlier prompts in the fixture do not affect the
        // count.
        const qsizetype before = dialogs->prompts().size();
        // Load is called directly on a hidden window, so the test can prove the notice comes
        // before the editor is shown. IMOD=2 opens as active low.
        auto* editor = new frmPlayerConfig;
        editor->Funzione = 1;
        editor->Load();
        EXPECT_FALSE(editor->isVisible());
        ASSERT_EQ(dialogs->prompts().size(), before + 1);
        const Prompt notice = dialogs->prompts().last();
        EXPECT_EQ(notice.kind, Prompt::Kind::Notice);
        EXPECT_EQ(notice.title, T("0040051"));
        EXPECT_EQ(notice.text, c.text);
        EXPECT_EQ(notice.okText, T("0140022"));
        EXPECT_TRUE(checked(editor, "optIMOD_ActiveLow"));
        // show() after Load must not load again; the unchanged prompt count proves no second
        // notice appeared.
        editor->show(); // no second load
        EXPECT_EQ(dialogs->prompts().size(), before + 1);
        delete editor;
    }

    // Choosing active low by hand brings the notice too; other players say nothing.
    createSecurityProject();
    frmPlayerConfig* editor = openEditor();
    const qsizetype before = dialogs->prompts().size();
    // The Ok answer is for the notice that the click raises. mid(before) keeps only the texts that
    // came after the click.
    dialogs->answer(Answer::Ok);
    click(editor, "optIMOD_ActiveLow");
    EXPECT_EQ(dialogs->texts().mid(before), QStringList{T("0040052") + " " + T("0040053")});
}

TEST_F(EditorScreenTest, MissingConfigTxtIsCreatedAndTheNextSaveWritesTheEditorsKeys)
{
    createSecurityProject();
    QFile::remove(configTxt());
    // There are two modal prompts: ReadIni's warning about the missing file, then the active-low
    // notice, because no IMOD key means active low.
    dialogs->answer(Answer::Ok).answer(Answer::Ok); // ReadIni's warning, then active low (no IMOD)
    frmPlayerConfig* editor = openEditor();
    ASSERT_EQ(dialogs->prompts().size(), 2);
    EXPECT_EQ(dialogs->prompts()[0].icon, MessageIcon::Warning);
    EXPECT_EQ(dialogs->prompts()[1].title, T("0040051"));
    // The missing file is recreated with only its section header.
    EXPECT_EQ(program.readFile("Projects/Shop/Config.txt"), "[Config]\r\n");
    EXPECT_EQ(child<QSlider>(editor, "sliVolume")->value(), 14);
    EXPECT_TRUE(checked(editor, "optTPCM_On")) << "a missing TPCM is not \"0\": on, with 0 in the box";

    saveThroughDialog(editor);
    // With no keys to read, the save writes the defaults: LOUT=14, LLOU=0, LTRE=10, LBAS=10,
    // TPCM=0. Active low is written as IMOD=1.
    EXPECT_EQ(configEntries(), "LOUT=14 LLOU=0 LTRE=10 LBAS=10 MOMN=0 IMOD=1 TPCM=0 MICP=0 MIRS=0");
    EXPECT_EQ(dialogs->texts().last(), T("0070006"));
}

TEST_F(EditorScreenTest, ReplayMode9ShowsTheLoopCaptionsAndWritesMpll)
{
    createProject({3, 0, 9});
    writeDeviceParameter(configTxt(), "MPLL", "6");
    frmPlayerConfig* editor = openEditor();
    // The loop captions are prefixed with the MPLL value each option writes: 5 for loop and 6 for
    // no loop. So MPLL=6 selects NoLoop.
    EXPECT_EQ(child<QRadioButton>(editor, "optMPLL_loop")->text(), "5 - " + T("0040042"));
    EXPECT_EQ(child<QRadioButton>(editor, "optMPLL_NoLoop")->text(), "6 - " + T("0040043"));
    EXPECT_TRUE(checked(editor, "optMPLL_NoLoop"));
    EXPECT_EQ(child<QGroupBox>(editor, "fra232bis")->title(), T("0110021"));
    EXPECT_EQ(text(editor, "lblConfig232bis"), T("0110020"));
    EXPECT_EQ(text(editor, "lblConfigure232bis"), T("0040065"));

    click(editor, "optMPLL_loop");
    dialogs->answer(Answer::Ok);
    // This player has no input area, so Save skips frmSalva. The queued Ok is for the closing
    // message only.
    click(editor, "picSave"); // no inputs: no save dialog
    EXPECT_EQ(dialogs->modalScreens(), QStringList{});
    EXPECT_TRUE(configEntries().contains("MPLL=5"));
}

TEST_F(EditorScreenTest, DinConfiguration3SaveKeepsTheTemplatesOptionKeys)
{
    createProject({2, 3, 0});
    // MICP and IMOD have no section in this layout. The expected key list shows they are kept
    // after the template's CM* keys, in the order written here.
    writeDeviceParameter(configTxt(), "MICP", "1");
    writeDeviceParameter(configTxt(), "IMOD", "0");
    frmPlayerConfig* editor = openEditor();
    EXPECT_EQ(child<QGroupBox>(editor, "fra485bis")->title(), T("0040064"));
    EXPECT_EQ(text(editor, "lblConfigPorta485bis"), T("0040068"));
    child<QSlider>(editor, "sliVolume")->setValue(3);

    dialogs->answer(Answer::Ok);
    // The lblSave caption saves just as picSave does. There is no save dialog for a player without
    // inputs, so the only prompt is the closing message.
    click(editor, "lblSave");
    EXPECT_EQ(dialogs->titles(), QStringList{T("0070005")});
    EXPECT_EQ(dialogs->texts(), QStringList{T("0070006")});
    EXPECT_EQ(configEntries(), "LOUT=3 LLOU=0 LTRE=10 LBAS=10 TPCM=0 CMAD=31 CMCK=1 CMCL=0 CMBR=3 CMPR=0 CMSB=1 "
                               "CMDB=8 CMDR=0 CMI3=4 ORI3=0 MICP=1 IMOD=0");
    EXPECT_TRUE(QFile::exists(projectPath("Shop.htm")));
    EXPECT_TRUE(program.readFile("Projects/Shop/Config.cfg").startsWith("[CONFIG]\r\nProjectName=Shop\r\n"));
}

TEST_F(EditorScreenTest, EveryLayoutOpensWithTheFocusOnTheOutputLevel)
{
    for (const PlayerChoice& player : {PlayerChoice{1, 0, 0}, PlayerChoice{2, 3, 0}, PlayerChoice{3, 0, 1},
                                       PlayerChoice{3, 0, 9}, PlayerChoice{4, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << player.type << "/" << player.config << "/" << player.mode);
        createProject(player, {}, QString("Focus%1%2%3").arg(player.type).arg(player.config).arg(player.mode));
        // This predicts which players raise the active-low notice at open, matching the notice
        // test above. An unanswered notice would block openEditor.
        const bool activeLowNotice = player.type == 1 || (player.type == 4 && player.mode == 1);
        if (activeLowNotice)
            dialogs->answer(Answer::Ok);
        frmPlayerConfig* editor = openEditor();
        editor->activateWindow();
        // QApplication::focusWidget() is only set for the active window, so the test waits for
        // activation before reading it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "sliVolume");
        // Tab goes on into the option sections to the right, not into the button bar.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "sliLoudness");
        // Closing every window lets the next iteration's editor become the active window.
        closeAllWindows();
    }
}

TEST_F(EditorScreenTest, PanelUse485ComesFromTheProjectFile)
{
    createProject({4, 0, 1});
    writeDeviceParameter(configTxt(), "IMOD", "0");
    WriteIni(projectPath("Config.cfg"), "Config", "Use485", "1");
    frmPlayerConfig* editor = openEditor();
    // Use485 in Config.cfg sets Project.Use485, which disables chkIn_5 and chkIn_6 while chkIn_7
    // stays enabled.
    EXPECT_TRUE(Project.Use485);
    EXPECT_FALSE(child<QWidget>(editor, "chkIn_5")->isEnabled());
    EXPECT_FALSE(child<QWidget>(editor, "chkIn_6")->isEnabled());
    EXPECT_TRUE(child<QWidget>(editor, "chkIn_7")->isEnabled());

    // The save keeps the entry.
    saveThroughDialog(editor);
    EXPECT_TRUE(program.readFile("Projects/Shop/Config.cfg").endsWith("Use485=1\r\n"));
}

// The editor reads Use485 as the serial port dialog does: "01" is on in both.
TEST_F(EditorScreenTest, PanelUse485IsReadAsTheSerialDialogReadsIt)
{
    const struct {
        const char* value;
        bool on;
    } cases[] = {{"1", true}, {"01", true}, {"0", false}, {"2", false}, {"yes", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        createProject({4, 0, 1}, {}, QString("Shop") + c.value);
        writeDeviceParameter(configTxt(), "IMOD", "0");
        WriteIni(projectPath("Config.cfg"), "Config", "Use485", c.value);
        // The record starts with the opposite value, so each assertion proves the load overwrote
        // it rather than kept it.
        Project.Use485 = !c.on;
        frmPlayerConfig* editor = openEditor();
        EXPECT_EQ(Project.Use485, c.on);
        EXPECT_EQ(child<QWidget>(editor, "chkIn_5")->isEnabled(), !c.on);
        closeAllWindows();
    }
}

// ---- levels and persistence ----

TEST_F(EditorScreenTest, SlidersShowTheirTextsAtOnce)
{
    createProject({2, 3, 0});
    frmPlayerConfig* editor = openEditor();
    auto* volume = child<QSlider>(editor, "sliVolume");
    volume->setFocus();
    // PageUp moves the volume from 14 to 18, which is shown as "+8 dB". Home moves it to the
    // minimum, which is shown as "OFF".
    QTest::keyClick(volume, Qt::Key_PageUp);
    EXPECT_EQ(volume->value(), 18);
    EXPECT_EQ(text(editor, "lblVolume_DB"), "+8 dB");
    QTest::keyClick(volume, Qt::Key_Home);
    EXPECT_EQ(text(editor, "lblVolume_DB"), "OFF");
    auto* bass = child<QSlider>(editor, "sliBass");
    // End sets bass to 20, shown as "+12 dB". One step down shows "+10 dB".
    QTest::keyClick(bass, Qt::Key_End);
    EXPECT_EQ(bass->value(), 20);
    EXPECT_EQ(text(editor, "lblBass_dB"), "+12 dB");
    QTest::keyClick(bass, Qt::Key_Down);
    EXPECT_EQ(text(editor, "lblBass_dB"), "+10 dB");
    EXPECT_FALSE(configEntries().contains("LOUT=0")) << "nothing is written before a save";
}

TEST_F(EditorScreenTest, PersistenceThatIsMissingOrNotANumberOpensOnWithZero)
{
    // nullptr stands for a file with the TPCM line removed. "fast" is a TPCM value that is not a
    // number. Both must open as ON with 0.
    for (const char* value : std::initializer_list<const char*>{"fast", nullptr}) {
        SCOPED_TRACE(value ? value : "missing");
        createProject({2, 1, 0}, {}, value ? "Letters" : "Missing");
        IniText ini = *IniText::read(configTxt());
        QStringList lines = ini.lines();
        lines.removeIf([](const QString& line) { return line.startsWith("TPCM="); });
        // The non-numeric value is put back right after the first line of the file.
        if (value)
            lines.insert(1, QString("TPCM=") + value);
        ASSERT_TRUE(writeLinesAtomically(configTxt(), lines));
        frmPlayerConfig* editor = openEditor();
        EXPECT_TRUE(checked(editor, "optTPCM_On"));
        EXPECT_EQ(child<QLineEdit>(editor, "lstTPCM")->text(), "0");
        closeAllWindows();
    }
}

TEST_F(EditorScreenTest, PersistenceBoxRules)
{
    createProject({2, 1, 0});
    frmPlayerConfig* editor = openEditor();
    QApplication::setActiveWindow(editor); // focus moves only within the active window
    auto* box = child<QLineEdit>(editor, "lstTPCM");
    // The box is cleared and filled with key presses, so the typing filter sees every keystroke;
    // setText would bypass it.
    const auto retype = [box](const QString& keys) {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, keys);
    };

    // Typing 300 leaves the box and option as they are. The value is settled only on Enter or on
    // leaving the box, where 300 is clamped to 255.
    retype("300");
    EXPECT_TRUE(checked(editor, "optTPCM_On"));
    QTest::keyClick(box, Qt::Key_Return); // Enter acts as leaving the box
    EXPECT_EQ(box->text(), "255");
    EXPECT_TRUE(checked(editor, "optTPCM_On"));

    retype("a1b");
    EXPECT_EQ(box->text(), "1") << "only digits are typed";

    // An empty box settled by Enter becomes "0" and switches the option to OFF.
    retype("");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->text(), "0");
    EXPECT_TRUE(checked(editor, "optTPCM_Off"));

    // setText bypasses the digit filter. The text is ignored until the box is left, and then it
    // goes back to "0".
    box->setText("12x"); // pasted text
    EXPECT_TRUE(checked(editor, "optTPCM_Off")) << "a text that is not a number changes nothing";
    child<QSlider>(editor, "sliVolume")->setFocus(); // leaving the box
    EXPECT_EQ(box->text(), "0");
    EXPECT_TRUE(checked(editor, "optTPCM_Off"));
    click(editor, "optTPCM_On");
    EXPECT_EQ(box->text(), "0") << "selecting ON leaves the text";
    EXPECT_TRUE(checked(editor, "optTPCM_On"));

    retype("45");
    // Selecting OFF resets the box to "0" whatever it held.
    click(editor, "optTPCM_Off");
    EXPECT_EQ(box->text(), "0");

    // Each Up click adds one and turns the option ON. Down stops at 0: three clicks from 2 leave
    // "0".
    click(editor, "u_dTPCM_Up");
    click(editor, "u_dTPCM_Up");
    EXPECT_EQ(box->text(), "2");
    EXPECT_TRUE(checked(editor, "optTPCM_On"));
    click(editor, "u_dTPCM_Down");
    click(editor, "u_dTPCM_Down");
    click(editor, "u_dTPCM_Down");
    EXPECT_EQ(box->text(), "0");

    // Typed 007 is written as typed; a value still in the box when Save is pressed is settled first.
    retype("007");
    // A typed value is written exactly as typed, "007". A value still pending in the box, 999, is
    // clamped to 255 before the write.
    editor->AggiornaFile_ConfigTXT();
    EXPECT_TRUE(configEntries().contains("TPCM=007"));
    retype("999");
    editor->AggiornaFile_ConfigTXT();
    EXPECT_TRUE(configEntries().contains("TPCM=255"));
}

// ---- report ----

TEST_F(EditorScreenTest, ReportWritesTheCurrentParametersFirstAndOpensThePage)
{
    createSecurityProject();
    // The file name's &, < and > must come out HTML-escaped in the report.
    addInputRow(3, "Rock & <Roll>.mp3", music("/"), "3.mp3");
    frmPlayerConfig* editor = openEditor();
    child<QSlider>(editor, "sliTreble")->setValue(2);
    click(editor, "lblReport");
    // The report click first writes the current levels to Config.txt, here LTRE=2. Only then does
    // it write and open Shop.htm.
    EXPECT_TRUE(configEntries().contains("LTRE=2"));
    EXPECT_EQ(program.opened(), QStringList{projectPath("Shop.htm")});
    const QString report = program.readFile("Projects/Shop/Shop.htm");
    EXPECT_TRUE(report.contains("<FONT COLOR='Blue'>3.mp3 </FONT>Rock &amp; &lt;Roll&gt;.mp3<BR>"));
    EXPECT_TRUE(report.contains("LTRE=2<BR>"));
    EXPECT_TRUE(report.contains(T("9011014")));
}

TEST_F(EditorScreenTest, ReportOfParametersThatCouldNotBeWrittenIsNotOpened)
{
    createSecurityProject();
    frmPlayerConfig* editor = openEditor();
    // Config.txt is deleted after opening, so the write before the report fails. It is not
    // recreated as at load, and the report is neither written nor opened.
    ASSERT_TRUE(QFile::remove(configTxt()));
    dialogs->answer(Answer::Ok);
    click(editor, "lblReport");
    ASSERT_EQ(dialogs->prompts().size(), 1);
    EXPECT_EQ(dialogs->prompts()[0].text, T("0030005") + "\r\n" + configTxt());
    EXPECT_TRUE(program.opened().isEmpty());
    EXPECT_FALSE(QFile::exists(projectPath("Shop.htm")));
}

// ---- exit ----

TEST_F(EditorScreenTest, ExitAsksAndCancelStays)
{
    createProject({2, 3, 0});
    frmPlayerConfig* editor = openEditor();
    dialogs->answer(Answer::Cancel);
    click(editor, "picEsci");
    ASSERT_EQ(dialogs->prompts().size(), 1);
    const Prompt& question = dialogs->prompts()[0];
    EXPECT_EQ(question.kind, Prompt::Kind::MessageBox);
    EXPECT_EQ(question.icon, MessageIcon::Question);
    // The exit question has three answers with Cancel as the default. Cancel keeps the editor
    // open.
    EXPECT_EQ(question.buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(question.defaultAnswer, Answer::Cancel);
    EXPECT_EQ(question.title, T("0040021"));
    EXPECT_EQ(question.text, T("0040017") + "\r\n" + T("0040018") + "\r\n" + T("0040019") + "\r\n" + T("0040020"));
    EXPECT_TRUE(editor->isVisible());
}

TEST_F(EditorScreenTest, ExitYesReturnsToTheMainMenu)
{
    createSecurityProject();
    QPointer<frmPlayerConfig> editor = openEditor();
    dialogs->answer(Answer::Yes);
    click(editor, "lblTermina");
    // The editor deletes itself through a deferred delete, so posted deletes are run before the
    // QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
    EXPECT_NE(visibleWindow("frmMain"), nullptr);
    EXPECT_EQ(program.programEnds(), 0);
}

TEST_F(EditorScreenTest, ExitNoEndsTheProgramAndTheCloseBoxAsksToo)
{
    createProject({2, 3, 0});
    frmPlayerConfig* editor = openEditor();
    dialogs->answer(Answer::No);
    // The window's close box raises the same question as picEsci. No ends the program, which
    // program.programEnds() counts, and leaves no window visible.
    editor->close();
    EXPECT_EQ(program.programEnds(), 1);
    EXPECT_EQ(visibleWindow("frmMain"), nullptr);
    EXPECT_EQ(visibleWindow("frmPlayerConfig"), nullptr);
}

// ---- save through the screen ----

TEST_F(EditorScreenTest, SaveAsksFirstAndCancelSavesNothing)
{
    createSecurityProject();
    frmPlayerConfig* editor = openEditor();
    const QByteArray before = bytesOf(configTxt());
    child<QSlider>(editor, "sliVolume")->setValue(1);
    // picGoBack cancels in frmSalva. AnnullaSalvataggio is set, and Config.txt keeps its old bytes
    // even though the volume changed.
    dialogs->onModal([](QDialog* d) { QTest::mouseClick(d->findChild<QWidget*>("picGoBack"), Qt::LeftButton); });
    click(editor, "picSave");
    EXPECT_TRUE(editor->AnnullaSalvataggio);
    EXPECT_EQ(dialogs->modalScreens(), QStringList{"frmSalva"});
    EXPECT_EQ(bytesOf(configTxt()), before);
    EXPECT_FALSE(QFile::exists(projectPath("Shop.htm")));
    EXPECT_TRUE(dialogs->prompts().isEmpty());
}

TEST_F(EditorScreenTest, SaveCopiesTheInputFilesAndAnalyzer)
{
    createSecurityProject();
    putMp3(music("door.mp3"));
    putMp3(music("bell.mp3"));
    // Two rows point at door.mp3, so the copy must handle a shared source file. Analyzer.mp3 is
    // copied because the analyzer option is on.
    addInputRow(1, "door.mp3", music("/"), "1.mp3");
    addInputRow(2, "door.mp3", music("/"), "2.mp3");
    addInputRow(4, "bell.mp3", music("/"), "4.mp3");
    frmPlayerConfig* editor = openEditor();
    click(editor, "opt_Analizer_On");
    EXPECT_TRUE(Project.Analyzer);
    saveThroughDialog(editor);
    EXPECT_FALSE(editor->AnnullaSalvataggio);
    EXPECT_EQ(dialogs->prompts().last().text, T("0070006"));
    for (const char* file : {"door.mp3", "bell.mp3", "Analyzer.mp3", "Shop.htm", "Config.cfg"})
        EXPECT_TRUE(QFile::exists(projectPath(file))) << file;
    EXPECT_TRUE(program.readFile("Projects/Shop/Config.cfg").contains("Analyzer=1"));
    EXPECT_EQ(visibleWindowOf<frmProgress>(), nullptr) << "the progress window is closed";
}

TEST_F(EditorScreenTest, SaveWithTheBoxUntickedCopiesOnlyAnalyzer)
{
    createSecurityProject();
    putMp3(music("door.mp3"));
    addInputRow(1, "door.mp3", music("/"), "1.mp3");
    Project.Analyzer = true;
    frmPlayerConfig* editor = openEditor();
    saveThroughDialog(editor, false);
    EXPECT_FALSE(SaveMp3Inputs);
    EXPECT_FALSE(QFile::exists(projectPath("door.mp3")));
    EXPECT_TRUE(QFile::exists(projectPath("Analyzer.mp3")));
}

TEST_F(EditorScreenTest, SaveOfAnAssociationWhoseFileWasDeletedNamesIt)
{
    createSecurityProject();
    addInputRow(3, "deleted.mp3", music("/"), "3.mp3");
    frmPlayerConfig* editor = openEditor();
    // This clicks picSalva rather than lblSalva. The notice naming the missing file replaces the
    // closing message, and the report is still written.
    dialogs->onModal([](QDialog* d) { QTest::mouseClick(d->findChild<QWidget*>("picSalva"), Qt::LeftButton); });
    dialogs->answer(Answer::Ok);
    click(editor, "picSave");
    ASSERT_EQ(dialogs->prompts().size(), 1) << "no final message after the notice";
    EXPECT_EQ(dialogs->prompts()[0].title, T("0070009"));
    EXPECT_EQ(dialogs->prompts()[0].text, T("0070019") + ":\r\ndeleted.mp3");
    EXPECT_TRUE(QFile::exists(projectPath("Shop.htm")));
}

// ---- bad input databases ----

TEST_F(EditorScreenTest, InputDatabaseMissingOrBrokenIsReportedAndTheEditorStillWorks)
{
    for (const bool broken : {false, true}) {
        createSecurityProject();
        // The first pass has no database file at all. The second has a file whose content is not a
        // database. Both raise one notice at open.
        QFile::remove(projectPath("inputcfg.mdb"));
        if (broken)
            program.writeFile("Projects/Shop/inputcfg.mdb", "not a database");
        dialogs->answer(Answer::Ok);
        const qsizetype before = dialogs->prompts().size();
        QPointer<frmPlayerConfig> editor = openEditor();
        ASSERT_EQ(dialogs->prompts().size(), before + 1);
        EXPECT_EQ(dialogs->prompts().last().kind, Prompt::Kind::Notice);
        EXPECT_TRUE(dialogs->prompts().last().text.startsWith(T("0040070") + "\r\n"));

        // OK logs the failure, always (the diagnostic log is off).
        putMp3(projectPath("door.mp3"));
        editor->inputArea()->FillMp3List();
        click(editor, "chkIn_1");
        // The OK button appears some time after the input checkbox is clicked, so the test waits
        // up to three seconds for it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown(editor, "cmdOkFileMp3"); }, 3000));
        click(editor, "cmdOkFileMp3");
        const QString log =
            readTextFile(program.path("Logs/" + QDate::currentDate().toString("yyyyMMdd") + ".log")).value_or(QString());
        EXPECT_TRUE(log.contains(QString::fromUtf8("frmPlayerConfig/Routine cmdOKFileMp3: err n\xc2\xb0")));
        EXPECT_TRUE(log.contains("File: door.mp3"));
        EXPECT_EQ(text(editor, "lblFileAssociato"), T("0040032"));

        // A save has nothing to copy and completes.
        saveThroughDialog(editor);
        EXPECT_EQ(dialogs->prompts().last().text, T("0070006"));
        delete editor;
        // The day's log and the project folder are removed, so the second pass cannot pass on
        // lines or files left by the first.
        QFile::remove(program.path("Logs/" + QDate::currentDate().toString("yyyyMMdd") + ".log"));
        QDir(projectPath()).removeRecursively();
    }
}

// ---- hand-over from the naming screen ----

TEST_F(EditorScreenTest, ANewProjectOpensInTheEditor)
{
    dialogs->lenient();
    // The record is reset and given only what the naming screen needs: type 2, config 1 and a
    // name. The editor must build everything else from these.
    Project = ProjectRecord();
    Project.PlayerType = 2;
    Project.PlayerName = "Din";
    Project.PlayerConfig = 1;
    auto* naming = new frmRichiestaNomeForm;
    naming->show();
    naming->txtNomeProgetto()->setText("Fresh");
    click(naming, "picGoOn");
    auto* editor = visibleWindowOf<frmPlayerConfig>();
    ASSERT_NE(editor, nullptr);
    // A project from the naming screen opens with Funzione 0. Its input area starts in the music
    // folder rather than the project folder.
    EXPECT_EQ(editor->Funzione, 0);
    EXPECT_EQ(editor->inputArea()->folder(), music()) << "a new project starts in LastMp3Dir";
    EXPECT_EQ(editor->windowTitle(), "Orvel GUI - " + T("0040000") + " - Fresh[*]");
    EXPECT_EQ(text(editor, "lblTipoPlayer"), T("0100001"));
}

TEST_F(EditorScreenTest, CardPathInTheStatusLine)
{
    createProject({2, 3, 0});
    CardPath = "/media/card/";
    frmPlayerConfig* editor = openEditor();
    EXPECT_EQ(text(editor, "lblPathMemoryCard"), T("0040023") + ": /media/card/");
    CardPath = "/media/other/";
    // CardPath is read when the editor opens. AggiornaPercorsoMemoryCard reads it again after a
    // change.
    editor->AggiornaPercorsoMemoryCard();
    EXPECT_EQ(text(editor, "lblPathMemoryCard"), T("0040023") + ": /media/other/");
}

TEST_F(EditorScreenTest, F1OpensHelp)
{
    createProject({2, 3, 0});
    frmPlayerConfig* editor = openEditor();
    QTest::keyClick(editor, Qt::Key_F1);
    click(editor, "picHelp");
    // F1 and picHelp open the same guide, so it is listed twice.
    EXPECT_EQ(program.opened(), (QStringList{program.path("Help/Guide.htm"), program.path("Help/Guide.htm")}));
}

} // namespace
