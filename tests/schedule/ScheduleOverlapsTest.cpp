// Segments whose spots run into the next segment's start, from a list of segments and from a
// schedule database (saved, or the editor's working copy).
#include "media/DurationCache.h"
#include "media/Mp3Bytes.h"
#include "schedule/ScheduleDb.h"
#include "schedule/ScheduleOverlaps.h"
#include "schedule/ScheduleSession.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

// Prints an overlap for gtest failure messages: day, segment and start, when its spots end, the
// overrun, and the segment it runs into.
void PrintTo(const ScheduleOverlap& o, std::ostream* os)
{
    *os << "{day " << o.day << " #" << o.segment << " " << o.start.toString("HH:mm").toStdString() << " ends "
        << o.spotsEnd.toString("HH:mm:ss").toStdString() << " +" << o.overrunSeconds << "s, next day " << o.nextDay
        << " #" << o.nextSegment << " " << o.nextStart.toString("HH:mm").toStdString() << "}";
}

namespace {

// Makes a TimedSegment from a day, a segment ID, a start time and the total seconds of its spots.
TimedSegment seg(int day, qlonglong id, int hours, int minutes, qint64 spotsSeconds)
{
    return {day, id, QTime(hours, minutes), spotsSeconds};
}

TEST(ScheduleOverlaps, FoundWithinADayAcrossMidnightAndAroundTheWeek)
{
    using O = ScheduleOverlap;
    // Worked numbers for the cases. 08:00 plus 150 s ends at 08:02:30, 90 s past 08:01, while
    // ending exactly at the next start, 60 s, is no overlap. Day 0 wraps onto its own first
    // segment, so 23:59 plus 300 s ends at 00:04, 120 s past 00:02. Weekday 7 wraps to day 1, and
    // an empty day is skipped: 23:00 plus 26 h ends at 01:00 on day 3, 1800 s past 00:30. A lone
    // segment of 25 h overruns itself by 3600 s.
    const struct Case {
        const char* what;
        QList<TimedSegment> segments;
        QList<ScheduleOverlap> overlaps;
    } cases[] = {
        {"spots that end before the next start", {seg(0, 1, 8, 0, 59), seg(0, 2, 8, 1, 30)}, {}},
        {"spots that end at the next start", {seg(0, 1, 8, 0, 60), seg(0, 2, 8, 1, 30)}, {}},
        {"spots past the next start of the day",
         {seg(0, 1, 8, 0, 150), seg(0, 2, 8, 1, 30)},
         {O{0, 1, QTime(8, 0), QTime(8, 2, 30), 90, 0, 2, QTime(8, 1)}}},
        {"segments given in any order", {seg(0, 2, 8, 1, 30), seg(0, 1, 8, 0, 150)},
         {O{0, 1, QTime(8, 0), QTime(8, 2, 30), 90, 0, 2, QTime(8, 1)}}},
        {"the day's last segment runs into the first of the next day (every day)",
         {seg(0, 1, 0, 2, 10), seg(0, 2, 23, 59, 300)},
         {O{0, 2, QTime(23, 59), QTime(0, 4), 120, 0, 1, QTime(0, 2)}}},
        {"the day's last segment runs into the first of the next weekday",
         {seg(1, 1, 23, 58, 300), seg(2, 2, 0, 1, 10), seg(1, 3, 12, 0, 10)},
         {O{1, 1, QTime(23, 58), QTime(0, 3), 120, 2, 2, QTime(0, 1)}}},
        {"Sunday's last segment runs into Monday's first",
         {seg(1, 1, 0, 0, 10), seg(7, 2, 23, 50, 900), seg(3, 3, 9, 0, 10)},
         {O{7, 2, QTime(23, 50), QTime(0, 5), 300, 1, 1, QTime(0, 0)}}},
        {"an empty day is passed over", {seg(1, 1, 23, 0, 7200), seg(3, 2, 0, 30, 10)}, {}},
        {"spots longer than the empty day between",
         {seg(1, 1, 23, 0, 26 * 3600), seg(3, 2, 0, 30, 10)},
         {O{1, 1, QTime(23, 0), QTime(1, 0), 1800, 3, 2, QTime(0, 30)}}},
        {"segments at the same time follow in the order of their IDs",
         {seg(0, 5, 8, 0, 0), seg(0, 3, 8, 0, 10)},
         {O{0, 3, QTime(8, 0), QTime(8, 0, 10), 10, 0, 5, QTime(8, 0)}}},
        {"a lone segment follows itself a day later",
         {seg(0, 1, 6, 0, 25 * 3600)},
         {O{0, 1, QTime(6, 0), QTime(7, 0), 3600, 0, 1, QTime(6, 0)}}},
        {"day 0 and the weekdays are separate schedules", {seg(0, 1, 10, 0, 100), seg(1, 2, 10, 1, 10)}, {}},
        {"a segment without spots", {seg(0, 1, 8, 0, 0), seg(0, 2, 8, 0, 0)}, {}},
        {"no segments", {}, {}},
    };
    // The case's description labels any failure.
    for (const Case& c : cases)
        EXPECT_EQ(findOverlaps(c.segments), c.overlaps) << c.what;
}

// A project folder with scheduler.mdb made from the template and a music folder of MP3 files.
class ScheduleOverlapsDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        program.installResource("source.mdb");
        ASSERT_TRUE(QDir().mkpath(project()));
        ASSERT_TRUE(QFile::copy(program.path("source.mdb"), project() + "/scheduler.mdb"));
    }
    QString project() const { return program.path("Projects/Shop"); }
    QString music() const { return m_music.path(); }
    // An MP3 file in `folder` that plays `seconds`.
    void mp3(const QString& folder, const QString& name, int seconds) const
    {
        QFile file(folder + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The bytes come from the test helper that builds a constant-rate MP3 of the given length.
        file.write(mp3bytes::constantRateFile(seconds));
    }
    // Adds a segment row and stores the files as spots at places 1, 2 and so on, in list order,
    // all in the music folder. It uses EXPECT because gtest's ASSERT macros cannot be used in a
    // function that returns a value.
    qlonglong segment(ScheduleDb& db, int day, int hours, int minutes, const QStringList& files)
    {
        const qlonglong id = db.AddSegmentRow(day, QTime(hours, minutes));
        EXPECT_GT(id, 0);
        for (int place = 1; place <= files.size(); ++place)
            EXPECT_TRUE(db.setSpot(day, id, place, files[place - 1], music()));
        return id;
    }

    TestProgram program;
    // One cache serves every scheduleOverlaps and timedSegments call in a test.
    DurationCache durations;

private:
    // The temporary music folder is removed together with the fixture.
    QTemporaryDir m_music;
};

TEST_F(ScheduleOverlapsDb, ASavedScheduleSumsItsSpotsFiles)
{
    mp3(music(), "jingle.mp3", 40);
    mp3(music(), "spot.mp3", 50);
    ScheduleDb db;
    ASSERT_TRUE(db.open(project() + "/scheduler.mdb"));
    // 40 + 50 + 40 s from 10:00 pass 10:02 by 10 s; the same spots from 10:02 end before 10:05; a
    // missing file counts nothing.
    const qlonglong first = segment(db, 0, 10, 0, {"jingle.mp3", "spot.mp3", "jingle.mp3"});
    const qlonglong second = segment(db, 0, 10, 2, {"jingle.mp3", "spot.mp3", "jingle.mp3"});
    segment(db, 0, 10, 5, {"gone.mp3", "gone.mp3", "gone.mp3"});
    // 40 + 50 + 40 s from 10:00 ends at 10:02:10, 10 s past the second segment. The second segment
    // ends at 10:04:10, before 10:05. The 10:05 segment adds up to 0 s, so wrapping to the next
    // day's 10:00 gives no overlap.
    EXPECT_EQ(scheduleOverlaps(db, project(), durations),
              (QList<ScheduleOverlap>{{0, first, QTime(10, 0), QTime(10, 2, 10), 10, 0, second, QTime(10, 2)}}));
    const QList<TimedSegment> timed = timedSegments(db, project(), durations);
    ASSERT_EQ(timed.size(), 3);
    // The segment whose files are all missing, listed third, sums to 0 seconds rather than
    // failing.
    EXPECT_EQ(timed[2].spotsSeconds, 0);
}

TEST_F(ScheduleOverlapsDb, AFileReadBackUnderItsCardNameCounts)
{
    ScheduleDb db;
    ASSERT_TRUE(db.open(project() + "/scheduler.mdb"));
    // The row still names the folder of the PC it was made on; the card put it in the project folder.
    const qlonglong first = segment(db, 3, 23, 59, {"far.mp3"});
    const qlonglong next = segment(db, 4, 0, 0, {"far.mp3"});
    // Every spot's Alias becomes the card name, so the file is found in the project folder and not
    // in the music folder, where far.mp3 does not exist.
    ASSERT_TRUE(db.connection().execute("UPDATE [List] SET [Alias]='FILE0001.mp3'"));
    mp3(project(), "FILE0001.mp3", 90);
    // 23:59 plus 90 s ends at 00:00:30 on day 4, 30 s past day 4's 00:00 segment.
    EXPECT_EQ(scheduleOverlaps(db, project(), durations),
              (QList<ScheduleOverlap>{{3, first, QTime(23, 59), QTime(0, 0, 30), 30, 4, next, QTime(0, 0)}}));
}

TEST_F(ScheduleOverlapsDb, TheEditorsWorkingCopyShowsUnsavedChanges)
{
    mp3(music(), "long.mp3", 120);
    ScheduleSession session(ScheduleLimits{});
    ASSERT_TRUE(session.open(project()));
    ScheduleDb& db = session.database();
    // These rows go only into the session's working copy. There 120 s from 07:00 passes 07:01,
    // while scheduler.mdb stays without them.
    segment(db, 0, 7, 0, {"long.mp3"});
    segment(db, 0, 7, 1, {});
    EXPECT_EQ(scheduleOverlaps(db, project(), durations).size(), 1);
    ScheduleDb saved;
    ASSERT_TRUE(saved.open(project() + "/scheduler.mdb"));
    EXPECT_TRUE(scheduleOverlaps(saved, project(), durations).isEmpty());
}

} // namespace
