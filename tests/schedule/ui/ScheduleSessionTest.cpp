// The schedule editor's session without any window: the limits of a day, start time clashes, spot
// places without gaps, and the working copy.
#include "ScheduleFixture.h"

#include "schedule/ScheduleSession.h"

namespace {

// Builds limits with only three settings: the segment limit per day, the spots allowed per day,
// and whether new segments must stay inside hour zero. Every other field keeps its default.
ScheduleLimits limits(int segments, int spots, bool firstHourOnly = false)
{
    ScheduleLimits limits;
    limits.form.segmentLimit = segments;
    limits.spotsPerDay = spots;
    limits.form.withinHourZero = firstHourOnly;
    return limits;
}

class ScheduleSessionTest : public ScheduleFixture {
protected:
    // EXPECT rather than ASSERT: a failed open is reported, but the test still receives the
    // session.
    std::unique_ptr<ScheduleSession> openSession(const ScheduleLimits& limits = {})
    {
        auto session = std::make_unique<ScheduleSession>(limits);
        EXPECT_TRUE(session->open(projectFolder()));
        return session;
    }
    // A segment of the session's day at hh:mm with `spots` spots "1.mp3", "2.mp3"...; the
    // session then edits it.
    static qlonglong addSegment(ScheduleSession& session, int hours, int minutes, int spots = 0)
    {
        // Rows go straight into the database, bypassing the session's limit checks. edit() then
        // makes the new row the session's current segment.
        ScheduleDb& db = session.database();
        const qlonglong id = db.AddSegmentRow(session.day(), QTime(hours, minutes));
        for (int place = 1; place <= spots; ++place)
            db.setSpot(session.day(), id, place, QString::number(place) + ".mp3", "/m/");
        // Segments are loaded first, with this id selected, and spots second, because the spots
        // shown belong to the current segment.
        edit(session, id);
        return id;
    }
    static void edit(ScheduleSession& session, qlonglong id)
    {
        session.loadSegments(id);
        session.loadSpots();
    }
    // The edited segment's spots as "Pos FileName".
    static QStringList spots(ScheduleSession& session)
    {
        QStringList read;
        // Reads back from the database rather than from the session's grid, so the check sees what
        // is actually stored.
        for (const SpotRow& spot : session.database().spotsOfSegment(session.day(), session.currentSegment()))
            read << QString::number(spot.pos) + " " + spot.fileName;
        return read;
    }
};

TEST_F(ScheduleSessionTest, AWeekdayScheduleStartsOnMondayElseOnTheEveryDaySchedule)
{
    ScheduleLimits weekdays;
    weekdays.form.perWeekday = true;
    // A per-weekday schedule opens on day 1; the default limits open on day 0, the every-day
    // schedule.
    EXPECT_EQ(ScheduleSession(weekdays).day(), 1);
    EXPECT_EQ(ScheduleSession(ScheduleLimits{}).day(), 0);
}

// ---- new segments ----

struct NewSegmentCase {
    const char* name;
    int segments;       // segments of the day already there, the last at `latest`
    QTime latest;
    ScheduleLimits limits;
    ScheduleRefusal refusal;
    QTime start;        // of the new segment
};

// Makes gtest print only the case name instead of dumping the struct's bytes.
void PrintTo(const NewSegmentCase& c, std::ostream* os) { *os << c.name; }

class ScheduleSessionAddTest : public ScheduleSessionTest, public ::testing::WithParamInterface<NewSegmentCase> {};

TEST_P(ScheduleSessionAddTest, ANewSegmentStartsAMinuteAfterTheLatestWithinTheLimit)
{
    const NewSegmentCase& c = GetParam();
    auto session = openSession(c.limits);
    // k counts down, so the rows go in oldest first and end at `latest`. For example, 2 segments
    // with latest 8:30 adds 8:29 and then 8:30, all on day 0.
    for (int k = c.segments; k >= 1; --k)
        session->database().AddSegmentRow(0, c.latest.addSecs(-60 * (k - 1)));
    // No id is passed: the session just sees the rows added behind its back.
    session->loadSegments();
    const NewSegment added = session->addSegment();
    EXPECT_EQ(added.refusal, c.refusal);
    // A refused add must leave the day's segment count unchanged.
    EXPECT_EQ(session->database().CountDaySegments(0), c.segments + (c.refusal == ScheduleRefusal::None ? 1 : 0));
    if (c.refusal == ScheduleRefusal::None) {
        EXPECT_EQ(added.start, c.start);
        EXPECT_EQ(session->currentSegment(), added.id);
        EXPECT_EQ(session->database().startTimeOf(added.id), c.start);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Segments, ScheduleSessionAddTest,
    ::testing::Values(NewSegmentCase{"EmptyDay", 0, {}, limits(2, 500), ScheduleRefusal::None, QTime(0, 0)},
                      NewSegmentCase{"AfterTheLatest", 1, QTime(8, 30), limits(2, 500), ScheduleRefusal::None, QTime(8, 31)},
                      NewSegmentCase{"DayFull", 2, QTime(8, 30), limits(2, 500), ScheduleRefusal::SegmentLimit, {}},
                      NewSegmentCase{"BackIntoHourZero", 1, QTime(0, 59), limits(2, 500, true), ScheduleRefusal::None,
                                     QTime(0, 0)},
                      NewSegmentCase{"IntoHourOne", 1, QTime(0, 59), limits(2, 500), ScheduleRefusal::None, QTime(1, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

struct DuplicateCase {
    const char* name;
    bool segment;       // a segment with two spots is current
    ScheduleLimits limits;
    ScheduleRefusal refusal;
};

void PrintTo(const DuplicateCase& c, std::ostream* os) { *os << c.name; }

class ScheduleSessionDuplicateTest : public ScheduleSessionTest, public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(ScheduleSessionDuplicateTest, ACopyKeepsBothLimitsOfTheDay)
{
    const DuplicateCase& c = GetParam();
    auto session = openSession(c.limits);
    // Without `segment` the day is loaded empty, so there is no current segment to copy.
    if (c.segment)
        addSegment(*session, 9, 15, 2);
    else
        session->loadSegments();
    const NewSegment copy = session->duplicateSegment();
    EXPECT_EQ(copy.refusal, c.refusal);
    if (c.refusal != ScheduleRefusal::None) {
        // After a refusal nothing is added: the count stays 1 when a segment existed, or 0
        // otherwise.
        EXPECT_EQ(session->database().CountDaySegments(0), c.segment ? 1 : 0);
        return;
    }
    // The copy keeps the original's start time, and its spots sit in the same places with the same
    // files.
    EXPECT_EQ(copy.start, QTime(9, 15));
    edit(*session, copy.id);
    EXPECT_EQ(spots(*session), (QStringList{"1 1.mp3", "2 2.mp3"}));
}

INSTANTIATE_TEST_SUITE_P(Segments, ScheduleSessionDuplicateTest,
                         ::testing::Values(DuplicateCase{"Copied", true, limits(2, 4), ScheduleRefusal::None},
                                           DuplicateCase{"NoSegment", false, limits(2, 4), ScheduleRefusal::NoSegment},
                                           DuplicateCase{"DayFull", true, limits(1, 4), ScheduleRefusal::SegmentLimit},
                                           DuplicateCase{"TooManySpots", true, limits(2, 3), ScheduleRefusal::SpotLimit}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- start times ----

struct StartTimeCase {
    const char* name;
    QTime time;
    bool check;
    ScheduleRefusal refusal;
};

void PrintTo(const StartTimeCase& c, std::ostream* os) { *os << c.name; }

class ScheduleSessionTimeTest : public ScheduleSessionTest, public ::testing::WithParamInterface<StartTimeCase> {};

TEST_P(ScheduleSessionTimeTest, AClashingTimeIsStoredAndSaid)
{
    const StartTimeCase& c = GetParam();
    auto session = openSession();
    // The segment at 11:00 is added last, so it is the one being edited, and 10:00 is the time it
    // can clash with.
    addSegment(*session, 10, 0);
    const qlonglong edited = addSegment(*session, 11, 0);
    // Whatever the refusal, the new time is stored; the check only reports the clash.
    EXPECT_EQ(session->setStartTime(c.time.hour(), c.time.minute(), c.check), c.refusal);
    EXPECT_EQ(session->database().startTimeOf(edited), c.time);
}

INSTANTIATE_TEST_SUITE_P(Times, ScheduleSessionTimeTest,
                         ::testing::Values(StartTimeCase{"Free", QTime(10, 1), true, ScheduleRefusal::None},
                                           StartTimeCase{"Clash", QTime(10, 0), true, ScheduleRefusal::TimeClash},
                                           StartTimeCase{"ClashNotChecked", QTime(10, 0), false, ScheduleRefusal::None},
                                           StartTimeCase{"ItsOwnTime", QTime(11, 0), true, ScheduleRefusal::None}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScheduleSessionTest, WithoutASegmentThereIsNoTimeToSetAndNoSpotToChange)
{
    auto session = openSession();
    // Loading an empty day leaves no current segment, so every edit below has nothing to act on.
    session->loadSegments();
    session->loadSpots();
    EXPECT_EQ(session->setStartTime(8, 0, true), ScheduleRefusal::NoSegment);
    EXPECT_EQ(session->removeSegment(), ScheduleRefusal::NoSegment);
    EXPECT_EQ(session->removeSpot(0), ScheduleRefusal::NoSegment);
    // moveSpot reports with an id rather than a refusal; 0 means nothing moved.
    EXPECT_EQ(session->moveSpot(0, false), 0);
}

// ---- spot places ----

struct SpotCase {
    const char* name;
    int spots;          // the segment's spots before
    int spotsPerDay;
    int place;
    QString fileName;
    bool playable;
    ScheduleRefusal refusal;
    QStringList after;
};

void PrintTo(const SpotCase& c, std::ostream* os) { *os << c.name; }

class ScheduleSessionSpotTest : public ScheduleSessionTest, public ::testing::WithParamInterface<SpotCase> {};

TEST_P(ScheduleSessionSpotTest, PlacesFillWithoutGapsWithinTheDaysSpots)
{
    const SpotCase& c = GetParam();
    // A segment limit of 128 keeps segments out of the way, so only the spots-per-day limit can
    // refuse.
    auto session = openSession(limits(128, c.spotsPerDay));
    addSegment(*session, 8, 0, c.spots);
    // Places count from 0 while Pos counts from 1, so place 1 is stored as Pos 2.
    EXPECT_EQ(session->putSpot(c.place, "/n", c.fileName, c.playable), c.refusal);
    EXPECT_EQ(spots(*session), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Spots, ScheduleSessionSpotTest,
    ::testing::Values(SpotCase{"FirstEmptyPlace", 1, 500, 1, "new.mp3", true, ScheduleRefusal::None, {"1 1.mp3", "2 new.mp3"}},
                      SpotCase{"ReplacesAFilledPlace", 2, 500, 0, "new.mp3", true, ScheduleRefusal::None,
                               {"1 new.mp3", "2 2.mp3"}},
                      SpotCase{"Gap", 1, 500, 2, "new.mp3", true, ScheduleRefusal::PlaceNotFree, {"1 1.mp3"}},
                      SpotCase{"BeyondTheEighth", 8, 500, 8, "new.mp3", true, ScheduleRefusal::PlaceNotFree,
                               {"1 1.mp3", "2 2.mp3", "3 3.mp3", "4 4.mp3", "5 5.mp3", "6 6.mp3", "7 7.mp3", "8 8.mp3"}},
                      SpotCase{"DayFull", 2, 2, 0, "new.mp3", true, ScheduleRefusal::SpotLimit, {"1 1.mp3", "2 2.mp3"}},
                      SpotCase{"NotPlayable", 1, 500, 1, "new.mp3", false, ScheduleRefusal::FileRefused, {"1 1.mp3"}},
                      SpotCase{"NoFile", 1, 500, 1, "", true, ScheduleRefusal::NothingChosen, {"1 1.mp3"}}),
    [](const auto& info) { return std::string(info.param.name); });

// "prmdu": put, remove, play, move up, move down; "-" where the place does not offer it.
QString offered(const SpotPlaceActions& a)
{
    // Builds the action string one letter per action in the order p, r, m, u, d, with "-" for each
    // action that is not offered.
    return QString(a.put ? "p" : "-") + (a.remove ? "r" : "-") + (a.play ? "m" : "-") + (a.moveUp ? "u" : "-")
         + (a.moveDown ? "d" : "-");
}

TEST(ScheduleSessionPlaces, OnlyFilledPlacesAndTheFirstEmptyOneOfferAnything)
{
    // The first empty place offers only put, and places past it offer nothing. Filled places offer
    // remove and play. Move up is missing on place 0, and move down is missing on the last filled
    // place.
    const struct {
        int spots;
        QStringList places; // places 0..8 (8 is past the last)
    } cases[] = {
        {0, {"p----", "-----", "-----", "-----", "-----", "-----", "-----", "-----", "-----"}},
        {1, {"prm--", "p----", "-----", "-----", "-----", "-----", "-----", "-----", "-----"}},
        {3, {"prm-d", "prmud", "prmu-", "p----", "-----", "-----", "-----", "-----", "-----"}},
        {8, {"prm-d", "prmud", "prmud", "prmud", "prmud", "prmud", "prmud", "prmu-", "-----"}},
    };
    for (const auto& c : cases) {
        QStringList places;
        // The loop includes kSpotPlaces itself, one place past the last, which must offer nothing.
        for (int place = 0; place <= kSpotPlaces; ++place)
            places << offered(ScheduleSession::placeActions(place, c.spots));
        EXPECT_EQ(places, c.places) << c.spots << " spots";
    }
    // A negative place offers nothing either.
    EXPECT_EQ(offered(ScheduleSession::placeActions(-1, 3)), "-----");
}

TEST_F(ScheduleSessionTest, RemovingAndMovingSpotsKeepsThePlacesInOrder)
{
    auto session = openSession();
    addSegment(*session, 8, 0, 3);
    // spotPath(1) is the second spot's folder joined to its file name. A place with no spot gives
    // an empty string.
    EXPECT_EQ(session->spotPath(1), "/m/2.mp3");
    EXPECT_EQ(session->spotPath(5), QString());

    // Removing place 0 closes the gap: 2.mp3 and 3.mp3 move up to Pos 1 and 2.
    EXPECT_EQ(session->removeSpot(0), ScheduleRefusal::None);
    EXPECT_EQ(spots(*session), (QStringList{"1 2.mp3", "2 3.mp3"}));

    // Moving place 1 up swaps it with place 0 and returns the moved spot's id.
    const qlonglong moved = session->moveSpot(1, true);
    EXPECT_GT(moved, 0);
    EXPECT_EQ(spots(*session), (QStringList{"1 3.mp3", "2 2.mp3"}));
    // After a reload, standing on the returned id finds 3.mp3, so the id follows the spot to its
    // new place.
    session->loadSpots();
    session->standOnSpot(moved);
    EXPECT_EQ(session->spots().value("FileName").toString(), "3.mp3");
    EXPECT_EQ(session->moveSpot(0, true), 0); // the first place goes no higher
}

TEST_F(ScheduleSessionTest, RemovingASegmentTakesItsSpots)
{
    auto session = openSession();
    addSegment(*session, 8, 0, 2);
    // Both counts are per day, so the zero spot count shows the segment's spots went with it.
    EXPECT_EQ(session->removeSegment(), ScheduleRefusal::None);
    EXPECT_EQ(session->database().CountDaySegments(0), 0);
    EXPECT_EQ(session->database().CountDaySpots(0), 0);
}

// ---- the working copy ----

TEST_F(ScheduleSessionTest, DiscardLeavesTheSavedScheduleAsItWas)
{
    // The saved file's bytes before any edit, for an exact comparison after the discard.
    const QByteArray saved = bytesOf(savedDb());
    auto session = openSession();
    addSegment(*session, 8, 0, 1);
    // Discarding deletes the working copy's file and leaves the saved database byte for byte as it
    // was.
    session->discard();
    EXPECT_EQ(bytesOf(savedDb()), saved);
    EXPECT_FALSE(QFileInfo::exists(workingDb()));
}

TEST_F(ScheduleSessionTest, ACommittedWorkingCopyIsTheSavedScheduleAndOpensAgain)
{
    auto session = openSession();
    addSegment(*session, 8, 0, 1);
    session->closeRows();
    ASSERT_TRUE(session->database().commitWorkingCopy());
    // The commit puts the working copy's rows into the saved database, where the start time reads
    // back as "08:00:00".
    EXPECT_EQ(rowsOf(savedDb(), "SELECT * FROM [HEAD]", "StartTime"), QStringList{"08:00:00"});
    // After reopening, the session works on the committed schedule again and finds its one
    // segment.
    ASSERT_TRUE(session->reopen());
    session->loadSegments();
    EXPECT_EQ(session->segmentCount(), 1);
    // Destroying the session removes its working copy file.
    session.reset();
    EXPECT_FALSE(QFileInfo::exists(workingDb()));
}

} // namespace
