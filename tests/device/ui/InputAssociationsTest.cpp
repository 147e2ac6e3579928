// The input associations store over inputcfg.mdb, and the renames of a project read back from a card.
#include "device/CardReadBack.h"
#include "device/InputAssociations.h"
#include "EditorFixture.h"

namespace {

// Each test starts with a Security project and a store opened directly on its inputcfg.mdb.
class InputAssociationsTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        createSecurityProject();
        ASSERT_TRUE(store.open(projectPath()));
    }
    InputAssociations store;
};

TEST_F(InputAssociationsTest, StoresReplacesAndRemovesOneRowPerCombination)
{
    // A stored row reads combination|file|folder|card name|1, and the card name is the combination
    // plus ".mp3", so 5 gives 5.mp3.
    ASSERT_TRUE(store.store(5, "door.mp3", "/music/"));
    EXPECT_EQ(inputRows(), QStringList{"5|door.mp3|/music/|5.mp3|1"});

    // A second file for the same combination replaces the row's file and folder.
    ASSERT_TRUE(store.store(5, "bell.mp3", "/other/"));
    // Storing a second file for combination 5 keeps one row and its card name 5.mp3.
    EXPECT_EQ(inputRows(), QStringList{"5|bell.mp3|/other/|5.mp3|1"});

    // The same file for two combinations gives two rows with two card names.
    ASSERT_TRUE(store.store(2, "bell.mp3", "/other/"));
    ASSERT_TRUE(store.store(255, "all.mp3", "/music/"));
    // Rows come back ordered by combination: 2 was stored after 5 and 255 last, yet the order is
    // 2, 5, 255.
    EXPECT_EQ(inputRows(), (QStringList{"2|bell.mp3|/other/|2.mp3|1", "5|bell.mp3|/other/|5.mp3|1",
                                        "255|all.mp3|/music/|255.mp3|1"}));
    EXPECT_EQ(store.find(5)->fileName, "bell.mp3");
    // find returns an empty result for a combination with no row.
    EXPECT_FALSE(store.find(6));

    ASSERT_TRUE(store.remove(5));
    // Removing a combination that has no row still succeeds.
    ASSERT_TRUE(store.remove(6)); // nothing to remove
    EXPECT_EQ(inputRows(), (QStringList{"2|bell.mp3|/other/|2.mp3|1", "255|all.mp3|/music/|255.mp3|1"}));

    QStringList read;
    // rows() gives the same rows in the same order, each with its combination and card name.
    for (const InputAssociation& row : store.rows())
        read << QString::number(row.pos) + " " + row.alias;
    EXPECT_EQ(read, (QStringList{"2 2.mp3", "255 255.mp3"}));
}

TEST_F(InputAssociationsTest, ReopenShowsRowsWrittenMeanwhileAndCloseReleasesTheFile)
{
    addInputRow(9, "late.mp3", "/m/", "9.mp3");
    // reopen picks up a row written to the file by another writer after the store was opened.
    ASSERT_TRUE(store.reopen());
    EXPECT_EQ(store.find(9)->fileName, "late.mp3");
    store.close();
    EXPECT_FALSE(store.isOpen());
    // A closed store refuses to write, gives an error text and lists no rows.
    EXPECT_FALSE(store.store(1, "x.mp3", "/m/"));
    EXPECT_FALSE(store.lastErrorText().isEmpty());
    EXPECT_TRUE(store.rows().isEmpty());
}

// The edits go to a working copy: inputcfg.mdb changes only when the copy is committed.
TEST_F(InputAssociationsTest, EditsReachInputcfgOnlyByTheCommit)
{
    addInputRow(1, "old.mp3", "/m/", "1.mp3");
    // Opening a working copy points the store at kWorkingInputs, so the stores below leave
    // inputcfg.mdb unchanged.
    ASSERT_TRUE(store.openWorkingCopy(projectPath()));
    ASSERT_TRUE(store.store(5, "door.mp3", "/music/"));
    EXPECT_EQ(inputRows(), QStringList{"1|old.mp3|/m/|1.mp3|1"});
    EXPECT_EQ(store.databaseFile(), projectPath(kWorkingInputs));

    // commit returns an empty string on success and an error text on failure.
    EXPECT_EQ(store.commit(), "");
    const QStringList both = {"1|old.mp3|/m/|1.mp3|1", "5|door.mp3|/music/|5.mp3|1"};
    EXPECT_EQ(inputRows(), both);
    ASSERT_TRUE(store.isOpen()) << "the editing goes on after a commit";
    // This removal reaches only the working copy, which is then discarded.
    ASSERT_TRUE(store.remove(1));

    // discard deletes the working copy and closes the store, and it never touches inputcfg.mdb.
    store.discard();
    EXPECT_EQ(inputRows(), both) << "a discard leaves the saved associations";
    EXPECT_FALSE(QFile::exists(projectPath(kWorkingInputs)));
    EXPECT_FALSE(store.isOpen());
}

TEST_F(InputAssociationsTest, OpenReplacesAWorkingCopyLeftBehind)
{
    // The fixture's store is closed before the left-over working copy and its journal are written.
    store.discard();
    program.writeFile(QString("Projects/Shop/") + kWorkingInputs + "-journal", "left by a killed run");
    program.writeFile(QString("Projects/Shop/") + kWorkingInputs, "left by a killed run");
    // The leftovers are replaced by a fresh copy of inputcfg.mdb, which has no rows here, and the
    // journal is removed.
    ASSERT_TRUE(store.openWorkingCopy(projectPath()));
    EXPECT_TRUE(store.rows().isEmpty());
    EXPECT_FALSE(QFile::exists(projectPath(kWorkingInputs) + "-journal"));
    EXPECT_TRUE(store.store(2, "bell.mp3", "/m/"));
}

// A commit that cannot replace inputcfg.mdb keeps it and keeps every change in the open working copy.
TEST_F(InputAssociationsTest, FailedCommitKeepsBothVersions)
{
    ASSERT_TRUE(store.openWorkingCopy(projectPath()));
    ASSERT_TRUE(store.store(5, "door.mp3", "/music/"));
    ASSERT_TRUE(QFile::remove(projectPath("inputcfg.mdb")));
    // A folder in the place of inputcfg.mdb makes the replacement fail.
    ASSERT_TRUE(QDir().mkpath(projectPath("inputcfg.mdb"))); // a folder stands where the file goes
    EXPECT_NE(store.commit(), "");
    // After the failure, the folder is still there and the uncommitted row is still in the open
    // working copy.
    EXPECT_TRUE(QFileInfo(projectPath("inputcfg.mdb")).isDir());
    ASSERT_TRUE(store.isOpen());
    EXPECT_EQ(store.find(5)->fileName, "door.mp3");
}

// Reading the saved associations (the loader does, while the editor is open) leaves the editor's
// working copy alone.
TEST_F(InputAssociationsTest, AReaderLeavesTheWorkingCopyAlone)
{
    store.discard();
    ASSERT_TRUE(store.openWorkingCopy(projectPath()));
    ASSERT_TRUE(store.store(5, "door.mp3", "/music/"));
    {
        // A second store opened on the same project reads only the committed rows, and closing it
        // at the end of the block leaves the working copy file in place.
        InputAssociations reader;
        ASSERT_TRUE(reader.open(projectPath()));
        EXPECT_TRUE(reader.rows().isEmpty());
    }
    EXPECT_TRUE(QFile::exists(projectPath(kWorkingInputs)));
    EXPECT_EQ(store.commit(), "");
    EXPECT_EQ(inputRows().size(), 1);
}

TEST_F(InputAssociationsTest, MissingOrBrokenDatabaseStaysClosed)
{
    store.close();
    QFile::remove(projectPath("inputcfg.mdb"));
    EXPECT_FALSE(store.open(projectPath()));
    EXPECT_TRUE(store.lastErrorText().contains("inputcfg.mdb"));

    // Whether or not the file system ignores case, a file with this name that is not a database
    // must fail to open and leave the store closed.
    program.writeFile("Projects/Shop/InputCfg.MDB", "not a database");
    EXPECT_FALSE(store.open(projectPath()));
    EXPECT_FALSE(store.isOpen());
    EXPECT_FALSE(store.find(1));
}

TEST(InputAssociation, PlainNames)
{
    // hasPlainNames fails on a "..", on a backslash path in the card name, and on an empty file
    // name; describe gives "card name (file name)".
    EXPECT_TRUE((InputAssociation{5, "door.mp3", "/m/", "5.mp3"}).hasPlainNames());
    EXPECT_FALSE((InputAssociation{5, "../door.mp3", "/m/", "5.mp3"}).hasPlainNames());
    EXPECT_FALSE((InputAssociation{5, "door.mp3", "/m/", "..\\5.mp3"}).hasPlainNames());
    EXPECT_FALSE((InputAssociation{5, "", "/m/", "5.mp3"}).hasPlainNames());
    EXPECT_EQ((InputAssociation{5, "door.mp3", "/m/", "5.mp3"}).describe(), "5.mp3 (door.mp3)");
}

// ---- names given back after a card read-back ----

TEST_F(InputAssociationsTest, ReadBackGivesTheInputFilesTheirNamesInsideTheProjectFolder)
{
    // The card file 3.MP3 matches card name 3.mp3 regardless of case, so it becomes bell.mp3, and
    // 5.mp3 becomes door.mp3: two renames.
    program.writeFile("Projects/Shop/5.mp3", "five");
    program.writeFile("Projects/Shop/3.MP3", "three"); // a card's spelling
    program.writeFile("Projects/Shop/7.mp3", "seven");
    program.writeFile("Projects/Shop/taken.mp3", "already here");
    program.writeFile("Projects/Shop/9.mp3", "nine");
    const QList<InputAssociation> rows = {
        {3, "bell.mp3", "C:\\Music\\", "3.mp3"},
        {5, "door.mp3", "C:\\Music\\", "5.mp3"},
        {6, "gone.mp3", "C:\\Music\\", "6.mp3"},       // not on the card: passed over
        {7, "taken.mp3", "C:\\Music\\", "7.mp3"},      // target exists: passed over
        {8, "../escape.mp3", "C:\\Music\\", "9.mp3"},  // never followed out of the folder
        {9, "nine.mp3", "C:\\Music\\", "../../9.mp3"},
    };
    const NameRestore result = restoreInputFileNames(projectPath(), rows);
    EXPECT_EQ(result.renamed, 2);
    // Only the two unsafe names are listed, in describe's form; a card file that is missing (6) or
    // a target that exists (7) is passed over without a listing.
    EXPECT_EQ(result.skipped, (QStringList{"9.mp3 (../escape.mp3)", "../../9.mp3 (nine.mp3)"}));
    EXPECT_EQ(program.readFile("Projects/Shop/door.mp3"), "five");
    EXPECT_EQ(program.readFile("Projects/Shop/bell.mp3"), "three");
    EXPECT_EQ(program.readFile("Projects/Shop/taken.mp3"), "already here");
    EXPECT_EQ(program.readFile("Projects/Shop/7.mp3"), "seven");
    EXPECT_EQ(program.readFile("Projects/Shop/9.mp3"), "nine");
    // The "../escape.mp3" name must not produce a file outside the project folder.
    EXPECT_FALSE(QFile::exists(program.path("Projects/escape.mp3")));
}

TEST_F(InputAssociationsTest, ReadBackRenamesTheFirstPlaylistFromItsCardNames)
{
    // source.mdb is copied to give a playlist database with a List table.
    ASSERT_TRUE(QFile::copy(program.path("source.mdb"), projectPath("Playlist.MDB")));
    {
        DbConnection db("fill");
        ASSERT_TRUE(db.open(projectPath("Playlist.MDB")));
        // Each entry is playlist number, position and file name, all in the same folder.
        const QList<QVariantList> entries = {{1, 2, "song.mp3"}, {1, 1, "intro.mp3"}, {2, 1, "other.mp3"},
                                             {1, 3, "../out.mp3"}, {1, 12, "twelve.mp3"}};
        for (const QVariantList& e : entries)
            ASSERT_TRUE(db.execute("INSERT INTO [List] ([NPlaylist],[Pos],[FileName],[FilePath]) VALUES (?,?,?,?)",
                                   {e[0], e[1], e[2], "C:\\Music\\"}));
    }
    // The card names follow playlist and position: P01-012.mp3 is playlist 1, position 12.
    for (const char* card : {"P01-001.mp3", "P01-002.mp3", "P02-001.mp3", "P01-003.mp3", "P01-012.mp3"})
        program.writeFile(QString("Projects/Shop/") + card, card);
    const NameRestore result = restorePlaylistFileNames(projectPath());
    // intro, song and twelve are renamed; "../out.mp3" is listed as skipped, and P02-001.mp3 stays
    // because only playlist 1 counts.
    EXPECT_EQ(result.renamed, 3);
    EXPECT_EQ(result.skipped, QStringList{"P01-003.mp3 (../out.mp3)"});
    EXPECT_EQ(program.readFile("Projects/Shop/intro.mp3"), "P01-001.mp3");
    EXPECT_EQ(program.readFile("Projects/Shop/song.mp3"), "P01-002.mp3");
    EXPECT_EQ(program.readFile("Projects/Shop/twelve.mp3"), "P01-012.mp3");
    EXPECT_TRUE(QFile::exists(projectPath("P02-001.mp3"))) << "only the first playlist is renamed";
    EXPECT_TRUE(QFile::exists(projectPath("P01-003.mp3")));

    QFile::remove(projectPath("Playlist.MDB"));
    // Without Playlist.MDB, nothing is renamed and no failure is raised.
    EXPECT_EQ(restorePlaylistFileNames(projectPath()).renamed, 0);
}

} // namespace
