// The playlist database: numbering by player type and mode, positions, moves, shuffle, named
// playlists and the working copy.
#include "PlaylistFixture.h"

#include "app/RowSet.h"
#include "project/PlayerModel.h"
#include "playlist/PlaylistDb.h"
#include "playlist/PlaylistModes.h"

#include <QFile>
#include <QSet>

namespace {

// ---- numbering by player type and mode ----

struct ModeCase {
    const char* name;
    // Passed with mode to PlayerModel::fromNumbers, with 0 as its second number.
    int type;
    int mode;
    // Whether the layout edits several playlists.
    bool multi;
    PlaylistChooser chooser;
    // Expected value of the layout's inputBoxes flag.
    bool inputBoxes;
    QStringList texts;          // the chooser's items
    QList<int> playlistOfItem;  // the playlist each item edits
};

// Lets gtest print a case by its name.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class PlaylistModeTest : public PlaylistTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(PlaylistModeTest, ChooserItemsAndTheirPlaylists)
{
    const ModeCase& c = GetParam();
    // The layout comes from the player model, so each case checks the mapping from type and mode
    // to chooser, not a hand-built layout.
    const PlaylistLayout layout = PlayerModel::fromNumbers(c.type, 0, c.mode).playlistLayout();
    EXPECT_EQ(layout.multi, c.multi);
    EXPECT_EQ(layout.chooser, c.chooser);
    EXPECT_EQ(layout.inputBoxes, c.inputBoxes);
    EXPECT_EQ(chooserTexts(layout.chooser), c.texts);
    QList<int> numbers;
    // Maps each item index to the playlist it edits. With ZeroToSeven, item 0 edits playlist 1;
    // with ZeroToSix, item 0 edits playlist 0.
    for (int item = 0; item < c.texts.size(); ++item)
        numbers << playlistNumberForItem(layout.chooser, item);
    EXPECT_EQ(numbers, c.playlistOfItem);
}

// Gives the text of `code` followed by a space and each number from first to last inclusive, e.g.
// 1 to 7 gives seven items; first > last gives an empty list.
QStringList numbered(const QString& code, int first, int last)
{
    QStringList texts;
    for (int k = first; k <= last; ++k)
        texts << T(code) + " " + QString::number(k);
    return texts;
}

// Types 2/0, 3/4 and 4/4 edit one playlist without a chooser. Named has no fixed items. Replay5
// and Replay7 differ only in inputBoxes. ZeroToSix's first item has its own text and edits
// playlist 0.
INSTANTIATE_TEST_SUITE_P(
    Playlists, PlaylistModeTest,
    ::testing::Values(
        ModeCase{"Din", 2, 0, false, PlaylistChooser::None, false, {}, {}},
        ModeCase{"Replay4", 3, 4, false, PlaylistChooser::None, false, {}, {}},
        ModeCase{"Panel4", 4, 4, false, PlaylistChooser::None, false, {}, {}},
        ModeCase{"Replay5", 3, 5, true, PlaylistChooser::ZeroToSeven, false, numbered("0050033", 0, 7), {1, 2, 3, 4, 5, 6, 7, 8}},
        ModeCase{"Replay6", 3, 6, true, PlaylistChooser::WeekDays, false,
                 {T("0140001"), T("0140002"), T("0140003"), T("0140004"), T("0140005"), T("0140006"), T("0140007")},
                 {1, 2, 3, 4, 5, 6, 7}},
        ModeCase{"Replay7", 3, 7, true, PlaylistChooser::ZeroToSeven, true, numbered("0050033", 0, 7), {1, 2, 3, 4, 5, 6, 7, 8}},
        ModeCase{"Replay8", 3, 8, true, PlaylistChooser::ZeroToSix, false,
                 QStringList{T("0050035")} + numbered("0050034", 1, 6), {0, 1, 2, 3, 4, 5, 6}},
        ModeCase{"Replay9", 3, 9, true, PlaylistChooser::Named, false, {}, {}},
        ModeCase{"Panel5", 4, 5, true, PlaylistChooser::OneToSeven, false, numbered("0050033", 1, 7), {1, 2, 3, 4, 5, 6, 7}},
        ModeCase{"Panel7", 4, 7, true, PlaylistChooser::OneToSeven, false, numbered("0050033", 1, 7), {1, 2, 3, 4, 5, 6, 7}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- entries and positions ----

class PlaylistDbTest : public PlaylistTest {
protected:
    void SetUp() override
    {
        PlaylistTest::SetUp();
        // Playlist 1 holds s1.mp3…s5.mp3 at 1–5, and playlist 2 holds one entry, so every test can
        // check that the other playlist stays untouched.
        for (int pos = 1; pos <= 5; ++pos)
            addRow(1, pos, QString("s%1.mp3").arg(pos), "/m/");
        addRow(2, 1, "other.mp3", "/m/");
    }
    // A fresh wrapper over the fixture's connection on each call.
    PlaylistDb playlists() { return PlaylistDb(db()); }
    // Rows of playlist n as "position:name", e.g. "1:s1.mp3".
    QStringList names(int n)
    {
        QStringList result;
        for (const PlaylistRow& row : playlists().playlistRows(n))
            result << QString::number(row.pos) + ":" + row.fileName;
        return result;
    }
};

TEST_F(PlaylistDbTest, DeletingAnEntryLeavesPositionsWithoutGapsAndAppendsGoLast)
{
    RowSet rows;
    ASSERT_TRUE(playlists().openPlaylist(rows, 1));
    // Places are counted from 1 (moveTo(3) reaches s3.mp3 below), so this selects s2.mp3 for
    // removal.
    ASSERT_TRUE(rows.moveTo(2));
    EXPECT_TRUE(playlists().removeEntry(rows));
    EXPECT_EQ(names(1), (QStringList{"1:s1.mp3", "2:s3.mp3", "3:s4.mp3", "4:s5.mp3"}));
    // The next position is one past the highest, 5 once four entries are left. A playlist without
    // entries, such as 7, starts at 1.
    EXPECT_EQ(playlists().NextPosition(1), 5);
    EXPECT_TRUE(playlists().appendEntry(1, {"new.mp3", "/n/"}));
    EXPECT_EQ(names(1).last(), "5:new.mp3");
    EXPECT_EQ(names(2), QStringList{"1:other.mp3"}); // other playlists untouched
    EXPECT_EQ(playlists().NextPosition(7), 1);
}

TEST_F(PlaylistDbTest, NothingReadableGivesTheDefaults)
{
    // A default connection that is never opened: each query falls back to its default rather than
    // failing loudly.
    DbConnection closed;
    const PlaylistDb none(closed);
    EXPECT_EQ(none.NextPosition(1), 1);
    EXPECT_EQ(none.CountPlaylists(), 0);
    EXPECT_EQ(none.NextPlaylistNumber(), 1);
    EXPECT_EQ(none.FindNamedPlaylist("rock"), -1);
    EXPECT_FALSE(none.appendEntry(1, {"a.mp3", "/m/"}));
}

TEST_F(PlaylistDbTest, RenumberingClosesGapsInEveryPlaylistKeepingTheOrder)
{
    // Positions become 10–50 in playlist 1, and other.mp3 goes to 10. Adding last.mp3 at 3 places
    // it before other.mp3, so renumbering must follow the stored order.
    ASSERT_TRUE(db().execute("UPDATE [List] SET [Pos]=[Pos]*10"));
    addRow(2, 3, "last.mp3", "/m/");
    playlists().RenumberPositions();
    EXPECT_EQ(names(1), (QStringList{"1:s1.mp3", "2:s2.mp3", "3:s3.mp3", "4:s4.mp3", "5:s5.mp3"}));
    EXPECT_EQ(names(2), (QStringList{"1:last.mp3", "2:other.mp3"}));
    // Two playlists are counted, the two that hold entries.
    EXPECT_EQ(playlists().CountPlaylists(), 2);
}

TEST_F(PlaylistDbTest, MovesSwapNeighboursAndKeepTheMovedEntryCurrent)
{
    RowSet rows;
    ASSERT_TRUE(playlists().openPlaylist(rows, 1));
    rows.moveFirst();
    // At either end a move is refused and changes nothing.
    EXPECT_FALSE(playlists().moveEntry(rows, -1)); // the first goes no higher
    rows.moveLast();
    EXPECT_FALSE(playlists().moveEntry(rows, +1)); // the last goes no lower
    EXPECT_EQ(names(1), (QStringList{"1:s1.mp3", "2:s2.mp3", "3:s3.mp3", "4:s4.mp3", "5:s5.mp3"}));

    rows.moveTo(3);
    // s3.mp3 goes from 3 up to 2, then down twice to 4, giving s1 s2 s4 s3 s5. The row set follows
    // the moved entry each time.
    EXPECT_TRUE(playlists().moveEntry(rows, -1));
    EXPECT_EQ(rows.position(), 2);
    EXPECT_EQ(rows.value("FileName").toString(), "s3.mp3");
    EXPECT_TRUE(playlists().moveEntry(rows, +1));
    EXPECT_TRUE(playlists().moveEntry(rows, +1));
    EXPECT_EQ(rows.position(), 4);
    EXPECT_EQ(names(1), (QStringList{"1:s1.mp3", "2:s2.mp3", "3:s4.mp3", "4:s3.mp3", "5:s5.mp3"}));
}

TEST_F(PlaylistDbTest, ShuffleGivesEveryPermutationOfOneToN)
{
    ASSERT_TRUE(db().execute("DELETE FROM [List] WHERE [NPlaylist]=1"));
    addRow(1, 1, "a.mp3", "/m/");
    addRow(1, 2, "b.mp3", "/m/");
    // Positions 1, 2 and 4, so the shuffle must also renumber.
    addRow(1, 4, "c.mp3", "/m/"); // a gap, which the shuffle closes
    QSet<QString> orders;
    for (int i = 0; i < 100; ++i) {
        // A new engine in each round. An order missed in all 100 rounds has a chance of (5/6)^100,
        // about 1.2e-8 each.
        std::mt19937 engine = clockSeededEngine();
        ASSERT_TRUE(playlists().shufflePlaylist(1, engine));
        QStringList positions, files;
        for (const PlaylistRow& row : playlists().playlistRows(1)) {
            positions << QString::number(row.pos);
            files << row.fileName;
        }
        // Whatever the order, the positions are always 1 to 3.
        ASSERT_EQ(positions, (QStringList{"1", "2", "3"}));
        orders.insert(files.join(','));
    }
    EXPECT_EQ(orders.size(), 6); // all 3! orders turn up
    EXPECT_EQ(names(2), QStringList{"1:other.mp3"});
    std::mt19937 engine = clockSeededEngine();
    // Playlist 5 has no entries, so the shuffle reports false.
    EXPECT_FALSE(playlists().shufflePlaylist(5, engine)); // empty playlist: nothing
}

TEST_F(PlaylistDbTest, TwoClockSeededEnginesDiffer)
{
    std::mt19937 a = clockSeededEngine();
    std::mt19937 b = clockSeededEngine();
    // Two engines made one after the other must start differently, so the seed changes between
    // immediate calls.
    EXPECT_NE(a(), b());
}

TEST_F(PlaylistDbTest, EmptyingAPlaylistLeavesTheOthers)
{
    // Only playlist 1 is cleared; the fixture's other.mp3 in playlist 2 remains.
    EXPECT_TRUE(playlists().emptyPlaylist(1));
    EXPECT_TRUE(names(1).isEmpty());
    EXPECT_EQ(names(2), QStringList{"1:other.mp3"});
}

TEST_F(PlaylistDbTest, BulkAppendNumbersOnFromTheEnd)
{
    // Returns the number appended. Positions go on from the end (2 and 3 after other.mp3), and an
    // empty list appends nothing and returns 0.
    EXPECT_EQ(playlists().appendEntries(2, {{"x.mp3", "/a/"}, {"y.mp3", "/b/"}}), 2);
    EXPECT_EQ(names(2), (QStringList{"1:other.mp3", "2:x.mp3", "3:y.mp3"}));
    EXPECT_EQ(playlists().appendEntries(2, {}), 0);
}

// ---- named playlists ----

TEST_F(PlaylistDbTest, NamedPlaylistsSortByNameAndCompareWithoutCase)
{
    addName(1, "rock");
    addName(2, "Jazz");
    addName(3, "ambient");
    const QList<NamedPlaylist> names = playlists().FillNamedPlaylists();
    // Sorted by name without case: ambient, Jazz, rock.
    EXPECT_EQ(names, (QList<NamedPlaylist>{{"ambient", 3}, {"Jazz", 2}, {"rock", 1}}));
    EXPECT_EQ(playlists().FindNamedPlaylist("JAZZ"), 2);
    // Lookup ignores case and surrounding blanks; a blank name finds nothing.
    EXPECT_EQ(playlists().FindNamedPlaylist(" rock "), 1);
    EXPECT_EQ(playlists().FindNamedPlaylist("pop"), -1);
    EXPECT_EQ(playlists().FindNamedPlaylist("  "), -1);
    // One past the highest named number, 3. Entries alone do not count: below, playlists 1 and 2
    // have entries but no names, and the next number is 1.
    EXPECT_EQ(playlists().NextPlaylistNumber(), 4);
    // The apostrophe is stored and found as part of the name.
    EXPECT_TRUE(playlists().AddNamedPlaylist("Pop'n", 4));
    EXPECT_EQ(playlists().FindNamedPlaylist("pop'n"), 4);
}

TEST_F(PlaylistDbTest, RemovingANamedPlaylistDeletesItsEntriesAndNameOnly)
{
    EXPECT_EQ(playlists().NextPlaylistNumber(), 1);
    addName(1, "rock");
    addName(2, "jazz");
    // Deletes both the entries and the name of playlist 1; playlist 2 keeps both.
    EXPECT_TRUE(playlists().DeletePlaylist(1));
    EXPECT_TRUE(names(1).isEmpty());
    EXPECT_EQ(names(2), QStringList{"1:other.mp3"});
    EXPECT_EQ(playlists().FillNamedPlaylists(), (QList<NamedPlaylist>{{"jazz", 2}}));
}

// ---- the working copy ----

class WorkingCopyTest : public PlaylistTest {};

TEST_F(WorkingCopyTest, OpenCopiesTheSavedDatabaseAndReplacesAnOldCopy)
{
    addRow(1, 1, "saved.mp3", "/m/");
    // A leftover copy with another case and unreadable content.
    program.writeFile("Projects/Shop/TMPPLAYLIST.MDB", "left over");
    DbConnection working("working");
    ASSERT_TRUE(openPlaylistWorkingCopy(working, projectFolder()));
    // The open replaced the leftover with a copy of playlist.mdb, named tmpPlaylist.mdb, holding
    // the saved entry.
    EXPECT_EQ(projectEntries("*.mdb"), (QStringList{"playlist.mdb", "tmpPlaylist.mdb"}));
    EXPECT_EQ(PlaylistDb(working).playlistRows(1).size(), 1);
    closePlaylistWorkingCopy(working, projectFolder());
    // Closing removes the working copy.
    EXPECT_EQ(projectEntries("*.mdb"), QStringList{"playlist.mdb"});
}

TEST_F(WorkingCopyTest, CommitSavesTheCopyOverTheDatabaseWhateverItsCase)
{
    // The fixture's connection is closed first so that the file can be renamed.
    db().close();
    ASSERT_TRUE(QFile::rename(projectFile("playlist.mdb"), projectFile("Playlist.mdb")));
    DbConnection working("working");
    ASSERT_TRUE(openPlaylistWorkingCopy(working, projectFolder()));
    ASSERT_TRUE(PlaylistDb(working).appendEntry(1, {"new.mp3", "/m/"}));
    // An empty string means success. The commit also closes the working connection.
    EXPECT_EQ(commitPlaylistWorkingCopy(working, projectFolder()), "");
    EXPECT_FALSE(working.isOpen());
    closePlaylistWorkingCopy(working, projectFolder());
    EXPECT_EQ(projectEntries("*.mdb"), QStringList{"Playlist.mdb"});
    // The save went over "Playlist.mdb" in its existing case, leaving no second file. The columns
    // are playlist, position, name, folder and a last one that is still null here.
    EXPECT_EQ(listRows("Playlist.mdb"), QStringList{"1|1|new.mp3|/m/|<null>"});
}

TEST_F(WorkingCopyTest, AFailedCommitLeavesTheSavedDatabaseAsItWas)
{
    addRow(1, 1, "saved.mp3", "/m/");
    db().close();
    // The saved bytes, compared after each failed commit.
    const QByteArray saved = bytesOf(projectFile("playlist.mdb"));
    DbConnection working("working");
    ASSERT_TRUE(openPlaylistWorkingCopy(working, projectFolder()));
    ASSERT_TRUE(PlaylistDb(working).emptyPlaylist(1));
    working.close();
    // The copy cannot be read: a directory stands where the working copy was.
    ASSERT_TRUE(QFile::remove(projectFile("tmpPlaylist.mdb")));
    // A directory now stands at the copy's path.
    ASSERT_TRUE(QDir().mkdir(projectFile("tmpPlaylist.mdb")));
    // A non-empty message reports the failure, and the saved database is byte for byte unchanged.
    EXPECT_NE(commitPlaylistWorkingCopy(working, projectFolder()), "");
    EXPECT_EQ(bytesOf(projectFile("playlist.mdb")), saved);
    QDir(projectFile("tmpPlaylist.mdb")).removeRecursively();
    // With no copy at all, the commit fails the same way.
    EXPECT_NE(commitPlaylistWorkingCopy(working, projectFolder()), ""); // missing altogether
    EXPECT_EQ(bytesOf(projectFile("playlist.mdb")), saved);
}

} // namespace
