// The playlist editor's rules without any window: which edits leave unsaved changes, moving an
// entry to another place, the files a drop of files and folders adds, and a playlist's total time.
#include "playlist/PlaylistDb.h"
#include "playlist/PlaylistDurations.h"
#include "playlist/PlaylistSession.h"
#include "playlist/PlaylistSources.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The name is appended to the fixtures path unchanged, so a name such as "sub/x.mp3" reaches into
// a subfolder.
QString fixtureMp3(const QString& name) { return sourceFolder() + "/tests/fixtures/mp3/" + name; }

class PlaylistEditingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(project());
        QDir().mkpath(music());
        ASSERT_TRUE(QFile::copy(builtProgramFolder() + "/source.mdb", project() + "/playlist.mdb"));
        // Gives the owner read and write rights on the copy so that the session can write to it,
        // whatever rights the copy was made with.
        QFile(project() + "/playlist.mdb").setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    QString project() const { return program.path("Shop"); }
    QString music(const QString& name = {}) const { return program.path("Music") + "/" + name; }
    // Creates the target's folders first so that a relative path like "Drop/Sub/deep.mp3" works. A
    // failed copy is marked as a test failure but does not stop the test, and the target path is
    // returned either way.
    QString addMusic(const QString& relative, const QString& fixture = "cbr128-plain.mp3")
    {
        const QString target = music(relative);
        QDir().mkpath(QFileInfo(target).absolutePath());
        EXPECT_TRUE(QFile::copy(fixtureMp3(fixture), target)) << target.toStdString();
        return target;
    }
    // A session on a single playlist holding `names` (files of the music folder), in order.
    std::unique_ptr<PlaylistSession> sessionWith(const QStringList& names, const PlaylistLayout& layout = {})
    {
        auto session = std::make_unique<PlaylistSession>(project(), layout);
        EXPECT_TRUE(session->open());
        QList<PlaylistFile> files;
        for (const QString& name : names)
            files.append({name, music()});
        // The entries go straight into the database before the playlist is chosen, so the session
        // starts with them and nothing unsaved. The named files need not exist: "a.mp3" and
        // "b.mp3" are never created.
        PlaylistDb(session->connection()).appendEntries(kSinglePlaylist, files);
        session->choose(kSinglePlaylist);
        return session;
    }
    // Gives one "position name" string per row, e.g. "1 a.mp3", so that one comparison checks both
    // the order and the numbering.
    static QStringList names(PlaylistSession& session)
    {
        QStringList read;
        for (const PlaylistRow& row : session.playlists().playlistRows(session.current()))
            read << QString::number(row.pos) + " " + row.fileName;
        return read;
    }

    TestProgram program;
};

// ---- unsaved changes ----

struct EditCase {
    // Shown as the test's name through PrintTo and the name generator of the instantiation below.
    const char* name;
    // Receives the session and the music folder's path, which ends with "/".
    std::function<void(PlaylistSession&, const QString& music)> edit;
    // Whether the edit must leave unsaved changes.
    bool modified;
};

// Lets gtest print a case by its name rather than by its raw bytes.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class PlaylistModifiedTest : public PlaylistEditingTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(PlaylistModifiedTest, OnlyAnEditThatChangesSomethingLeavesUnsavedChanges)
{
    addMusic("new.mp3");
    auto session = sessionWith({"a.mp3", "b.mp3"});
    EXPECT_FALSE(session->isModified());
    // The session holds a.mp3 and b.mp3, and the music folder holds only new.mp3, so "missing.mp3"
    // is absent on disk.
    GetParam().edit(*session, music());
    EXPECT_EQ(session->isModified(), GetParam().modified);
    // A change must also be savable: commit returns an empty string on success and leaves nothing
    // unsaved.
    if (GetParam().modified) {
        EXPECT_EQ(session->commit(), "");
        EXPECT_FALSE(session->isModified());
    }
}

// The pairs show the rule. Moving to another place counts, but moving to its own place or up from
// the top does not; an empty name or a bulk add of an absent file adds nothing. The last lambda
// names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Edits, PlaylistModifiedTest,
    ::testing::Values(
        EditCase{"ChoosingAnotherPlaylist", [](PlaylistSession& s, const QString&) { s.choose(2); }, false},
        EditCase{"AddingAFile", [](PlaylistSession& s, const QString& m) { s.addFile(m, "new.mp3"); }, true},
        EditCase{"AddingNoFile", [](PlaylistSession& s, const QString& m) { s.addFile(m, ""); }, false},
        EditCase{"BulkAddOfAPlayableFile",
                 [](PlaylistSession& s, const QString& m) { s.addFiles({{"new.mp3", m}}); }, true},
        EditCase{"BulkAddOfNothingPlayable",
                 [](PlaylistSession& s, const QString& m) { s.addFiles({{"missing.mp3", m}}); }, false},
        EditCase{"RemovingAnEntry", [](PlaylistSession& s, const QString&) { s.removeCurrent(); }, true},
        EditCase{"RemovingEveryEntry", [](PlaylistSession& s, const QString&) { s.removeAll(); }, true},
        EditCase{"MovingDown", [](PlaylistSession& s, const QString&) { s.moveCurrent(+1); }, true},
        EditCase{"MovingUpFromTheTop", [](PlaylistSession& s, const QString&) { s.moveCurrent(-1); }, false},
        EditCase{"MovingToAnotherPlace", [](PlaylistSession& s, const QString&) { s.moveEntry(1, 2); }, true},
        EditCase{"MovingToItsOwnPlace", [](PlaylistSession& s, const QString&) { s.moveEntry(2, 2); }, false},
        EditCase{"Shuffling", [](PlaylistSession& s, const QString&) { s.shuffle(); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaylistEditingTest, NamedPlaylistsAddedOrRemovedAreUnsavedChanges)
{
    // A layout whose chooser lists named playlists, as used by the named playlist commands below.
    const PlaylistLayout named{true, PlaylistChooser::Named, false};
    {
        auto session = sessionWith({}, named);
        // A blank name is refused as NothingChosen and leaves nothing unsaved.
        EXPECT_EQ(session->addNamedPlaylist("  "), PlaylistRefusal::NothingChosen);
        EXPECT_FALSE(session->isModified());
        EXPECT_EQ(session->addNamedPlaylist("Rock"), PlaylistRefusal::None);
        EXPECT_TRUE(session->isModified());
    }
    auto session = sessionWith({}, named);
    // Names playlist 4 "Jazz" directly in the HEAD table. "JAZZ" is then refused as taken, so
    // names compare without case.
    ASSERT_TRUE(session->connection().execute("INSERT INTO [HEAD] ([NScheduler],[Descript]) VALUES (?,?)", {4, "Jazz"}));
    session->choose(4);
    EXPECT_EQ(session->addNamedPlaylist("JAZZ"), PlaylistRefusal::NameTaken);
    EXPECT_FALSE(session->isModified());
    // Removing the chosen playlist is a change of its own.
    EXPECT_EQ(session->removeCurrentPlaylist(), PlaylistRefusal::None);
    EXPECT_TRUE(session->isModified());
}

// ---- moving an entry to another place ----

struct MoveCase {
    // Places in the playlist's order, counted from 1.
    int from;
    int to;
    // The expected rows afterwards, as "position name".
    QStringList order;
    // The expected place of the moved entry, which becomes current; 0 means the move is refused.
    int current;
};

class PlaylistMoveTest : public PlaylistEditingTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(PlaylistMoveTest, TheEntriesBetweenCloseUpAndTheMovedOneIsCurrent)
{
    const MoveCase& c = GetParam();
    auto session = sessionWith({"a.mp3", "b.mp3", "c.mp3", "d.mp3"});
    // A move is accepted exactly when the case expects a current place.
    const bool moved = session->moveEntry(c.from, c.to);
    EXPECT_EQ(moved, c.current > 0);
    EXPECT_EQ(names(*session), c.order);
    if (moved) {
        EXPECT_EQ(session->rows().position(), c.current);
    }
}

// Four entries. 1→4 puts a last and closes b, c and d up to 1–3. 2→3 swaps b and c. 3→3, a place
// of 0 and a place of 5 (past the four entries) are refused and change nothing.
INSTANTIATE_TEST_SUITE_P(
    Places, PlaylistMoveTest,
    ::testing::Values(MoveCase{1, 4, {"1 b.mp3", "2 c.mp3", "3 d.mp3", "4 a.mp3"}, 4},
                      MoveCase{4, 1, {"1 d.mp3", "2 a.mp3", "3 b.mp3", "4 c.mp3"}, 1},
                      MoveCase{2, 3, {"1 a.mp3", "2 c.mp3", "3 b.mp3", "4 d.mp3"}, 3},
                      MoveCase{3, 3, {"1 a.mp3", "2 b.mp3", "3 c.mp3", "4 d.mp3"}, 0},
                      MoveCase{0, 2, {"1 a.mp3", "2 b.mp3", "3 c.mp3", "4 d.mp3"}, 0},
                      MoveCase{2, 5, {"1 a.mp3", "2 b.mp3", "3 c.mp3", "4 d.mp3"}, 0}));

TEST_F(PlaylistEditingTest, AMoveClosesGapsInThePositions)
{
    auto session = sessionWith({"a.mp3", "b.mp3", "c.mp3"});
    // The positions become 10, 20 and 30, so moveEntry's places count rows in order, not Pos
    // values. After the move they are renumbered 1 to 3.
    ASSERT_TRUE(session->connection().execute("UPDATE [List] SET [Pos]=[Pos]*10"));
    EXPECT_TRUE(session->moveEntry(3, 1));
    EXPECT_EQ(names(*session), (QStringList{"1 c.mp3", "2 a.mp3", "3 b.mp3"}));
}

// ---- dropped files and folders ----

TEST_F(PlaylistEditingTest, DroppedFoldersGiveTheirMp3FilesInNameOrder)
{
    addMusic("Drop/b.mp3");
    addMusic("Drop/A.MP3");
    addMusic("Drop/c.mp3");
    addMusic("Drop/Sub/deep.mp3");
    program.writeFile("Music/Drop/notes.txt", "text");
    addMusic("single.mp3");
    program.writeFile("Music/cover.jpg", "picture");
    // The paths mix a single file, a folder, a non-MP3 file, a missing file and a repeat. Only the
    // folder's own .mp3 files are used, in name order without case (A.MP3 before b.mp3).
    // Sub/deep.mp3 and notes.txt are left out. The missing file and cover.jpg drop out, and b.mp3
    // appears again after the folder's files.
    const QList<PlaylistFile> files = filesOfPaths(
        {music("single.mp3"), music("Drop"), music("cover.jpg"), music("missing.mp3"), music("Drop/b.mp3")});
    QStringList read;
    for (const PlaylistFile& file : files)
        read << file.filePath + file.fileName;
    EXPECT_EQ(read, (QStringList{music("single.mp3"), music("Drop/A.MP3"), music("Drop/b.mp3"), music("Drop/c.mp3"),
                                 music("Drop/b.mp3")}));
}

// ---- playing times ----

TEST(PlaylistDurations, TheTotalCountsTheUnknownApart)
{
    // Unknown lengths are counted, not added: 1 + 3600 = 3601 seconds, with 2 unknown. An empty
    // list gives 0.
    const DurationTotal total = totalDuration({1, std::nullopt, 3600, std::nullopt});
    EXPECT_EQ(total.seconds, 3601);
    EXPECT_EQ(total.unknown, 2);
    EXPECT_EQ(totalDuration({}).seconds, 0);
}

} // namespace
