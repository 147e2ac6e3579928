// Where entries come from: a folder's MP3 files, TXT and M3U playlists, and the bulk add that takes
// only the files the player can play, up to 500 entries.
#include "PlaylistFixture.h"

#include "playlist/PlaylistSources.h"

#include <QFile>

namespace {

class PlaylistSourcesTest : public PlaylistTest {
protected:
    QString writeList(const QString& name, const QByteArray& content)
    {
        // The list is written under Music/Lists; its full path comes back through musicFolder.
        program.writeFile("Music/Lists/" + name, content);
        return musicFolder("Lists/" + name);
    }
    static QStringList shown(const QList<PlaylistFile>& files)
    {
        QStringList result;
        for (const PlaylistFile& file : files)
            result << file.filePath + "|" + file.fileName;
        return result;
    }
};

TEST_F(PlaylistSourcesTest, FolderListsMp3FilesOfAnyCaseByName)
{
    addMusic("b.mp3");
    addMusic("A.MP3");
    addMusic("c.Mp3");
    program.writeFile("Music/notes.txt", "x");
    // Only files count, so a folder whose name ends in .mp3 is skipped.
    program.writeFile("Music/sub.mp3/inner.mp3", "x"); // a folder, not a file
    EXPECT_EQ(mp3FilesIn(musicFolder()), (QStringList{"A.MP3", "b.mp3", "c.Mp3"}));
    // An empty folder path gives an empty list.
    EXPECT_EQ(mp3FilesIn(QString()), QStringList{});
}

TEST_F(PlaylistSourcesTest, ExtendedM3uKeepsTheLinesOfExistingMp3Files)
{
    addMusic("one.mp3", kGoodMp3, "Lists");
    addMusic("two.mp3", kGoodMp3, "Sub");
    addMusic("three.MP3", kGoodMp3, "Sub");
    program.writeFile("Music/Lists/notes.txt", "not music");
    const QString sub = musicFolder("Sub") + "/";
    // Each line is trimmed ("  one.mp3  " reads as one.mp3) and a relative line is read from the
    // list's folder. Blank lines and lines starting with '#' give nothing. missing.mp3 does not
    // exist and notes.txt is not an MP3, so both are dropped. A bare "\n" and a last line with no
    // line end are both read.
    const QString list = writeList("mix.m3u", ("#EXTM3U\r\n"
                                              "#EXTINF:123,Artist - One\r\n"
                                              "  one.mp3  \r\n"
                                              "\r\n"
                                              "#EXTINF:5,Two\r\n" + sub + "two.mp3\n"
                                              "missing.mp3\r\n"
                                              "notes.txt\r\n"
                                              "# a comment\r\n" + sub + "three.MP3")
                                                 .toUtf8());
    EXPECT_EQ(shown(readPlaylistFile(list).value()),
              (QStringList{musicFolder("Lists") + "/|one.mp3", sub + "|two.mp3", sub + "|three.MP3"}));
}

TEST_F(PlaylistSourcesTest, RelativeLinesAndWindowsSeparatorsAreReadFromTheListsFolder)
{
    addMusic("a.mp3", kGoodMp3, "Lists/Sub/Deeper");
    addMusic("b.mp3", kGoodMp3, "Other");
    // Backslashes are read as separators and ".." climbs to Music/Other. "C:\Music\b.mp3" names no
    // file that exists here, so it gives no entry. The same file named twice gives two entries.
    const QString list = writeList("win.txt", "Sub\\Deeper\\a.mp3\r\n"
                                              "..\\Other\\b.mp3\r\n"
                                              "C:\\Music\\b.mp3\r\n"
                                              "Sub/Deeper/a.mp3\r\n");
    EXPECT_EQ(shown(readPlaylistFile(list).value()), (QStringList{musicFolder("Lists/Sub/Deeper") + "/|a.mp3",
                                                          musicFolder("Other") + "/|b.mp3",
                                                          musicFolder("Lists/Sub/Deeper") + "/|a.mp3"}));
}

TEST_F(PlaylistSourcesTest, AnUnreadableListIsNotAnEmptyList)
{
    // A list that can't be read gives no value at all, which is not the same as an empty list.
    EXPECT_FALSE(readPlaylistFile(musicFolder("Lists/none.m3u")).has_value());
}

// A list from a large music collection is longer than any settings file; it still reads.
TEST_F(PlaylistSourcesTest, AListOverOneMegabyteIsRead)
{
    addMusic("one.mp3", kGoodMp3, "Lists");
    QByteArray text = "#EXTM3U\r\n";
    // More than 2 MiB of missing entries come before the one real file, so the whole file must be
    // read to find it.
    while (text.size() <= 2 * 1024 * 1024)
        text += "#EXTINF:123,A long collection of music, entry by entry\r\nmissing.mp3\r\n";
    const QString list = writeList("big.m3u", text + "one.mp3\r\n");
    EXPECT_EQ(shown(readPlaylistFile(list).value()), QStringList{musicFolder("Lists") + "/|one.mp3"});
}

TEST_F(PlaylistSourcesTest, BulkAddTakesPlayableFilesOnly)
{
    // gone.mp3 is never created; layer2.mp3 and fast.mp3 exist but the player cannot play them.
    const QList<PlaylistFile> files = {{"good.mp3", musicFolder() + "/"}, {"layer2.mp3", musicFolder() + "/"},
                                       {"fast.mp3", musicFolder() + "/"}, {"gone.mp3", musicFolder() + "/"},
                                       {"other.mp3", musicFolder() + "/"}};
    addMusic("good.mp3");
    addMusic("layer2.mp3", kLayer2Mp3);
    addMusic("fast.mp3", kFastMp3);
    addMusic("other.mp3", kGoodMp3b);
    int between = 0;
    // Playlist 3 starts empty, so the two playable files go to positions 1 and 2 in the order they
    // are listed.
    const BulkAddOutcome outcome = addCompatibleFiles(PlaylistDb(db()), 3, files, [&between] { ++between; });
    EXPECT_EQ(outcome.added, 2);
    EXPECT_FALSE(outcome.limitReached);
    EXPECT_GE(between, 1); // the editor is given its events during the analysis
    EXPECT_EQ(listRows(), (QStringList{"3|1|good.mp3|" + musicFolder() + "/|<null>", "3|2|other.mp3|" + musicFolder() + "/|<null>"}));
}

TEST_F(PlaylistSourcesTest, BulkAddStopsAtFiveHundredEntries)
{
    addMusic("song.mp3");
    // 495 held plus 20 offered: only 5 fit before the limit of 500, so limitReached is set.
    fillPlaylist(1, 495);
    const QList<PlaylistFile> twenty(20, PlaylistFile{"song.mp3", musicFolder() + "/"});
    const BulkAddOutcome outcome = addCompatibleFiles(PlaylistDb(db()), 1, twenty);
    EXPECT_EQ(outcome.added, 5);
    EXPECT_TRUE(outcome.limitReached);
    EXPECT_EQ(listRows().size(), 500);
    EXPECT_EQ(listRows().last(), "1|500|song.mp3|" + musicFolder() + "/|<null>");

    // Exactly filling the playlist is no overflow; one more file is.
    ASSERT_TRUE(db().execute("DELETE FROM [List] WHERE [Pos]>495"));
    // Five more files fill it to exactly 500, which is no overflow; with 500 held, the single file
    // after it is.
    EXPECT_FALSE(addCompatibleFiles(PlaylistDb(db()), 1, twenty.mid(0, 5)).limitReached);
    EXPECT_TRUE(addCompatibleFiles(PlaylistDb(db()), 1, twenty.mid(0, 1)).limitReached);
}

} // namespace
