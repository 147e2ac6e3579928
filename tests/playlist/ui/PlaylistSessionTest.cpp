// The playlist editor's session without any window: what it refuses, what it changes, and that
// only commit puts the working copy in place of playlist.mdb.
#include "PlaylistFixture.h"

#include "playlist/PlaylistSession.h"
#include "project/ProjectFiles.h"

#include <QFile>

namespace {

// The default layout: a single playlist.
const PlaylistLayout kSingle{};
const PlaylistLayout kNamed{true, PlaylistChooser::Named, false};

class PlaylistSessionTest : public PlaylistTest {
protected:
    // A session on the project's playlist.mdb as the fixture filled it.
    std::unique_ptr<PlaylistSession> openSession(const PlaylistLayout& layout, int limit = kPlaylistLimit)
    {
        // The fixture's own connection is closed first, so only the session has playlist.mdb open.
        closeDb();
        auto session = std::make_unique<PlaylistSession>(projectFolder(), layout, PlaylistLimits{limit});
        EXPECT_TRUE(session->open());
        return session;
    }
    // The entries of the working copy's current playlist as "Pos FileName".
    static QStringList entries(PlaylistSession& session)
    {
        QStringList read;
        // Read from the session's working copy, not from playlist.mdb, for the playlist chosen
        // now.
        for (const PlaylistRow& row : session.playlists().playlistRows(session.current()))
            read << QString::number(row.pos) + " " + row.fileName;
        return read;
    }
};

// ---- adding one file ----

struct AddCase {
    const char* name;
    // With named set, the test chooses kNoPlaylist instead of kSinglePlaylist.
    bool named;       // the named layout, without any named playlist
    int held;         // entries the playlist holds already
    int limit;
    QString fileName;
    PlaylistRefusal refusal;
    // Entries left in kSinglePlaylist after the add, whether or not it was refused.
    int entriesAfter;
};

// gtest prints a failing case by its name.
void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }

class PlaylistSessionAddTest : public PlaylistSessionTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(PlaylistSessionAddTest, AddsOrSaysWhyNot)
{
    const AddCase& c = GetParam();
    // The held entries all name "old.mp3"; with held 0 no row is written.
    fillPlaylist(kSinglePlaylist, c.held);
    auto session = openSession(c.named ? kNamed : kSingle, c.limit);
    session->choose(c.named ? kNoPlaylist : kSinglePlaylist);
    // The added file does not have to exist: addFile takes the folder and name as given.
    EXPECT_EQ(session->addFile(musicFolder(), c.fileName), c.refusal);
    EXPECT_EQ(session->playlists().entryCount(kSinglePlaylist), c.entriesAfter);
}

INSTANTIATE_TEST_SUITE_P(Refusals, PlaylistSessionAddTest,
                         ::testing::Values(AddCase{"Added", false, 1, 3, "a.mp3", PlaylistRefusal::None, 2},
                                           AddCase{"LastPlaceFree", false, 2, 3, "a.mp3", PlaylistRefusal::None, 3},
                                           AddCase{"Full", false, 3, 3, "a.mp3", PlaylistRefusal::LimitReached, 3},
                                           AddCase{"NoFile", false, 0, 3, "", PlaylistRefusal::NothingChosen, 0},
                                           AddCase{"NoNamedPlaylist", true, 0, 3, "a.mp3",
                                                   PlaylistRefusal::NoPlaylistChosen, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// After the add the cursor sits on the new row: two held entries plus one give position 3 of 3.
TEST_F(PlaylistSessionTest, AnAddedFileGoesLastWithItsFolderAndBecomesCurrent)
{
    fillPlaylist(kSinglePlaylist, 2);
    auto session = openSession(kSingle);
    session->choose(kSinglePlaylist);
    ASSERT_EQ(session->addFile(musicFolder(), "new.mp3"), PlaylistRefusal::None);
    EXPECT_EQ(session->entryCount(), 3);
    EXPECT_EQ(session->rows().position(), 3);
    EXPECT_EQ(session->currentEntryPath(), musicFolder() + "/new.mp3");
}

// ---- adding many files ----

TEST_F(PlaylistSessionTest, BulkAddStopsAtTheLimitAndSkipsFilesThePlayerCannotPlay)
{
    // b.mp3 is a layer 2 file, which the player cannot play.
    addMusic("a.mp3");
    addMusic("b.mp3", kLayer2Mp3);
    addMusic("c.mp3");
    addMusic("d.mp3");
    // With limit 2: a is added, b is skipped, c is added, and d meets the full playlist. That
    // gives added 2 and limitReached true, and canAdd then refuses.
    auto session = openSession(kSingle, 2);
    session->choose(kSinglePlaylist);
    const PlaylistBulkAdd added = session->addFiles(filesOfFolder(musicFolder(), {"a.mp3", "b.mp3", "c.mp3", "d.mp3"}));
    EXPECT_EQ(added.refusal, PlaylistRefusal::None);
    EXPECT_EQ(added.outcome.added, 2);
    EXPECT_TRUE(added.outcome.limitReached);
    EXPECT_EQ(entries(*session), (QStringList{"1 a.mp3", "2 c.mp3"}));
    EXPECT_EQ(session->canAdd(), PlaylistRefusal::LimitReached);
}

TEST_F(PlaylistSessionTest, BulkAddWithoutAChosenPlaylistAddsNothing)
{
    addMusic("a.mp3");
    auto session = openSession(kNamed);
    session->choose(kNoPlaylist);
    EXPECT_EQ(session->addFiles(filesOfFolder(musicFolder(), {"a.mp3"})).refusal, PlaylistRefusal::NoPlaylistChosen);
    // allRows being empty shows no playlist of any number got an entry.
    EXPECT_TRUE(session->playlists().allRows().isEmpty());
}

// ---- removing and moving ----

TEST_F(PlaylistSessionTest, RemovingKeepsPositionsWithoutGaps)
{
    addRow(1, 1, "a.mp3", "/m/");
    addRow(1, 2, "b.mp3", "/m/");
    addRow(1, 3, "c.mp3", "/m/");
    // Playlist 2's entry checks that changes to playlist 1 leave it alone; it still counts 1 at
    // the end.
    addRow(2, 1, "other.mp3", "/m/");
    auto session = openSession(kSingle);
    session->choose(1);
    // Selects b.mp3; once it is removed, c.mp3 moves up from 3 to 2.
    session->rows().moveTo(2);
    EXPECT_EQ(session->removeCurrent(), PlaylistRefusal::None);
    EXPECT_EQ(entries(*session), (QStringList{"1 a.mp3", "2 c.mp3"}));

    // Re-reads the working copy before the cursor moves again; position 2 is now c.mp3.
    session->reload();
    session->rows().moveTo(2);
    // Moving up by one swaps c with a, and the cursor follows c to position 1.
    EXPECT_TRUE(session->moveCurrent(-1));
    EXPECT_EQ(entries(*session), (QStringList{"1 c.mp3", "2 a.mp3"}));
    EXPECT_EQ(session->rows().value("FileName").toString(), "c.mp3");
    EXPECT_FALSE(session->moveCurrent(-1)); // the first entry goes no higher

    EXPECT_EQ(session->removeAll(), PlaylistRefusal::None);
    EXPECT_EQ(session->entryCount(), 0);
    // Once the playlist is empty, removeAll and removeCurrent both refuse with NothingChosen.
    EXPECT_EQ(session->removeAll(), PlaylistRefusal::NothingChosen);
    EXPECT_EQ(session->removeCurrent(), PlaylistRefusal::NothingChosen);
    EXPECT_EQ(session->playlists().entryCount(2), 1);
}

TEST_F(PlaylistSessionTest, ShuffleKeepsTheEntries)
{
    // Every entry names the same file, so only the positions are compared: a shuffle must keep
    // 1..5 with no gap.
    fillPlaylist(1, 5);
    auto session = openSession(kSingle);
    session->choose(1);
    EXPECT_TRUE(session->shuffle());
    EXPECT_EQ(entries(*session), (QStringList{"1 old.mp3", "2 old.mp3", "3 old.mp3", "4 old.mp3", "5 old.mp3"}));
    session->removeAll();
    // Shuffling an empty playlist returns false.
    EXPECT_FALSE(session->shuffle());
}

// ---- named playlists ----

struct NameCase {
    const char* name;
    QString typed;
    PlaylistRefusal refusal;
    QStringList namesAfter;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class PlaylistSessionNameTest : public PlaylistSessionTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(PlaylistSessionNameTest, ANamedPlaylistNeedsAFreeName)
{
    const NameCase& c = GetParam();
    // "Rock" holds number 4, so an accepted name gets 5 and becomes current.
    addName(4, "Rock");
    auto session = openSession(kNamed);
    session->choose(4);
    EXPECT_EQ(session->addNamedPlaylist(c.typed), c.refusal);
    QStringList names;
    for (const NamedPlaylist& playlist : session->namedPlaylists())
        names << playlist.name + " " + QString::number(playlist.number);
    EXPECT_EQ(names, c.namesAfter);
    // A new playlist is the one edited; a refused name leaves the choice alone.
    EXPECT_EQ(session->current(), c.refusal == PlaylistRefusal::None ? 5 : 4);
}

INSTANTIATE_TEST_SUITE_P(Names, PlaylistSessionNameTest,
                         ::testing::Values(NameCase{"Free", " Jazz ", PlaylistRefusal::None, {"Jazz 5", "Rock 4"}},
                                           NameCase{"SameName", "Rock", PlaylistRefusal::NameTaken, {"Rock 4"}},
                                           NameCase{"OtherCase", " rOCK", PlaylistRefusal::NameTaken, {"Rock 4"}},
                                           NameCase{"Blank", "   ", PlaylistRefusal::NothingChosen, {"Rock 4"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaylistSessionTest, RemovingANamedPlaylistTakesItsEntriesAndItsName)
{
    addName(1, "rock");
    addName(2, "jazz");
    addRow(1, 1, "a.mp3", "/m/");
    addRow(2, 1, "b.mp3", "/m/");
    auto session = openSession(kNamed);
    session->choose(1);
    // Named playlists are listed by name, jazz then rock, so rock (number 1) is at index 1.
    EXPECT_EQ(session->namedIndexOf(1), 1);
    EXPECT_EQ(session->removeCurrentPlaylist(), PlaylistRefusal::None);
    EXPECT_EQ(session->namedPlaylists(), (QList<NamedPlaylist>{{"jazz", 2}}));
    // Only b.mp3 of playlist 2 is left; rock's entry went with its name.
    EXPECT_EQ(session->playlists().allRows().size(), 1);
    session->choose(kNoPlaylist);
    EXPECT_EQ(session->removeCurrentPlaylist(), PlaylistRefusal::NoPlaylistChosen);
}

// ---- the working copy ----

struct EndCase {
    const char* name;
    bool commit;
    QStringList savedRows;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class PlaylistSessionEndTest : public PlaylistSessionTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(PlaylistSessionEndTest, OnlyCommitKeepsTheChanges)
{
    const EndCase& c = GetParam();
    addRow(1, 1, "old.mp3", "/m/");
    auto session = openSession(kSingle);
    session->choose(1);
    // The folder "/n" is stored as "/n/", as the Commit case's saved rows show.
    ASSERT_EQ(session->addFile("/n", "new.mp3"), PlaylistRefusal::None);
    if (c.commit)
        EXPECT_EQ(session->commit(), QString());
    else
        session->discard();
    // Commit and discard both close the session.
    EXPECT_FALSE(session->isOpen());
    EXPECT_EQ(listRows(), c.savedRows);
    // Both the fixture's connection and the session are closed before the working copy's file is
    // checked.
    closeDb();
    session.reset();
    // Whichever way the session ended, the working copy no longer exists.
    EXPECT_FALSE(QFile::exists(projectFile(kWorkingPlaylistDatabase)));
}

INSTANTIATE_TEST_SUITE_P(Ends, PlaylistSessionEndTest,
                         ::testing::Values(EndCase{"Commit", true, {"1|1|old.mp3|/m/|<null>", "1|2|new.mp3|/n/|<null>"}},
                                           EndCase{"Discard", false, {"1|1|old.mp3|/m/|<null>"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaylistSessionTest, AfterAFailedCommitTheWorkingCopyOpensAgainWithTheChanges)
{
    // The fixture added no rows, so after the failed commit the only entry is the one added here.
    auto session = openSession(kSingle);
    session->choose(1);
    ASSERT_EQ(session->addFile("/n", "new.mp3"), PlaylistRefusal::None);
    // A folder in the saved database's place: the copy cannot be renamed over it.
    QFile::remove(projectFile("playlist.mdb"));
    ASSERT_TRUE(QDir().mkpath(projectFile("playlist.mdb")));
    // A failed commit returns a non-empty error text.
    EXPECT_NE(session->commit(), QString());
    // The working copy survived the failed commit, so reopen brings back its change.
    ASSERT_TRUE(session->reopen());
    EXPECT_EQ(entries(*session), QStringList{"1 new.mp3"});
}

} // namespace
