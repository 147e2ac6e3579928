// The schedule database: the working copy and its commit, and every reading and writing the editor
// uses, checked on the rows they leave behind.

#include "ScheduleFixture.h"
#include "schedule/ScheduleDb.h"

namespace {

// Exercises ScheduleDb against real database files. SetUp opens a working copy of the project's
// saved schedule, each test edits it through ScheduleDb, and rowsOf then reads the rows back from
// the working copy or, after a commit, from the saved file. The helpers build segments in the HEAD
// table and spots in the List table. Two parameterised suites reuse the fixture, for next start
// times and for spot moves, and each case is shown by its name through PrintTo and the name
// generator.
class ScheduleDbTest : public ScheduleFixture {
protected:
    void SetUp() override
    {
        ScheduleFixture::SetUp();
        // ASSERT_TRUE in SetUp is a fatal failure, so GoogleTest skips the test body when the
        // working copy cannot be opened.
        ASSERT_TRUE(db.openWorkingCopy(projectFolder()));
    }

    // The default fields give rows such as "5|1|a.mp3". The ORDER BY keeps a segment's spots
    // together in place order, and ID breaks ties between equal places.
    QStringList spots(const QString& fields = "IDSched,Pos,FileName")
    {
        return rowsOf(workingDb(), "SELECT * FROM [List] ORDER BY [IDSched],[Pos],[ID]", fields);
    }
    // IDs grow with each AddSegmentRow, as NewSegmentsGetGrowingIds checks, so this lists segments
    // in the order they were created.
    QStringList segments() { return rowsOf(workingDb(), "SELECT * FROM [HEAD] ORDER BY [ID]", "ID,NScheduler,StartTime"); }

    // A segment of `day` at `time` with the given files as spots 1..n in folder /m/.
    qlonglong segmentWith(int day, QTime time, const QStringList& files)
    {
        const qlonglong id = db.AddSegmentRow(day, time);
        // Places start at 1, so files[0] becomes spot 1. This uses EXPECT rather than ASSERT
        // because fatal assertions only compile in functions returning void.
        for (int i = 0; i < files.size(); ++i)
            EXPECT_TRUE(db.setSpot(day, id, i + 1, files[i], "/m/"));
        return id;
    }

    // SetUp opens it. Tests that need another starting state close it with discardWorkingCopy and
    // open a second ScheduleDb.
    ScheduleDb db;
};

TEST_F(ScheduleDbTest, EditsGoToTheWorkingCopyUntilCommitted)
{
    // The saved file's bytes are taken before any edit, so a later comparison shows the edit
    // reached only the working copy.
    const QByteArray saved = bytesOf(savedDb());
    EXPECT_TRUE(QFileInfo::exists(workingDb()));
    segmentWith(0, QTime(8, 30), {"a.mp3"});
    EXPECT_EQ(bytesOf(savedDb()), saved);
    // The template holds no segments, so an empty HEAD in the saved file means the new segment has
    // not reached it.
    EXPECT_TRUE(rowsOf(savedDb(), "SELECT * FROM [HEAD]", "ID").isEmpty());

    ASSERT_TRUE(db.commitWorkingCopy());
    EXPECT_FALSE(db.isOpen()) << "the connection is closed before the file is put in place";
    EXPECT_EQ(rowsOf(savedDb(), "SELECT * FROM [HEAD]", "NScheduler,StartTime"), QStringList{"0|08:30:00"});
    // After a commit the working copy still sits beside the saved file; only discardWorkingCopy
    // removes it.
    EXPECT_EQ(projectFiles(), (QStringList{"scheduler.mdb", "tmpScheduler.mdb"})) << "no temporary file is left";

    db.discardWorkingCopy();
    EXPECT_EQ(projectFiles(), QStringList{"scheduler.mdb"});
}

TEST_F(ScheduleDbTest, DiscardLeavesTheSavedScheduleAsItWas)
{
    const QByteArray saved = bytesOf(savedDb());
    segmentWith(0, QTime(9, 0), {"a.mp3", "b.mp3"});
    // Discarding without a commit closes the connection and deletes tmpScheduler.mdb, and the
    // saved bytes stay as they were.
    db.discardWorkingCopy();
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(bytesOf(savedDb()), saved);
    EXPECT_EQ(projectFiles(), QStringList{"scheduler.mdb"});
}

TEST_F(ScheduleDbTest, OpeningReplacesAnOldWorkingCopyAndFindsTheSavedFileInAnyCase)
{
    // The fixture's connection is closed first, so the saved file can be renamed and the working
    // copy replaced.
    db.discardWorkingCopy();
    // The new name differs only in case, so opening must find the saved file whatever its
    // spelling, on case-sensitive file systems too.
    ASSERT_TRUE(QFile::rename(savedDb(), projectFile("Scheduler.mdb")));
    // A stale working copy whose contents are not a database; opening has to replace it before the
    // insert below can succeed.
    program.writeFile("Projects/Shop/tmpscheduler.mdb", "left over from a crash");
    ScheduleDb again;
    ASSERT_TRUE(again.openWorkingCopy(projectFolder()));
    EXPECT_GT(again.AddSegmentRow(0, QTime(1, 2)), 0);
    ASSERT_TRUE(again.commitWorkingCopy());
    again.discardWorkingCopy();
    EXPECT_EQ(projectFiles(), QStringList{"Scheduler.mdb"}) << "the saved file keeps its spelling";
    EXPECT_EQ(rowsOf(projectFile("Scheduler.mdb"), "SELECT * FROM [HEAD]", "StartTime"), QStringList{"01:02:00"});
}

TEST_F(ScheduleDbTest, AProjectWithoutAScheduleStartsFromTheEmptyTemplate)
{
    // With the saved file removed, the working copy is made from the empty template, so day 0 has
    // no segment and its next start is midnight.
    db.discardWorkingCopy();
    QFile::remove(savedDb());
    ScheduleDb fresh;
    ASSERT_TRUE(fresh.openWorkingCopy(projectFolder()));
    EXPECT_EQ(fresh.NextStartTime(0), QTime(0, 0));
    EXPECT_GT(fresh.AddSegmentRow(0, QTime(0, 0)), 0);
    // The commit creates scheduler.mdb where there was none.
    ASSERT_TRUE(fresh.commitWorkingCopy());
    EXPECT_EQ(rowsOf(savedDb(), "SELECT * FROM [HEAD]", "StartTime"), QStringList{"00:00:00"});
}

TEST_F(ScheduleDbTest, NoProjectFolderOpensNothing)
{
    ScheduleDb none;
    // An empty folder opens nothing, and every later call answers with its failure value: false,
    // -1, 0 or midnight.
    EXPECT_FALSE(none.openWorkingCopy({}));
    EXPECT_FALSE(none.commitWorkingCopy());
    EXPECT_EQ(none.AddSegmentRow(0, QTime(1, 0)), -1);
    EXPECT_EQ(none.CountDaySpots(0), 0);
    EXPECT_EQ(none.NextStartTime(0), QTime(0, 0));
}

struct NextTimeCase {
    const char* name;
    QList<QPair<int, QTime>> segments; // day, start
    int day;
    QTime expected;
};

// GoogleTest then prints a failing case by its name instead of its raw bytes.
void PrintTo(const NextTimeCase& c, std::ostream* os) { *os << c.name; }

class NextStartTimeTest : public ScheduleDbTest, public ::testing::WithParamInterface<NextTimeCase> {};

TEST_P(NextStartTimeTest, IsOneMinuteAfterTheDaysLatestSegment)
{
    // Segments are added in the listed order, so LatestNotLast adds 10:00 before 08:30 to show
    // that the latest time counts, not the last row.
    for (const auto& [day, time] : GetParam().segments)
        db.AddSegmentRow(day, time);
    EXPECT_EQ(db.NextStartTime(GetParam().day), GetParam().expected);
}

// Traced: EndOfHour takes 00:59 and adds one minute to get 01:00. MidnightWraps takes 23:59 to
// 00:00, the same answer as an empty day. OtherDaysDoNotCount ignores day 1's 12:00, so day 2 gets
// 07:01.
INSTANTIATE_TEST_SUITE_P(
    Days, NextStartTimeTest,
    ::testing::Values(NextTimeCase{"EmptyDay", {}, 0, QTime(0, 0)},
                      NextTimeCase{"LatestNotLast", {{0, QTime(10, 0)}, {0, QTime(8, 30)}}, 0, QTime(10, 1)},
                      NextTimeCase{"EndOfHour", {{3, QTime(0, 59)}}, 3, QTime(1, 0)},
                      NextTimeCase{"MidnightWraps", {{0, QTime(23, 59)}}, 0, QTime(0, 0)},
                      NextTimeCase{"OtherDaysDoNotCount", {{1, QTime(12, 0)}, {2, QTime(7, 0)}}, 2, QTime(7, 1)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScheduleDbTest, CountsSpotsAndFindsClashesPerDay)
{
    const qlonglong a = segmentWith(1, QTime(8, 0), {"a.mp3", "b.mp3"});
    const qlonglong b = segmentWith(1, QTime(9, 0), {"c.mp3"});
    segmentWith(2, QTime(8, 0), {"d.mp3"});
    // Day 1 has 2 + 1 spots across its two segments. Day 5 has no segments and counts 0.
    EXPECT_EQ(db.CountDaySpots(1), 3);
    EXPECT_EQ(db.CountDaySpots(2), 1);
    EXPECT_EQ(db.CountDaySpots(5), 0);
    EXPECT_EQ(db.CountDaySegments(1), 2);

    EXPECT_FALSE(db.CheckStartTimeClash(1, a, QTime(8, 0))) << "a segment does not clash with itself";
    // Segment b asking for 08:00 on day 1 meets segment a's 08:00.
    EXPECT_TRUE(db.CheckStartTimeClash(1, b, QTime(8, 0)));
    EXPECT_FALSE(db.CheckStartTimeClash(3, b, QTime(8, 0))) << "other days do not count";
    // Moving b to 08:00 stores the clash, so now a asking for 08:00 meets b.
    ASSERT_TRUE(db.updateStartTime(b, 8, 0));
    EXPECT_TRUE(db.CheckStartTimeClash(1, a, QTime(8, 0))) << "the clash is stored";
    // Hour 24 is refused, and the stored time stays 08:00.
    EXPECT_FALSE(db.updateStartTime(b, 24, 0));
    EXPECT_EQ(db.startTimeOf(b), QTime(8, 0));
}

TEST_F(ScheduleDbTest, NewSegmentsGetGrowingIdsAndTheirTimeWithoutSeconds)
{
    // 07:05:42 is stored as 07:05:00. A second segment at the same minute is still added, with a
    // larger ID.
    const qlonglong first = db.AddSegmentRow(4, QTime(7, 5, 42));
    const qlonglong second = db.AddSegmentRow(4, QTime(7, 5));
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);
    EXPECT_EQ(segments(), (QStringList{QString("%1|4|07:05:00").arg(first), QString("%1|4|07:05:00").arg(second)}));
    // An invalid QTime is refused with -1.
    EXPECT_EQ(db.AddSegmentRow(4, QTime()), -1);
}

TEST_F(ScheduleDbTest, ASpotIsAddedOrReplacedInItsPlace)
{
    const qlonglong id = segmentWith(0, QTime(8, 0), {"a.mp3", "b.mp3"});
    // Apostrophes in names and folders are stored as given. A folder without a trailing slash gets
    // one, so /music/O'Brien comes back as /music/O'Brien/.
    ASSERT_TRUE(db.setSpot(0, id, 2, "Rock'n'Roll.mp3", "/music/O'Brien"));
    // Place 3 is free, so this call adds a spot, while the call above replaced b.mp3 at the taken
    // place 2.
    ASSERT_TRUE(db.setSpot(0, id, 3, "c.mp3", "/m/"));
    const auto expected = [id](const QStringList& rows) {
        QStringList result;
        for (const QString& row : rows)
            result << QString::number(id) + "|" + row;
        return result;
    };
    // NPlaylist holds the day passed to setSpot, 0 for every spot here.
    EXPECT_EQ(spots("IDSched,Pos,FileName,FilePath,NPlaylist"),
              expected({"1|a.mp3|/m/|0", "2|Rock'n'Roll.mp3|/music/O'Brien/|0", "3|c.mp3|/m/|0"}));
    const QList<SpotRow> read = db.spotsOfSegment(0, id);
    ASSERT_EQ(read.size(), 3);
    EXPECT_EQ(read[1].fileName, "Rock'n'Roll.mp3");
    EXPECT_TRUE(db.spotsOfSegment(1, id).isEmpty()) << "a spot carries its segment's day";
}

TEST_F(ScheduleDbTest, RemovingASpotClosesTheGap)
{
    const qlonglong id = segmentWith(0, QTime(8, 0), {"1.mp3", "2.mp3", "3.mp3", "4.mp3"});
    // Removing place 2 of four moves places 3 and 4 down by one, so the places run 1 to 3 with no
    // hole.
    ASSERT_TRUE(db.removeSpot(id, 2));
    const QString s = QString::number(id);
    EXPECT_EQ(spots(), (QStringList{s + "|1|1.mp3", s + "|2|3.mp3", s + "|3|4.mp3"}));
}

TEST_F(ScheduleDbTest, RenumberingKeepsEachSegmentsOrder)
{
    const qlonglong a = db.AddSegmentRow(0, QTime(8, 0));
    const qlonglong b = db.AddSegmentRow(0, QTime(9, 0));
    // Places 5 and 2 for segment a, and 3, 7 and 9 for segment b, leave gaps to close.
    db.setSpot(0, a, 5, "a5.mp3", "/m/");
    db.setSpot(0, a, 2, "a2.mp3", "/m/");
    db.setSpot(0, b, 7, "b7.mp3", "/m/");
    db.setSpot(0, b, 3, "b3.mp3", "/m/");
    db.setSpot(0, b, 9, "b9.mp3", "/m/");
    // Renumbering only a turns its places 2 and 5 into 1 and 2, and b keeps 3, 7 and 9.
    ASSERT_TRUE(db.RenumberSpots(a));
    const QString sa = QString::number(a), sb = QString::number(b);
    EXPECT_EQ(spots(), (QStringList{sa + "|1|a2.mp3", sa + "|2|a5.mp3", sb + "|3|b3.mp3", sb + "|7|b7.mp3",
                                    sb + "|9|b9.mp3"}));
    // -1 renumbers every segment, each from 1 in its own place order.
    ASSERT_TRUE(db.RenumberSpots(-1));
    EXPECT_EQ(spots(), (QStringList{sa + "|1|a2.mp3", sa + "|2|a5.mp3", sb + "|1|b3.mp3", sb + "|2|b7.mp3",
                                    sb + "|3|b9.mp3"}));
}

struct MoveCase {
    const char* name;
    int place;
    bool up;
    QStringList expected; // file names in place order
    bool moves;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class MoveSpotTest : public ScheduleDbTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveSpotTest, SwapsWithTheNeighbour)
{
    const qlonglong id = segmentWith(0, QTime(8, 0), {"1.mp3", "2.mp3", "3.mp3"});
    // moveSpot returns the moved spot's ID, or 0 when nothing moves.
    const qlonglong movedId = db.moveSpot(0, id, GetParam().place, GetParam().up);
    EXPECT_EQ(movedId != 0, GetParam().moves);
    QStringList order;
    for (const SpotRow& spot : db.spotsOfSegment(0, id)) {
        order << spot.fileName;
        // Whatever the move, places still run 1, 2, 3 in list order.
        EXPECT_EQ(spot.pos, order.size());
        if (spot.id == movedId) {
            EXPECT_EQ(spot.fileName, QString::number(GetParam().place) + ".mp3") << "the moved spot's ID is returned";
        }
    }
    EXPECT_EQ(order, GetParam().expected);
}

// Traced: SecondUp swaps places 1 and 2. FirstCannotGoUp and LastCannotGoDown have no neighbour on
// that side, and place 5 holds no spot, so these three cases keep the order and return 0.
INSTANTIATE_TEST_SUITE_P(
    Places, MoveSpotTest,
    ::testing::Values(MoveCase{"SecondUp", 2, true, {"2.mp3", "1.mp3", "3.mp3"}, true},
                      MoveCase{"SecondDown", 2, false, {"1.mp3", "3.mp3", "2.mp3"}, true},
                      MoveCase{"FirstCannotGoUp", 1, true, {"1.mp3", "2.mp3", "3.mp3"}, false},
                      MoveCase{"LastCannotGoDown", 3, false, {"1.mp3", "2.mp3", "3.mp3"}, false},
                      MoveCase{"EmptyPlace", 5, true, {"1.mp3", "2.mp3", "3.mp3"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScheduleDbTest, RemovingASegmentRemovesAllItsSpots)
{
    const qlonglong keep = segmentWith(2, QTime(8, 0), {"k.mp3"});
    const qlonglong gone = segmentWith(2, QTime(9, 0), {"g1.mp3", "g2.mp3"});
    // A spot of the segment filed under another day still belongs to it.
    db.connection().execute("UPDATE [List] SET [NPlaylist]=5 WHERE [FileName]='g2.mp3'");
    // Removal goes by segment, not by day: g2.mp3, filed under day 5, goes too, while keep on the
    // same day 2 stays.
    ASSERT_TRUE(db.removeSegment(gone));
    EXPECT_EQ(segments(), QStringList{QString("%1|2|08:00:00").arg(keep)});
    EXPECT_EQ(spots(), QStringList{QString("%1|1|k.mp3").arg(keep)});
}

TEST_F(ScheduleDbTest, ADuplicateCopiesTimeAndEverySpot)
{
    const qlonglong source = segmentWith(3, QTime(17, 45), {"Rock'n'Roll.mp3", "b.mp3"});
    // Only place 2 gets an Alias, so the copy must carry both a set alias and a null one.
    db.connection().execute("UPDATE [List] SET [Alias]='FILE0007.mp3' WHERE [Pos]=2");
    const qlonglong copy = db.duplicateSegment(3, source);
    // The copy is a new segment with an ID larger than its source's.
    ASSERT_GT(copy, source);
    EXPECT_EQ(db.startTimeOf(copy), QTime(17, 45));
    const QString fields = "Pos,FileName,FilePath,Alias,NPlaylist";
    const QString sql = "SELECT * FROM [List] WHERE [IDSched]=? ORDER BY [Pos]";
    // The copy's rows match the source's field by field, NPlaylist 3 included, under the copy's
    // IDSched.
    EXPECT_EQ(rowsOf(workingDb(), sql, fields, {copy}), rowsOf(workingDb(), sql, fields, {source}));
    EXPECT_EQ(rowsOf(workingDb(), sql, fields, {copy}),
              (QStringList{"1|Rock'n'Roll.mp3|/m/|<null>|3", "2|b.mp3|/m/|FILE0007.mp3|3"}));
    EXPECT_EQ(db.duplicateSegment(3, 9999), -1) << "a segment that does not exist is not copied";
}

TEST_F(ScheduleDbTest, TheGridShowsTheDaysSegmentsWithTheirSpots)
{
    const qlonglong late = segmentWith(1, QTime(10, 0), {"x.mp3"});
    // Eight spots fill the grid's Spot8 column. This segment was added later but starts at 09:05,
    // so it comes first in time order.
    const qlonglong early = segmentWith(1, QTime(9, 5), {"a.mp3", "b.mp3", "c.mp3", "d.mp3", "e.mp3", "f.mp3", "g.mp3", "h.mp3"});
    segmentWith(2, QTime(8, 0), {"other.mp3"});
    // segmentGrid returns SQL with bound values for one day, run here on the working copy. Spot
    // columns that a segment lacks come back null.
    const SqlStatement grid = ScheduleDb::segmentGrid(1);
    EXPECT_EQ(rowsOf(workingDb(), grid.sql, "ID,StartTime,Spot1,Spot2,Spot8", grid.values),
              (QStringList{QString("%1|09:05:00|a.mp3|b.mp3|h.mp3").arg(early),
                           QString("%1|10:00:00|x.mp3|<null>|<null>").arg(late)}));
    // reportSegments covers every day, ordered by day and then time, so day 2's segment comes
    // last.
    const SqlStatement report = ScheduleDb::reportSegments();
    EXPECT_EQ(rowsOf(workingDb(), report.sql, "NScheduler,StartTime,Spot1", report.values),
              (QStringList{"1|09:05:00|a.mp3", "1|10:00:00|x.mp3", "2|08:00:00|other.mp3"}));
}

} // namespace
