/*
 * Checks RowSet, a cursor over one query on the template database: moving between rows and past
 * either end, finding a row by one comparison, appending, setting, storing and deleting rows, and
 * how rows show changes made meanwhile by separate statements. Each test builds its own
 * TemplateDb, usually fills it with fillPlaylists or fillSchedule, and opens the set through
 * t.db(). The outcome is checked through the set itself and by reading the table back with
 * readRows or queryValue. The last group replays the editors' uses: input associations, a playlist
 * swap, new segments, renumbering spots, the segment grid and the export walk.
 */
#include "DbTestSupport.h"

#include "app/RowSet.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Playlist 1 by place: with fillPlaylists, positions 1, 2 and 3 are IDs 1, 2 and 5, and each row's
// Pos equals its position.
const QString kPlaylistOne = "SELECT * FROM [List] WHERE [NPlaylist]=? ORDER BY [Pos] ASC";
// All five List rows by ID, so after fillPlaylists the position of a row equals its ID.
const QString kAllById = "SELECT * FROM [List] ORDER BY [ID] ASC";

// Runs moves written as words: first, last, next, previous, toN. Returns the last move's result.
bool runMoves(RowSet& rows, const QString& moves)
{
    // Starting from true lets an empty move string report success, as the Opened case expects.
    bool result = true;
    // SkipEmptyParts ignores doubled or leading spaces between words.
    for (const QString& move : moves.split(' ', Qt::SkipEmptyParts)) {
        // Words are checked in this order; for "toN" the text after "to" goes through toInt, which
        // gives 0 for a missing or non-numeric number, so "to" alone calls moveTo(0). An unknown
        // word records a test failure and leaves result as it was.
        if (move == "first")
            result = rows.moveFirst();
        else if (move == "last")
            result = rows.moveLast();
        else if (move == "next")
            result = rows.moveNext();
        else if (move == "previous")
            result = rows.movePrevious();
        else if (move.startsWith("to"))
            result = rows.moveTo(move.mid(2).toInt());
        else
            ADD_FAILURE() << "unknown move " << move.toStdString();
    }
    // Only the last move's result comes back; earlier failures are not kept.
    return result;
}

// One move case: the words for runMoves, the expected result of the last move, then the position
// (0 when off either end) and the Bof and Eof flags afterwards.
struct MoveCase {
    const char* name;
    const char* moves;
    bool result;
    int position;
    bool bof;
    bool eof;
};

// gtest finds this overload for the parameter and prints just the case name instead of the
// struct's bytes.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class RowSetMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(RowSetMoves, ReachTheExpectedRow)
{
    const MoveCase& c = GetParam();
    TemplateDb t;
    fillPlaylists(t);
    RowSet rows;
    // Playlist 1 has three rows, and a newly opened set stands on the first.
    ASSERT_TRUE(rows.open(t.db(), kPlaylistOne, {1}));
    EXPECT_EQ(runMoves(rows, c.moves), c.result);
    EXPECT_EQ(rows.position(), c.position);
    EXPECT_EQ(rows.isBof(), c.bof);
    EXPECT_EQ(rows.isEof(), c.eof);
    // No move changes the count of rows.
    EXPECT_EQ(rows.count(), 3);
    // Since Pos equals the position in playlist 1, the Pos value confirms the row reached; off
    // either end value gives an invalid QVariant rather than a null one.
    if (c.position > 0)
        EXPECT_EQ(rows.value("Pos").toInt(), c.position); // playlist 1 holds places 1..3
    else
        EXPECT_FALSE(rows.value("Pos").isValid());
}

// Moving next from the last row reaches Eof, position 0, and returns false; a further next stays
// there, and previous from Eof returns to row 3. Previous from the first row reaches Bof in the
// same way. moveTo accepts only 1..count: "to2 to4" and "to2 to0" both return false and stay on
// row 2.
INSTANTIATE_TEST_SUITE_P(
    RowSet, RowSetMoves,
    ::testing::Values(MoveCase{"Opened", "", true, 1, false, false}, MoveCase{"Last", "last", true, 3, false, false},
                      MoveCase{"NextFromLast", "last next", false, 0, false, true},
                      MoveCase{"NextAtEof", "last next next", false, 0, false, true},
                      MoveCase{"PreviousFromEof", "last next previous", true, 3, false, false},
                      MoveCase{"PreviousFromFirst", "previous", false, 0, true, false},
                      MoveCase{"PreviousAtBof", "previous previous", false, 0, true, false},
                      MoveCase{"NextFromBof", "previous next", true, 1, false, false},
                      MoveCase{"WalkToEnd", "next next next", false, 0, false, true},
                      MoveCase{"FirstAfterEof", "last next first", true, 1, false, false},
                      MoveCase{"ToPosition", "to3 to2", true, 2, false, false},
                      MoveCase{"ToBeyondLastChangesNothing", "to2 to4", false, 2, false, false},
                      MoveCase{"ToZeroChangesNothing", "to2 to0", false, 2, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RowSet, EmptySetIsAtBothEnds)
{
    TemplateDb t;
    fillPlaylists(t);
    RowSet rows;
    // No entry has playlist 9, so the set opens without rows and stands at Bof and Eof at once
    // with position 0.
    ASSERT_TRUE(rows.open(t.db(), kPlaylistOne, {9}));
    EXPECT_EQ(rows.count(), 0);
    EXPECT_TRUE(rows.isBof());
    EXPECT_TRUE(rows.isEof());
    EXPECT_EQ(rows.position(), 0);
    // Each move is run on its own; every one fails on an empty set.
    for (const char* move : {"first", "last", "next", "previous", "to1"})
        EXPECT_FALSE(runMoves(rows, move)) << move;
    EXPECT_TRUE(rows.isEof());
    // The field names still come from the query, in the table's column order, even with no rows.
    EXPECT_EQ(rows.fieldNames(), QStringList({"ID", "NPlaylist", "Pos", "FileName", "FilePath", "Alias", "IDSched"}));
}

// ---- find ----

struct FindCase {
    // Moves run before the find, the criterion text, whether find is expected to succeed and the
    // position afterwards (0 at Eof).
    const char* name;
    const char* moves;
    const char* criterion;
    bool found;
    int position;
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

class RowSetFind : public ::testing::TestWithParam<FindCase> {};

TEST_P(RowSetFind, StopsOnTheFirstMatchFromTheCurrentRowOrAtEof)
{
    const FindCase& c = GetParam();
    TemplateDb t;
    fillPlaylists(t); // by ID: 1 b.mp3, 2 Rock'n'Roll.mp3, 3 a.mp3, 4 Rock'n'Roll.mp3, 5 A.mp3
    RowSet rows;
    ASSERT_TRUE(rows.open(t.db(), kAllById));
    // The moves' result is ignored; they only choose the row where the search starts.
    runMoves(rows, c.moves);
    // The search starts at the current row and includes it: from ID 2 it stops on ID 2, from ID 3
    // it goes on to ID 4.
    EXPECT_EQ(rows.find(c.criterion), c.found);
    EXPECT_EQ(rows.position(), c.position);
    // A failed find leaves the set at Eof.
    EXPECT_EQ(rows.isEof(), !c.found);
    // The table still holds all five rows, so no criterion, not even the one carrying a DELETE,
    // changed any data.
    EXPECT_EQ(shown(t.db().queryValue("SELECT COUNT(*) AS n FROM [List]", {}, "n")), "5");
}

// A criterion is one field, one comparison such as =, <>, < or >=, and one number or quoted text
// with apostrophes doubled; field names match without case, bracketed or not. 'A.mp3' matches only
// ID 5, not a.mp3; Pos='3' matches the number 3 and ID=2.0 matches ID 2. A null Alias equals
// nothing. LIKE, OR, a second statement, a sub-select, an unclosed quote, an unknown field, a
// missing side or an empty text make find return false.
INSTANTIATE_TEST_SUITE_P(
    RowSet, RowSetFind,
    ::testing::Values(
        FindCase{"ById", "", "ID=4", true, 4}, FindCase{"ByPlace", "", "Pos=3", true, 5},
        FindCase{"FirstMatch", "", "FileName='Rock''n''Roll.mp3'", true, 2},
        FindCase{"CurrentRowCounts", "to2", "FileName='Rock''n''Roll.mp3'", true, 2},
        FindCase{"NextMatchAfterCurrent", "to3", "FileName='Rock''n''Roll.mp3'", true, 4},
        FindCase{"NothingAfterCurrent", "to5", "Pos=2", false, 0},
        FindCase{"FromBof", "previous", "ID=1", true, 1}, FindCase{"AtEof", "last next", "ID=1", false, 0},
        FindCase{"FieldNameWithoutCaseInBrackets", "", "[pos] >= 3", true, 5},
        FindCase{"NotEqual", "", "NPlaylist<>1", true, 3}, FindCase{"Less", "to2", "ID<3", true, 2},
        FindCase{"TextExactly", "", "FileName='A.mp3'", true, 5}, FindCase{"NumberAsText", "", "Pos='3'", true, 5},
        FindCase{"Decimal", "", "ID=2.0", true, 2}, FindCase{"Negative", "", "ID=-1", false, 0},
        FindCase{"NullMatchesNothing", "", "Alias=''", false, 0},
        FindCase{"RefusesOr", "", "Pos=1 OR 1=1", false, 0}, FindCase{"RefusesUnknownField", "", "Nope=1", false, 0},
        FindCase{"RefusesMissingValue", "", "Pos=", false, 0}, FindCase{"RefusesMissingField", "", "=1", false, 0},
        FindCase{"RefusesSecondStatement", "", "Pos=1; DELETE FROM [List]", false, 0},
        FindCase{"RefusesOpenText", "", "FileName='b.mp3", false, 0},
        FindCase{"RefusesSubSelect", "", "ID=(SELECT 1)", false, 0}, FindCase{"RefusesEmpty", "", "", false, 0},
        FindCase{"RefusesOtherOperators", "", "FileName LIKE 'b%'", false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- append, set, store, delete ----

TEST(RowSet, AppendCountsAtOnceAndStoreReadsTheNewId)
{
    TemplateDb t;
    fillPlaylists(t);
    RowSet rows;
    ASSERT_TRUE(rows.open(t.db(), kPlaylistOne, {1}));
    ASSERT_TRUE(rows.isEditable());
    // addNew counts the new row at once and makes it current at position 4, before anything is
    // stored.
    ASSERT_TRUE(rows.addNew());
    EXPECT_EQ(rows.count(), 4);
    EXPECT_EQ(rows.position(), 4);
    EXPECT_TRUE(rows.isEditing());
    // ID stays null until store reads back the value the database gave.
    EXPECT_TRUE(rows.value("ID").isNull());
    EXPECT_TRUE(rows.setValue("FileName", "new.mp3"));
    // setValue matches field names without case, as "filepath" shows.
    EXPECT_TRUE(rows.setValue("filepath", "/m/"));
    EXPECT_TRUE(rows.setValue("NPlaylist", 1));
    EXPECT_TRUE(rows.setValue("Pos", 4));
    EXPECT_EQ(rows.value("FileName").toString(), "new.mp3");
    // store ends the edit but keeps the row current.
    ASSERT_TRUE(rows.store());
    EXPECT_FALSE(rows.isEditing());
    // fillPlaylists used IDs 1..5, so the stored row gets 6.
    EXPECT_EQ(rows.value("ID").toLongLong(), 6);
    // Alias was never set, so the row holds null there.
    EXPECT_TRUE(rows.value("Alias").isNull());
    // The row counted by addNew is not counted again when stored.
    EXPECT_EQ(rows.count(), 4);
    EXPECT_EQ(readRows(t.db(), "SELECT * FROM [List] WHERE [ID]=6", {}, "NPlaylist,Pos,FileName,FilePath,Alias"),
              QStringList{"1|4|new.mp3|/m/|<null>"});
}

TEST(RowSet, AppendedRowWithoutValuesIsStoredAsNulls)
{
    TemplateDb t;
    RowSet rows;
    // The template's HEAD table has no rows here, so the set opens empty and the first stored row
    // gets ID 1.
    ASSERT_TRUE(rows.open(t.db(), "SELECT * FROM [HEAD] ORDER BY ID DESC LIMIT 1"));
    ASSERT_TRUE(rows.addNew());
    ASSERT_TRUE(rows.store());
    EXPECT_EQ(rows.value("ID").toLongLong(), 1);
    // Every column left unset reads as a valid QVariant that is null, not as an invalid one.
    for (const char* field : {"NScheduler", "StartTime", "Descript"}) {
        EXPECT_TRUE(rows.value(field).isValid()) << field;
        EXPECT_TRUE(rows.value(field).isNull()) << field;
    }
}

TEST(RowSet, MovingOffAPendingEditStoresItClosingDropsIt)
{
    TemplateDb t;
    fillPlaylists(t);
    RowSet rows;
    ASSERT_TRUE(rows.open(t.db(), kPlaylistOne, {1}));
    // Setting a value on the first row (ID 1) starts an edit without store being called.
    rows.setValue("Alias", "kept.mp3");
    // Moving off the row stores the pending Alias, as the final read shows.
    rows.moveNext();
    rows.addNew();
    rows.setValue("NPlaylist", 1);
    // Leaving the appended row stores it as ID 6, so the set now counts four rows.
    rows.moveFirst();
    EXPECT_EQ(rows.count(), 4);
    // This edit is still pending when close runs, so close drops it and ID 1 keeps kept.mp3.
    rows.setValue("Alias", "dropped.mp3");
    rows.close();
    EXPECT_EQ(readRows(t.db(), "SELECT * FROM [List] WHERE [NPlaylist]=1 ORDER BY [ID]", {}, "ID,Alias"),
              QStringList({"1|kept.mp3", "2|<null>", "5|<null>", "6|<null>"}));
}

TEST(RowSet, OnlyTableColumnsOfAKeyedSetCanBeSet)
{
    TemplateDb t;
    fillSchedule(t);
    RowSet segments;
    // One table with a sub-select column still makes an editable set; only the plain HEAD columns
    // can be set, and even there not the key ID.
    const QString grid = "SELECT [HEAD].ID,[HEAD].[StartTime],(SELECT [FileName] FROM [List] WHERE IDSched=[HEAD].ID "
                         "AND Pos=1) AS Spot1 FROM [HEAD] WHERE [NScheduler]=? ORDER BY [StartTime] ASC";
    ASSERT_TRUE(segments.open(t.db(), grid, {0}));
    EXPECT_TRUE(segments.isEditable());
    // Refused: the key ID, the computed Spot1, and a name the query lacks.
    EXPECT_FALSE(segments.setValue("ID", 99));
    EXPECT_FALSE(segments.setValue("Spot1", "x.mp3"));
    EXPECT_FALSE(segments.setValue("Nope", 1));
    // Day 0's first segment by start time is segment 2 at 09:05; this moves it to 09:06, which the
    // join below reads as "09:06:00".
    EXPECT_TRUE(segments.setValue("StartTime", dbTimeText(9, 6)));
    EXPECT_TRUE(segments.store());

    RowSet join;
    // A set over a join is read-only: setting, appending and deleting are refused, while count and
    // find still work.
    ASSERT_TRUE(join.open(t.db(), "SELECT [HEAD].[StartTime],[List].[ID],[List].[FileName] FROM [List] "
                                  "INNER JOIN [HEAD] ON [HEAD].[ID]=[List].[IDSched] ORDER BY [List].[ID]"));
    EXPECT_FALSE(join.isEditable());
    EXPECT_EQ(join.count(), 5);
    EXPECT_FALSE(join.setValue("FileName", "changed.mp3"));
    EXPECT_FALSE(join.addNew());
    EXPECT_FALSE(join.deleteCurrent());
    // z.mp3 is a spot of segment 2, so its joined StartTime shows the time stored above.
    EXPECT_TRUE(join.find("FileName='z.mp3'"));
    EXPECT_EQ(join.value("StartTime").toString(), "09:06:00");
}

// One delete case: the moves that choose the row, the IDs of playlist 1 left in the table, and the
// position and shown file name of the current row afterwards.
struct DeleteCase {
    const char* name;
    const char* moves;
    QStringList left;   // IDs of playlist 1 left in the table
    int position;       // current afterwards
    const char* fileName;
};

void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

class RowSetDelete : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(RowSetDelete, RemovesTheRowAndKeepsCountAndCurrentRowRight)
{
    const DeleteCase& c = GetParam();
    TemplateDb t;
    fillPlaylists(t); // playlist 1 by place: ID 1 b.mp3, ID 2 Rock'n'Roll.mp3, ID 5 A.mp3
    RowSet rows;
    ASSERT_TRUE(rows.open(t.db(), kPlaylistOne, {1}));
    runMoves(rows, c.moves);
    // Deleting removes the row from the table at once, with no store call.
    EXPECT_TRUE(rows.deleteCurrent());
    EXPECT_EQ(rows.count(), c.left.size());
    EXPECT_EQ(rows.position(), c.position);
    EXPECT_EQ(shown(rows.value("FileName")), c.fileName);
    EXPECT_EQ(readRows(t.db(), "SELECT [ID] FROM [List] WHERE [NPlaylist]=1 ORDER BY [ID]", {}, "ID"), c.left);
}

// Deleting the first or a middle row makes the following row current at the same position;
// deleting the last makes the new last row current, here position 2 with Rock'n'Roll.mp3.
INSTANTIATE_TEST_SUITE_P(
    RowSet, RowSetDelete,
    ::testing::Values(DeleteCase{"FirstFollowingBecomesCurrent", "", {"2", "5"}, 1, "Rock'n'Roll.mp3"},
                      DeleteCase{"MiddleFollowingBecomesCurrent", "next", {"1", "5"}, 2, "A.mp3"},
                      DeleteCase{"LastPreviousBecomesCurrent", "last", {"1", "2"}, 2, "Rock'n'Roll.mp3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RowSet, DeletingTheOnlyRowOrAnUnstoredOneLeavesTheTableRight)
{
    TemplateDb t;
    t.addEntry(1, 1, "only.mp3", "/m/");
    RowSet rows;
    ASSERT_TRUE(rows.open(t.db(), kPlaylistOne, {1}));
    // The appended row is never stored, so deleting it only takes it out of the set: the count
    // returns to 1 and the stored row at position 1 becomes current.
    ASSERT_TRUE(rows.addNew());
    rows.setValue("NPlaylist", 1);
    ASSERT_TRUE(rows.deleteCurrent());
    EXPECT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.position(), 1);
    // Deleting the only stored row empties the set, leaving it at both ends, and a further delete
    // fails.
    ASSERT_TRUE(rows.deleteCurrent());
    EXPECT_EQ(rows.count(), 0);
    EXPECT_TRUE(rows.isBof() && rows.isEof());
    EXPECT_FALSE(rows.deleteCurrent());
    // The table is empty, so neither the unstored row nor the deleted one remains.
    EXPECT_EQ(shown(t.db().queryValue("SELECT COUNT(*) AS n FROM [List]", {}, "n")), "0");
}

TEST(RowSet, AFailedStoreChangesNothing)
{
    TemplateDb t;
    fillSchedule(t);
    RowSet rows;
    ASSERT_TRUE(rows.open(t.db(), "SELECT * FROM [HEAD] WHERE [NScheduler]=? ORDER BY [StartTime] ASC", {0}));
    ASSERT_TRUE(rows.addNew());
    rows.setValue("StartTime", "8:30"); // not a stored time
    // store fails and the connection keeps an error text for it.
    EXPECT_FALSE(rows.store());
    EXPECT_FALSE(t.db().lastError().text().isEmpty());
    // The row that could not be stored leaves the set: day 0 keeps its three segments and the set
    // stands at Eof.
    EXPECT_EQ(rows.count(), 3);
    EXPECT_TRUE(rows.isEof());

    rows.moveFirst();
    // The first row by start time is segment 2 at 09:05; after the refused time the row reads its
    // stored value again.
    rows.setValue("StartTime", "25:00:00");
    EXPECT_FALSE(rows.store());
    EXPECT_EQ(rows.value("StartTime").toString(), "09:05:00");

    // A row that a statement deleted meanwhile cannot be stored again.
    ASSERT_TRUE(t.db().execute("DELETE FROM [HEAD] WHERE [ID]=?", {rows.value("ID")}));
    rows.setValue("StartTime", "09:10:00");
    EXPECT_FALSE(rows.store());
    // Four segments minus the one deleted by the statement leaves three; none of the failed stores
    // added a row.
    EXPECT_EQ(shown(t.db().queryValue("SELECT COUNT(*) AS n FROM [HEAD]", {}, "n")), "3");
}

// ---- what a row shows ----

TEST(RowSet, ARowReachedAfterAStatementShowsTheChange)
{
    TemplateDb t;
    fillPlaylists(t);
    RowSet rows;
    ASSERT_TRUE(rows.open(t.db(), kPlaylistOne, {1}));
    // Both statements run behind the open set: ID 5 gets a new name and alias, ID 2 is deleted.
    ASSERT_TRUE(t.db().execute("UPDATE [List] SET [FileName]=?, [Alias]=? WHERE [ID]=?", {"renamed.mp3", "P01-003.mp3", 5}));
    ASSERT_TRUE(t.db().execute("DELETE FROM [List] WHERE [ID]=?", {2}));
    rows.moveNext();
    // The deleted ID 2 is still reached and still reads its ID, but its FileName reads null.
    EXPECT_EQ(rows.count(), 3); // until a re-query the set keeps its rows
    EXPECT_TRUE(rows.value("FileName").isNull());
    EXPECT_EQ(rows.value("ID").toLongLong(), 2);
    rows.moveNext();
    // ID 5 is read again when reached, so the statement's changes show.
    EXPECT_EQ(rows.value("FileName").toString(), "renamed.mp3");
    EXPECT_EQ(rows.value("Alias").toString(), "P01-003.mp3");
}

TEST(RowSet, RequeryShowsEveryChangeAndMakesTheFirstRowCurrent)
{
    TemplateDb t;
    fillPlaylists(t);
    RowSet rows;
    ASSERT_TRUE(rows.open(t.db(), kPlaylistOne, {1}));
    rows.moveLast();
    // Place 0 sorts before places 1..3, so this entry comes first once re-queried.
    t.addEntry(1, 0, "first now.mp3", "/m/");
    ASSERT_TRUE(t.db().execute("DELETE FROM [List] WHERE [ID]=?", {2}));
    // The spy starts after the statements, so only the signal from requery is counted.
    QSignalSpy reset(&rows, &RowSet::rowsChanged);
    ASSERT_TRUE(rows.requery());
    EXPECT_EQ(reset.count(), 1);
    // Three rows before, minus deleted ID 2, plus the new entry, gives three again; the new entry
    // is current.
    EXPECT_EQ(rows.count(), 3);
    EXPECT_EQ(rows.position(), 1);
    EXPECT_EQ(rows.value("FileName").toString(), "first now.mp3");
}

TEST(RowSet, NullReadsAsNullUnknownAsInvalid)
{
    TemplateDb t;
    fillPlaylists(t);
    RowSet rows;
    ASSERT_TRUE(rows.open(t.db(), kPlaylistOne, {1}));
    EXPECT_TRUE(rows.value("Alias").isValid());
    EXPECT_TRUE(rows.value("Alias").isNull());
    EXPECT_TRUE(rows.value("IDSched").isNull());
    // A name the query lacks gives an invalid QVariant, while a null field gives a valid null one.
    EXPECT_FALSE(rows.value("NoSuchField").isValid());
    // Field names match without case.
    EXPECT_EQ(rows.value("FILENAME").toString(), "b.mp3");
}

// ---- the editors' uses ----

// Storing an input association: find the combination, append when not found, otherwise reuse
// the row found; removing: find and delete.
TEST(RowSetUse, InputAssociationsStoreReplaceAndRemove)
{
    TemplateDb t("inputcfg.mdb");
    RowSet rows;
    // The inputcfg.mdb database gets no filler, so its List starts empty.
    ASSERT_TRUE(rows.open(t.db(), "SELECT * FROM [List] ORDER BY [Pos] ASC"));
    auto associate = [&](int combination, const QString& file) {
        // find starts at the current row, so each search first goes back to the first row.
        rows.moveFirst();
        rows.find("Pos=" + QString::number(combination));
        // Eof after the find means no row holds this combination yet.
        if (rows.isEof())
            rows.addNew();
        rows.setValue("FileName", file);
        rows.setValue("FilePath", "/music/");
        rows.setValue("Pos", combination);
        rows.setValue("Alias", QString::number(combination) + ".mp3");
        rows.setValue("NPlaylist", 1);
        EXPECT_TRUE(rows.store());
        // requery re-reads the set in place order so the next search sees the stored row.
        rows.requery();
        rows.moveLast();
    };
    associate(5, "door.mp3");
    associate(255, "all.mp3");
    // The second 5 reuses row ID 1 and replaces its file; 12 is new, gets ID 3 and sorts between 5
    // and 255.
    associate(5, "bell.mp3");
    associate(12, "door.mp3");
    EXPECT_EQ(rows.count(), 3);
    EXPECT_EQ(readRows(t.db(), "SELECT * FROM [List] ORDER BY [Pos] ASC", {}, "ID,Pos,FileName,Alias"),
              QStringList({"1|5|bell.mp3|5.mp3", "3|12|door.mp3|12.mp3", "2|255|all.mp3|255.mp3"}));

    rows.moveFirst();
    ASSERT_TRUE(rows.find("Pos=12"));
    // deleteCurrent removes the row found for 12; the next search for it fails and two rows
    // remain.
    ASSERT_TRUE(rows.deleteCurrent());
    rows.moveFirst();
    EXPECT_FALSE(rows.find("Pos=12"));
    EXPECT_EQ(rows.count(), 2);
}

// Moving a playlist entry up: B takes A's place through the row set, A takes B's by a statement,
// then the re-queried set finds A again.
TEST(RowSetUse, PlaylistSwapThroughRowSetAndStatement)
{
    TemplateDb t;
    fillPlaylists(t);
    RowSet rows;
    ASSERT_TRUE(rows.open(t.db(), kPlaylistOne, {1}));
    rows.moveLast(); // A: ID 5 at place 3
    const QVariant idA = rows.value("ID");
    const QVariant posA = rows.value("Pos");
    rows.movePrevious(); // B
    const QVariant posB = rows.value("Pos");
    // B, ID 2 at place 2, takes A's place 3 through the set.
    rows.setValue("Pos", posA);
    ASSERT_TRUE(rows.store());
    // The statement gives A (ID 5) B's former place 2.
    ASSERT_TRUE(t.db().execute("UPDATE [List] SET [Pos]=? WHERE ID=?", {posB, idA}));
    rows.requery();
    ASSERT_TRUE(rows.find("ID=" + idA.toString()));
    // After requery the order is b, A, Rock'n'Roll, so the find for A stops at position 2.
    EXPECT_EQ(rows.position(), 2);
    EXPECT_EQ(readRows(t.db(), kPlaylistOne, {1}, "FileName"), QStringList({"b.mp3", "A.mp3", "Rock'n'Roll.mp3"}));
}

TEST(RowSetUse, NewSegmentReadsItsIdBack)
{
    TemplateDb t;
    fillSchedule(t);
    // Only the newest segment: descending ID with LIMIT 1.
    const QString newest = "SELECT * FROM [HEAD] ORDER BY ID DESC LIMIT 1";
    RowSet rows;
    ASSERT_TRUE(rows.open(t.db(), newest));
    rows.addNew();
    rows.setValue("NScheduler", 3);
    // The time carries 30 seconds, but the stored start reads back as 07:45:00.
    rows.setValue("StartTime", dbTimeText(QTime(7, 45, 30)));
    ASSERT_TRUE(rows.store());
    const qlonglong stored = rows.value("ID").toLongLong();
    rows.close();
    ASSERT_TRUE(rows.open(t.db(), newest));
    EXPECT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.value("ID").toLongLong(), stored);
    // fillSchedule made segments 1..4, so the new one is 5.
    EXPECT_EQ(stored, 5);
    EXPECT_EQ(rows.value("StartTime").toString(), "07:45:00");
}

TEST(RowSetUse, RenumberSpotsWalkStoresChangedPlaces)
{
    TemplateDb t;
    fillSchedule(t);
    // Removes x.mp3 at place 1 of segment 2, leaving Spot'2.mp3 at 2 and z.mp3 at 3.
    ASSERT_TRUE(t.db().execute("DELETE FROM [List] WHERE [Pos]=? AND IDSched=?", {1, 2}));
    // A spot of segment 1 at place 7, after y.mp3 at place 1.
    t.addEntry(0, 7, "late.mp3", "/s/", {}, 1);
    RowSet rows;
    ASSERT_TRUE(rows.open(t.db(), "SELECT * FROM [List] ORDER BY [IDSched],[Pos] ASC"));
    int counter = 0;
    QVariant segment;
    for (rows.moveFirst(); !rows.isEof(); rows.moveNext()) {
        // counter restarts at 1 whenever IDSched differs from the previous row's; the null
        // QVariant at the start equals no IDSched, so the first row gets 1.
        counter = rows.value("IDSched") == segment ? counter + 1 : 1;
        segment = rows.value("IDSched");
        // Only rows whose place is wrong are set and stored, before the next move.
        if (rows.value("Pos").toInt() != counter) {
            rows.setValue("Pos", counter);
            EXPECT_TRUE(rows.store());
        }
    }
    // Segment 1 becomes y at 1 and late at 2, segment 2 becomes Spot'2 at 1 and z at 2; segment 4
    // was already right.
    EXPECT_EQ(readRows(t.db(), "SELECT * FROM [List] ORDER BY [IDSched],[Pos]", {}, "IDSched,Pos,FileName"),
              QStringList({"1|1|y.mp3", "1|2|late.mp3", "2|1|Spot'2.mp3", "2|2|z.mp3", "4|1|x.mp3"}));
}

// The segment grid's rows are re-read with their sub-selects and bound day values, so a spot
// added by a statement shows in its segment's row once the row is reached.
TEST(RowSetUse, SegmentGridRowShowsNewSpots)
{
    TemplateDb t;
    fillSchedule(t);
    const QString grid = "SELECT [HEAD].ID,[HEAD].[StartTime],"
                         "(SELECT [Filename] FROM [List] WHERE [NPlaylist]=? AND Pos=? AND IDSched=[HEAD].ID LIMIT 1) AS Spot1,"
                         "(SELECT [Filename] FROM [List] WHERE [NPlaylist]=? AND Pos=? AND IDSched=[HEAD].ID LIMIT 1) AS Spot2 "
                         "FROM [HEAD] WHERE [NScheduler]=? ORDER BY [StartTime] ASC";
    RowSet rows;
    // Values bind in the order of the ? marks: day 0 and place 1 for Spot1, day 0 and place 2 for
    // Spot2, then day 0 for NScheduler.
    ASSERT_TRUE(rows.open(t.db(), grid, {0, 1, 0, 2, 0}));
    ASSERT_TRUE(rows.isEditable());
    // Segment 1 gets a place-2 spot on day 0, plus one on day 1 that Spot2's day value leaves out.
    t.addEntry(0, 2, "second.mp3", "/s/", {}, 1);
    t.addEntry(1, 2, "other day.mp3", "/s/", {}, 1);
    ASSERT_TRUE(rows.find("ID=1"));
    // Segment 1 at 10:00 comes after segment 2 at 09:05, so it is row 2.
    EXPECT_EQ(rows.position(), 2);
    EXPECT_EQ(shown(rows.value("Spot1")), "y.mp3");
    // Reaching the row ran its sub-selects again, so the spot added after opening shows.
    EXPECT_EQ(shown(rows.value("Spot2")), "second.mp3");
    EXPECT_EQ(rows.value("StartTime").toString(), "10:00:00");
}

// The export walks every entry; an alias given by a statement to all rows of the same file
// shows on the later rows when they are reached, so each file gets one alias.
TEST(RowSetUse, ExportWalkSeesAliasesGivenByStatements)
{
    TemplateDb t;
    fillPlaylists(t);
    RowSet rows;
    ASSERT_TRUE(rows.open(t.db(), "SELECT * FROM [List] ORDER BY [NPlaylist] ASC,[Pos] ASC"));
    int given = 0;
    // Rows in order: IDs 1 b, 2 Rock'n'Roll, 5 A, 3 a, 4 Rock'n'Roll.
    for (rows.moveFirst(); !rows.isEof(); rows.moveNext()) {
        // A row that an earlier statement already gave an alias is skipped, so ID 4 keeps
        // FILE2.mp3.
        if (!rows.value("Alias").isNull())
            continue;
        ++given;
        // Gives the alias to every row of the same file and folder that still has none; a.mp3 and
        // A.mp3 get different aliases, so this name comparison keeps case.
        ASSERT_TRUE(t.db().execute("UPDATE [List] SET [Alias]=? WHERE [Filename]=? AND [Filepath]=? AND [Alias] IS NULL",
                                   {QString("FILE%1.mp3").arg(given), rows.value("FileName"), rows.value("FilePath")}));
    }
    EXPECT_EQ(given, 4);
    EXPECT_EQ(readRows(t.db(), kAllById, {}, "FileName,Alias"),
              QStringList({"b.mp3|FILE1.mp3", "Rock'n'Roll.mp3|FILE2.mp3", "a.mp3|FILE4.mp3", "Rock'n'Roll.mp3|FILE2.mp3",
                           "A.mp3|FILE3.mp3"}));
}

} // namespace
