// The playlist editor driven headless in every mode: what the user sees, the working copy's rows,
// the files a save writes, and what Cancel leaves behind.
#include "PlaylistFixture.h"

#include "app/Log.h"
#include "app/RowSet.h"
#include "app/TextFile.h"
#include "app/ui/Widgets.h"
#include "media/ui/Mp3FolderBrowser.h"
#include "playlist/PlaylistSources.h"
#include "playlist/ui/PlaylistGridDrops.h"
#include "playlist/ui/frmPlaylistEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QUrl>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

class EditorTest : public PlaylistTest {
protected:
    // The base SetUp runs first; the hub widget is shown here so that tests can see the editor
    // hide it on opening and show it again on closing.
    void SetUp() override
    {
        PlaylistTest::SetUp();
        hub = new QWidget;
        hub->setObjectName("frmPlayerConfig");
        hub->show();
    }

    // Closes the fixture's database, then picks the project type and mode and opens the editor
    // over hub. The pointer is kept in editor, which every helper below searches.
    frmPlaylistEditor* open(int type, int mode)
    {
        closeDb();
        useProject(type, mode);
        editor = openPlaylistEditor(hub);
        return editor;
    }
    // Uses EXPECT_TRUE rather than ASSERT_TRUE, because gtest's ASSERT macros can only be used in
    // functions returning void. The widget name goes into the failure message.
    template <class W = QWidget> W* find(const char* name) const
    {
        W* w = editor->findChild<W*>(name);
        EXPECT_TRUE(w) << name;
        return w;
    }
    void click(const char* name) { QTest::mouseClick(find(name), Qt::LeftButton); }
    QComboBox* chooser() const { return find<QComboBox>("cmbPlaylist"); }
    QString countText() const { return find<QLabel>("lblPlaylistFiles")->text(); }
    // Builds the expected text of lblPlaylistFiles: two words of the language joined by a hyphen,
    // then ": " and the number. For example, count(3) ends in ": 3".
    QString count(int n) const { return T("0050016") + "-" + T("0050017") + ": " + QString::number(n); }

    // The user clicks a file of the MP3 list and waits for its analysis.
    void pickFile(const QString& name)
    {
        // filMp3 is the file list of the MP3 folder browser.
        auto* list = find<QListWidget>("filMp3");
        const auto items = list->findItems(name, Qt::MatchExactly);
        // Exactly one match is required, so the click cannot land on a duplicate name.
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        const QRect rect = list->visualItemRect(items[0]);
        // Clicks the viewport at the item's visual centre, as a user would, instead of setting the
        // current item by code.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        ASSERT_EQ(list->currentItem(), items[0]);
        const auto* panel = find("shafraFileInfo");
        // Analysis is finished once either the add button shows (a playable file) or the panel's
        // lblBadFileType shows (a refused file). It waits up to five seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return find("cmdAggiungiFile")->isVisible() || panel->findChild<QLabel*>("lblBadFileType")->isVisible();
        }, 5000));
    }
    void addFile(const QString& name)
    {
        pickFile(name);
        click("cmdAggiungiFile");
    }
    // The grid's file names, as the user sees them.
    QStringList grid() const
    {
        // Reads column 0 of the grid's model row by row, so the list follows the grid's current
        // order.
        auto* view = find<QTableView>("grdPlaylist");
        QStringList names;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            names << view->model()->index(row, 0).data().toString();
        return names;
    }
    // Returns -1 when the grid has no current index, since an invalid QModelIndex has row -1.
    int selectedGridRow() const { return find<QTableView>("grdPlaylist")->currentIndex().row(); }
    void selectGridRow(int row)
    {
        auto* view = find<QTableView>("grdPlaylist");
        // Clicks the centre of the row's first cell inside the viewport, which makes that row
        // current.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 0)).center());
    }
    // The user picks a chooser item.
    void chooseItem(int index)
    {
        // setCurrentIndex alone does not emit activated, the signal Qt sends for a user's pick.
        // Both are done here to imitate the user. The Replay7 test relies on the difference.
        chooser()->setCurrentIndex(index);
        emit chooser()->activated(index);
    }
    // Rows of the working copy tmpPlaylist.mdb, one string per row with fields split by '|':
    // playlist number, position, file name, folder with trailing slash, and a last field that
    // reads <null> until a save fills it.
    QStringList workingRows() { return listRows("tmpPlaylist.mdb"); }

    QWidget* hub = nullptr;
    frmPlaylistEditor* editor = nullptr;
};

// ---- layout by mode ----

TEST_F(EditorTest, SingleFormShowsNoChooserAndEditsPlaylistOne)
{
    // The file exists in the music folder, but the working copy starts empty.
    addMusic("one.mp3");
    open(2, 0);
    EXPECT_TRUE(editor->isVisible());
    // The editor hides the hub while it is shown.
    EXPECT_FALSE(hub->isVisible());
    // The "[*]" placeholder lets Qt show the window-modified marker in the title.
    EXPECT_EQ(editor->windowTitle(), T("0050000") + "[*]");
    EXPECT_FALSE(editor->isWindowModified());
    // Type 2 mode 0 shows none of the chooser, input and add/remove-playlist frames.
    for (const char* frame : {"picfraSelezionePlaylist", "picFraIngresso", "picfraAddRemovePL"})
        EXPECT_FALSE(find(frame)->isVisible()) << frame;
    EXPECT_EQ(find<QTableView>("grdPlaylist")->model()->headerData(0, Qt::Horizontal).toString(), T("0050012"));
    EXPECT_EQ(find<QLabel>("lblRandom")->text(), T("0050005"));
    EXPECT_EQ(find<QLabel>("lblAttendere")->text(), T("0050028"));
    EXPECT_EQ(countText(), count(0));
    EXPECT_FALSE(find("cmdAggiungiFile")->isVisible());
    addFile("one.mp3");
    EXPECT_TRUE(editor->isWindowModified());
    EXPECT_EQ(grid(), QStringList{"one.mp3"});
    EXPECT_EQ(countText(), count(1));
    // The first file added goes to playlist 1 at position 1. The folder keeps its trailing slash,
    // and the last field stays <null> before a save.
    EXPECT_EQ(workingRows(), QStringList{"1|1|one.mp3|" + musicFolder() + "/|<null>"});
    EXPECT_EQ(editor->currentPlaylist(), 1);
}

// One chooser case. type and mode go to open. item is the chooser index picked. playlist is the
// number it must edit. inputFrame tells whether picFraIngresso is expected to show.
struct ChooserCase {
    const char* name;
    int type;
    int mode;
    int item;
    int playlist;
    bool inputFrame;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const ChooserCase& c, std::ostream* os) { *os << c.name; }

class EditorChooserTest : public EditorTest, public ::testing::WithParamInterface<ChooserCase> {};

TEST_P(EditorChooserTest, EachItemEditsItsPlaylist)
{
    const ChooserCase& c = GetParam();
    // Playlists 0 through 8 each get one file, in%1.mp3, at position 1. The grid after a pick
    // therefore names exactly the playlist being edited.
    for (int n = 0; n <= 8; ++n)
        addRow(n, 1, QString("in%1.mp3").arg(n), "/m/");
    addMusic("new.mp3");
    open(c.type, c.mode);
    EXPECT_TRUE(find("picfraSelezionePlaylist")->isVisible());
    EXPECT_EQ(find("picFraIngresso")->isVisible(), c.inputFrame);
    EXPECT_FALSE(find("picfraAddRemovePL")->isVisible());
    EXPECT_EQ(chooser()->currentIndex(), 0);
    chooseItem(c.item);
    EXPECT_EQ(editor->currentPlaylist(), c.playlist);
    EXPECT_EQ(grid(), QStringList{QString("in%1.mp3").arg(c.playlist)});
    addFile("new.mp3");
    EXPECT_EQ(grid(), (QStringList{QString("in%1.mp3").arg(c.playlist), "new.mp3"}));
    // The added file takes position 2 in the chosen playlist, after its one existing row.
    EXPECT_EQ(workingRows().filter("new.mp3"), QStringList{QString("%1|2|new.mp3|").arg(c.playlist) + musicFolder() + "/|<null>"});
}

// The cases pin how a chooser index maps to a playlist number in each mode. Type 3 modes 5 to 7
// and type 4 give index plus one (0→1, 7→8, 2→3, 4→5, 6→7). Mode 8 gives the index itself (0→0,
// 6→6). Only type 3 mode 7 shows the input frame. The last argument names each test after its
// case.
INSTANTIATE_TEST_SUITE_P(Playlists, EditorChooserTest,
                         ::testing::Values(ChooserCase{"Replay5FirstItemIsPlaylist1", 3, 5, 0, 1, false},
                                           ChooserCase{"Replay5LastItemIsPlaylist8", 3, 5, 7, 8, false},
                                           ChooserCase{"Replay6Wednesday", 3, 6, 2, 3, false},
                                           ChooserCase{"Replay7Item4", 3, 7, 4, 5, true},
                                           ChooserCase{"Replay8FirstItemIsPlaylist0", 3, 8, 0, 0, false},
                                           ChooserCase{"Replay8Item6", 3, 8, 6, 6, false},
                                           ChooserCase{"Panel5FirstItemIsPlaylist1", 4, 5, 0, 1, false},
                                           ChooserCase{"Panel7Item6", 4, 7, 6, 7, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, Replay7InputBoxesAndChooserFollowEachOther)
{
    // Only playlist 6 has a row, so the grid shows which playlist the boxes selected.
    addRow(6, 1, "six.mp3", "/m/");
    open(3, 7);
    auto* box1 = find<QCheckBox>("chkIn_1");
    auto* box2 = find<QCheckBox>("chkIn_2");
    auto* box3 = find<QCheckBox>("chkIn_3");
    // The boxes read as the chooser index in binary, with box 1 as the lowest bit. Boxes 1 and 3
    // give 1 + 4 = 5, which this mode edits as playlist 6.
    QTest::mouseClick(box1, Qt::LeftButton);
    QTest::mouseClick(box3, Qt::LeftButton);
    EXPECT_EQ(chooser()->currentIndex(), 5);
    EXPECT_EQ(editor->currentPlaylist(), 6);
    EXPECT_EQ(grid(), QStringList{"six.mp3"});
    // Each shaIn frame shows red while its box is checked and white while it is not.
    EXPECT_TRUE(find("shaIn_1")->styleSheet().contains("red"));
    EXPECT_TRUE(find("shaIn_2")->styleSheet().contains("white"));
    EXPECT_TRUE(find("shaIn_3")->styleSheet().contains("red"));

    // Index 2 is binary 010, so only box 2 ends up checked.
    chooseItem(2); // the list shows its index in the boxes
    EXPECT_EQ(editor->currentPlaylist(), 3);
    EXPECT_FALSE(box1->isChecked());
    EXPECT_TRUE(box2->isChecked());
    EXPECT_FALSE(box3->isChecked());
    EXPECT_TRUE(find("shaIn_2")->styleSheet().contains("red"));

    // The playlist still follows the index (7 edits playlist 8), but the boxes keep showing index
    // 2.
    chooser()->setCurrentIndex(7); // a change by code leaves the boxes alone
    EXPECT_EQ(editor->currentPlaylist(), 8);
    EXPECT_TRUE(box2->isChecked());
}

TEST_F(EditorTest, Replay8PutsTheChooserWhereTheInputsWouldBe)
{
    open(3, 8);
    // In mode 8 the chooser is shown but the input frame is hidden.
    EXPECT_FALSE(find("picFraIngresso")->isVisible());
    // Item 0 has its own wording, while item 6 is a word plus " 6", matching mode 8 editing
    // playlist 6 for item 6.
    EXPECT_EQ(chooser()->itemText(0), T("0050035"));
    EXPECT_EQ(chooser()->itemText(6), T("0050034") + " 6");
}

// ---- named playlists ----

TEST_F(EditorTest, NamedModeWithoutNamesRefusesToAdd)
{
    addMusic("one.mp3");
    // A list file is present, yet the test expects no prompt for it.
    program.writeFile("Music/list.m3u", "one.mp3\r\n");
    open(3, 9);
    // Mode 9 uses names, and with none defined the chooser is empty.
    EXPECT_TRUE(find("picfraAddRemovePL")->isVisible());
    EXPECT_EQ(chooser()->count(), 0);
    // One Ok is queued for each refusal: the single add and add-all each raise the same titled
    // message.
    dialogs->answer(Answer::Ok).answer(Answer::Ok);
    addFile("one.mp3");
    click("cmdAggiungiTuttiFiles");
    EXPECT_EQ(dialogs->titles(), (QStringList{T("0050039"), T("0050039")}));
    EXPECT_EQ(dialogs->prompts()[0].text, T("0050040"));
    EXPECT_EQ(dialogs->prompts()[0].okText, T("0050041"));
    click("lblImporta"); // no picker: nothing happens
    click("lblRimuovi"); // nothing to remove
    // Neither import nor remove asked anything, so the count stays at the two refusals.
    EXPECT_EQ(dialogs->prompts().size(), 2);
    // No refused add reached the working copy.
    EXPECT_EQ(workingRows(), QStringList{});
}

TEST_F(EditorTest, NamedPlaylistsAreAddedSortedAndEditTheirOwnNumber)
{
    addMusic("one.mp3");
    // Returns a modal handler that types name into txtNomePlaylist and presses Return to accept
    // the dialog.
    const auto typeName = [](const QString& name) {
        return [name](QDialog* d) {
            QTest::keyClicks(d->findChild<QWidget*>("txtNomePlaylist"), name);
            QTest::keyClick(d, Qt::Key_Return);
        };
    };
    open(3, 9);
    dialogs->onModal(typeName("Rock"));
    click("lblAggiungi");
    // The first name gets number 1.
    EXPECT_EQ(chooser()->currentText(), "Rock");
    EXPECT_EQ(editor->currentPlaylist(), 1);

    // Created second, listed first: it still edits playlist 2.
    dialogs->onModal(typeName(" Ambient"));
    click("picAggiungiPL");
    // The leading space of " Ambient" is trimmed, and the list is sorted by name, so Ambient comes
    // before Rock.
    EXPECT_EQ(chooser()->itemText(0), "Ambient");
    EXPECT_EQ(chooser()->currentIndex(), 0);
    EXPECT_EQ(editor->currentPlaylist(), 2);
    addFile("one.mp3");

    // A taken name, in any case, is refused each time it is given.
    dialogs->onModal(typeName("rock")).answer(Answer::Ok).onModal(typeName("AMBIENT")).answer(Answer::Ok).onModal(typeName("Jazz"));
    click("lblAggiungi");
    EXPECT_EQ(dialogs->titles(), (QStringList{T("0150001"), T("0150001")}));
    EXPECT_EQ(dialogs->prompts()[0].text, T("0150007"));
    EXPECT_EQ(dialogs->prompts()[0].okText, T("0140022"));
    EXPECT_EQ(chooser()->currentText(), "Jazz");
    // The third accepted name gets number 3, whatever the refused attempts were.
    EXPECT_EQ(editor->currentPlaylist(), 3);

    // Escape closes the name dialog without a name.
    dialogs->onModal([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
    click("lblAggiungi"); // cancelled: nothing added
    EXPECT_EQ(chooser()->count(), 3);

    // Index 0 is Ambient, which is playlist 2 and holds the one added file.
    chooseItem(0);
    dialogs->answer(Answer::Yes);
    click("picRimuoviPL");
    EXPECT_EQ(dialogs->prompts().last().title, T("0050037"));
    EXPECT_EQ(dialogs->prompts().last().text, T("0050038") + " 'Ambient'?");
    // Removing Ambient also removed its file rows from the working copy.
    EXPECT_EQ(workingRows(), QStringList{});
    // The database is closed before the test queries the HEAD table of the working copy itself.
    closeDb();
    // Two names remain after Ambient is removed.
    EXPECT_EQ(db("tmpPlaylist.mdb").queryRows("SELECT [Descript],[NScheduler] FROM [HEAD] ORDER BY [NScheduler]").size(), 2);
    // The remaining names keep their numbers: Jazz, now first in sort order, still edits playlist
    // 3.
    EXPECT_EQ(chooser()->currentIndex(), 0);
    EXPECT_EQ(chooser()->currentText(), "Jazz");
    EXPECT_EQ(editor->currentPlaylist(), 3);
}

TEST_F(EditorTest, NamedModeOpensOnTheSecondNameWhenThereAreTwo)
{
    // Names are given out of order. Sorted, the chooser reads a, b, c, so index 1 is b, whose
    // number is 1.
    addName(1, "b");
    addName(2, "a");
    addName(3, "c");
    open(3, 9);
    EXPECT_EQ(chooser()->currentIndex(), 1);
    EXPECT_EQ(editor->currentPlaylist(), 1);
}

// ---- adding ----

TEST_F(EditorTest, AddButtonShowsForPlayableFilesOnly)
{
    addMusic("good.mp3");
    // This file is not playable, so the add button stays hidden for it.
    addMusic("layer2.mp3", kLayer2Mp3);
    open(2, 0);
    pickFile("layer2.mp3");
    EXPECT_FALSE(find("cmdAggiungiFile")->isVisible());
    pickFile("good.mp3");
    EXPECT_TRUE(find("cmdAggiungiFile")->isVisible());
    // Picking the bad file after a good one hides the button again, so the check works in both
    // directions.
    pickFile("layer2.mp3");
    EXPECT_FALSE(find("cmdAggiungiFile")->isVisible());
}

TEST_F(EditorTest, TheFiveHundredthEntryIsTheLast)
{
    // The playlist starts one short of the 500-entry limit.
    fillPlaylist(1, 499);
    addMusic("new.mp3");
    open(3, 4);
    EXPECT_EQ(countText(), count(499));
    addFile("new.mp3");
    EXPECT_EQ(countText(), count(500));
    // The current row follows the new entry, which sits at position 500.
    EXPECT_EQ(editor->rows()->position(), 500);
    dialogs->answer(Answer::Ok);
    // Once full, a single add raises a Notice and adds nothing. Its title and text are the text
    // and title that the add-all message box uses, swapped.
    click("cmdAggiungiFile");
    ASSERT_EQ(dialogs->prompts().size(), 1);
    EXPECT_EQ(dialogs->prompts()[0].kind, Prompt::Kind::Notice);
    EXPECT_EQ(dialogs->prompts()[0].title, T("0050026"));
    EXPECT_EQ(dialogs->prompts()[0].text, T("0050027"));
    EXPECT_EQ(countText(), count(500));
}

TEST_F(EditorTest, AddAllTakesPlayableFilesAndStopsAtFiveHundred)
{
    // Names are zero-padded to three digits, so name order matches number order. The two playable
    // encodings alternate.
    for (int i = 0; i < 600; ++i)
        addMusic(QString("s%1.mp3").arg(i, 3, 10, QChar('0')), i % 2 ? kGoodMp3 : kGoodMp3b);
    // The three unplayable files start with "000-", so they sort ahead of every "s" file and are
    // met first.
    for (const char* bad : {kLayer2Mp3, kFastMp3, "info-cbr32.mp3"})
        addMusic(QString("000-") + bad, bad);
    open(3, 5);
    dialogs->answer(Answer::Ok);
    click("cmdAggiungiTuttiFiles");
    ASSERT_EQ(dialogs->prompts().size(), 1);
    EXPECT_EQ(dialogs->prompts()[0].kind, Prompt::Kind::MessageBox);
    EXPECT_EQ(dialogs->prompts()[0].icon, MessageIcon::Information);
    EXPECT_EQ(dialogs->prompts()[0].text, T("0050026"));
    EXPECT_EQ(dialogs->prompts()[0].title, T("0050027"));
    EXPECT_EQ(countText(), count(500));
    const QStringList names = grid();
    EXPECT_EQ(names.first(), "s000.mp3");
    EXPECT_EQ(names.last(), "s499.mp3");
    // Add-all skipped each unplayable file and stopped at s499, the 500th playable one.
    EXPECT_TRUE(names.filter("000-").isEmpty());
    EXPECT_EQ(editor->rows()->position(), 500);
    // The grid is visible when add-all returns.
    EXPECT_TRUE(find("grdPlaylist")->isVisible());
}

TEST_F(EditorTest, AFailedAddIsLoggedEvenWithTheLogOff)
{
    addMusic("one.mp3");
    open(2, 0);
    // The file is picked, and its analysis finished, before the working copy's List table is
    // dropped, so only the add itself fails.
    pickFile("one.mp3");
    ASSERT_TRUE(db("tmpPlaylist.mdb").execute("DROP TABLE [List]"));
    closeDb();
    // The log clock is pinned to a fixed moment so the log file's name and each line's time prefix
    // are known. It is cleared again right after the click.
    setLogClock([] { return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)); });
    click("cmdAggiungiFile");
    setLogClock({});
    const QStringList log = readTextLines(program.path("Logs/20240506.log")).value_or(QStringList());
    // The failure writes two lines: the routine and the error, which mentions the List table,
    // followed by the file being added.
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[0].startsWith("07:08:09 frmPlaylistEditor/Routine cmdAggiungiFile: err n°1:")) << log[0].toStdString();
    EXPECT_TRUE(log[0].contains("List")) << log[0].toStdString();
    EXPECT_EQ(log[1], "07:08:09 File: one.mp3");
}

// ---- editing ----

class EditingTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // Playlist 1 gets s1 to s5 at positions 1 to 5, and playlist 2 gets one row. Type 3 mode 5
        // opens on chooser index 0, which edits playlist 1.
        for (int pos = 1; pos <= 5; ++pos)
            addRow(1, pos, QString("s%1.mp3").arg(pos), "/m/");
        addRow(2, 1, "other.mp3", "/m/");
        open(3, 5);
    }
};

TEST_F(EditingTest, RemoveOneLeavesPositionsWithoutGaps)
{
    selectGridRow(1);
    // Positions are 1-based, so grid row 1 is position 2.
    EXPECT_EQ(editor->rows()->position(), 2);
    click("cmdRimuoviFile");
    EXPECT_EQ(grid(), (QStringList{"s1.mp3", "s3.mp3", "s4.mp3", "s5.mp3"}));
    EXPECT_EQ(countText(), count(4));
    // Only the first four rows are compared, because playlist 2's row follows them. The remaining
    // files are renumbered 1 to 4 with no gap left by s2.
    EXPECT_EQ(workingRows().mid(0, 4), (QStringList{"1|1|s1.mp3|/m/|<null>", "1|2|s3.mp3|/m/|<null>",
                                                    "1|3|s4.mp3|/m/|<null>", "1|4|s5.mp3|/m/|<null>"}));
}

TEST_F(EditingTest, RemoveAllAsksFirst)
{
    // The first No keeps everything and the second answer, Yes, clears.
    dialogs->answer(Answer::No).answer(Answer::Yes);
    click("cmdRimuoviTuttiFile");
    EXPECT_EQ(grid().size(), 5);
    click("cmdRimuoviTuttiFile");
    EXPECT_EQ(dialogs->titles(), (QStringList{T("0050024"), T("0050024")}));
    EXPECT_EQ(dialogs->prompts()[0].text, T("0050025"));
    EXPECT_EQ(grid(), QStringList{});
    EXPECT_EQ(countText(), count(0));
    // Removing all clears only the edited playlist; playlist 2's row remains.
    EXPECT_EQ(workingRows(), QStringList{"2|1|other.mp3|/m/|<null>"});
    click("cmdRimuoviTuttiFile"); // empty: no question
}

TEST_F(EditingTest, MovesKeepTheMovedEntrySelected)
{
    selectGridRow(0);
    // Moving the first row up, or the last row down, leaves the order as it is.
    click("cmdSpostaSu");
    EXPECT_EQ(grid().first(), "s1.mp3");
    selectGridRow(4);
    click("cmdSpostaGiu");
    EXPECT_EQ(grid().last(), "s5.mp3");
    selectGridRow(2);
    click("cmdSpostaSu");
    EXPECT_EQ(grid(), (QStringList{"s1.mp3", "s3.mp3", "s2.mp3", "s4.mp3", "s5.mp3"}));
    // The selection moves with the entry.
    EXPECT_EQ(selectedGridRow(), 1);
    click("cmdSpostaGiu");
    click("cmdSpostaGiu");
    // s2 first goes back down to row 2, then s3 moves down to row 3, and the selection stays on
    // the moved entry.
    EXPECT_EQ(grid(), (QStringList{"s1.mp3", "s2.mp3", "s4.mp3", "s3.mp3", "s5.mp3"}));
    EXPECT_EQ(selectedGridRow(), 3);
}

TEST_F(EditingTest, ShuffleReordersAndClosesGaps)
{
    // Positions become 3, 6, 9, 12, 15, leaving gaps for the shuffle to close.
    ASSERT_TRUE(db("tmpPlaylist.mdb").execute("UPDATE [List] SET [Pos]=[Pos]*3 WHERE [NPlaylist]=1"));
    // The database is closed after the direct edit so that the editor works on the changed working
    // copy.
    closeDb();
    click("lblRandom");
    QStringList positions;
    for (const QString& row : workingRows().mid(0, 5))
        positions << row.section('|', 1, 1);
    // Whatever order the shuffle picks, positions come out 1 to 5.
    EXPECT_EQ(positions, (QStringList{"1", "2", "3", "4", "5"}));
    QStringList sorted = grid();
    // The shuffled order is not fixed, so the names are sorted before they are compared.
    sorted.sort();
    EXPECT_EQ(sorted, (QStringList{"s1.mp3", "s2.mp3", "s3.mp3", "s4.mp3", "s5.mp3"}));
    EXPECT_TRUE(find("grdPlaylist")->isVisible());
    // The wait timer is stopped once the shuffle is done.
    EXPECT_FALSE(find<QTimer>("tmrAttendere")->isActive());
}

TEST_F(EditingTest, WaitIndicatorBlinksEveryHalfSecond)
{
    auto* timer = find<QTimer>("tmrAttendere");
    auto* label = find<QLabel>("lblAttendere");
    EXPECT_EQ(timer->interval(), 500);
    const QString before = label->styleSheet();
    // Two timeouts change the label's style and then bring it back, so the blink has exactly two
    // states.
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_NE(label->styleSheet(), before);
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_EQ(label->styleSheet(), before);
}

// ---- import ----

TEST_F(EditorTest, ImportAddsTheListedFilesUpToTheLimit)
{
    // With 495 entries, only 5 of the 20 listed files fit.
    fillPlaylist(1, 495);
    QStringList lines = {"#EXTM3U"};
    for (int i = 0; i < 20; ++i) {
        addMusic(QString("i%1.mp3").arg(i, 2, 10, QChar('0')), kGoodMp3, "Lists");
        // The #EXTINF lines are not file names; the import list later holds exactly the 20 file
        // lines.
        lines << "#EXTINF:1,Song" << QString("i%1.mp3").arg(i, 2, 10, QChar('0'));
    }
    program.writeFile("Music/Lists/twenty.m3u", joinLines(lines).toUtf8());
    open(2, 0);
    // The picker returns twenty.m3u. The first Ok answers the limit message of this import, and
    // the second answers the message raised by the click at the end.
    dialogs->choose(musicFolder("Lists/twenty.m3u")).answer(Answer::Ok).answer(Answer::Ok);
    click("lblImporta");
    EXPECT_EQ(dialogs->prompts()[0].kind, Prompt::Kind::PickOpenFile);
    EXPECT_EQ(dialogs->prompts()[0].title, T("0050030"));
    EXPECT_EQ(dialogs->prompts()[1].text, T("0050026"));
    EXPECT_EQ(find<QListWidget>("lstImport")->count(), 20);
    EXPECT_EQ(countText(), count(500));
    // The files fill the playlist in list order, so the fifth, i04, is the last one taken.
    EXPECT_EQ(grid().last(), "i04.mp3");

    click("picImporta"); // full: the limit message, no picker
    // The third prompt is the message box, and no picker is added.
    ASSERT_EQ(dialogs->prompts().size(), 3);
    EXPECT_EQ(dialogs->prompts()[2].kind, Prompt::Kind::MessageBox);
}

TEST_F(EditorTest, ImportOfNothingOrACancelledPickChangesNothing)
{
    program.writeFile("Music/empty.txt", "#EXTM3U\r\nmissing.mp3\r\n");
    open(2, 0);
    // The first pick is cancelled (empty path). The second names a list whose only file does not
    // exist.
    dialogs->choose({}).choose(musicFolder("empty.txt"));
    click("picImporta");
    click("picImporta");
    EXPECT_EQ(grid(), QStringList{});
    // The grid is left empty and visible after both.
    EXPECT_TRUE(find("grdPlaylist")->isVisible());
}

TEST_F(EditorTest, ImportOfAListThatCannotBeReadSaysSo)
{
    program.writeFile("Music/huge.m3u", "#EXTM3U\r\n");
    QFile huge(musicFolder("huge.m3u"));
    ASSERT_TRUE(huge.resize(kPlaylistFileSizeLimit + 1)); // sparse: no disk is used
    open(2, 0);
    dialogs->choose(musicFolder("huge.m3u")).answer(Answer::Ok);
    click("picImporta");
    ASSERT_EQ(dialogs->prompts().size(), 2);
    // The message is a text of the language, a CRLF, and the path of the list.
    EXPECT_EQ(dialogs->prompts()[1].text, T("0050057") + "\r\n" + musicFolder("huge.m3u"));
    EXPECT_EQ(grid(), QStringList{});
}

TEST_F(EditorTest, EveryControlKeepsItsNameKindAndTag)
{
    open(3, 7);
    // Each entry reads "class objectName", then an optional tag, then an optional "#n" giving the
    // Index property.
    const QStringList controls = {
        "Mp3FolderBrowser mp3Browser", "QToolButton picDisk", "QLabel lblCartellaMp3", "QListWidget DirDirectoryMp3",
        "QListWidget filMp3", "QListWidget lstImport", "FileInfoPanel shafraFileInfo", "QToolButton cmdPlayFileSx",
        "QToolButton cmdStopFileSx", "ClickableLabel lblAnteprimaSx 6", "QToolButton cmdAggiungiFile",
        "QToolButton cmdAggiungiTuttiFiles", "QToolButton cmdRimuoviFile", "QToolButton cmdRimuoviTuttiFile",
        "QFrame picFraIngresso", "QLabel lblIngressi 13", "QCheckBox chkIn_1 #1", "QCheckBox chkIn_3 #3",
        "QFrame shaIn_2 #2", "QLabel lblPlaylistNumber_3 #3", "QFrame picfraSelezionePlaylist",
        "QLabel lblSelectPlaylist 36", "QComboBox cmbPlaylist", "QFrame picfraAddRemovePL",
        "QLabel lblAddRemovePlaylist 42", "QToolButton picAggiungiPL", "ClickableLabel lblAggiungi 43",
        "QToolButton picRimuoviPL", "ClickableLabel lblRimuovi 44", "QTableView grdPlaylist", "QLabel lblAttendere 28",
        "QLabel lblPlaylistFiles 16", "QToolButton cmdSpostaSu", "QToolButton cmdSpostaGiu", "QToolButton cmdRandom",
        "ClickableLabel lblRandom 5", "QToolButton cmdPlayMp3", "QToolButton cmdStopMp3", "ClickableLabel lblAnteprima 6",
        "QToolButton picAnnulla", "ClickableLabel lblAnnulla 7", "QToolButton picReport", "ClickableLabel lblReport 8",
        "QToolButton picImporta", "ClickableLabel lblImporta 29", "QToolButton picSave", "ClickableLabel lblSave 9"};
    for (const QString& entry : controls) {
        QStringList parts = entry.split(' ');
        // A trailing "#n" is taken off first, so parts.value(2) is the tag, or an empty string
        // when the entry has none.
        const QString index = parts.last().startsWith('#') ? parts.takeLast().mid(1) : QString();
        const QList<QWidget*> found = editor->findChildren<QWidget*>(parts[1]);
        // Exactly one child may carry the name.
        ASSERT_EQ(found.size(), 1) << entry.toStdString();
        // inherits checks the class name through Qt's meta-object, so subclasses of the listed
        // class also pass.
        EXPECT_TRUE(found[0]->inherits(parts[0].toLatin1().constData())) << entry.toStdString();
        EXPECT_EQ(tagOf(found[0]), parts.value(2)) << entry.toStdString();
        EXPECT_EQ(found[0]->property("Index").toString(), index) << entry.toStdString();
    }
}

// ---- unsaved changes ----

enum class CloseBy { CancelButton, Escape, CloseBox };

class EditorCloseTest : public EditorTest, public ::testing::WithParamInterface<std::tuple<CloseBy, Answer>> {
protected:
    // The three ways out: the Cancel label, the Escape key, and a direct close(), which acts like
    // the window's close box.
    void closeEditor(CloseBy by)
    {
        switch (by) {
        case CloseBy::CancelButton: click("lblAnnulla"); break;
        case CloseBy::Escape: QTest::keyClick(editor, Qt::Key_Escape); break;
        case CloseBy::CloseBox: editor->close(); break;
        }
    }
};

TEST_P(EditorCloseTest, UnsavedChangesAreSavedDiscardedOrKeptAsTheUserAnswers)
{
    // Runs for each of the nine pairings of a way out and an answer to the unsaved-changes
    // question.
    const auto [by, answer] = GetParam();
    addRow(1, 1, "kept.mp3", "/m/");
    addMusic("new.mp3");
    closeDb();
    // The saved database's bytes are kept so the test can prove later that a discard or go-back
    // left it untouched.
    const QByteArray saved = bytesOf(projectFile("playlist.mdb"));
    open(2, 0);
    addFile("new.mp3");
    dialogs->answer(answer);
    // Only a save asks the copy question, so only then is a second answer queued.
    if (answer == Answer::Yes)
        dialogs->answer(Answer::No); // the save's copy question
    closeEditor(by);
    ASSERT_GE(dialogs->prompts().size(), 1);
    const Prompt& asked = dialogs->prompts()[0];
    EXPECT_EQ(asked.kind, Prompt::Kind::MessageBox);
    EXPECT_EQ(asked.title, T("9300004"));
    EXPECT_EQ(asked.text, T("9300005"));
    // The question always has three buttons.
    EXPECT_EQ(asked.buttonTexts, (QStringList{T("9300006"), T("9300007"), T("9300008")}));
    // Only Cancel returns to the editor. Yes and No both close it and show the hub again.
    const bool goesBack = answer == Answer::Cancel;
    EXPECT_EQ(editor->isVisible(), goesBack);
    EXPECT_EQ(hub->isVisible(), !goesBack);
    if (answer == Answer::Yes) {
        // A save fills the last field with a name built from the position, such as P01-002.mp3 for
        // position 2. Only playlist.mdb remains, so the working copy is gone.
        EXPECT_EQ(listRows(), (QStringList{"1|1|kept.mp3|/m/|P01-001.mp3", "1|2|new.mp3|" + musicFolder() + "/|P01-002.mp3"}));
        EXPECT_EQ(projectEntries("*.mdb"), QStringList{"playlist.mdb"});
    } else if (answer == Answer::No) {
        // Discarding leaves the saved database byte for byte and still removes the working copy.
        EXPECT_EQ(bytesOf(projectFile("playlist.mdb")), saved);
        EXPECT_EQ(projectEntries("*.mdb"), QStringList{"playlist.mdb"});
    } else {
        EXPECT_TRUE(editor->isWindowModified());
        EXPECT_EQ(grid(), (QStringList{"kept.mp3", "new.mp3"}));
        EXPECT_EQ(bytesOf(projectFile("playlist.mdb")), saved);
    }
}

// Builds names such as "EscapeDiscard". ways is indexed by the enum's value, so its order must
// match CloseBy's declaration order.
std::string closeCaseName(const ::testing::TestParamInfo<std::tuple<CloseBy, Answer>>& info)
{
    const char* ways[] = {"CancelButton", "Escape", "CloseBox"};
    const Answer answer = std::get<1>(info.param);
    return std::string(ways[int(std::get<0>(info.param))])
        + (answer == Answer::Yes ? "Save" : answer == Answer::No ? "Discard" : "GoBack");
}

INSTANTIATE_TEST_SUITE_P(Answers, EditorCloseTest,
                         ::testing::Combine(::testing::Values(CloseBy::CancelButton, CloseBy::Escape, CloseBy::CloseBox),
                                            ::testing::Values(Answer::Yes, Answer::No, Answer::Cancel)),
                         closeCaseName);

TEST_F(EditorTest, WithoutChangesEveryWayOutClosesAtOnce)
{
    addRow(1, 1, "kept.mp3", "/m/");
    // The same closed-and-reopened scenario runs once for each way out.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        open(2, 0);
        selectGridRow(0);
        // The first row moved up stays where it is, and the title must not show a change.
        click("cmdSpostaSu"); // a move that moves nothing changes nothing
        EXPECT_FALSE(editor->isWindowModified());
        if (way == 0)
            click("picAnnulla");
        else if (way == 1)
            QTest::keyClick(editor, Qt::Key_Escape);
        else
            editor->close();
        EXPECT_FALSE(editor->isVisible());
        EXPECT_TRUE(hub->isVisible());
        // Deleted-later objects are destroyed before the next round opens a new editor.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // No way out asked anything when nothing had changed.
    EXPECT_EQ(dialogs->prompts().size(), 0);
}

TEST_F(EditorTest, ASaveChosenOnClosingThatFailsKeepsTheEditorOpen)
{
    addMusic("one.mp3");
    open(2, 0);
    addFile("one.mp3");
    // A folder now stands where playlist.mdb was, so the save cannot replace it.
    ASSERT_TRUE(QFile::remove(projectFile("playlist.mdb")));
    ASSERT_TRUE(QDir().mkdir(projectFile("playlist.mdb")));
    // The answers go to the unsaved-changes question (save), the save's copy question (no), and
    // the failure message (Ok).
    dialogs->answer(Answer::Yes).answer(Answer::No).answer(Answer::Ok);
    click("lblAnnulla");
    EXPECT_EQ(dialogs->titles(), (QStringList{T("9300004"), T("0050019"), T("0050046")}));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->isWindowModified());
    // After the failed save the editor keeps its changes and stays open.
    EXPECT_EQ(grid(), QStringList{"one.mp3"});
}

// ---- drag and drop ----

class EditorDropTest : public EditorTest {
protected:
    // Item views take drag and drop events on their viewport, so the events go there.
    QWidget* gridArea() const { return find<QTableView>("grdPlaylist")->viewport(); }
    QPoint rowCentre(int row) const
    {
        auto* view = find<QTableView>("grdPlaylist");
        return view->visualRect(view->model()->index(row, 0)).center();
    }
    // The user drags `mime` over the grid and drops it at `pos`; returns whether the grid took it.
    bool dropOnGrid(QMimeData& mime, QPoint pos = {5, 5})
    {
        // A drop is sent only if the enter event was accepted, as Qt itself does.
        QDragEnterEvent enter(pos, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(gridArea(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(pos), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(gridArea(), &drop);
        return drop.isAccepted();
    }
    static void setPaths(QMimeData& mime, const QStringList& paths)
    {
        QList<QUrl> urls;
        // Each path becomes a file URL, the form used for files dragged from outside.
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        mime.setUrls(urls);
    }
};

TEST_F(EditorDropTest, DroppedFilesAndFoldersAreAddedAsTheAddButtonsAddThem)
{
    addMusic("single.mp3");
    addMusic("c.mp3", kGoodMp3, "Drop");
    addMusic("B.mp3", kGoodMp3b, "Drop");
    // Neither the subfolder Drop/Sub nor notes.txt is expected in the grid.
    addMusic("layer2.mp3", kLayer2Mp3, "Drop"); // refused, as "add all" refuses it
    addMusic("deep.mp3", kGoodMp3, "Drop/Sub");
    program.writeFile("Music/Drop/notes.txt", "text");
    open(2, 0);
    QMimeData text;
    text.setText("single.mp3");
    // Plain text with no URLs is refused at the enter event.
    EXPECT_FALSE(dropOnGrid(text));
    QMimeData files;
    setPaths(files, {musicFolder("single.mp3"), musicFolder("Drop")});
    EXPECT_TRUE(dropOnGrid(files));
    // The file comes first, then the folder's playable files in name order. deep.mp3 in the
    // subfolder, the text file and layer2.mp3 are all left out.
    EXPECT_EQ(grid(), (QStringList{"single.mp3", "B.mp3", "c.mp3"}));
    EXPECT_EQ(countText(), count(3));
    EXPECT_TRUE(editor->isWindowModified());

    // No answers the save's copy question.
    dialogs->answer(Answer::No);
    click("picSave");
    // The local list holds the full paths in grid order, each line ending in CRLF.
    EXPECT_EQ(bytesOf(projectFile("PLAYLIST_LOCAL_.M3U")),
              (musicFolder("single.mp3") + "\r\n" + musicFolder("Drop") + "/B.mp3\r\n" + musicFolder("Drop") + "/c.mp3\r\n")
                  .toUtf8());
}

TEST_F(EditorDropTest, ADropMeetsTheSameLimitsAndMessagesAsAddAll)
{
    // With 499 entries, only the first of the folder's two files fits.
    fillPlaylist(1, 499);
    addMusic("a.mp3", kGoodMp3, "Drop");
    addMusic("b.mp3", kGoodMp3, "Drop");
    open(2, 0);
    dialogs->answer(Answer::Ok);
    QMimeData folder;
    setPaths(folder, {musicFolder("Drop")});
    EXPECT_TRUE(dropOnGrid(folder));
    ASSERT_EQ(dialogs->prompts().size(), 1);
    EXPECT_EQ(dialogs->prompts()[0].kind, Prompt::Kind::MessageBox);
    EXPECT_EQ(dialogs->prompts()[0].text, T("0050026"));
    EXPECT_EQ(dialogs->prompts()[0].title, T("0050027"));
    EXPECT_EQ(countText(), count(500));
    // The folder is taken in name order, so a.mp3 is the file that fits.
    EXPECT_EQ(grid().last(), "a.mp3");
}

TEST_F(EditorDropTest, ADropWithoutANamedPlaylistSaysSo)
{
    addMusic("a.mp3");
    open(3, 9);
    dialogs->answer(Answer::Ok);
    QMimeData file;
    setPaths(file, {musicFolder("a.mp3")});
    // The return value is not checked; the test looks only at the message and the working copy.
    dropOnGrid(file);
    // The drop raises the same titled message as an add refused for lack of a name.
    EXPECT_EQ(dialogs->titles(), QStringList{T("0050039")});
    EXPECT_EQ(workingRows(), QStringList{});
}

TEST_F(EditorDropTest, RowsDraggedWithinTheGridMoveAndTheSaveWritesTheNewOrder)
{
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3", "d.mp3"})
        addRow(1, int(name[0] - 'a') + 1, name, "/m/");
    open(2, 0);
    QMimeData row;
    // The row payload is the source row's index as text; "0" is a.mp3.
    row.setData(PlaylistGridDrops::kRowFormat, "0");
    EXPECT_TRUE(dropOnGrid(row, rowCentre(2)));
    // a.mp3, dropped on row 2's centre, lands at index 2, and b and c shift up.
    EXPECT_EQ(grid(), (QStringList{"b.mp3", "c.mp3", "a.mp3", "d.mp3"}));
    EXPECT_EQ(selectedGridRow(), 2);
    QMimeData last;
    last.setData(PlaylistGridDrops::kRowFormat, "1");
    // The drop lands two pixels above the viewport's bottom, below the last row. Row 1, now c.mp3,
    // goes to the end.
    EXPECT_TRUE(dropOnGrid(last, QPoint(5, gridArea()->height() - 2))); // below the last row
    EXPECT_EQ(grid(), (QStringList{"b.mp3", "a.mp3", "d.mp3", "c.mp3"}));
    EXPECT_TRUE(editor->isWindowModified());

    dialogs->answer(Answer::No);
    click("picSave");
    // The save writes each row's folder and name in the new order.
    EXPECT_EQ(bytesOf(projectFile("PLAYLIST_LOCAL_.M3U")), "/m/b.mp3\r\n/m/a.mp3\r\n/m/d.mp3\r\n/m/c.mp3\r\n");
}

// ---- durations ----

TEST_F(EditorTest, TheGridAndTheFileListShowDurationsAndTheEditorTheTotal)
{
    addMusic("one.mp3");
    addMusic("two.mp3", kGoodMp3b);
    // A file with an .mp3 name but no MP3 content is still listed, with an empty duration.
    program.writeFile("Music/text.mp3", "not an MP3 file");
    // This row's file does not exist, so the grid shows no duration for it.
    addRow(1, 1, "gone.mp3", "/nowhere/");
    open(2, 0);
    auto* files = find<QListWidget>("filMp3");
    QStringList listed;
    for (int i = 0; i < files->count(); ++i)
        listed << files->item(i)->text() + " " + files->item(i)->data(Mp3FolderBrowser::kDurationRole).toString();
    // The file list is in name order, with the duration role next to each name.
    EXPECT_EQ(listed, (QStringList{"one.mp3 0:01", "text.mp3 ", "two.mp3 0:02"}));

    addFile("one.mp3");
    addFile("two.mp3");
    auto* model = find<QTableView>("grdPlaylist")->model();
    QStringList durations;
    for (int row = 0; row < model->rowCount(); ++row)
        durations << model->index(row, 1).data().toString();
    EXPECT_EQ(durations, (QStringList{"", "0:01", "0:02"}));
    // The total adds the known durations, 0:01 + 0:02 = 0:03. The parenthesised part counts the
    // one entry whose duration is unknown.
    EXPECT_EQ(find<QLabel>("lblPlaylistDuration")->text(), T("9300002") + ": 0:03 (" + T("9300003") + ": 1)");
    selectGridRow(0);
    click("cmdRimuoviFile");
    // Once gone.mp3 is removed, nothing is unknown and the parenthesised count disappears.
    EXPECT_EQ(find<QLabel>("lblPlaylistDuration")->text(), T("9300002") + ": 0:03");
}

// ---- the window ----

TEST_F(EditorTest, GridHeadersAreWordsOfTheLanguage)
{
    open(2, 0);
    auto* model = find<QTableView>("grdPlaylist")->model();
    QStringList headers;
    for (int column = 0; column < model->columnCount(); ++column)
        headers << model->headerData(column, Qt::Horizontal).toString();
    // The grid has three columns: file name, duration, and a third.
    EXPECT_EQ(headers, (QStringList{T("0050012"), T("9300001"), T("0050045")}));
}

TEST_F(EditorTest, TabGoesFromTheFilesToThePlaylistToTheButtons)
{
    open(3, 9);
    QStringList order;
    // Walks the focus chain once around, keeping only named widgets that take Tab focus and are
    // visible in the editor. Qt's own "qt_" children are skipped.
    for (QWidget* w = editor->nextInFocusChain(); w != editor; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(editor) && !w->objectName().isEmpty()
            && !w->objectName().startsWith("qt_"))
            order << w->objectName();
    // cmdAggiungiFile is missing from the list because it is hidden until a file is picked.
    EXPECT_EQ(order, (QStringList{"picDisk", "DirDirectoryMp3", "filMp3", "cmdPlayFileSx", "cmdStopFileSx", "cmdAggiungiTuttiFiles", "cmdRimuoviFile",
                                  "cmdRimuoviTuttiFile", "cmbPlaylist", "picAggiungiPL", "picRimuoviPL", "grdPlaylist",
                                  "cmdSpostaSu", "cmdSpostaGiu", "cmdRandom", "cmdPlayMp3", "cmdStopMp3", "picSave",
                                  "picAnnulla", "picReport", "picImporta"}))
        << order.join(' ').toStdString();
}

TEST_F(EditorTest, EnterSavesUnlessAListOrTheGridHasTheFocus)
{
    addRow(1, 1, "one.mp3", "/m/");
    open(2, 0);
    find("grdPlaylist")->setFocus();
    // Return with the grid focused does not save or close.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(editor->isVisible());
    find("picSave")->setFocus();
    dialogs->answer(Answer::No);
    QTest::keyClick(editor, Qt::Key_Return);
    // Return with the save button focused runs the save, which asks its copy question, and the
    // editor closes.
    EXPECT_EQ(dialogs->titles(), QStringList{T("0050019")});
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(EditorTest, TheWindowKeepsItsSizeWhenLongNamesAndTheAddButtonAppear)
{
    // The long names test that the window does not grow to fit a label or list.
    const QString longName = QString(150, 'n') + ".mp3";
    const QString longFolder = QString(240, 'f');
    addMusic(longName, kGoodMp3, longFolder);
    addMusic("bad.mp3", kLayer2Mp3, longFolder);
    open(3, 5);
    const QSize before = editor->size();
    editor->setMp3Folder(musicFolder(longFolder));
    pickFile(longName);
    EXPECT_TRUE(find("cmdAggiungiFile")->isVisible());
    click("cmdAggiungiFile");
    QCoreApplication::processEvents();
    const QPoint addAllAt = find("cmdAggiungiTuttiFiles")->pos();
    pickFile("bad.mp3");
    QCoreApplication::processEvents();
    EXPECT_FALSE(find("cmdAggiungiFile")->isVisible());
    // Hiding the add button after a bad pick leaves add-all where it was.
    EXPECT_EQ(find("cmdAggiungiTuttiFiles")->pos(), addAllAt); // the add button's place stays
    EXPECT_EQ(editor->size(), before);
}

// ---- folders, previews, report, help ----

TEST_F(EditorTest, FoldersArePickedAndRemembered)
{
    addMusic("top.mp3");
    addMusic("deep.mp3", kGoodMp3, "Sub");
    open(2, 0);
    EXPECT_EQ(editor->mp3Folder(), musicFolder());
    // Only top.mp3 is listed; the subfolder's file is not.
    EXPECT_EQ(find<QListWidget>("filMp3")->count(), 1);
    auto* folders = find<QListWidget>("DirDirectoryMp3");
    const auto sub = folders->findItems("Sub", Qt::MatchExactly);
    ASSERT_EQ(sub.size(), 1);
    // Activating the folder item opens Sub, as a double click or Enter would.
    emit folders->itemActivated(sub[0]);
    EXPECT_EQ(editor->mp3Folder(), musicFolder("Sub"));
    EXPECT_EQ(find<QListWidget>("filMp3")->item(0)->text(), "deep.mp3");
    // The folder chosen is written to OrvelCfg.ini as LastMp3Dir.
    EXPECT_TRUE(program.readFile("OrvelCfg.ini").contains("LastMp3Dir=" + musicFolder("Sub")));

    // The first pick is a folder that does not exist, and the second is the music folder.
    dialogs->choose(program.path("nowhere")).choose(musicFolder());
    click("picDisk");
    // The pick of a missing folder is ignored.
    EXPECT_EQ(editor->mp3Folder(), musicFolder("Sub"));
    click("picDisk");
    EXPECT_EQ(editor->mp3Folder(), musicFolder());
    // The folder picker's title comes from the language.
    EXPECT_EQ(dialogs->prompts()[0].title, T("50014"));
}

TEST_F(EditorTest, PreviewsPlayOneChannelAtATime)
{
    addMusic("one.mp3");
    addRow(1, 1, "one.mp3", musicFolder() + "/");
    addRow(1, 2, "gone.mp3", "/nowhere/");
    open(2, 0);
    pickFile("one.mp3");
    // The log is cleared so only the commands sent by the next click are compared.
    RecordingChannel::log.clear();
    click("cmdPlayFileSx");
    // Play on the left first stops both channels, then plays on mci1 with the full path.
    EXPECT_EQ(RecordingChannel::log, (QStringList{"mci1 stop", "mciPreview stop", "mci1 play " + musicFolder() + "/one.mp3"}));
    EXPECT_EQ(playImageOf(find<QToolButton>("cmdPlayFileSx")), "PlayOn");

    RecordingChannel::log.clear();
    selectGridRow(0);
    click("lblAnteprima");
    // Previewing from the grid plays on mciPreview and turns the left button's image off, so one
    // channel plays at a time.
    EXPECT_EQ(RecordingChannel::log.last(), "mciPreview play " + musicFolder() + "/one.mp3");
    EXPECT_EQ(playImageOf(find<QToolButton>("cmdPlayFileSx")), "PlayOff");
    EXPECT_EQ(playImageOf(find<QToolButton>("cmdPlayMp3")), "PlayOn");

    // finish() ends playback on the preview channel, and the button's image follows.
    static_cast<RecordingChannel*>(editor->findChild<PreviewChannel*>("mciPreview"))->finish();
    EXPECT_EQ(playImageOf(find<QToolButton>("cmdPlayMp3")), "PlayOff");

    RecordingChannel::log.clear();
    selectGridRow(1);
    dialogs->answer(Answer::Ok);
    click("cmdPlayMp3");
    EXPECT_EQ(dialogs->prompts()[0].title, T("9011018"));
    // A grid entry whose file is missing raises a message with its path and sends nothing to any
    // channel.
    EXPECT_EQ(dialogs->prompts()[0].text, T("9011017") + "\r\n/nowhere/gone.mp3");
    EXPECT_EQ(RecordingChannel::log, QStringList{});
}

TEST_F(EditorTest, ExternalPlayerHidesTheStopButtons)
{
    // The setting is changed before the editor opens, since the stop buttons are checked right
    // after.
    AppSettings.UseExternalPlayer = true;
    addMusic("one.mp3");
    open(2, 0);
    EXPECT_FALSE(find("cmdStopFileSx")->isVisible());
    EXPECT_FALSE(find("cmdStopMp3")->isVisible());
    pickFile("one.mp3");
    click("lblAnteprimaSx");
    // With the external player, a preview hands the file to the system to open instead of playing
    // it.
    EXPECT_EQ(program.opened(), QStringList{musicFolder() + "/one.mp3"});
}

TEST_F(EditorTest, ReportAndHelpOpenTheirPages)
{
    addRow(1, 1, "one.mp3", "/m/");
    open(2, 0);
    click("lblReport");
    QTest::keyClick(editor, Qt::Key_F1);
    // The report is written into the project as Playlist.htm and opened, and F1 opens the guide in
    // Help.
    EXPECT_EQ(program.opened(), (QStringList{projectFile("Playlist.htm"), program.path("Help/Guide.htm")}));
    EXPECT_TRUE(program.readFile("Projects/Shop/Playlist.htm").contains("one.mp3<BR>"));
}

// ---- save and cancel ----

TEST_F(EditorTest, SaveExportsCommitsAndHandsBackToTheHub)
{
    addMusic("a.mp3");
    addMusic("b.mp3", kGoodMp3b);
    // An existing PLAYLIST.M3U is gone after the save, since only the four new lists remain.
    program.writeFile("Projects/Shop/PLAYLIST.M3U", "old\r\n");
    open(3, 5);
    addFile("a.mp3");
    addFile("b.mp3");
    // Index 1 in type 3 mode 5 is playlist 2.
    chooseItem(1);
    addFile("b.mp3");
    addFile("a.mp3");
    dialogs->answer(Answer::No);
    click("lblSave");
    EXPECT_EQ(dialogs->prompts()[0].title, T("0050019"));
    // The save's question is two texts of the language joined by CRLF.
    EXPECT_EQ(dialogs->prompts()[0].text, T("0050020") + "\r\n" + T("0050023"));
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(hub->isVisible());
    // Each playlist n gets n.m3u listing saved names without extension. A file keeps one saved
    // name in every playlist: a.mp3 is P01-001 in both.
    EXPECT_EQ(bytesOf(projectFile("1.m3u")), "P01-001\r\nP01-002\r\n");
    EXPECT_EQ(bytesOf(projectFile("2.m3u")), "P01-002\r\nP01-001\r\n");
    const QString m = musicFolder() + "/";
    // The _LOCAL_ list holds full paths in the same order.
    EXPECT_EQ(bytesOf(projectFile("2_LOCAL_.m3u")), (m + "b.mp3\r\n" + m + "a.mp3\r\n").toUtf8());
    EXPECT_EQ(projectEntries("*.m3u"), (QStringList{"1.m3u", "1_LOCAL_.m3u", "2.m3u", "2_LOCAL_.m3u"}));
    EXPECT_EQ(projectEntries("*.mdb"), QStringList{"playlist.mdb"});
    // The saved rows carry the names the lists refer to.
    EXPECT_EQ(listRows(), (QStringList{"1|1|a.mp3|" + m + "|P01-001.mp3", "1|2|b.mp3|" + m + "|P01-002.mp3",
                                       "2|1|b.mp3|" + m + "|P01-002.mp3", "2|2|a.mp3|" + m + "|P01-001.mp3"}));
    EXPECT_TRUE(QFile::exists(projectFile("Playlist.htm")));
}

TEST_F(EditorTest, SaveTellsWhichFilesStayedInTheirFolders)
{
    addMusic("song.mp3", kGoodMp3, "A");
    addMusic("song.mp3", kGoodMp3b, "B");
    // Two files share a name but live in different folders.
    addRow(1, 1, "song.mp3", musicFolder("A") + "/");
    addRow(1, 2, "song.mp3", musicFolder("B") + "/");
    open(2, 0);
    // Yes answers the copy question and Ok dismisses the notice that follows.
    dialogs->answer(Answer::Yes).answer(Answer::Ok);
    click("picSave");
    ASSERT_EQ(dialogs->prompts().size(), 2);
    EXPECT_EQ(dialogs->prompts()[1].kind, Prompt::Kind::Notice);
    EXPECT_EQ(dialogs->prompts()[1].title, T("0050046"));
    // The notice names the file of folder B, which stayed in its folder.
    EXPECT_EQ(dialogs->prompts()[1].text, T("0050047") + "\r\n" + musicFolder("B") + "/song.mp3");
    // The copied file is written by name alone; the one that stayed keeps its full path.
    EXPECT_EQ(bytesOf(projectFile("PLAYLIST_LOCAL_.M3U")), ("song.mp3\r\n" + musicFolder("B") + "/song.mp3\r\n").toUtf8());
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(EditorTest, ASaveThatCannotReplaceTheDatabaseKeepsTheEditorOpenWithItsChanges)
{
    addMusic("one.mp3");
    open(2, 0);
    addFile("one.mp3");
    // Something that is not a file stands where playlist.mdb is: it cannot be replaced.
    ASSERT_TRUE(QFile::remove(projectFile("playlist.mdb")));
    ASSERT_TRUE(QDir().mkdir(projectFile("playlist.mdb")));
    // No answers the copy question and Ok the failure message.
    dialogs->answer(Answer::No).answer(Answer::Ok);
    click("picSave");
    ASSERT_EQ(dialogs->prompts().size(), 2);
    EXPECT_EQ(dialogs->prompts()[1].title, T("0050046"));
    // The message starts with a text of the language and a CRLF; what follows is not checked.
    EXPECT_TRUE(dialogs->prompts()[1].text.startsWith(T("0050050") + "\r\n"));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(hub->isVisible());
    EXPECT_EQ(grid(), QStringList{"one.mp3"});
    // The working copy still holds the row and already has its saved name, P01-001.mp3.
    EXPECT_EQ(workingRows(), QStringList{"1|1|one.mp3|" + musicFolder() + "/|P01-001.mp3"});

    // Once the way is clear, saving again works.
    closeDb();
    ASSERT_TRUE(QDir(projectFile("playlist.mdb")).removeRecursively());
    dialogs->answer(Answer::No);
    click("picSave");
    EXPECT_FALSE(editor->isVisible());
    // The second save writes the same row into playlist.mdb and closes the editor.
    EXPECT_EQ(listRows(), QStringList{"1|1|one.mp3|" + musicFolder() + "/|P01-001.mp3"});
}

TEST_F(EditorTest, CancelLeavesTheSavedPlaylistsAndRemovesTheWorkingCopy)
{
    addRow(1, 1, "kept.mp3", "/m/");
    addMusic("new.mp3");
    closeDb();
    // The saved database's bytes are kept to compare after the cancel.
    const QByteArray saved = bytesOf(projectFile("playlist.mdb"));
    open(3, 4);
    addFile("new.mp3");
    selectGridRow(0);
    click("cmdRimuoviFile");
    // While editing, the working copy sits next to the saved database.
    EXPECT_EQ(projectEntries("*.mdb"), (QStringList{"playlist.mdb", "tmpPlaylist.mdb"}));
    dialogs->answer(Answer::No); // discard the changes
    click("lblAnnulla");
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(hub->isVisible());
    EXPECT_EQ(bytesOf(projectFile("playlist.mdb")), saved);
    EXPECT_EQ(projectEntries("*.mdb"), QStringList{"playlist.mdb"});
    // A cancel writes no list files.
    EXPECT_EQ(projectEntries("*.m3u"), QStringList{});
}

TEST_F(EditorTest, TheCloseBoxCancelsToo)
{
    open(2, 0);
    // With nothing changed, closing asks nothing and goes back to the hub.
    editor->close();
    EXPECT_TRUE(hub->isVisible());
    // Closing removes the working copy.
    EXPECT_EQ(projectEntries("*.mdb"), QStringList{"playlist.mdb"});
}

TEST_F(EditorTest, OpeningReplacesALeftOverWorkingCopy)
{
    addRow(1, 1, "saved.mp3", "/m/");
    // The left-over file has a lowercase name and holds no database.
    program.writeFile("Projects/Shop/tmpplaylist.mdb", "left over from a crash");
    open(2, 0);
    // The editor builds its working copy from the saved playlists, not from the left-over file.
    EXPECT_EQ(grid(), QStringList{"saved.mp3"});
    // One working copy remains, named tmpPlaylist.mdb.
    EXPECT_EQ(projectEntries("*.mdb"), (QStringList{"playlist.mdb", "tmpPlaylist.mdb"}));
}

} // namespace
