// The schedule editor driven headless: the question about unsaved edits on every way out, files
// and folders dropped from the file manager onto the spot places, the keys, the grid headers, the
// Tab order and a window that keeps its size.

#include "PalinsestoFixture.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QUrl>

#include "media/DurationCache.h"

namespace {

// The ways out of the editor.
enum class Way { CancelButton, CancelLabel, Escape, CloseBox };

class EditingTest : public PalinsestoTest {
protected:
    // Escape is sent to the focused widget, as a user's key press would be, or to the editor when
    // nothing has focus.
    void leave(Way way)
    {
        switch (way) {
        case Way::CancelButton:
            click("picAnnulla");
            break;
        case Way::CancelLabel:
            QTest::mouseClick(child<QLabel>("lblAnnulla"), Qt::LeftButton);
            break;
        case Way::Escape:
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : editor.data(), Qt::Key_Escape);
            break;
        case Way::CloseBox:
            editor->close();
            break;
        }
    }
    // A deleted editor, seen through a null pointer, counts as closed just like a hidden one.
    bool closed() const { return editor.isNull() || editor->isHidden(); }
    // Clicks the segment of grid row `row`.
    void standOnSegment(int row)
    {
        auto* grid = child<QTableView>("grdSegmenti");
        // Setting the current index acts as the click; the assertion checks that it actually
        // selected a segment.
        grid->setCurrentIndex(grid->model()->index(row, 0));
        ASSERT_GT(editor->currentSegment(), 0);
    }

    // Drags `paths` from the file manager and drops them on `target` at `at` (its coordinates);
    // false when the drag was refused.
    bool drop(QWidget* target, const QStringList& paths, QPoint at)
    {
        // The drag enter goes first, and the drop is sent only when it was accepted, as a real
        // drag would behave. The result is the drop's own acceptance.
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        return dropped.isAccepted();
    }
    // Drops onto the row of place `place` of the spot grid.
    bool dropOnPlace(int place, const QStringList& paths)
    {
        auto* grid = child<QTableView>("grdDettaglio");
        const QWidget* row = child<QLabel>("lblPos_" + QString::number(place));
        // The point uses the grid's x plus 10 and the vertical centre of the place's Pos label,
        // both in the label's parent's coordinates. It is then mapped into the viewport, so the
        // drop falls on that place's row.
        const QPoint at = grid->viewport()->mapFrom(row->parentWidget(), QPoint(grid->x() + 10, row->geometry().center().y()));
        return drop(grid->viewport(), paths, at);
    }
    QStringList gridHeaders(const QString& grid)
    {
        QStringList headers;
        QAbstractItemModel* model = child<QTableView>(grid)->model();
        for (int column = 0; column < model->columnCount(); ++column)
            headers << model->headerData(column, Qt::Horizontal).toString();
        return headers;
    }
};

// ---- unsaved edits ----

struct LeaveCase {
    const char* name;
    // Kept as an int and cast back to Way in the test.
    int way;
    Answer answer;
    bool closes;
    bool saved;
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class LeaveWithEditsTest : public EditingTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveWithEditsTest, UnsavedEditsAreSavedThrownAwayOrKeptAsTheUserAnswers)
{
    const LeaveCase& c = GetParam();
    const QByteArray saved = bytesOf(savedDb());
    openActive();
    // Adding a segment is enough to mark the window as modified.
    click("picAggiungiSegmento");
    EXPECT_TRUE(editor->isWindowModified());
    // The answer is queued before leaving, so the question that leaving raises receives it.
    dialogs->answer(c.answer);
    leave(Way(c.way));

    // Every way out asks exactly once, with the same title, text and three buttons.
    ASSERT_EQ(dialogs->prompts().size(), 1);
    const Prompt& asked = dialogs->prompts().first();
    EXPECT_EQ(asked.title, T("9300004"));
    EXPECT_EQ(asked.text, T("9400011"));
    EXPECT_EQ(asked.buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(asked.buttonTexts, (QStringList{T("9300006"), T("9300007"), T("9300008")}));
    EXPECT_EQ(closed(), c.closes);
    // The hub stays hidden while the editor is open and comes back only when the editor closes.
    EXPECT_EQ(hub->isHidden(), !c.closes);
    if (c.saved)
        EXPECT_EQ(rowsOf(savedDb(), "SELECT * FROM [HEAD]", "StartTime"), QStringList{"00:00:00"});
    else
        EXPECT_EQ(bytesOf(savedDb()), saved);
    if (!c.closes) {
        EXPECT_EQ(segments(), QStringList{"0|00:00:00"}) << "the edits are still there";
        EXPECT_TRUE(editor->isWindowModified());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeaveWithEditsTest,
    ::testing::Values(LeaveCase{"CancelThenSave", int(Way::CancelButton), Answer::Yes, true, true},
                      LeaveCase{"CancelThenDiscard", int(Way::CancelButton), Answer::No, true, false},
                      LeaveCase{"CancelThenGoBack", int(Way::CancelButton), Answer::Cancel, false, false},
                      LeaveCase{"LabelThenGoBack", int(Way::CancelLabel), Answer::Cancel, false, false},
                      LeaveCase{"EscapeThenSave", int(Way::Escape), Answer::Yes, true, true},
                      LeaveCase{"EscapeThenGoBack", int(Way::Escape), Answer::Cancel, false, false},
                      LeaveCase{"CloseBoxThenDiscard", int(Way::CloseBox), Answer::No, true, false},
                      LeaveCase{"CloseBoxThenGoBack", int(Way::CloseBox), Answer::Cancel, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

class LeaveWithoutEditsTest : public EditingTest, public ::testing::WithParamInterface<int> {};

TEST_P(LeaveWithoutEditsTest, LookingAroundLeavesNothingToAskAbout)
{
    {
        // The rows go into the saved database before the editor opens; the block ends to close
        // this connection first.
        ScheduleDb db;
        ASSERT_TRUE(db.open(savedDb()));
        db.AddSegmentRow(0, QTime(8, 30));
        db.AddSegmentRow(0, QTime(9, 0));
    }
    openActive();
    standOnSegment(1);
    auto* minutes = child<QLineEdit>("txtMin");
    minutes->setFocus();
    // Focus leaves the minutes field without any typing, which must not count as an edit.
    child<QTableView>("grdSegmenti")->setFocus(); // left without a change
    // Making the report doesn't mark the window as modified either.
    click("picReport");
    EXPECT_FALSE(editor->isWindowModified());
    leave(Way(GetParam()));
    EXPECT_TRUE(closed());
    EXPECT_TRUE(dialogs->prompts().isEmpty());
    // Leaving without edits also removes the working copy.
    EXPECT_FALSE(QFileInfo::exists(workingDb()));
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveWithoutEditsTest,
                         ::testing::Values(int(Way::CancelButton), int(Way::Escape),
                                           int(Way::CloseBox)));

TEST_F(EditingTest, AStartTimeBeingTypedCountsAsAnEditWhenLeaving)
{
    openActive();
    click("picAggiungiSegmento");
    // A save of a segment with no spots closes without a question, so the next opening starts from
    // a saved 00:00.
    click("picSave"); // no spots: no question
    ASSERT_TRUE(closed());
    // No is queued for the question the Escape below should raise.
    dialogs->answer(Answer::No);
    openActive();
    standOnSegment(0);
    auto* minutes = child<QLineEdit>("txtMin");
    minutes->setFocus();
    minutes->selectAll();
    // The typed minutes are not yet stored. Escape still asks, and answering No leaves the saved
    // start at 00:00.
    QTest::keyClicks(minutes, "45");
    QTest::keyClick(minutes, Qt::Key_Escape);
    EXPECT_TRUE(closed());
    ASSERT_EQ(dialogs->titles(), QStringList{T("9300004")});
    EXPECT_EQ(rowsOf(savedDb(), "SELECT * FROM [HEAD]", "StartTime"), QStringList{"00:00:00"});
}

TEST_F(EditingTest, AFailedSaveFromTheQuestionKeepsTheEditorOpen)
{
    openActive();
    click("picAggiungiSegmento");
    // A directory now stands where the saved file was, so the save fails.
    QFile::remove(savedDb());
    ASSERT_TRUE(QDir().mkdir(savedDb()));
    // Yes answers the unsaved-edits question, then Ok dismisses the failure message T("0140044").
    dialogs->answer(Answer::Yes).answer(Answer::Ok);
    click("picAnnulla");
    EXPECT_EQ(dialogs->titles(), (QStringList{T("9300004"), T("0140044")}));
    EXPECT_FALSE(closed());
    EXPECT_TRUE(editor->isWindowModified());
    EXPECT_EQ(segments(), QStringList{"0|00:00:00"});
}

// ---- drag and drop ----

TEST_F(EditingTest, ADroppedFileGoesIntoThePlaceItIsDroppedOn)
{
    makeMp3(musicFolder(), "jingle.mp3");
    const QString news = makeMp3(musicSubfolder("elsewhere"), "news.mp3");
    open();
    click("picAggiungiSegmento");
    addSpot(0, "jingle.mp3");
    // The dropped file keeps its own folder: FilePath records the subfolder with a closing "/",
    // not the folder of the other spot.
    ASSERT_TRUE(dropOnPlace(1, {news}));
    EXPECT_EQ(spots("Pos,FileName,FilePath"),
              (QStringList{"1|jingle.mp3|" + musicFolder() + "/", "2|news.mp3|" + musicFolder() + "/elsewhere/"}));
    // Dropping onto a filled place replaces it; the file stays at Pos 1.
    ASSERT_TRUE(dropOnPlace(0, {news})) << "a filled place is replaced, as by its add button";
    EXPECT_EQ(spots(), (QStringList{"1|news.mp3", "2|news.mp3"}));
    EXPECT_EQ(offered(), (QStringList{"arpsd", "arpsu", "a", "-", "-", "-", "-", "-"}));
    // Column 2 of the segment grid is the segment's second place, updated right after the drop.
    EXPECT_EQ(child<QTableView>("grdSegmenti")->model()->index(0, 2).data().toString(), "news.mp3");
    EXPECT_TRUE(dialogs->prompts().isEmpty());
}

TEST_F(EditingTest, ADroppedFolderAddsItsPlayableFilesInNameOrderFromTheFirstEmptyPlace)
{
    const QString folder = musicSubfolder("spots");
    // The expected list leaves out "0 old.mp3" and c.txt, and puts A.MP3 before b.mp3, so only
    // playable files are taken and name order ignores case.
    makeMp3(folder, "b.mp3");
    makeMp3(folder, "A.MP3");
    makeMp3(folder, "0 old.mp3", "layer2.mp3");
    makeMp3(folder, "c.txt");
    makeMp3(musicFolder(), "jingle.mp3");
    open();
    click("picAggiungiSegmento");
    addSpot(0, "jingle.mp3");
    // Dropped on place 6, below the spots: places fill without gaps.
    ASSERT_TRUE(dropOnPlace(5, {folder}));
    EXPECT_EQ(spots(), (QStringList{"1|jingle.mp3", "2|A.MP3", "3|b.mp3"}));
    EXPECT_TRUE(dialogs->prompts().isEmpty());
    EXPECT_TRUE(editor->isWindowModified());
}

TEST_F(EditingTest, FilesBeyondTheEighthPlaceAreNamedNotAdded)
{
    const QString folder = musicSubfolder("many");
    // Nine files for eight places, so the ninth cannot fit.
    for (int i = 1; i <= 9; ++i)
        makeMp3(folder, QString("%1.mp3").arg(i));
    open();
    click("picAggiungiSegmento");
    dialogs->answer(Answer::Ok);
    ASSERT_TRUE(dropOnPlace(0, {folder}));
    EXPECT_EQ(spots().size(), 8);
    EXPECT_EQ(spots().last(), "8|8.mp3");
    EXPECT_EQ(dialogs->titles(), QStringList{T("9400020")});
    // The file left out is named in one message after the text T("9400021") and a CRLF.
    EXPECT_EQ(dialogs->texts(), QStringList{T("9400021") + "\r\n" + folder + "9.mp3"});
}

TEST_F(EditingTest, ADropOntoAFullDayShowsTheLimitOnce)
{
    const QString folder = musicSubfolder("more");
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"})
        makeMp3(folder, name);
    open();
    click("picAggiungiSegmento");
    ScheduleDb& db = editor->database();
    {
        // One transaction fills day 0 up to kMaxSpotsPerDay, eight spots per segment id. For
        // example, i = 9 goes to segment 1001, place 2.
        ScheduleTransaction fill(db.connection());
        for (int i = 0; i < kMaxSpotsPerDay; ++i)
            db.setSpot(0, 1000 + i / 8, 1 + i % 8, "f.mp3", "/m/");
        fill.commit();
    }
    dialogs->answer(Answer::Ok);
    // The drop is accepted, but none of the three files is added, and a single limit message shows
    // rather than one per file.
    ASSERT_TRUE(dropOnPlace(0, {folder}));
    EXPECT_EQ(dialogs->titles(), QStringList{T("0140013")});
    EXPECT_EQ(db.CountDaySpots(0), kMaxSpotsPerDay);
}

TEST_F(EditingTest, ADropOnAPlaceButtonCountsForItsPlaceAndOnlyFilesAreTaken)
{
    makeMp3(musicFolder(), "jingle.mp3");
    const QString bad = makeMp3(musicFolder(), "layer2.mp3", "layer2.mp3");
    open();
    click("picAggiungiSegmento");
    QToolButton* add = placeButton("picAggiungiSpot", 0);
    // A drop on place 0's add button counts as a drop on place 0.
    ASSERT_TRUE(drop(add, {musicFolder() + "/jingle.mp3"}, add->rect().center()));
    EXPECT_EQ(spots(), QStringList{"1|jingle.mp3"});

    // The drop is accepted, but the unplayable file is not added, and no message is shown.
    ASSERT_TRUE(dropOnPlace(1, {bad})) << "refused like the add button: silently";
    EXPECT_EQ(spots(), QStringList{"1|jingle.mp3"});

    // Plain text without URLs is not accepted for dragging.
    QMimeData text;
    text.setText("jingle.mp3");
    auto* viewport = child<QTableView>("grdDettaglio")->viewport();
    QDragEnterEvent enter(viewport->rect().center(), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    EXPECT_FALSE(enter.isAccepted());
    QMimeData remote;
    // Nor is a URL that isn't a local file.
    remote.setUrls({QUrl("https://example.com/jingle.mp3")});
    QDragEnterEvent enterRemote(viewport->rect().center(), Qt::CopyAction, &remote, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enterRemote);
    EXPECT_FALSE(enterRemote.isAccepted());
    EXPECT_TRUE(dialogs->prompts().isEmpty());
}

// ---- play times and overlaps ----

TEST_F(EditingTest, PlayTimesShowAndASegmentThatRunsIntoTheNextIsMarkedReportedAndWarnedAbout)
{
    makeMp3(musicFolder(), "short.mp3"); // plays 1 second
    const QString longFile = makeMp3(musicFolder(), "long.mp3");
    // At 128 kbit/s, 16000 bytes play for one second, so 16000 × 90 bytes gives about 90 seconds.
    // The assertion requires only more than 60.
    ASSERT_TRUE(QFile::resize(longFile, 16000 * 90)); // 128 kbit/s: about 90 seconds
    const qint32 longSeconds = DurationCache::shared().duration(longFile).value_or(0);
    ASSERT_GT(longSeconds, 60);
    open();
    click("picAggiungiSegmento");
    addSpot(0, "long.mp3");
    addSpot(1, "short.mp3");
    click("picAggiungiSegmento");
    // The second segment starts at 00:01, a minute after the first, while the first plays for well
    // over a minute.
    addSpot(0, "short.mp3");

    QAbstractItemModel* spotGrid = child<QTableView>("grdDettaglio")->model();
    // The spot grid shows the current segment's first spot, short.mp3, with its play time as m:ss.
    EXPECT_EQ(spotGrid->index(0, 1).data().toString(), "0:01");
    QAbstractItemModel* segmentGrid = child<QTableView>("grdSegmenti")->model();
    const int lengthColumn = segmentGrid->columnCount() - 1;
    // The last column holds each segment's length. The first is long plus short, marked with a
    // warning sign and T("9400006") because it runs into the second segment.
    EXPECT_EQ(segmentGrid->index(0, lengthColumn).data().toString(),
              durationText(longSeconds + 1) + "  \u26A0 " + T("9400006"));
    EXPECT_EQ(segmentGrid->index(1, lengthColumn).data().toString(), "0:01");
    // The day total is long + short + short.
    EXPECT_EQ(text("lblDurataGiorno"), T("9400007") + " : " + durationText(longSeconds + 2));

    // The sentence gives the first segment's end, 00:00 plus its length in seconds, then the next
    // start, 00.01.
    const QString sentence = "T9400008 " + QTime(0, 0).addSecs(longSeconds + 1).toString("HH.mm.ss") + " 00.01";
    // No on the overlap warning goes back to editing, so nothing is saved yet.
    dialogs->answer(Answer::No); // go back
    click("picSave");
    ASSERT_EQ(dialogs->prompts().size(), 1);
    EXPECT_EQ(dialogs->prompts().first().title, T("9400009"));
    EXPECT_EQ(dialogs->prompts().first().text, T("9400015") + "\r\n00.00: " + sentence);
    EXPECT_EQ(dialogs->prompts().first().buttonTexts, (QStringList{T("9400016"), T("9300008")}));
    EXPECT_FALSE(closed());
    EXPECT_TRUE(rowsOf(savedDb(), "SELECT * FROM [HEAD]", "StartTime").isEmpty());

    // Yes saves despite the overlap, and No answers the following question T("0140035").
    dialogs->answer(Answer::Yes).answer(Answer::No); // save anyway; leave the files where they are
    click("picSave");
    EXPECT_TRUE(closed());
    // The first question came from the earlier click; the second save warns once more.
    EXPECT_EQ(dialogs->titles().mid(1), (QStringList{T("9400009"), T("0140035")})) << "one warning per save";
    const QString page = QString::fromUtf8(bytesOf(projectFile("Scheduler.htm")));
    // The overlap sentence also reaches the report, in red.
    EXPECT_TRUE(page.contains("<FONT COLOR='Red'>" + sentence + "</FONT>")) << page.toStdString();
}

// ---- keys, headers, Tab order, size ----

TEST_F(EditingTest, EnterPressesTheFocusedButtonElseSavesButNotInAList)
{
    makeMp3(musicSubfolder("sub"), "x.mp3");
    openActive(3, 3);
    auto* add = child<QToolButton>("picAggiungiSegmento");
    add->setFocus();
    // Return on a focused button presses it, here adding one segment.
    QTest::keyClick(add, Qt::Key_Return);
    EXPECT_EQ(segments().size(), 1);

    auto* folders = child<QListWidget>("DirDirectoryMp3");
    folders->setFocus();
    // Return in a list or a grid does not save, but Return in the day combo saves and closes.
    QTest::keyClick(folders, Qt::Key_Return);
    EXPECT_FALSE(closed());

    auto* grid = child<QTableView>("grdSegmenti");
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Enter);
    EXPECT_FALSE(closed());

    auto* days = child<QComboBox>("cmbGiorno");
    days->setFocus();
    QTest::keyClick(days, Qt::Key_Return);
    EXPECT_TRUE(closed());
    EXPECT_EQ(rowsOf(savedDb(), "SELECT * FROM [HEAD]", "StartTime"), QStringList{"00:00:00"});
}

TEST_F(EditingTest, GridHeadersAreWordsInTheUsersLanguage)
{
    open();
    // One header for each spot place, numbered from 1, between the first and the last column.
    QStringList segmentHeaders = {T("9400001")};
    for (int k = 1; k <= kSpotPlaces; ++k)
        segmentHeaders << T("9400002") + " " + QString::number(k);
    segmentHeaders << T("9400005");
    EXPECT_EQ(gridHeaders("grdSegmenti"), segmentHeaders);
    click("picAggiungiSegmento");
    EXPECT_EQ(gridHeaders("grdDettaglio"), (QStringList{T("9400003"), T("9400005"), T("9400004")}));
}

TEST_F(EditingTest, TabGoesFromTheDayThroughTheMp3AreaTheSegmentsAndTheSpotsToTheButtons)
{
    open(3, 3);
    click("picAggiungiSegmento");
    const QStringList expected = {"cmbGiorno", "filMp3",      "cmdPlayFileSx",   "grdSegmenti",   "picAggiungiSegmento",
                                  "txtOre",    "txtMin",      "grdDettaglio",    "picAggiungiSpot_0", "picReport",
                                  "picSave",   "picAnnulla"};
    QStringList order;
    // Walks the focus chain once round from the editor back to itself, keeping only the listed
    // widgets, whose order must match.
    for (QWidget* w = editor->nextInFocusChain(); w != editor; w = w->nextInFocusChain())
        if (expected.contains(w->objectName()))
            order << w->objectName();
    EXPECT_EQ(order, expected);
}

TEST_F(EditingTest, TheWindowKeepsItsSizeWhenTheDetailAndTheFileInformationAppear)
{
    // A 120-character file name makes the file information as wide as it can get.
    makeMp3(musicFolder(), QString(120, 'x') + ".mp3");
    openActive();
    const QSize size = editor->size();
    click("picAggiungiSegmento");
    addSpot(0, QString(120, 'x') + ".mp3");
    // Pending layout work runs before the size is compared.
    QApplication::processEvents();
    EXPECT_FALSE(child<QWidget>("picDettaglio")->isHidden());
    EXPECT_EQ(editor->size(), size);
}

} // namespace
