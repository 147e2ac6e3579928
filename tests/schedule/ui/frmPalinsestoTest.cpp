// The schedule editor driven headless through its widgets: layout per player, segments, start
// times, spots, previews, report, save and cancel, with the database rows checked after each action.

#include "PalinsestoFixture.h"

namespace {

// ---- layout per player ----

struct LayoutCase {
    // Each case names a player layout: type and mode are passed to open(), and the other fields
    // are what the editor must show for it, namely the starting day, whether the weekday list is
    // visible, whether the hour box is editable, and how many segments a day may hold.
    const char* name;
    int type;
    int mode;
    // In the cases below, day 0 goes with the layouts that have no weekday list and day 1 with the
    // one that has it.
    int day;
    bool dayList;
    bool hoursEditable;
    int limit;
};

// Lets gtest print a failing parameter by its name rather than as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

// Adds the case parameter to the editor fixture so that each case runs the same test body.
class PalinsestoLayoutTest : public PalinsestoTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(PalinsestoLayoutTest, OpensLaidOutForThePlayerAndSavesItsScheduleFiles)
{
    const LayoutCase& c = GetParam();
    // Created before opening so that the spot added later points at a real file.
    makeMp3(musicFolder(), "jingle.mp3");
    open(c.type, c.mode);
    // While the editor is open the player configuration window stays hidden; it is checked to come
    // back once the editor saves or cancels.
    EXPECT_TRUE(hub->isHidden());
    // The title carries Qt's "[*]" modified marker, which shows nothing while isWindowModified()
    // is false.
    EXPECT_EQ(editor->windowTitle(), T("0140000") + "[*]");
    EXPECT_FALSE(editor->isWindowModified());
    // The editor works on a separate working database that exists only while it is open; after
    // save it must be gone.
    EXPECT_TRUE(QFileInfo::exists(workingDb()));
    EXPECT_EQ(editor->currentDay(), c.day);
    EXPECT_EQ(child<QWidget>("picFraDay")->isHidden(), !c.dayList);
    EXPECT_EQ(child<QLineEdit>("txtOre")->isEnabled(), c.hoursEditable);
    // A locked hour box always shows hour 00.
    if (!c.hoursEditable) {
        EXPECT_EQ(child<QLineEdit>("txtOre")->text(), "00");
    }
    EXPECT_EQ(editor->segmentLimit(), c.limit);

    auto* days = child<QComboBox>("cmbGiorno");
    // Item i shows language code "014000" followed by i + 1 and carries i + 1 as data, so index 0
    // is "0140001" and day 1.
    ASSERT_EQ(days->count(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(days->itemText(i), T("014000" + QString::number(i + 1)));
        EXPECT_EQ(days->itemData(i).toInt(), i + 1);
    }
    // With the code-named language, T(code) is "T" followed by the code, so each label must show
    // exactly its code's text; the label name is streamed so a failure says which one.
    for (const auto& [label, code] : QList<QPair<QString, QString>>{
             {"lblDay", "0140008"}, {"lblAggiungi", "0140027"}, {"lblRimuovi", "0140028"},
             {"lblDuplicaSegmento", "0140038"}, {"lblDettaglioPalinsesto", "0140023"}, {"lblReport", "0140011"},
             {"lblSave", "0140009"}, {"lblAnnulla", "0140010"}, {"lblMp3_Dir", "0140040"},
             {"lblFileInfo", "0140015"}, {"lblBadFileType", "0140017"}, {"lblAnteprimaSx", "0140016"}})
        EXPECT_EQ(text(label), T(code)) << label.toStdString();
    EXPECT_EQ(child<QAction>("mnuDuplicaRiga")->text(), T("0140038"));
    // The segment count label is the code text, " : " and the number of segments in the current
    // day.
    EXPECT_EQ(text("lblVociInElenco"), T("0140024") + " : 0");
    EXPECT_TRUE(child<QWidget>("picDettaglio")->isHidden()) << "no segment, no detail";
    // With no segment yet, the current segment id is 0.
    EXPECT_EQ(editor->currentSegment(), 0);
    // Both start-up timers fire once; the file-info timer is only checked for its interval.
    for (const auto& [timer, interval] : QList<QPair<QString, int>>{{"tmrIniziale", 200}, {"tmrAggiornaLayout", 1000}}) {
        EXPECT_EQ(child<QTimer>(timer)->interval(), interval);
        EXPECT_TRUE(child<QTimer>(timer)->isSingleShot());
    }
    EXPECT_EQ(child<QTimer>("tmrInfoMp3")->interval(), 1000);

    // A segment and a spot made through the screen land on the layout's day and in its files.
    click("picAggiungiSegmento");
    // segments() lists rows as "day|HH:mm:ss"; the first segment of an empty day starts at
    // midnight on the layout's day.
    EXPECT_EQ(segments(), QStringList{QString::number(c.day) + "|00:00:00"});
    addSpot(0, "jingle.mp3");
    // NPlaylist holds the day, Pos is 1 for the first place, and FilePath keeps a trailing slash.
    EXPECT_EQ(spots("NPlaylist,Pos,FileName,FilePath"),
              QStringList{QString::number(c.day) + "|1|jingle.mp3|" + musicFolder() + "/"});
    // Queues No for the one question save asks; the saving test below answers Yes and gets its
    // files gathered into the project folder.
    dialogs->answer(Answer::No);
    click("picSave");
    // Either a deleted editor (null) or a hidden one counts as closed.
    EXPECT_TRUE(editor.isNull() || editor->isHidden());
    EXPECT_FALSE(hub->isHidden());
    EXPECT_FALSE(QFileInfo::exists(workingDb()));
    EXPECT_EQ(dialogs->titles(), QStringList{T("0140035")});
    // The message joins two code texts with CR LF.
    EXPECT_EQ(dialogs->texts(), QStringList{T("0140036") + "\r\n" + T("0140037")});
    // One schedule line is start "HH:mm", a tab, the file's alias without extension, a tab, then
    // CR LF; the alias FILE0001.mp3 gives FILE0001.
    const QByteArray line = "00:00\tFILE0001\t\r\n";
    // The weekday layout writes one file per day, 1.pal to 7.pal, leaving the unused days empty
    // and writing no PALIN.TXT; the other layouts write only PALIN.TXT.
    if (c.dayList) {
        EXPECT_EQ(bytesOf(projectFile("1.pal")), line);
        for (int day = 2; day <= 7; ++day)
            EXPECT_EQ(bytesOf(projectFile(QString::number(day) + ".pal")), "");
        EXPECT_FALSE(QFileInfo::exists(projectFile("PALIN.TXT")));
    } else {
        EXPECT_EQ(bytesOf(projectFile("PALIN.TXT")), line);
        EXPECT_FALSE(QFileInfo::exists(projectFile("1.pal")));
    }
    // The saved List table maps each file name to its FILE-numbered alias.
    EXPECT_EQ(rowsOf(savedDb(), "SELECT * FROM [List]", "FileName,Alias"), QStringList{"jingle.mp3|FILE0001.mp3"});
}

// The name generator appends the case name to each test, for example
// Players/PalinsestoLayoutTest.OpensLaidOut…/Replay3.
INSTANTIATE_TEST_SUITE_P(Players, PalinsestoLayoutTest,
                         ::testing::Values(LayoutCase{"Replay2", 3, 2, 0, false, true, 128},
                                           LayoutCase{"Replay3", 3, 3, 1, true, true, 128},
                                           LayoutCase{"Panel2", 4, 2, 0, false, false, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- cancel ----

TEST_F(PalinsestoTest, CancelLeavesTheSavedScheduleAsItWasAndRemovesTheWorkingCopy)
{
    makeMp3(musicFolder(), "jingle.mp3");
    // The saved database is snapshotted before opening so that cancel can be checked byte for
    // byte.
    const QByteArray saved = bytesOf(savedDb());
    open();
    click("picAggiungiSegmento");
    click("picAggiungiSegmento");
    addSpot(0, "jingle.mp3");
    ASSERT_EQ(segments().size(), 2);
    dialogs->answer(Answer::No); // discard the edits
    // Cancel asks a single question, and the No queued above leaves the saved schedule untouched.
    click("picAnnulla");
    EXPECT_TRUE(editor.isNull() || editor->isHidden());
    EXPECT_FALSE(hub->isHidden()) << "the player configuration editor comes back";
    EXPECT_EQ(bytesOf(savedDb()), saved);
    // Only the saved database is left in the project folder: the working copy is gone and no
    // schedule files were written.
    EXPECT_EQ(projectFiles(), QStringList{"scheduler.mdb"});
    EXPECT_EQ(dialogs->titles(), QStringList{T("9300004")});
}

// ---- segments ----

TEST_F(PalinsestoTest, SegmentsAddedToAnEmptyDayFollowEachOtherByAMinute)
{
    open();
    for (int i = 0; i < 3; ++i)
        click("picAggiungiSegmento");
    // Each added segment starts one minute after the latest one, so three clicks give 00:00, 00:01
    // and 00:02.
    EXPECT_EQ(segments(), (QStringList{"0|00:00:00", "0|00:01:00", "0|00:02:00"}));
    EXPECT_EQ(text("lblVociInElenco"), T("0140024") + " : 3");
    EXPECT_FALSE(child<QWidget>("picDettaglio")->isHidden());
    // The time boxes show the newly selected segment, so the minute box shows 02.
    EXPECT_EQ(child<QLineEdit>("txtOre")->text(), "00");
    EXPECT_EQ(child<QLineEdit>("txtMin")->text(), "02");
    EXPECT_EQ(child<QTableView>("grdSegmenti")->currentIndex().row(), 2) << "the new segment is selected";
    // Column 0 of the segment grid shows the start time as HH:mm.
    EXPECT_EQ(child<QTableView>("grdSegmenti")->model()->index(2, 0).data().toString(), "00:02");
}

TEST_F(PalinsestoTest, APanelScheduleStaysWithinHourZero)
{
    open(4, 2);
    // A row written straight to the database sits at 00:59, and LoadSegments(-1) reloads the grid
    // so the screen sees it.
    editor->database().AddSegmentRow(0, QTime(0, 59));
    editor->LoadSegments(-1);
    click("picAggiungiSegmento");
    // One minute after 00:59 would be 01:00, which is outside hour zero, so the new segment is
    // placed at 00:00 instead.
    EXPECT_EQ(segments(), (QStringList{"0|00:59:00", "0|00:00:00"}));
    EXPECT_FALSE(child<QLineEdit>("txtOre")->isEnabled());
    EXPECT_EQ(child<QLineEdit>("txtOre")->text(), "00");
}

// A player type and the most segments one of its days may hold.
struct LimitCase {
    const char* name;
    int type;
    int limit;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class SegmentLimitTest : public PalinsestoTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(SegmentLimitTest, AFullDayRefusesAnotherSegmentOrCopy)
{
    open(GetParam().type, 2);
    ScheduleDb& db = editor->database();
    {
        // All filler rows go in one transaction, committed before the grid is reloaded.
        ScheduleTransaction fill(db.connection());
        for (int i = 0; i < GetParam().limit - 1; ++i)
            db.AddSegmentRow(0, QTime(0, i % 60));
        fill.commit();
    }
    editor->LoadSegments(-1);
    // limit - 1 rows plus this click fill the day exactly.
    click("picAggiungiSegmento"); // the last one that fits
    ASSERT_EQ(segments().size(), GetParam().limit);
    // One OK each for the two refusals that follow.
    dialogs->answer(Answer::Ok).answer(Answer::Ok);
    click("picAggiungiSegmento");
    click("picCopiaSegmento");
    EXPECT_EQ(segments().size(), GetParam().limit);
    // The caption is the code text, a space, the limit and ")", for example "T0140025 128)" for
    // the Replay case.
    const QString caption = T("0140025") + " " + QString::number(GetParam().limit) + ")";
    EXPECT_EQ(dialogs->titles(), (QStringList{caption, caption}));
    EXPECT_EQ(dialogs->texts(), (QStringList{T("0140026"), T("0140026")}));
    // The refusal's button shows its own code text instead of a default OK.
    EXPECT_EQ(dialogs->prompts().first().okText, T("0140022"));
}

INSTANTIATE_TEST_SUITE_P(Players, SegmentLimitTest,
                         ::testing::Values(LimitCase{"Replay", 3, 128}, LimitCase{"Panel", 4, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

// The box's object name, what is typed into it, what it shows after it is left, and the start time
// stored as HH:mm:ss.
struct TimeBoxCase {
    const char* name;
    const char* box;
    const char* typed;
    const char* shown;
    const char* stored;
};

void PrintTo(const TimeBoxCase& c, std::ostream* os) { *os << c.name; }

class TimeBoxTest : public PalinsestoTest, public ::testing::WithParamInterface<TimeBoxCase> {};

TEST_P(TimeBoxTest, LeavingTheBoxNormalisesAndStoresTheTime)
{
    const TimeBoxCase& c = GetParam();
    openActive();
    click("picAggiungiSegmento");
    // Starting from 12:34 makes each case change only the hour or only the minute, and
    // LoadSegments reloads the grid with the current segment still selected.
    editor->database().updateStartTime(editor->currentSegment(), 12, 34);
    editor->LoadSegments(editor->currentSegment());
    // typeTime is the fixture helper that types into the box and then leaves it.
    typeTime(c.box, c.typed);
    EXPECT_EQ(child<QLineEdit>(c.box)->text(), c.shown);
    EXPECT_EQ(segments(), QStringList{QString("0|") + c.stored});
}

// Hours of 24 or 99 fall back to 00, an empty box gives 00, letters are dropped so "x2y" becomes
// 02, and minute 60 becomes 00 without carrying, so 12:34 turns into 12:00 and not 13:00.
INSTANTIATE_TEST_SUITE_P(
    Boxes, TimeBoxTest,
    ::testing::Values(TimeBoxCase{"OneDigitHour", "txtOre", "7", "07", "07:34:00"},
                      TimeBoxCase{"Hour24", "txtOre", "24", "00", "00:34:00"},
                      TimeBoxCase{"Hour99", "txtOre", "99", "00", "00:34:00"},
                      TimeBoxCase{"EmptyHour", "txtOre", "", "00", "00:34:00"},
                      TimeBoxCase{"LettersAreRefused", "txtOre", "x2y", "02", "02:34:00"},
                      TimeBoxCase{"Minute59", "txtMin", "59", "59", "12:59:00"},
                      TimeBoxCase{"Minute60", "txtMin", "60", "00", "12:00:00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PalinsestoTest, EnterMovesFromHoursToMinutesToTheSpotGrid)
{
    openActive();
    click("picAggiungiSegmento");
    auto* hours = child<QLineEdit>("txtOre");
    hours->setFocus();
    // Return in the hour box and keypad Enter in the minute box are each tested once.
    QTest::keyClick(hours, Qt::Key_Return);
    EXPECT_TRUE(child<QLineEdit>("txtMin")->hasFocus());
    QTest::keyClick(child<QLineEdit>("txtMin"), Qt::Key_Enter);
    EXPECT_TRUE(child<QTableView>("grdDettaglio")->hasFocus());
}

TEST_F(PalinsestoTest, AClashingStartTimeIsStoredAndReportedEachTimeTheBoxIsLeft)
{
    openActive();
    click("picAggiungiSegmento");
    click("picAggiungiSegmento");
    dialogs->answer(Answer::Ok).answer(Answer::Ok);
    // The second segment starts at 00:01, so minute 0 makes it clash with the first one at 00:00.
    typeTime("txtMin", "0");
    // The clashing time is stored even though it is reported.
    EXPECT_EQ(segments(), (QStringList{"0|00:00:00", "0|00:00:00"}));
    child<QLineEdit>("txtMin")->setFocus();
    // Focusing the box and leaving it again reports the clash a second time, with no edit in
    // between.
    child<QTableView>("grdSegmenti")->setFocus();
    EXPECT_EQ(dialogs->titles(), (QStringList{T("0140020"), T("0140020")}));
    // The message shows the clashing time with a dot, as "00.00".
    EXPECT_EQ(dialogs->texts().first(), T("0140021") + " (00.00)");
}

TEST_F(PalinsestoTest, ATimeBeingTypedIsStoredBeforeSave)
{
    openActive();
    click("picAggiungiSegmento");
    auto* minutes = child<QLineEdit>("txtMin");
    minutes->setFocus();
    minutes->selectAll();
    // The box is never left, so only Save can store the typed minutes.
    QTest::keyClicks(minutes, "45");
    editor->Save(); // no spots: no question
    // StartTime is read back from the HEAD table of the saved database.
    EXPECT_EQ(rowsOf(savedDb(), "SELECT * FROM [HEAD]", "StartTime"), QStringList{"00:45:00"});
}

TEST_F(PalinsestoTest, RemovingASegmentAsksFirstAndTakesItsSpots)
{
    makeMp3(musicFolder(), "jingle.mp3");
    open();
    click("picAggiungiSegmento");
    click("picAggiungiSegmento");
    // Both spots go into the second, selected segment, so removing it leaves no spots at all.
    addSpot(0, "jingle.mp3");
    addSpot(1, "jingle.mp3");
    dialogs->answer(Answer::No);
    click("picRimuoviSegmento");
    EXPECT_EQ(segments().size(), 2);
    EXPECT_EQ(dialogs->titles(), QStringList{T("0140018")});
    // The question names the selected segment's start time with a dot.
    EXPECT_EQ(dialogs->texts(), QStringList{T("0140019") + " 00.01?"});
    dialogs->answer(Answer::Yes);
    click("picRimuoviSegmento");
    EXPECT_EQ(segments(), QStringList{"0|00:00:00"});
    EXPECT_TRUE(spots().isEmpty());
    EXPECT_EQ(text("lblVociInElenco"), T("0140024") + " : 1");
}

TEST_F(PalinsestoTest, NothingToRemoveOrCopyOnAnEmptyDay)
{
    open();
    click("picRimuoviSegmento");
    click("picCopiaSegmento");
    // Storing a start time with no segment selected also writes nothing and asks nothing.
    editor->SaveStartTime(true);
    EXPECT_TRUE(segments().isEmpty());
    EXPECT_TRUE(dialogs->prompts().isEmpty());
}

TEST_F(PalinsestoTest, ADuplicateStartsAtTheSameTimeWithTheSameSpots)
{
    makeMp3(musicFolder(), "a.mp3");
    makeMp3(musicFolder(), "b.mp3");
    open();
    click("picAggiungiSegmento");
    click("picAggiungiSegmento");
    addSpot(0, "a.mp3");
    addSpot(1, "b.mp3");
    const qlonglong source = editor->currentSegment();
    // One OK for the message shown after the copy is made.
    dialogs->answer(Answer::Ok);
    child<QLabel>("lblDuplicaSegmento");
    click("picCopiaSegmento");
    EXPECT_EQ(dialogs->titles(), QStringList{T("0140038")});
    EXPECT_EQ(dialogs->texts(), QStringList{T("0140039")});
    // The copy gets a larger id and becomes the current segment.
    EXPECT_GT(editor->currentSegment(), source);
    EXPECT_EQ(segments(), (QStringList{"0|00:00:00", "0|00:01:00", "0|00:01:00"}));
    // The copy repeats the source's places and files, so positions 1 and 2 appear twice.
    EXPECT_EQ(spots(), (QStringList{"1|a.mp3", "2|b.mp3", "1|a.mp3", "2|b.mp3"}));
    EXPECT_EQ(child<QLineEdit>("txtMin")->text(), "01");
}

TEST_F(PalinsestoTest, EachWeekdayShowsOnlyItsOwnSegments)
{
    open(3, 3);
    // Waits until the start-up timer has stopped before any edit is made.
    QTRY_VERIFY(!child<QTimer>("tmrIniziale")->isActive());
    click("picAggiungiSegmento");
    auto* days = child<QComboBox>("cmbGiorno");
    // Index 2 holds data 3, so the editor moves to day 3, which has no segments yet.
    days->setCurrentIndex(2);
    EXPECT_EQ(editor->currentDay(), 3);
    EXPECT_EQ(text("lblVociInElenco"), T("0140024") + " : 0");
    click("picAggiungiSegmento");
    click("picAggiungiSegmento");
    days->setCurrentIndex(0);
    EXPECT_EQ(text("lblVociInElenco"), T("0140024") + " : 1");
    // Rows from all days are listed, each prefixed by its day.
    EXPECT_EQ(segments(), (QStringList{"1|00:00:00", "3|00:00:00", "3|00:01:00"}));
}

// ---- spots ----

TEST_F(PalinsestoTest, ThePlacesOfferWhatTheNumberOfSpotsAllows)
{
    for (const char* name : {"1.mp3", "2.mp3", "3.mp3"})
        makeMp3(musicFolder(), name);
    open();
    click("picAggiungiSegmento");
    // offered() gives one string for each of the eight places, with "-" where a place shows
    // nothing; an empty segment opens only the first place.
    EXPECT_EQ(offered(), (QStringList{"a", "-", "-", "-", "-", "-", "-", "-"}));
    addSpot(0, "1.mp3");
    // Each filled place opens the next one with the same single option that the first place had.
    EXPECT_EQ(offered(), (QStringList{"arps", "a", "-", "-", "-", "-", "-", "-"}));
    addSpot(1, "2.mp3");
    addSpot(2, "3.mp3");
    // The first place lacks "u" and the last filled place lacks "d", while a middle place has
    // both.
    EXPECT_EQ(offered(), (QStringList{"arpsd", "arpsud", "arpsu", "a", "-", "-", "-", "-"}));
    EXPECT_EQ(spots(), (QStringList{"1|1.mp3", "2|2.mp3", "3|3.mp3"}));

    addSpot(0, "3.mp3"); // a filled place is replaced
    EXPECT_EQ(spots(), (QStringList{"1|3.mp3", "2|2.mp3", "3|3.mp3"}));
    // Column 1 of the segment grid shows the file of the segment's first spot.
    EXPECT_EQ(child<QTableView>("grdSegmenti")->model()->index(0, 1).data().toString(), "3.mp3");

    // Moving place 1 up swaps it with place 0, and moving place 0 down swaps them back.
    arrow(1, "up")->click();
    EXPECT_EQ(spots(), (QStringList{"1|2.mp3", "2|3.mp3", "3|3.mp3"}));
    arrow(0, "down")->click();
    EXPECT_EQ(spots(), (QStringList{"1|3.mp3", "2|2.mp3", "3|3.mp3"}));
    EXPECT_EQ(child<QTableView>("grdDettaglio")->currentIndex().row(), 1) << "the moved spot stays selected";

    placeButton("picRimuoviSpot", 0)->click();
    // Removing place 0 closes the gap, so each later spot moves up one position.
    EXPECT_EQ(spots(), (QStringList{"1|2.mp3", "2|3.mp3"}));
    EXPECT_EQ(offered(), (QStringList{"arpsd", "arpsu", "a", "-", "-", "-", "-", "-"}));
}

TEST_F(PalinsestoTest, AFileThePlayerCannotPlayIsNotAdded)
{
    makeMp3(musicFolder(), "layer2.mp3", "layer2.mp3");
    open();
    click("picAggiungiSegmento");
    addSpot(0, "layer2.mp3");
    // The refusal shows no dialog: the file is not accepted and the bad-type label appears
    // instead.
    EXPECT_FALSE(editor->fileAccepted());
    EXPECT_FALSE(child<QLabel>("lblBadFileType")->isHidden());
    EXPECT_TRUE(spots().isEmpty());
    EXPECT_TRUE(dialogs->prompts().isEmpty());
}

TEST_F(PalinsestoTest, ADayWithFiveHundredSpotsTakesNoMoreEvenAsAReplacement)
{
    makeMp3(musicFolder(), "jingle.mp3");
    open();
    click("picAggiungiSegmento");
    addSpot(0, "jingle.mp3");
    ScheduleDb& db = editor->database();
    {
        ScheduleTransaction fill(db.connection());
        // With the spot already added, kMaxSpotsPerDay - 1 more rows make 500 for the day.
        for (int i = 1; i < kMaxSpotsPerDay; ++i)
            db.setSpot(0, 1000 + i / 8, 1 + i % 8, "f.mp3", "/m/");
        fill.commit();
    }
    ASSERT_EQ(db.CountDaySpots(0), 500);
    dialogs->answer(Answer::Ok).answer(Answer::Ok);
    placeButton("picAggiungiSpot", 1)->click();
    // Filling an empty place and replacing a filled one are both refused, each with one OK
    // message.
    placeButton("picAggiungiSpot", 0)->click();
    EXPECT_EQ(dialogs->titles(), (QStringList{T("0140013"), T("0140013")}));
    EXPECT_EQ(dialogs->texts().first(), T("0140014"));
    EXPECT_EQ(db.CountDaySpots(0), 500);
}

// ---- previews ----

TEST_F(PalinsestoTest, PreviewsPlayOnTheirChannelsAndStopTogether)
{
    makeMp3(musicFolder(), "jingle.mp3");
    open();
    click("picAggiungiSegmento");
    addSpot(0, "jingle.mp3");
    // Clears the recorded preview commands so that only the ones from the clicks below are
    // checked.
    previews.clear();
    const QString path = musicFolder() + "/jingle.mp3";
    click("cmdPlayFileSx");
    // The file preview plays on channel mci1 with the file's full path.
    EXPECT_EQ(previews.last(), "mci1 play " + path);
    EXPECT_EQ(child<QToolButton>("cmdPlayFileSx")->property("image").toString(), "PlayOn");
    placeButton("picPlay", 0)->click();
    EXPECT_EQ(previews.last(), "mciPreview play " + path);
    // Starting a place's preview turns the file preview button back to PlayOff.
    EXPECT_EQ(child<QToolButton>("cmdPlayFileSx")->property("image").toString(), "PlayOff");
    EXPECT_EQ(placeButton("picPlay", 0)->property("image").toString(), "PlayOn");
    previews.clear();
    placeButton("picStop", 0)->click();
    // Stop on a place stops both channels, mci1 first.
    EXPECT_EQ(previews, (QStringList{"mci1 stop", "mciPreview stop"}));
    EXPECT_EQ(placeButton("picPlay", 0)->property("image").toString(), "PlayOff");
}

TEST_F(PalinsestoTest, ASpotWhoseFileHasGoneIsReportedNotPlayed)
{
    const QString path = makeMp3(musicFolder(), "gone.mp3");
    open();
    click("picAggiungiSegmento");
    addSpot(0, "gone.mp3");
    // The file is deleted after it has been placed, so only playing it can notice.
    QFile::remove(path);
    previews.clear();
    dialogs->answer(Answer::Ok);
    placeButton("picPlay", 0)->click();
    EXPECT_EQ(dialogs->titles(), QStringList{T("9011018")});
    EXPECT_EQ(dialogs->texts(), QStringList{T("9011017") + "\r\n" + path});
    EXPECT_EQ(dialogs->prompts().first().okText, T("0140022"));
    // No play command is sent for the missing file.
    EXPECT_TRUE(previews.filter("play").isEmpty());
}

TEST_F(PalinsestoTest, WithTheExternalPlayerFilesGoToTheDesktopAndNoStopButtonShows)
{
    makeMp3(musicFolder(), "jingle.mp3");
    // Set before open() so the editor is laid out for the external player; TestProgram resets
    // shared state between tests.
    AppSettings.UseExternalPlayer = true;
    open();
    click("picAggiungiSegmento");
    addSpot(0, "jingle.mp3");
    // This layout offers "arp" for the first place, without the "s" that other layouts offer.
    EXPECT_EQ(offered().first(), "arp");
    previews.clear();
    placeButton("picPlay", 0)->click();
    click("cmdPlayFileSx");
    const QString path = musicFolder() + "/jingle.mp3";
    // Both the place and the file preview hand the path to the desktop instead of a preview
    // channel.
    EXPECT_EQ(program.opened(), (QStringList{path, path}));
    EXPECT_TRUE(previews.filter("play").isEmpty());
}

// ---- report, help, save ----

TEST_F(PalinsestoTest, ReportWritesAndOpensTheSchedulePage)
{
    // The name holds an apostrophe and an ampersand to check how the page escapes them.
    makeMp3(musicFolder(), "O'Neil & Co.mp3");
    open();
    click("picAggiungiSegmento");
    addSpot(0, "O'Neil & Co.mp3");
    child<ClickableLabel>("lblReport");
    click("picReport");
    // The report is written into the project folder and then opened by the desktop.
    EXPECT_EQ(program.opened(), QStringList{projectFile("Scheduler.htm")});
    const QString page = QString::fromUtf8(bytesOf(projectFile("Scheduler.htm")));
    // "&" is escaped as "&amp;" while the apostrophe stays as it is.
    EXPECT_TRUE(page.contains("O'Neil &amp; Co.mp3<BR>")) << page.toStdString();
    EXPECT_TRUE(page.contains("T0140029"));
}

TEST_F(PalinsestoTest, F1OpensTheHelp)
{
    openActive();
    QTest::keyClick(editor, Qt::Key_F1);
    ASSERT_EQ(program.opened().size(), 1);
    // Guide.htm is the help document that the code-named language lists.
    EXPECT_TRUE(program.opened().first().endsWith("Guide.htm"));
}

TEST_F(PalinsestoTest, SavingGathersTheFilesAndTellsWhichStayedWhereTheyAre)
{
    const QString a = musicSubfolder("a");
    const QString b = musicSubfolder("b");
    makeMp3(a, "spot.mp3");
    // b holds a second file with the same name as a's.
    makeMp3(b, "spot.mp3", "xing-vbr.mp3");
    makeMp3(a, "gone.mp3");
    open();
    click("picAggiungiSegmento");
    editor->findChild<Mp3FolderBrowser*>()->setFolder(a);
    addSpot(0, "spot.mp3");
    addSpot(1, "gone.mp3");
    editor->findChild<Mp3FolderBrowser*>()->setFolder(b);
    addSpot(2, "spot.mp3");
    // gone.mp3 is deleted after it has been placed, so saving cannot gather it.
    QFile::remove(a + "gone.mp3");
    // Yes gathers the files into the project folder, and the two OKs answer the two reports that
    // follow.
    dialogs->answer(Answer::Yes).answer(Answer::Ok).answer(Answer::Ok);
    click("picSave");
    EXPECT_TRUE(editor.isNull() || editor->isHidden());
    EXPECT_EQ(dialogs->titles(), (QStringList{T("0140035"), T("0140041"), T("0140041")}));
    // The second spot.mp3 stays in b because a file of that name is already gathered.
    EXPECT_EQ(dialogs->texts()[1], T("0140042") + "\r\n" + b + "spot.mp3");
    // The missing file is reported and keeps its old path.
    EXPECT_EQ(dialogs->texts()[2], T("0140043") + "\r\n" + a + "gone.mp3");
    EXPECT_EQ(rowsOf(savedDb(), "SELECT * FROM [List] ORDER BY [Pos]", "FileName,FilePath"),
              (QStringList{"spot.mp3|" + projectFolder() + "/", "gone.mp3|" + a, "spot.mp3|" + b}));
    // Card names by file name, then folder: gone a, spot a, spot b.
    EXPECT_EQ(bytesOf(projectFile("PALIN.TXT")), "00:00\tFILE0002\t\tFILE0001\t\tFILE0003\t\r\n");
}

TEST_F(PalinsestoTest, AFailedSaveKeepsTheEditorOpenWithTheEdits)
{
    open();
    click("picAggiungiSegmento");
    // A folder put where the saved database goes makes the save fail.
    QFile::remove(savedDb());
    ASSERT_TRUE(QDir().mkdir(savedDb()));
    dialogs->answer(Answer::Ok);
    click("picSave");
    // The failed save keeps the editor open with its edits and the player window still hidden.
    ASSERT_FALSE(editor.isNull());
    EXPECT_FALSE(editor->isHidden());
    EXPECT_TRUE(hub->isHidden());
    EXPECT_EQ(dialogs->titles(), QStringList{T("0140044")});
    EXPECT_EQ(dialogs->texts(), QStringList{T("0140046")});
    EXPECT_EQ(text("lblVociInElenco"), T("0140024") + " : 1");
    EXPECT_EQ(segments(), QStringList{"0|00:00:00"});
    QDir().rmdir(savedDb());
    // With the folder gone, a second save succeeds and asks nothing, since the segment has no
    // spots.
    click("picSave");
    EXPECT_TRUE(editor.isNull() || editor->isHidden());
    EXPECT_EQ(rowsOf(savedDb(), "SELECT * FROM [HEAD]", "StartTime"), QStringList{"00:00:00"});
}

TEST_F(PalinsestoTest, ACopyThatWouldPassFiveHundredSpotsIsRefused)
{
    makeMp3(musicFolder(), "jingle.mp3");
    open();
    click("picAggiungiSegmento");
    addSpot(0, "jingle.mp3");
    addSpot(1, "jingle.mp3");
    ScheduleDb& db = editor->database();
    {
        ScheduleTransaction fill(db.connection());
        // 497 filler rows and the two added spots make 499.
        for (int i = 2; i < kMaxSpotsPerDay - 1; ++i)
            db.setSpot(0, 1000 + i / 8, 1 + i % 8, "f.mp3", "/m/");
        fill.commit();
    }
    ASSERT_EQ(db.CountDaySpots(0), 499);
    dialogs->answer(Answer::Ok);
    // A copy would add 2 more, making 501, so it is refused and no segment is made.
    click("picCopiaSegmento");
    EXPECT_EQ(dialogs->titles(), QStringList{T("0140013")});
    EXPECT_EQ(db.CountDaySpots(0), 499);
    EXPECT_EQ(segments().size(), 1);
}

TEST_F(PalinsestoTest, SwitchingToAnotherApplicationDoesNotLeaveTheTimeBox)
{
    openActive();
    click("picAggiungiSegmento");
    click("picAggiungiSegmento");
    auto* minutes = child<QLineEdit>("txtMin");
    minutes->setFocus();
    minutes->selectAll();
    QTest::keyClicks(minutes, "0"); // the other segment's time
    // Losing focus because the window went inactive neither stores the time nor checks it for a
    // clash.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(minutes, &away);
    EXPECT_EQ(segments(), (QStringList{"0|00:00:00", "0|00:01:00"}));
    EXPECT_TRUE(dialogs->prompts().isEmpty());
}

TEST_F(PalinsestoTest, TheFolderPictureChoosesTheMp3FolderAndANewFolderForgetsThePickedFile)
{
    makeMp3(musicFolder(), "jingle.mp3");
    const QString other = musicSubfolder("other");
    makeMp3(other, "news.mp3");
    open();
    click("picAggiungiSegmento");
    pick("jingle.mp3");
    ASSERT_TRUE(editor->fileAccepted());
    // Queues the folder that the folder dialog will return.
    dialogs->choose(other);
    QTest::mouseClick(child<QToolButton>("picDisk"), Qt::LeftButton);
    EXPECT_EQ(dialogs->titles(), QStringList{T("50014")});
    EXPECT_EQ(editor->findChild<Mp3FolderBrowser*>()->folder(), other);
    EXPECT_EQ(child<QListWidget>("filMp3")->count(), 1);
    // Choosing a new folder drops the picked file, so the add below does nothing.
    EXPECT_FALSE(editor->fileAccepted());
    placeButton("picAggiungiSpot", 0)->click();
    EXPECT_TRUE(spots().isEmpty());
    // The chosen folder is remembered as LastMp3Dir in the settings file.
    EXPECT_TRUE(program.readFile("OrvelCfg.ini").contains("LastMp3Dir=" + other));
}

} // namespace
