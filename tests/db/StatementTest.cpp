// The statements that the input, playlist and schedule code issue, in SQLite's dialect with their
// values bound, run on the template's tables: each case runs its statements on a filled fixture
// and reads the outcome back.

#include "DbTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A SQL text with its values, bound in the order of its ? marks.
struct Statement {
    QString sql;
    QVariantList values;
};

// Which filler a case's database gets.
enum class Fixture { Playlists, Schedule };

// One case: statements run first, the reading query, the fields that readRows joins per row, and
// the expected rows.
struct StatementCase {
    const char* name;
    Fixture fixture;
    QList<Statement> changes; // run first, each must succeed
    Statement read;
    const char* fields;
    QStringList expected;
    // Set for queries without ORDER BY; both lists are then sorted before comparing.
    bool anyOrder = false;
};

void PrintTo(const StatementCase& c, std::ostream* os) { *os << c.name; }

// A schedule grid query: one column per spot place, each a sub-select on [List].
Statement spotColumns(const QString& head, const QString& dayOfSpot, const QVariantList& dayValue,
                      const QString& tail, const QVariantList& tailValues)
{
    // Appends eight columns Spot1..Spot8, each the file at place k of the row's segment on the day
    // given by dayOfSpot, then the tail.
    Statement s{head, {}};
    for (int k = 1; k <= 8; ++k) {
        s.sql += ",(SELECT [Filename] FROM [List] WHERE [NPlaylist]=" + dayOfSpot
               + " AND Pos=? AND IDSched=[HEAD].ID LIMIT 1) AS Spot" + QString::number(k);
        // Values follow the ? order: dayValue (empty when dayOfSpot is a column) then k for each
        // column, then tailValues.
        s.values << dayValue << k;
    }
    s.sql += tail;
    s.values << tailValues;
    return s;
}

Statement segmentsOfDay(int day)
{
    // The day is a ? both in each sub-select and in the WHERE, so it is bound nine times, with the
    // eight places between.
    return spotColumns("SELECT [HEAD].ID,[HEAD].[StartTime]", "?", {day},
                       " FROM [HEAD] WHERE [NScheduler]=? ORDER BY [StartTime] ASC", {day});
}

Statement scheduleReport()
{
    // The day comes from each segment's own NScheduler, so only the eight places are bound and
    // every day is listed.
    return spotColumns("SELECT [HEAD].ID,[HEAD].[NScheduler],[HEAD].[StartTime]", "[HEAD].[NScheduler]", {},
                       " FROM [HEAD] ORDER BY [HEAD].[NScheduler],[HEAD].[StartTime] ASC", {});
}

const Statement kPlaylistRows{"SELECT * FROM [List] ORDER BY [NPlaylist],[Pos] ASC", {}};
// Spots of segment 2 on day 0, by place and then ID.
const Statement kSpotsOfSegment2{"SELECT * FROM [List] WHERE [NPlaylist]=? AND IDSched=? ORDER BY [Pos],[ID] ASC", {0, 2}};
const Statement kAllRowsById{"SELECT * FROM [List] ORDER BY [ID]", {}};

class StatementTest : public ::testing::TestWithParam<StatementCase> {};

TEST_P(StatementTest, GivesTheExpectedRows)
{
    const StatementCase& c = GetParam();
    TemplateDb t;
    if (c.fixture == Fixture::Playlists)
        fillPlaylists(t);
    else
        fillSchedule(t);
    for (const Statement& s : c.changes)
        ASSERT_TRUE(t.db().execute(s.sql, s.values)) << s.sql.toStdString() << ": " << t.db().lastError().text().toStdString();
    QStringList rows = readRows(t.db(), c.read.sql, c.read.values, c.fields);
    QStringList expected = c.expected;
    // Sorting both sides compares the rows as a set.
    if (c.anyOrder) {
        rows.sort();
        expected.sort();
    }
    EXPECT_EQ(rows, expected);
}

// NextPosition counts playlist 1's three entries, and 0 for an unknown playlist; MAX over an
// emptied HEAD gives null. Descript sorts and compares without case here: ambient, Jazz, rock,
// "ROCK" finds 1 and "it's" finds It's. DESC reverses both keys. OneAliasPerFileAndFolder: the
// third update finds a.mp3 already aliased, so it keeps P02-001.mp3. The join leaves out ambient,
// which has no entries; an apostrophe in a bound value needs no doubling.
INSTANTIATE_TEST_SUITE_P(
    Playlists, StatementTest,
    ::testing::Values(
        StatementCase{"RowsOfOnePlaylist", Fixture::Playlists, {},
                      {"SELECT * FROM [List] WHERE [NPlaylist]=? ORDER BY [Pos] ASC", {1}}, "Pos,FileName,Alias",
                      {"1|b.mp3|<null>", "2|Rock'n'Roll.mp3|<null>", "3|A.mp3|<null>"}},
        StatementCase{"NextPosition", Fixture::Playlists, {},
                      {"SELECT COUNT(Pos) as UltimaPos FROM [List] WHERE [NPlaylist]=?", {1}}, "UltimaPos", {"3"}},
        StatementCase{"NextPositionOfEmptyPlaylist", Fixture::Playlists, {},
                      {"SELECT COUNT(Pos) as UltimaPos FROM [List] WHERE [NPlaylist]=?", {7}}, "UltimaPos", {"0"}},
        StatementCase{"EmptyAPlaylist", Fixture::Playlists, {{"DELETE FROM [List] WHERE [NPlaylist]=?", {1}}},
                      kAllRowsById, "ID", {"3", "4"}},
        StatementCase{"SwapByUpdate", Fixture::Playlists, {{"UPDATE [List] SET [Pos]=? WHERE ID=?", {1, 2}}, {"UPDATE [List] SET [Pos]=? WHERE ID=?", {2, 1}}},
                      {"SELECT * FROM [List] WHERE [NPlaylist]=? ORDER BY [Pos] ASC", {1}}, "Pos,FileName",
                      {"1|Rock'n'Roll.mp3", "2|b.mp3", "3|A.mp3"}},
        StatementCase{"AllRowsInPlaylistOrder", Fixture::Playlists, {},
                      kPlaylistRows, "NPlaylist,Pos", {"1|1", "1|2", "1|3", "2|1", "2|2"}},
        StatementCase{"AllRowsInPlaylistOrderBothAscending", Fixture::Playlists, {},
                      {"SELECT * FROM [List] ORDER BY [NPlaylist] ASC,[Pos] ASC", {}}, "ID", {"1", "2", "5", "3", "4"}},
        StatementCase{"DescendingOrder", Fixture::Playlists, {},
                      {"SELECT * FROM [List] ORDER BY [NPlaylist] DESC,[Pos] DESC", {}}, "ID", {"4", "3", "5", "2", "1"}},
        StatementCase{"CountPlaylists", Fixture::Playlists, {},
                      {"SELECT DISTINCT [NPlaylist] FROM [LIST]", {}}, "NPlaylist", {"1", "2"}, true},
        StatementCase{"NamedPlaylistsSortedWithoutCase", Fixture::Playlists, {},
                      {"SELECT DISTINCT [Descript],[NScheduler] FROM [HEAD] ORDER BY [Descript] ASC", {}},
                      "Descript,NScheduler", {"ambient|3", "Jazz|2", "rock|1"}},
        StatementCase{"FindNamedPlaylistWithoutCase", Fixture::Playlists, {},
                      {"SELECT DISTINCT [Descript],[NScheduler] FROM [HEAD] WHERE [Descript]=? ORDER BY [Descript] ASC", {"ROCK"}},
                      "NScheduler", {"1"}},
        StatementCase{"FindNamedPlaylistWithApostrophe", Fixture::Playlists, {{"INSERT INTO [HEAD] ([NScheduler],[Descript]) VALUES(?,?)", {4, "It's"}}},
                      {"SELECT DISTINCT [Descript],[NScheduler] FROM [HEAD] WHERE [Descript]=? ORDER BY [Descript] ASC", {"it's"}},
                      "NScheduler", {"4"}},
        StatementCase{"NextPlaylistNumber", Fixture::Playlists, {},
                      {"SELECT MAX ([NScheduler]) AS ValoreMax FROM [HEAD]", {}}, "ValoreMax", {"3"}},
        StatementCase{"NextPlaylistNumberOfEmptyTable", Fixture::Playlists, {{"DELETE FROM [HEAD]", {}}},
                      {"SELECT MAX ([NScheduler]) AS ValoreMax FROM [HEAD]", {}}, "ValoreMax", {"<null>"}},
        StatementCase{"TopOneRow", Fixture::Playlists, {},
                      {"SELECT * FROM [HEAD] LIMIT 1", {}}, "NScheduler", {"1"}},
        StatementCase{"DeletePlaylist", Fixture::Playlists,
                      {{"DELETE FROM [List] WHERE [NPlaylist]=?", {2}}, {"DELETE FROM [HEAD] WHERE [NScheduler]=?", {2}}},
                      {"SELECT [Descript] FROM [HEAD] ORDER BY [NScheduler]", {}}, "Descript", {"rock", "ambient"}},
        StatementCase{"AliasFromFileName", Fixture::Playlists, {{"UPDATE [List] SET [Alias]=[FileName]", {}}},
                      kAllRowsById, "Alias", {"b.mp3", "Rock'n'Roll.mp3", "a.mp3", "Rock'n'Roll.mp3", "A.mp3"}},
        StatementCase{"ClearAliases", Fixture::Playlists, {{"UPDATE [List] SET [Alias]=[FileName]", {}}, {"UPDATE [List] SET [Alias]=NULL", {}}},
                      {"SELECT COUNT(*) AS n FROM [List] WHERE [Alias] IS NULL", {}}, "n", {"5"}},
        StatementCase{"OneAliasPerFileAndFolder", Fixture::Playlists,
                      {{"UPDATE [List] SET [Alias]=? WHERE [Filename]=? AND [Filepath]=? AND [Alias] IS NULL", {"P01-002.mp3", "Rock'n'Roll.mp3", "/m/"}},
                       {"UPDATE [List] SET [Alias]=? WHERE [Filename]=? AND [Filepath]=? AND [Alias] IS NULL", {"P02-001.mp3", "a.mp3", "/m/"}},
                       {"UPDATE [List] SET [Alias]=? WHERE [Filename]=? AND [Filepath]=? AND [Alias] IS NULL", {"again.mp3", "a.mp3", "/m/"}}},
                      kAllRowsById, "FileName,Alias",
                      {"b.mp3|<null>", "Rock'n'Roll.mp3|P01-002.mp3", "a.mp3|P02-001.mp3", "Rock'n'Roll.mp3|P01-002.mp3", "A.mp3|<null>"}},
        StatementCase{"AllEntriesToProjectFolder", Fixture::Playlists, {{"UPDATE [List] SET [FilePath]=?", {"/p/Shop's/"}}},
                      {"SELECT DISTINCT [FilePath] FROM [List]", {}}, "FilePath", {"/p/Shop's/"}},
        StatementCase{"NamedPlaylistJoin", Fixture::Playlists, {},
                      {"SELECT [HEAD].[NScheduler],[HEAD].[Descript],[List].[ID],[List].[Filename],[List].[FilePath],"
                       "[List].[NPlaylist],[List].[Pos] FROM [List] INNER JOIN [HEAD] ON [HEAD].[NScheduler]=[LIST].[NPlaylist] "
                       "ORDER BY [Descript],[Pos] ASC", {}},
                      "Descript,ID,Filename,Pos",
                      {"Jazz|3|a.mp3|1", "Jazz|4|Rock'n'Roll.mp3|2", "rock|1|b.mp3|1", "rock|2|Rock'n'Roll.mp3|2", "rock|5|A.mp3|3"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Day 0 sorts by start 09:05, 10:00, 23:59, and Spot8 is null everywhere. The clash query finds
// segment 2 for segment 1 at 09:05, but not for segment 2 itself or on day 1. Day 0 has four
// spots. Moving segment 3 to 07:05 makes it first. The copied spot gets ID 6 and its empty alias
// reads as empty text, not <null>. In ExportAliases, clearing to NULL first leaves z and y without
// alias, and both x rows share FILE0001.mp3.
INSTANTIATE_TEST_SUITE_P(
    Schedule, StatementTest,
    ::testing::Values(
        StatementCase{"SegmentsOfADayWithTheirSpots", Fixture::Schedule, {}, segmentsOfDay(0), "ID,StartTime,Spot1,Spot2,Spot3,Spot8",
                      {"2|09:05:00|x.mp3|Spot'2.mp3|z.mp3|<null>", "1|10:00:00|y.mp3|<null>|<null>|<null>",
                       "3|23:59:00|<null>|<null>|<null>|<null>"}},
        StatementCase{"DayWithoutSegments", Fixture::Schedule, {}, segmentsOfDay(5), "ID", {}},
        StatementCase{"SpotsOfASegment", Fixture::Schedule, {}, kSpotsOfSegment2, "Pos,FileName",
                      {"1|x.mp3", "2|Spot'2.mp3", "3|z.mp3"}},
        StatementCase{"LatestStartTime", Fixture::Schedule, {},
                      {"SELECT max(starttime) as UltimaOra FROM [HEAD] WHERE [NScheduler]=?", {0}}, "UltimaOra", {"23:59:00"}},
        StatementCase{"LatestStartTimeOfEmptyDay", Fixture::Schedule, {},
                      {"SELECT max(starttime) as UltimaOra FROM [HEAD] WHERE [NScheduler]=?", {6}}, "UltimaOra", {"<null>"}},
        StatementCase{"SpotsOfADay", Fixture::Schedule, {},
                      {"SELECT COUNT([Filename]) AS Brani FROM [LIST] WHERE [NPlaylist]=?", {0}}, "Brani", {"4"}},
        StatementCase{"StartTimeClash", Fixture::Schedule, {},
                      {"SELECT * FROM [HEAD] WHERE [HEAD].[ID]<>? AND [StartTime]=? AND [NScheduler]=? ORDER BY ID DESC LIMIT 1",
                       {1, dbTimeText(9, 5), 0}}, "ID", {"2"}},
        StatementCase{"NoClashWithItself", Fixture::Schedule, {},
                      {"SELECT * FROM [HEAD] WHERE [HEAD].[ID]<>? AND [StartTime]=? AND [NScheduler]=? ORDER BY ID DESC LIMIT 1",
                       {2, dbTimeText(9, 5), 0}}, "ID", {}},
        StatementCase{"NoClashOnAnotherDay", Fixture::Schedule, {},
                      {"SELECT * FROM [HEAD] WHERE [HEAD].[ID]<>? AND [StartTime]=? AND [NScheduler]=? ORDER BY ID DESC LIMIT 1",
                       {1, dbTimeText(9, 5), 1}}, "ID", {}},
        StatementCase{"Report", Fixture::Schedule, {}, scheduleReport(), "NScheduler,StartTime,Spot1,Spot2",
                      {"0|09:05:00|x.mp3|Spot'2.mp3", "0|10:00:00|y.mp3|<null>", "0|23:59:00|<null>|<null>", "1|08:30:00|x.mp3|<null>"}},
        StatementCase{"ExportFilesByName", Fixture::Schedule, {},
                      {"SELECT * FROM [List] ORDER BY [FileName] ASC", {}}, "FileName",
                      {"Spot'2.mp3", "x.mp3", "x.mp3", "y.mp3", "z.mp3"}},
        StatementCase{"ExportJoin", Fixture::Schedule, {},
                      {"SELECT [HEAD].[StartTime],[List].[NPlaylist],[List].[IDSched],[List].[Pos],[List].[FileName],"
                       "[List].[FilePath],[List].[Alias] FROM [List] INNER JOIN [HEAD] ON [HEAD].[ID]=[LIST].[IDSched] "
                       "ORDER BY [List].[NPlaylist],[HEAD].[StartTime],[List].[IDSched],[List].[Pos] ASC", {}},
                      "NPlaylist,StartTime,Pos,FileName,Alias",
                      {"0|09:05:00|1|x.mp3|<null>", "0|09:05:00|2|Spot'2.mp3|<null>", "0|09:05:00|3|z.mp3|<null>",
                       "0|10:00:00|1|y.mp3|<null>", "1|08:30:00|1|x.mp3|<null>"}},
        StatementCase{"RemoveSpot", Fixture::Schedule, {{"DELETE FROM [List] WHERE [Pos]=? AND IDSched=?", {2, 2}}},
                      kSpotsOfSegment2, "Pos,FileName", {"1|x.mp3", "3|z.mp3"}},
        StatementCase{"ChangeStartTimeResorts", Fixture::Schedule, {{"UPDATE [HEAD] SET [StartTime]=? WHERE ID=?", {dbTimeText(7, 5), 3}}},
                      {"SELECT [ID] FROM [HEAD] WHERE [NScheduler]=? ORDER BY [StartTime] ASC", {0}}, "ID", {"3", "2", "1"}},
        StatementCase{"RemoveSegmentAndItsSpots", Fixture::Schedule,
                      {{"DELETE FROM [HEAD] WHERE [ID]=?", {2}}, {"DELETE FROM [List] WHERE [IDSched]=?", {2}}},
                      kAllRowsById, "ID", {"4", "5"}},
        StatementCase{"CopySpotToNewSegment", Fixture::Schedule,
                      {{"INSERT INTO [LIST] ([Pos],[FileName],[FilePath],[Alias],[NPlaylist],[IDSched]) VALUES(?,?,?,?,?,?)",
                        {2, "Spot'2.mp3", "/s/", "", 0, 9}}},
                      {"SELECT * FROM [LIST] WHERE [IDSched]=? ORDER BY ID DESC", {9}}, "ID,Pos,FileName,Alias,NPlaylist",
                      {"6|2|Spot'2.mp3||0"}},
        StatementCase{"ExportAliases", Fixture::Schedule,
                      {{"UPDATE [List] SET Alias=?", {"old"}}, {"UPDATE [List] SET Alias=NULL", {}},
                       {"UPDATE [List] SET Alias=? WHERE [Filename]=? AND [FilePath]=?", {"FILE0001.mp3", "x.mp3", "/s/"}},
                       {"UPDATE [List] SET Alias=? WHERE [Filename]=? AND [FilePath]=?", {"FILE0002.mp3", "Spot'2.mp3", "/s/"}},
                       {"UPDATE [List] SET [FilePath]=?", {"/p/"}}},
                      kAllRowsById, "FileName,FilePath,Alias",
                      {"x.mp3|/p/|FILE0001.mp3", "Spot'2.mp3|/p/|FILE0002.mp3", "z.mp3|/p/|<null>", "y.mp3|/p/|<null>",
                       "x.mp3|/p/|FILE0001.mp3"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
