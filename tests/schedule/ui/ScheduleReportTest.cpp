// The schedule report Scheduler.htm, without a report template: only the lines the report adds
// and the closing tags.

#include "ScheduleFixture.h"
#include "app/TextFile.h"
#include "project/PlayerModel.h"
#include "report/ScheduleReport.h"
#include "schedule/ScheduleDb.h"

namespace {

// Each test starts from the working copy of the project's schedule database, so segments and spots
// are written straight into it and the report reads them back from the same connection.
class ScheduleReportTest : public ScheduleFixture {
protected:
    void SetUp() override
    {
        ScheduleFixture::SetUp();
        // ASSERT stops the test here when the working copy fails to open, because every helper
        // below writes through `db`.
        ASSERT_TRUE(db.openWorkingCopy(projectFolder()));
    }

    // Adds one segment row and fills places 1, 2, … in the order of `files`, all from the folder
    // "/m/". It returns the row id so overlap records can name the segment. Day 0 is the every-day
    // schedule; days 1 and 2 are weekdays.
    qlonglong segment(int day, QTime time, const QStringList& files)
    {
        const qlonglong id = db.AddSegmentRow(day, time);
        for (int i = 0; i < files.size(); ++i)
            db.setSpot(day, id, i + 1, files[i], "/m/");
        return id;
    }

    // Writes the report for a Replay player in the given mode and checks that it lands on
    // Scheduler.htm in the project folder. It returns the page's lines, or an empty list if the
    // file can't be read. Mode 3 produces day heads and mode 2 doesn't.
    QStringList write(int mode, const QList<ScheduleOverlap>& overlaps = {})
    {
        const QString page = WriteScheduleReport(db.connection(), projectFolder(), PlayerModel(PlayerType::Replay, 0, mode).scheduleForm(), "Scheduler", T("0140029"), overlaps);
        EXPECT_EQ(page, projectFile("Scheduler.htm"));
        return readTextLines(page).value_or(QStringList());
    }

    // The title line, where the title passed as T("0140029") shows up as T0140029.
    const QString head = "<CENTER><P><B><FONT COLOR='Blue'><FONT SIZE=+2>T0140029</FONT></FONT></FONT></B></P></CENTER>";
    // Times appear as hh.mm with a dot, e.g. QTime(9, 30) is expected as "09.30".
    static QString time(const QString& hhmm) { return "<BR><LI><FONT COLOR='Blue'>T0140023 " + hhmm + "</FONT></LI><BR>"; }
    // Only single-digit days fit this pattern: day(1) gives T0140001.
    static QString day(int n) { return "<BR><B><FONT COLOR='Blue'>T014000" + QString::number(n) + "</FONT></B><BR>"; }

    ScheduleDb db;
};

TEST_F(ScheduleReportTest, ASchedulePerWeekdayIsListedDayByDay)
{
    // Day 2 is added first and day 1's times out of order, yet the page lists day 1 before day 2
    // and each day by time. The file names also check escaping: & becomes &amp;, < becomes &lt;,
    // and è becomes &#232;. The empty 09.30 segment gets only its time line.
    segment(2, QTime(8, 0), {"e.mp3"});
    segment(1, QTime(8, 0), {"a.mp3", "R&B <mix>.mp3"});
    segment(1, QTime(8, 0), {"d.mp3"});
    segment(1, QTime(9, 30), {});
    segment(1, QTime(11, 5), {"Caffè.mp3"});
    EXPECT_EQ(write(3), (QStringList{head, "<BR>", day(1), time("08.00"), "a.mp3<BR>", "R&amp;B &lt;mix&gt;.mp3<BR>",
                                     "d.mp3<BR>", time("09.30"), time("11.05"), "Caff&#232;.mp3<BR>", day(2),
                                     time("08.00"), "e.mp3<BR>", "</BODY>", "</HTML>"}))
        << "two segments at one time share the time line; a new day repeats its first time";
}

TEST_F(ScheduleReportTest, OneScheduleForEveryDayHasNoDayHeads)
{
    // The 23:59 row is added before the 00:00 row, but the page still starts at 00.00; with mode 2
    // no day head appears.
    segment(0, QTime(23, 59), {"late.mp3"});
    segment(0, QTime(0, 0), {"first.mp3", "second.mp3"});
    EXPECT_EQ(write(2), (QStringList{head, "<BR>", time("00.00"), "first.mp3<BR>", "second.mp3<BR>", time("23.59"),
                                     "late.mp3<BR>", "</BODY>", "</HTML>"}));
}

TEST_F(ScheduleReportTest, ASegmentThatRunsIntoTheNextIsListedWithBothTimes)
{
    const qlonglong late = segment(1, QTime(23, 58), {"long.mp3"});
    const qlonglong first = segment(2, QTime(0, 0), {"e.mp3"});
    const qlonglong noon = segment(2, QTime(12, 0), {"x.mp3"});
    // The overlaps are handed to the writer, not worked out from file lengths. Each red line gives
    // the end time with seconds and the next start as hh.mm. The next day's name in parentheses
    // appears only when that day differs: day 1 running into day 2 adds (T0140002), while the
    // day-2 entry adds nothing.
    const QList<ScheduleOverlap> overlaps = {{1, late, QTime(23, 58), QTime(0, 1, 30), 90, 2, first, QTime(0, 0)},
                                             {2, noon, QTime(12, 0), QTime(12, 0, 40), 10, 2, first, QTime(12, 0, 30)}};
    const QString red = "<FONT COLOR='Red'>";
    EXPECT_EQ(write(3, overlaps),
              (QStringList{head, "<BR>", day(1), time("23.58"), "long.mp3<BR>",
                           red + "T9400008 00.01.30 00.00 (T0140002)</FONT><BR>", day(2), time("00.00"), "e.mp3<BR>",
                           time("12.00"), "x.mp3<BR>", red + "T9400008 12.00.40 12.00</FONT><BR>", "</BODY>", "</HTML>"}))
        << "the next day is named when the next segment is on another day";
}

TEST_F(ScheduleReportTest, AnEmptyScheduleStillGetsItsPage)
{
    // With no segments at all, the page still has its title, one "<BR>" and the closing tags.
    EXPECT_EQ(write(3), (QStringList{head, "<BR>", "</BODY>", "</HTML>"}));
}

TEST_F(ScheduleReportTest, AnExistingPageKeepsItsSpelling)
{
    // A page saved earlier as scheduler.htm in lower case is reused under that spelling rather
    // than a second file being created.
    program.writeFile("Projects/Shop/scheduler.htm", "old");
    // This call leaves out the overlap list and uses its default.
    const QString page = WriteScheduleReport(db.connection(), projectFolder(), PlayerModel(PlayerType::Replay, 0, 2).scheduleForm(), "Scheduler", "Title");
    EXPECT_EQ(page, projectFile("scheduler.htm"));
    EXPECT_FALSE(QFileInfo::exists(projectFile("Scheduler.htm")));
}

} // namespace
