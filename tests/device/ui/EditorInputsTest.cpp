// The input area of the editor driven through its widgets: inputs, combinations, the MP3 folder
// and list, storing, replacing and removing associations, the previews, and a card read-back.
#include "EditorFixture.h"

#include <QApplication>
#include "device/ui/InputArea.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Every test starts from a Security project with active-high inputs and three MP3s in Music.
// door.mp3 and bell.mp3 are copies of the plain CBR fixture. layer2.mp3 is the file the player
// cannot take.
class EditorInputsTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        createSecurityProject();
        putMp3(music("door.mp3"));
        putMp3(music("bell.mp3"));
        putMp3(music("layer2.mp3"), "layer2.mp3");
    }
    // Opens the editor and points the MP3 folder at Music through the folder picker.
    frmPlayerConfig* openOnMusic()
    {
        frmPlayerConfig* editor = openEditor();
        // Queues the folder the picker returns, so the picDisk click that opens the picker gets
        // Music without a real dialog.
        dialogs->choose(music());
        click(editor, "picDisk");
        return editor;
    }
    static QComboBox* list(QWidget* editor) { return child<QComboBox>(editor, "cmbFileMp3"); }
    // The user picks an entry of the list.
    static void pick(QWidget* editor, const QString& entry)
    {
        // setCurrentIndex alone does not emit activated, which Qt sends only for user choices.
        // Emitting it by hand makes the editor react as if the user picked the entry.
        QComboBox* combo = list(editor);
        const int index = combo->findText(entry);
        ASSERT_GE(index, 0) << entry.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // Each click toggles a box, so naming an input that is already ticked unticks it. Tests use
    // this to go back to combination 0.
    static void tick(QWidget* editor, std::initializer_list<int> inputs)
    {
        for (int i : inputs)
            click(editor, "chkIn_" + QString::number(i));
    }
    static bool okShownSoon(QWidget* editor)
    {
        // The OK button appears only after the picked file has been analysed. This polls for up to
        // 3000 ms and returns false if it never shows.
        return QTest::qWaitFor([editor] { return shown(editor, "cmdOkFileMp3"); }, 3000);
    }
    static QString frameTitle(QWidget* editor) { return child<QGroupBox>(editor, "fraFileName")->title(); }
    static QString associated(QWidget* editor) { return child<QLabel>(editor, "lblFileAssociato")->text(); }
    // The FilePath value stored for files from Music: the folder with a trailing separator,
    // compared against working rows.
    QString folderColumn() const { return AddBackslash(music()); }
};

TEST_F(EditorInputsTest, FolderPickerFillsTheSortedListAndRemembersTheFolder)
{
    frmPlayerConfig* editor = openOnMusic();
    ASSERT_EQ(dialogs->prompts().size(), 1);
    EXPECT_EQ(dialogs->prompts()[0].kind, Prompt::Kind::PickFolder);
    EXPECT_EQ(dialogs->prompts()[0].title, T("50014"));
    QStringList entries;
    for (int i = 0; i < list(editor)->count(); ++i)
        entries << list(editor)->itemText(i);
    // The list begins with a blank entry " ", followed by the folder's MP3 names in sorted order.
    // Index 1 is therefore the first real file.
    EXPECT_EQ(entries, (QStringList{" ", "bell.mp3", "door.mp3", "layer2.mp3"}));
    EXPECT_EQ(list(editor)->currentIndex(), 1);
    // The chosen folder is written to the settings file as LastMp3Dir, so it is remembered.
    EXPECT_TRUE(program.readFile("OrvelCfg.ini").contains("LastMp3Dir=" + music()));

    // A cancelled or impossible choice changes nothing.
    dialogs->choose("").choose(program.path("nowhere"));
    // The two queued answers are consumed one per double-click. The empty string stands for a
    // cancelled picker, and "nowhere" for a folder that does not exist. Neither answer moves the
    // folder away from Music.
    QTest::mouseDClick(child<QWidget>(editor, "lblMp3_Dir"), Qt::LeftButton);
    QTest::mouseDClick(child<QWidget>(editor, "DirDirectoryMp3"), Qt::LeftButton);
    EXPECT_EQ(editor->inputArea()->folder(), music());
}

TEST_F(EditorInputsTest, TickedInputsFormTheCombinationAndOkStoresIt)
{
    frmPlayerConfig* editor = openOnMusic();
    tick(editor, {1, 3});
    // Input n adds bit n-1: IN1 gives 1 and IN3 gives 4, so the combination is 5 and its file is
    // named 5.mp3.
    EXPECT_EQ(editor->inputArea()->InputCombination(), 5);
    EXPECT_EQ(frameTitle(editor), T("0040058") + " - 5.mp3");
    EXPECT_EQ(indicatorFill(child<QLabel>(editor, "shaIn_1")), "red");
    EXPECT_EQ(indicatorFill(child<QLabel>(editor, "shaIn_2")), "white");
    EXPECT_FALSE(shown(editor, "fraFileAssociato"));
    // With no file associated, the label shows text 0040032, which the code-named language file
    // makes readable as its code.
    EXPECT_EQ(associated(editor), T("0040032"));

    pick(editor, "door.mp3");
    EXPECT_FALSE(shown(editor, "cmdOkFileMp3")) << "hidden until the file is analysed";
    ASSERT_TRUE(okShownSoon(editor));
    EXPECT_EQ(child<QLabel>(editor, "lblVersioneMpeg")->text(), "MPEG 1 Layer 3");
    click(editor, "cmdOkFileMp3");
    // OK writes only to the working copy tmpInputcfg.mdb. Combination 5 becomes Pos 5 with alias
    // 5.mp3 in playlist 1.
    EXPECT_EQ(workingRows(), QStringList{"5|door.mp3|" + folderColumn() + "|5.mp3|1"});
    EXPECT_TRUE(shown(editor, "fraFileAssociato"));
    EXPECT_EQ(associated(editor), "door.mp3");
    EXPECT_EQ(list(editor)->currentText(), "door.mp3");

    // Unticking IN3 leaves combination 1, which has no file; ticking it again finds door.mp3.
    tick(editor, {3});
    EXPECT_EQ(frameTitle(editor), T("0040058") + " - 1.mp3");
    EXPECT_FALSE(shown(editor, "fraFileAssociato"));
    tick(editor, {3});
    EXPECT_EQ(associated(editor), "door.mp3");
    // Unticking both IN1 and IN3 leaves combination 0, and the frame title then loses its " -
    // n.mp3" suffix.
    tick(editor, {1, 3});
    EXPECT_EQ(frameTitle(editor), T("0040058"));
    EXPECT_EQ(editor->inputArea()->InputCombination(), 0);
}

// The associated file shows how long it plays; a file found nowhere shows no time.
TEST_F(EditorInputsTest, TheAssociatedFileShowsItsPlayTime)
{
    // The VBR fixture plays for about two seconds. gone.mp3 exists only as a row, so its frame is
    // shown but with no time.
    putMp3(music("long.mp3"), "xing-vbr.mp3");
    addInputRow(1, "long.mp3", music() + "/", "1.mp3");
    addInputRow(2, "gone.mp3", music() + "/", "2.mp3");
    frmPlayerConfig* editor = openOnMusic();
    const struct {
        int input;
        QString time;
    } cases[] = {{1, "0:02"}, {2, ""}};
    for (const auto& c : cases) {
        // Ticks the input and then unticks it, so each case starts again from combination 0.
        tick(editor, {c.input});
        EXPECT_TRUE(shown(editor, "fraFileAssociato"));
        EXPECT_EQ(child<QLabel>(editor, "lblDurataAssociato")->text(), c.time) << c.input;
        tick(editor, {c.input});
    }
}

TEST_F(EditorInputsTest, SecondFileReplacesAndTheSameFileServesTwoCombinations)
{
    frmPlayerConfig* editor = openOnMusic();
    tick(editor, {2});
    pick(editor, "door.mp3");
    ASSERT_TRUE(okShownSoon(editor));
    click(editor, "cmdOkFileMp3");
    // A second OK on the same combination replaces the row; it does not add one.
    pick(editor, "bell.mp3");
    ASSERT_TRUE(okShownSoon(editor));
    click(editor, "cmdOkFileMp3");
    EXPECT_EQ(workingRows(), QStringList{"2|bell.mp3|" + folderColumn() + "|2.mp3|1"});

    // IN2 is already ticked, so this unticks IN2 and ticks IN4. Only bit 3 is left, giving 8. The
    // same bell.mp3 then gets a second row.
    tick(editor, {2, 4}); // combination 8
    pick(editor, "bell.mp3");
    ASSERT_TRUE(okShownSoon(editor));
    click(editor, "cmdOkFileMp3");
    EXPECT_EQ(workingRows(), (QStringList{"2|bell.mp3|" + folderColumn() + "|2.mp3|1",
                                        "8|bell.mp3|" + folderColumn() + "|8.mp3|1"}));
}

TEST_F(EditorInputsTest, BlankEntryRemovesTheCombinationsFile)
{
    addInputRow(255, "door.mp3", folderColumn(), "255.mp3");
    addInputRow(4, "bell.mp3", folderColumn(), "4.mp3");
    frmPlayerConfig* editor = openOnMusic();
    // All eight inputs give 1+2+...+128 = 255, the highest combination.
    tick(editor, {1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(editor->inputArea()->InputCombination(), 255);
    EXPECT_EQ(frameTitle(editor), T("0040058") + " - 255.mp3");
    EXPECT_EQ(associated(editor), "door.mp3");
    EXPECT_TRUE(shown(editor, "fraFileAssociato"));

    // Picking the blank entry on a combination that has a file shows OK without analysing
    // anything. OK then deletes that combination's row and keeps the others.
    pick(editor, " ");
    EXPECT_TRUE(shown(editor, "cmdOkFileMp3")) << "OK will remove the association";
    EXPECT_TRUE(child<QLabel>(editor, "lblVersioneMpeg")->text().isEmpty());
    click(editor, "cmdOkFileMp3");
    EXPECT_EQ(workingRows(), QStringList{"4|bell.mp3|" + folderColumn() + "|4.mp3|1"});
    EXPECT_FALSE(shown(editor, "fraFileAssociato"));
    EXPECT_EQ(associated(editor), T("0040032"));
}

TEST_F(EditorInputsTest, WithoutTickedInputsOrWithABadFileOkNeverShows)
{
    frmPlayerConfig* editor = openOnMusic();
    pick(editor, "door.mp3");
    // With no input ticked the combination is 0, so OK stays hidden for the whole 3000 ms wait.
    EXPECT_FALSE(okShownSoon(editor));
    pick(editor, " ");
    EXPECT_FALSE(shown(editor, "cmdOkFileMp3"));

    tick(editor, {1});
    pick(editor, "layer2.mp3");
    // The layer 2 file is rejected once its analysis ends: the bad-type label appears, OK stays
    // hidden and nothing is stored.
    EXPECT_TRUE(QTest::qWaitFor([editor] { return shown(editor, "lblBadFileType"); }, 3000));
    EXPECT_FALSE(shown(editor, "cmdOkFileMp3"));
    EXPECT_TRUE(workingRows().isEmpty());
}

// The information panel has room for a file's captions before the first file is analysed.
TEST_F(EditorInputsTest, TheEditorKeepsItsWidthWhenTheFirstFileInformationAppears)
{
    putMp3(music("a-rather-long-name-for-a-door-bell.mp3"), "dual-48000.mp3");
    frmPlayerConfig* editor = openEditor();
    // The width is read only after pending events run, so it is the settled width of the first
    // layout.
    QCoreApplication::processEvents();
    const int width = editor->width();
    dialogs->choose(music());
    click(editor, "picDisk");
    tick(editor, {1});
    pick(editor, "a-rather-long-name-for-a-door-bell.mp3");
    // The frequency label filling in marks the end of the analysis. Only after that would a width
    // change show up.
    ASSERT_TRUE(QTest::qWaitFor([editor] { return !child<QLabel>(editor, "lblFreq")->text().isEmpty(); }, 3000));
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->width(), width);
}

TEST_F(EditorInputsTest, LongNamesShowTheMarkerFrom39Characters)
{
    // 34 + 4 = 38 characters and 35 + 4 = 39, the two sides of the limit.
    const QString name38 = QString(34, 'a') + ".mp3";
    const QString name39 = QString(35, 'b') + ".mp3";
    addInputRow(1, name38, folderColumn(), "1.mp3");
    addInputRow(2, name39, folderColumn(), "2.mp3");
    frmPlayerConfig* editor = openOnMusic();
    tick(editor, {1});
    EXPECT_EQ(associated(editor), name38);
    EXPECT_FALSE(shown(editor, "lblEtichettaTroppoLunga"));
    // From combination 1 this unticks IN1 and ticks IN2, giving 2.
    tick(editor, {1, 2});
    EXPECT_EQ(associated(editor), name39);
    EXPECT_TRUE(shown(editor, "lblEtichettaTroppoLunga"));
    // Once the marker shows, the full name stays reachable through the tooltip.
    EXPECT_EQ(child<QLabel>(editor, "lblFileAssociato")->toolTip(), name39);
}

TEST_F(EditorInputsTest, FileOfAnotherFolderLeavesTheBlankEntrySelected)
{
    putMp3(program.path("Elsewhere/far.mp3"));
    addInputRow(1, "far.mp3", program.path("Elsewhere/"), "1.mp3");
    frmPlayerConfig* editor = openOnMusic();
    tick(editor, {1});
    EXPECT_EQ(associated(editor), "far.mp3");
    // The label shows the file, but the list holds only Music. Since far.mp3 is not in it, the
    // list stays on the blank entry at index 0.
    EXPECT_EQ(list(editor)->currentIndex(), 0);
}

TEST_F(EditorInputsTest, Rs485TakesInputs5And6EachTimeTheEditorBecomesActive)
{
    createProject({4, 0, 1}, {}, "Panel");
    writeDeviceParameter(configTxt(), "IMOD", "0");
    frmPlayerConfig* editor = openEditor();
    EXPECT_TRUE(child<QWidget>(editor, "chkIn_5")->isEnabled());
    tick(editor, {1, 5, 6});
    // IN1, IN5 and IN6 give 1 + 16 + 32 = 49.
    EXPECT_EQ(editor->inputArea()->InputCombination(), 49);

    Project.Use485 = true; // as the serial port dialog leaves it
    // Sending WindowActivate directly stands in for the editor regaining focus after the serial
    // port dialog closes. The RS-485 check runs on this event.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(editor, &activate);
    // IN5 and IN6 are unticked by the check, so 49 drops to 1. Both boxes are disabled, and their
    // labels take the dark blue colour.
    EXPECT_EQ(editor->inputArea()->InputCombination(), 1);
    EXPECT_EQ(frameTitle(editor), T("0040058") + " - 1.mp3");
    for (const char* name : {"chkIn_5", "chkIn_6"})
        EXPECT_FALSE(child<QWidget>(editor, name)->isEnabled()) << name;
    EXPECT_EQ(indicatorFill(child<QLabel>(editor, "shaIn_5")), "white");
    EXPECT_EQ(child<QLabel>(editor, "lblIn_5")->palette().color(QPalette::WindowText), QColor(0, 64, 162));

    // Clearing Use485 and activating again enables the boxes and restores black labels.
    Project.Use485 = false;
    QApplication::sendEvent(editor, &activate);
    EXPECT_TRUE(child<QWidget>(editor, "chkIn_6")->isEnabled());
    EXPECT_EQ(child<QLabel>(editor, "lblIn_6")->palette().color(QPalette::WindowText), QColor(0, 0, 0));
}

// ---- previews ----

TEST_F(EditorInputsTest, PreviewsPlayOnTheirChannelsAndStopBoth)
{
    // The two fake channels log under their object names, mPlayer for the list preview and
    // mciPreview for the associated file. Each play first stops both channels.
    addInputRow(1, "door.mp3", folderColumn(), "1.mp3");
    frmPlayerConfig* editor = openOnMusic();
    pick(editor, "bell.mp3");
    previewLog.clear();
    click(editor, "cmdPlayMp3");
    EXPECT_EQ(previewLog, (QStringList{"mPlayer stop", "mciPreview stop", "mPlayer play " + music("bell.mp3")}));
    EXPECT_EQ(playImageOf(child<QAbstractButton>(editor, "cmdPlayMp3")), "PlayOn");

    // Changing the ticked inputs stops both previews and resets the list preview's button image to
    // PlayOff.
    tick(editor, {1}); // stops both, then shows door.mp3
    EXPECT_EQ(playImageOf(child<QAbstractButton>(editor, "cmdPlayMp3")), "PlayOff");
    previewLog.clear();
    click(editor, "cmdMp3Preview_Play");
    EXPECT_EQ(previewLog.last(), "mciPreview play " + music("door.mp3"));
    EXPECT_EQ(playImageOf(child<QAbstractButton>(editor, "cmdMp3Preview_Play")), "PlayOn");

    previewLog.clear();
    click(editor, "cmdMp3Preview_Stop");
    EXPECT_EQ(previewLog, (QStringList{"mPlayer stop", "mciPreview stop"}));
    EXPECT_EQ(playImageOf(child<QAbstractButton>(editor, "cmdMp3Preview_Play")), "PlayOff");

    // The end of playback stops both channels too.
    click(editor, "cmdPlayMp3");
    previewLog.clear();
    // finish emits Done as if playback had ended. The editor reacts by stopping both channels and
    // resetting the button.
    static_cast<FakeChannel*>(editor->findChild<PreviewChannel*>("mPlayer"))->finish();
    EXPECT_EQ(previewLog, (QStringList{"mPlayer stop", "mciPreview stop"}));
    EXPECT_EQ(playImageOf(child<QAbstractButton>(editor, "cmdPlayMp3")), "PlayOff");
}

TEST_F(EditorInputsTest, AssociatedPreviewLooksInTheProjectFolderFirst)
{
    // Read back from a card: the file is in the project folder under its own name only.
    putMp3(projectPath("door.mp3"));
    addInputRow(1, "door.mp3", "C:\\Music\\", "1.mp3");
    addInputRow(2, "gone.mp3", "C:\\Music\\", "2.mp3");
    putMp3(projectPath("3.mp3"));
    addInputRow(3, "card-only.mp3", "C:\\Music\\", "3.mp3");
    frmPlayerConfig* editor = openEditor();
    tick(editor, {1});
    previewLog.clear();
    click(editor, "cmdMp3Preview_Play");
    EXPECT_EQ(previewLog.last(), "mciPreview play " + projectPath("door.mp3"));

    // From combination 1 this moves to 2, gone.mp3. It is found neither at its path nor in the
    // project folder, so nothing plays.
    tick(editor, {1, 2});
    previewLog.clear();
    click(editor, "cmdMp3Preview_Play");
    EXPECT_TRUE(previewLog.isEmpty()) << "nothing plays";

    // Ticking IN1 again gives 3. card-only.mp3 is found only under its alias, 3.mp3, in the
    // project folder.
    tick(editor, {1});
    click(editor, "cmdMp3Preview_Play");
    EXPECT_EQ(previewLog.last(), "mciPreview play " + projectPath("3.mp3"));
}

TEST_F(EditorInputsTest, AssociationWithAPathForANameIsNeverPlayed)
{
    putMp3(program.path("Projects/outside.mp3"));
    // The file exists at Projects/outside.mp3, one level above the project. The FileName holds a
    // path, though, so the editor names the row in message 0040069 instead of playing it.
    addInputRow(1, "../outside.mp3", projectPath("/"), "1.mp3");
    frmPlayerConfig* editor = openEditor();
    tick(editor, {1});
    previewLog.clear();
    dialogs->answer(Answer::Ok);
    click(editor, "cmdMp3Preview_Play");
    EXPECT_TRUE(previewLog.isEmpty());
    EXPECT_EQ(dialogs->prompts().last().text, T("0040069") + "\r\n1.mp3 (../outside.mp3)");
}

TEST_F(EditorInputsTest, ExternalPlayerHidesTheStopButtonsAndOpensTheFile)
{
    // With the external player, no fake channel receives commands. Each preview goes to
    // program.opened instead, in click order.
    AppSettings.UseExternalPlayer = true;
    addInputRow(1, "door.mp3", folderColumn(), "1.mp3");
    frmPlayerConfig* editor = openOnMusic();
    EXPECT_FALSE(shown(editor, "cmdStopMp3"));
    EXPECT_TRUE(shown(editor, "cmdPlayMp3"));
    pick(editor, "bell.mp3");
    previewLog.clear();
    click(editor, "cmdPlayMp3");
    tick(editor, {1});
    EXPECT_FALSE(shown(editor, "cmdMp3Preview_Stop"));
    click(editor, "cmdMp3Preview_Play");
    EXPECT_EQ(program.opened(), (QStringList{music("bell.mp3"), music("door.mp3")}));
    EXPECT_TRUE(previewLog.isEmpty());
}

// ---- a project read back from a card ----

TEST_F(EditorInputsTest, ReadBackProjectGetsItsNamesBackAndSavesWithoutCopying)
{
    addInputRow(5, "door.mp3", "C:\\Music\\", "5.mp3");
    // The row whose FileName carries a path stands for a card that is not to be followed outside
    // the project folder.
    addInputRow(6, "..\\evil.mp3", "C:\\Music\\", "6.mp3");
    putMp3(projectPath("5.mp3"));
    program.writeFile("Projects/Shop/6.mp3", "card file");
    dialogs->answer(Answer::Ok); // the skipped association is named
    // Funzione 2 opens the project as read back from a card. 5.mp3 is renamed to its FileName,
    // door.mp3, while 6.mp3 is left as it is and named in a message.
    frmPlayerConfig* editor = openEditor(2);
    EXPECT_EQ(dialogs->prompts().last().text, T("0040069") + "\r\n6.mp3 (..\\evil.mp3)");
    EXPECT_TRUE(QFile::exists(projectPath("door.mp3")));
    EXPECT_FALSE(QFile::exists(projectPath("5.mp3")));
    EXPECT_TRUE(QFile::exists(projectPath("6.mp3")));
    // After the read-back, the MP3 folder is the project folder itself, and its list holds
    // door.mp3 after the blank entry.
    EXPECT_EQ(editor->inputArea()->folder(), projectPath());
    EXPECT_GE(list(editor)->findText("door.mp3"), 1);

    // Save: door.mp3 is not at its FilePath but is in the project folder; the unsafe row is named.
    dialogs->onModal([](QDialog* d) { QTest::mouseClick(d->findChild<QWidget*>("lblSalva"), Qt::LeftButton); });
    dialogs->answer(Answer::Ok);
    click(editor, "picSave");
    const Prompt& last = dialogs->prompts().last();
    EXPECT_EQ(last.title, T("0070007"));
    EXPECT_EQ(last.text, T("0040069") + "\r\n6.mp3 (..\\evil.mp3)") << last.text.toStdString();
    EXPECT_FALSE(dialogs->titles().contains(T("0070009"))) << "not reported missing";
}

TEST_F(EditorInputsTest, ReadBackDinProjectRenamesItsFirstPlaylist)
{
    // Player type 2 with config 3 keeps its associations in playlist.mdb, with aliases of the form
    // P01-001.mp3.
    createProject({2, 3, 0}, {}, "Din");
    {
        DbConnection db("fill");
        ASSERT_TRUE(db.open(projectPath("playlist.mdb")));
        ASSERT_TRUE(db.execute("INSERT INTO [List] ([NPlaylist],[Pos],[FileName],[FilePath],[Alias]) "
                               "VALUES (1,1,'intro.mp3','C:\\Music\\','P01-001.mp3')"));
    }
    program.writeFile("Projects/Din/P01-001.mp3", "intro");
    openEditor(2);
    // The card file P01-001.mp3 is renamed to intro.mp3 with its content unchanged, and no message
    // appears.
    EXPECT_EQ(program.readFile("Projects/Din/intro.mp3"), "intro");
    EXPECT_TRUE(dialogs->prompts().isEmpty());
}

// ---- files dragged from the file manager ----

// The file manager's drag: text/uri-list of local files.
std::unique_ptr<QMimeData> uriList(const QStringList& paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << (path.contains("://") ? QUrl(path) : QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

// Drags `data` over the widget and drops it there, as the toolkit delivers a drag: the widget
// under the pointer first, then its parents until one accepts. Returns whether the drag was taken.
bool dragAndDrop(QWidget* target, const QMimeData* data)
{
    const QPoint centre = target->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    // A refused enter means no drop is ever delivered, as with a real drag.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(centre), Qt::CopyAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

TEST_F(EditorInputsTest, DroppedMp3IsStoredAsOkStoresIt)
{
    putMp3(program.path("Other/siren.mp3"));
    frmPlayerConfig* editor = openOnMusic();
    tick(editor, {1, 3});
    const auto data = uriList({program.path("Other/siren.mp3")});
    // The drop follows the path of OK: combination 5 becomes Pos 5 with alias 5.mp3. The row
    // stores the Other folder, the MP3 folder moves to Other, and the editor is marked modified.
    EXPECT_TRUE(dragAndDrop(child<QWidget>(editor, "fraFileName"), data.get()));
    EXPECT_EQ(workingRows(), QStringList{"5|siren.mp3|" + AddBackslash(program.path("Other")) + "|5.mp3|1"});
    EXPECT_EQ(editor->inputArea()->folder(), program.path("Other"));
    EXPECT_EQ(list(editor)->currentText(), "siren.mp3");
    EXPECT_EQ(associated(editor), "siren.mp3");
    EXPECT_TRUE(shown(editor, "fraFileAssociato"));
    EXPECT_TRUE(editor->isWindowModified());
}

TEST_F(EditorInputsTest, DroppedFileThatThePlayerCannotTakeIsRefusedLikeAPick)
{
    frmPlayerConfig* editor = openOnMusic();
    tick(editor, {2});
    const auto data = uriList({music("layer2.mp3")});
    // The return value is not checked. The test only requires that the file is shown in the list
    // but neither stored nor marking the editor modified.
    dragAndDrop(child<QWidget>(editor, "InputArea"), data.get());
    EXPECT_TRUE(workingRows().isEmpty());
    EXPECT_EQ(list(editor)->currentText(), "layer2.mp3");
    EXPECT_TRUE(shown(editor, "lblBadFileType"));
    EXPECT_FALSE(shown(editor, "cmdOkFileMp3"));
    EXPECT_FALSE(editor->isWindowModified());
}

TEST_F(EditorInputsTest, DragsThatCannotBeStoredAreNotTaken)
{
    program.writeFile("Music/notes.txt", "text");
    frmPlayerConfig* editor = openOnMusic();
    QWidget* area = child<QWidget>(editor, "InputArea");
    const auto one = uriList({music("door.mp3")});
    // With no input ticked there is no combination to store into, so the enter is refused.
    EXPECT_FALSE(dragAndDrop(area, one.get())) << "no input ticked";

    tick(editor, {1});
    // After IN1 is ticked, each of these drags is still refused: two files at once, a file that is
    // not an MP3, a file that does not exist, and a remote URL.
    const QStringList refused[] = {
        {music("door.mp3"), music("bell.mp3")}, // one combination takes one file
        {music("notes.txt")},
        {music("missing.mp3")},
        {"https://example.org/door.mp3"},
    };
    for (const QStringList& paths : refused) {
        const auto data = uriList(paths);
        EXPECT_FALSE(dragAndDrop(area, data.get())) << paths.join(", ").toStdString();
    }
    // None of the refused drags wrote a row to the working copy.
    EXPECT_TRUE(workingRows().isEmpty());
}

} // namespace
