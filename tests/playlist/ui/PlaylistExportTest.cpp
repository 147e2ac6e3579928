// Saving the playlists: card names, the playlist files byte for byte, the gathering of the MP3
// files into the project folder, and the commit.
#include "PlaylistFixture.h"
#include "support/ui/TestHost.h"

#include "playlist/PlaylistDb.h"
#include "playlist/PlaylistExport.h"
#include "project/PlayerModel.h"

#include <QDir>
#include <QFile>

namespace {

// Tests run on the fixture's project "Shop" with its playlist.mdb, its music folder and a test
// host that records each question and answers it.
class PlaylistExportTest : public PlaylistTest {
protected:
    // Saves the project's playlists as the editor's Save does, answering the copy question with
    // `gather`; counts the questions asked.
    OperationReport save(int type, int mode, bool gather, int currentPlaylist = 1)
    {
        // The fixture's connection is closed so that the save works on the database through its
        // own connection.
        closeDb();
        useProject(type, mode);
        // The answer to the question whether to copy the MP3 files into the project.
        host.answerYes = gather;
        progress.host = &host;
        const OperationReport report = savePlaylistsOfProject(
            {projectFolder(), PlayerModel::fromNumbers(type, 0, mode).playlistLayout(), currentPlaylist}, host);
        // The host keeps every question it was asked, so this is a count, not a flag.
        questions = int(host.questions.size());
        return report;
    }
    // The files of the report's problems of one kind, in order.
    static QStringList problemFiles(const OperationReport& report, OperationProblem::Kind kind)
    {
        QStringList files;
        for (const OperationProblem& problem : report.problems)
            if (problem.kind == kind)
                files << problem.file;
        return files;
    }
    QByteArray file(const QString& name) const { return bytesOf(projectFile(name)); }
    // Ends with "/" like the folders stored in entries, so it concatenates straight into expected
    // rows.
    QString music() const { return musicFolder() + "/"; }
    QString project() const { return projectFolder() + "/"; }

    // Declared before host, which takes it when constructed: members are built in declaration
    // order.
    RecordingProgress progress;
    TestHost host{progress};
    int questions = 0;
};

TEST_F(PlaylistExportTest, EachFileTakesTheCardNameOfItsFirstEntry)
{
    addRow(1, 1, "a.mp3", "/m/");
    addRow(1, 2, "b.mp3", "/m/");
    addRow(1, 3, "Rock'n'Roll.mp3", "/m/");
    addRow(2, 1, "c.mp3", "/m/");
    // An entry is identified by name and folder together.
    addRow(2, 2, "a.mp3", "/other/");         // same name, another folder: a file of its own
    addRow(2, 5, "Rock'n'Roll.mp3", "/m/");   // the gap closes: position 3
    addRow(2, 7, "b.mp3", "/m/");
    // Type 3, mode 5 edits several playlists; the copy question is asked once and answered No.
    const OperationReport report = save(3, 5, false);
    EXPECT_EQ(report.status, OperationReport::Status::Done);
    EXPECT_TRUE(report.problems.isEmpty());
    EXPECT_EQ(questions, 1);
    // The first entry of each name and folder gets "P", the playlist in two digits, "-", its
    // position in three digits, then ".mp3". Later entries of the same file reuse it: playlist 2's
    // Rock'n'Roll.mp3, now at 3, keeps P01-003.mp3.
    EXPECT_EQ(listRows(), (QStringList{
                              "1|1|a.mp3|/m/|P01-001.mp3",
                              "1|2|b.mp3|/m/|P01-002.mp3",
                              "1|3|Rock'n'Roll.mp3|/m/|P01-003.mp3",
                              "2|1|c.mp3|/m/|P02-001.mp3",
                              "2|2|a.mp3|/other/|P02-002.mp3",
                              "2|3|Rock'n'Roll.mp3|/m/|P01-003.mp3",
                              "2|4|b.mp3|/m/|P01-002.mp3",
                          }));
    // The .m3u lists card names without ".mp3"; the _LOCAL_ file lists the full paths. Lines end
    // in CRLF.
    EXPECT_EQ(file("1.m3u"), "P01-001\r\nP01-002\r\nP01-003\r\n");
    EXPECT_EQ(file("2.m3u"), "P02-001\r\nP02-002\r\nP01-003\r\nP01-002\r\n");
    EXPECT_EQ(file("1_LOCAL_.m3u"), "/m/a.mp3\r\n/m/b.mp3\r\n/m/Rock'n'Roll.mp3\r\n");
    EXPECT_EQ(file("2_LOCAL_.m3u"), "/m/c.mp3\r\n/other/a.mp3\r\n/m/Rock'n'Roll.mp3\r\n/m/b.mp3\r\n");
    EXPECT_EQ(projectEntries("*.m3u"), (QStringList{"1.m3u", "1_LOCAL_.m3u", "2.m3u", "2_LOCAL_.m3u"}));
    EXPECT_EQ(projectEntries("tmp*"), QStringList{}); // the working copy is gone
}

TEST_F(PlaylistExportTest, PlaylistZeroAndTwoDigitNumbers)
{
    // Position 12 closes up to 1, giving P00-001. Playlist 0 is padded to two digits.
    addRow(0, 12, "x.mp3", "/m/");
    addRow(6, 1, "y.mp3", "/m/");
    save(3, 8, false);
    EXPECT_EQ(listRows(), (QStringList{"0|1|x.mp3|/m/|P00-001.mp3", "6|1|y.mp3|/m/|P06-001.mp3"}));
    EXPECT_EQ(file("0.m3u"), "P00-001\r\n");
    EXPECT_EQ(file("6.m3u"), "P06-001\r\n");
    // The alias is built from the numbers given, without any renumbering.
    EXPECT_EQ(playlistAlias(1, 12), "P01-012.mp3");
}

TEST_F(PlaylistExportTest, SingleFormWithoutEntriesWritesThreeEmptyFiles)
{
    program.writeFile("Projects/Shop/playlist.txt", "old\r\n");
    program.writeFile("Projects/Shop/Playlist_Local_.m3u", "old\r\n");
    program.writeFile("Projects/Shop/7.m3u", "kept\r\n");
    // Type 2 writes one playlist as three files in upper case. They replace the old files of other
    // case, and 7.m3u stays.
    const OperationReport report = save(2, 0, true);
    EXPECT_TRUE(report.succeeded());
    EXPECT_EQ(questions, 0); // nothing to copy: no question
    for (const char* name : {"PLAYLIST.TXT", "PLAYLIST.M3U", "PLAYLIST_LOCAL_.M3U"})
        EXPECT_EQ(file(name), QByteArray()) << name;
    EXPECT_EQ(projectEntries("*.m3u"), (QStringList{"7.m3u", "PLAYLIST.M3U", "PLAYLIST_LOCAL_.M3U"}));
    EXPECT_EQ(projectEntries("*.txt"), QStringList{"PLAYLIST.TXT"});
    EXPECT_FALSE(QFile::exists(projectFile("Playlist.htm"))); // no entry, no report
}

TEST_F(PlaylistExportTest, SingleFormWithoutCopyListsFullPaths)
{
    addRow(1, 1, "one.mp3", "/m/");
    addRow(1, 2, "two.mp3", "/n/");
    addRow(1, 3, "one.mp3", "/m/");
    save(3, 4, false);
    // The third entry repeats the first file, so it shares P01-001.
    EXPECT_EQ(file("PLAYLIST.TXT"), "P01-001\r\nP01-002\r\nP01-001\r\n");
    EXPECT_EQ(file("PLAYLIST.M3U"), "P01-001\r\nP01-002\r\nP01-001\r\n");
    EXPECT_EQ(file("PLAYLIST_LOCAL_.M3U"), "/m/one.mp3\r\n/n/two.mp3\r\n/m/one.mp3\r\n");
    // The HTML report puts "<BR>" after each file name.
    EXPECT_EQ(file("Playlist.htm").contains("one.mp3<BR>"), true);
}

TEST_F(PlaylistExportTest, SingleFormWithCopyGathersTheFilesAndPointsTheEntriesThere)
{
    addMusic("one.mp3");
    addMusic("two.mp3", kGoodMp3b);
    addRow(1, 1, "one.mp3", music());
    addRow(1, 2, "two.mp3", music());
    addRow(1, 3, "one.mp3", music());
    // Type 4, mode 4 with Yes: the files are copied into the project and the entries point there.
    const OperationReport report = save(4, 4, true);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(report.status, OperationReport::Status::Done);
    EXPECT_TRUE(report.problems.isEmpty());
    // The copies sit beside the playlist, so local lines are bare names.
    EXPECT_EQ(file("PLAYLIST_LOCAL_.M3U"), "one.mp3\r\ntwo.mp3\r\none.mp3\r\n");
    EXPECT_EQ(file("one.mp3"), bytesOf(fixtureMp3(kGoodMp3)));
    EXPECT_EQ(file("two.mp3"), bytesOf(fixtureMp3(kGoodMp3b)));
    EXPECT_EQ(listRows(), (QStringList{"1|1|one.mp3|" + project() + "|P01-001.mp3",
                                       "1|2|two.mp3|" + project() + "|P01-002.mp3",
                                       "1|3|one.mp3|" + project() + "|P01-001.mp3"}));
    // Four operations are reported. The progress window is hidden while the question is asked.
    EXPECT_EQ(progress.operations, (QStringList{T("0070011"), T("0070003"), T("0070012"), T("0070002")}));
    EXPECT_EQ(progress.shown, (QList<bool>{false, true, false})); // hidden for the question
    // Three, one per entry, though only two distinct files are copied.
    EXPECT_EQ(progress.TotFile, 3);
}

TEST_F(PlaylistExportTest, MultiFormWithCopyListsEachEntrysOwnFolderThenCopies)
{
    addMusic("one.mp3");
    addRow(1, 1, "one.mp3", music());
    addRow(3, 1, "one.mp3", music());
    save(4, 6, true);
    // The local list still names the music folder: it is written before the copy.
    EXPECT_EQ(file("1_LOCAL_.m3u"), (music() + "one.mp3\r\n").toUtf8());
    // Playlist 3's entry reuses playlist 1's alias for the same file.
    EXPECT_EQ(file("3.m3u"), "P01-001\r\n");
    EXPECT_EQ(file("one.mp3"), bytesOf(fixtureMp3(kGoodMp3)));
    EXPECT_EQ(listRows(), (QStringList{"1|1|one.mp3|" + project() + "|P01-001.mp3",
                                       "3|1|one.mp3|" + project() + "|P01-001.mp3"}));
}

TEST_F(PlaylistExportTest, MultiFormWithoutEntriesRemovesEveryPlaylistFile)
{
    for (const char* name : {"1.m3u", "2_LOCAL_.m3u", "PLAYLIST.M3U", "PLAYLIST_LOCAL_.M3U", "Rock.M3U", "PLAYLIST.TXT", "Config.txt"})
        program.writeFile(QString("Projects/Shop/") + name, "old\r\n");
    // Mode 7 with no entries: every .m3u goes, including single form and named ones. The .txt
    // files stay, Config.txt as well.
    save(3, 7, true);
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(projectEntries("*.m3u"), QStringList{});
    EXPECT_EQ(projectEntries("*.txt"), (QStringList{"Config.txt", "PLAYLIST.TXT"}));
}

// The player finds a file of a named playlist by its line and ".mp3", as in every other form: the
// line is the file name without its final ".mp3", whatever its case.
TEST_F(PlaylistExportTest, NamedPlaylistsListTheCardStemsOfTheirFileNames)
{
    addName(2, "Rock");
    addName(1, "ambient");
    addRow(2, 1, "Jingle.MP3", "/m/");
    addRow(2, 2, "song.mp3", "/m/");
    addRow(2, 3, "a.mp3.mp3", "/m/");
    addRow(1, 1, "calm.mp3", "/n/");
    addRow(5, 1, "nameless.mp3", "/m/"); // its playlist has no name: not exported
    program.writeFile("Projects/Shop/1.m3u", "old\r\n");
    save(3, 9, false);
    // Only the final ".mp3" is cut, whatever its case: "a.mp3.mp3" gives "a.mp3".
    EXPECT_EQ(file("Rock.m3u"), "Jingle\r\nsong\r\na.mp3\r\n");
    EXPECT_EQ(file("ambient.m3u"), "calm\r\n");
    // Each named playlist gets a file named after its name, and the old 1.m3u is removed.
    EXPECT_EQ(projectEntries("*.m3u"), (QStringList{"Rock.m3u", "ambient.m3u"}));
    // In this form the last column holds the file name itself. Playlist 5 has no name, so it gets
    // no file.
    EXPECT_EQ(listRows(), (QStringList{"1|1|calm.mp3|/n/|calm.mp3", "2|1|Jingle.MP3|/m/|Jingle.MP3",
                                       "2|2|song.mp3|/m/|song.mp3", "2|3|a.mp3.mp3|/m/|a.mp3.mp3",
                                       "5|1|nameless.mp3|/m/|nameless.mp3"}));
}

TEST_F(PlaylistExportTest, NamesThatCannotBeFileNamesAreNotWrittenAndAreReported)
{
    addName(1, "../evil");
    addName(2, "..");
    addName(3, "Good");
    addRow(1, 1, "a.mp3", "/m/");
    addRow(2, 1, "b.mp3", "/m/");
    addRow(3, 1, "c.mp3", "/m/");
    const OperationReport report = save(3, 9, false);
    EXPECT_EQ(report.status, OperationReport::Status::Incomplete);
    // The file names are the names plus ".m3u", so ".." gives "...m3u".
    EXPECT_EQ(problemFiles(report, OperationProblem::Kind::NotWritten), (QStringList{"...m3u", "../evil.m3u"}));
    EXPECT_EQ(projectEntries("*.m3u"), QStringList{"Good.m3u"});
    // Nothing is written outside the project folder.
    EXPECT_FALSE(QFile::exists(program.path("Projects/evil.m3u")));
}

TEST_F(PlaylistExportTest, NamesOutsideTheCodePageAreWrittenInUtf8)
{
    addRow(1, 1, "café.mp3", "/m/");
    addRow(1, 2, "Ωmega.mp3", "/m/");
    addRow(2, 1, "café.mp3", "/m/");
    save(3, 5, false);
    // Ω is outside the code page, so the whole file is UTF-8 and é takes two bytes.
    EXPECT_EQ(file("1_LOCAL_.m3u"), QByteArray("/m/caf\xc3\xa9.mp3\r\n/m/\xce\xa9mega.mp3\r\n"));
    // With only é, the file keeps the code page: one byte.
    EXPECT_EQ(file("2_LOCAL_.m3u"), QByteArray("/m/caf\xe9.mp3\r\n"));
}

// ---- gathering: two different files never become one ----

TEST_F(PlaylistExportTest, ASecondFileOfTheSameNameStaysInItsFolder)
{
    // The third argument puts the copy in a subfolder of the music folder.
    const QString first = addMusic("song.mp3", kGoodMp3, "A");
    const QString second = addMusic("Song.mp3", kGoodMp3b, "B");
    program.writeFile("Projects/Shop/clash.mp3", "already gathered");
    const QString clash = addMusic("clash.mp3", kGoodMp3, "B");
    addRow(1, 1, "song.mp3", musicFolder("A") + "/");
    addRow(1, 2, "clash.mp3", project());
    addRow(2, 1, "Song.mp3", musicFolder("B") + "/");
    addRow(2, 2, "song.mp3", musicFolder("A") + "/");
    addRow(2, 3, "clash.mp3", musicFolder("B") + "/");
    addRow(2, 4, "Song.mp3", musicFolder("B") + "/");
    const OperationReport report = save(3, 5, true);
    // Song.mp3 differs from song.mp3 only in case, and the project's clash.mp3 holds other bytes.
    // Both are kept where they are, in report order.
    EXPECT_EQ(problemFiles(report, OperationProblem::Kind::KeptInPlace), (QStringList{second, clash}));
    EXPECT_EQ(file("song.mp3"), bytesOf(first));
    EXPECT_EQ(file("clash.mp3"), "already gathered");
    EXPECT_EQ(projectEntries("*.mp3"), (QStringList{"clash.mp3", "song.mp3"}));
    const QString b = musicFolder("B") + "/";
    // Entries of kept files keep folder B and get their own aliases. The last Song.mp3 reuses
    // P02-001.
    EXPECT_EQ(listRows(), (QStringList{"1|1|song.mp3|" + project() + "|P01-001.mp3",
                                       "1|2|clash.mp3|" + project() + "|P01-002.mp3",
                                       "2|1|Song.mp3|" + b + "|P02-001.mp3",
                                       "2|2|song.mp3|" + project() + "|P01-001.mp3",
                                       "2|3|clash.mp3|" + b + "|P02-003.mp3",
                                       "2|4|Song.mp3|" + b + "|P02-001.mp3"}));
    EXPECT_EQ(file("2_LOCAL_.m3u"), (b + "Song.mp3\r\n" + musicFolder("A") + "/song.mp3\r\n" + b + "clash.mp3\r\n" + b
                                     + "Song.mp3\r\n").toUtf8());
}

// The project folder holds door.mp3, another file (an input association's copy), and BELL.MP3,
// the same bytes as bell.mp3: door.mp3 stays and its entry keeps its folder; bell.mp3's entry uses
// the file that is there.
TEST_F(PlaylistExportTest, AFileOfTheProjectFolderIsNeverOverwritten)
{
    // A project file of the same name but other bytes.
    program.writeFile("Projects/Shop/door.mp3", "the input's own door.mp3");
    const QString door = addMusic("door.mp3");
    // The project holds the same bytes as bell.mp3 under another case.
    QFile::copy(addMusic("bell.mp3", kGoodMp3b), projectFile("BELL.MP3"));
    addRow(1, 1, "door.mp3", music());
    addRow(1, 2, "bell.mp3", music());
    const OperationReport report = save(2, 0, true);
    EXPECT_EQ(file("door.mp3"), "the input's own door.mp3");
    EXPECT_EQ(projectEntries("*.mp3"), (QStringList{"BELL.MP3", "door.mp3"}));
    // door.mp3 is kept and its entry keeps the music folder. bell.mp3's entry points to BELL.MP3,
    // with no second copy.
    EXPECT_EQ(problemFiles(report, OperationProblem::Kind::KeptInPlace), QStringList{door});
    EXPECT_EQ(listRows(), (QStringList{"1|1|door.mp3|" + music() + "|P01-001.mp3",
                                       "1|2|bell.mp3|" + project() + "|P01-002.mp3"}));
}

// Characters that patterns and lists use are plain characters of a file name.
TEST_F(PlaylistExportTest, NamesWithPatternOrListCharactersAreGatheredAsThemselves)
{
    addMusic("Why?.mp3");
    addMusic("A|B.mp3", kGoodMp3b);
    // "?" and "|" are taken literally, so this file is never copied.
    addMusic("Why1.mp3", kFastMp3); // what "Why?.mp3" would match as a pattern
    addRow(1, 1, "Why?.mp3", music());
    addRow(1, 2, "A|B.mp3", music());
    const OperationReport report = save(2, 0, true);
    EXPECT_TRUE(report.problems.isEmpty());
    EXPECT_EQ(projectEntries("*.mp3"), (QStringList{"A|B.mp3", "Why?.mp3"}));
    EXPECT_EQ(file("Why?.mp3"), bytesOf(fixtureMp3(kGoodMp3)));
    EXPECT_EQ(file("A|B.mp3"), bytesOf(fixtureMp3(kGoodMp3b)));
    EXPECT_EQ(file("PLAYLIST_LOCAL_.M3U"), "Why?.mp3\r\nA|B.mp3\r\n");
}

TEST_F(PlaylistExportTest, AFailedCopyIsReportedAndItsEntriesKeepTheirFolder)
{
    addMusic("good.mp3");
    // gone.mp3 is never created.
    addRow(1, 1, "gone.mp3", music());
    addRow(1, 2, "good.mp3", music());
    const OperationReport report = save(2, 0, true);
    ASSERT_EQ(report.problems.size(), 1);
    EXPECT_EQ(report.problems[0].kind, OperationProblem::Kind::NotCopied);
    // The report names the source with its full path and gives a non-empty reason.
    EXPECT_EQ(report.problems[0].file, music() + "gone.mp3");
    EXPECT_FALSE(report.problems[0].reason.isEmpty());
    EXPECT_EQ(report.status, OperationReport::Status::Incomplete);
    // The failed entry keeps its folder, and the local list gives it in full.
    EXPECT_EQ(listRows(), (QStringList{"1|1|gone.mp3|" + music() + "|P01-001.mp3",
                                       "1|2|good.mp3|" + project() + "|P01-002.mp3"}));
    EXPECT_EQ(file("PLAYLIST_LOCAL_.M3U"), (music() + "gone.mp3\r\ngood.mp3\r\n").toUtf8());
}

TEST_F(PlaylistExportTest, CancelWhileListingTheCopiesLeavesTheRestWhereTheyAre)
{
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"})
        addMusic(name);
    addRow(1, 1, "a.mp3", music());
    addRow(1, 2, "b.mp3", music());
    addRow(1, 3, "c.mp3", music());
    // Cancel comes as the progress value reaches 2: only a.mp3 is copied and repointed.
    progress.cancelAtValue = 2; // Cancel pressed as the second entry is reached
    save(3, 4, true);
    EXPECT_EQ(projectEntries("*.mp3"), QStringList{"a.mp3"});
    EXPECT_EQ(listRows(), (QStringList{"1|1|a.mp3|" + project() + "|P01-001.mp3",
                                       "1|2|b.mp3|" + music() + "|P01-002.mp3",
                                       "1|3|c.mp3|" + music() + "|P01-003.mp3"}));
    // The rest keep the music folder and full paths.
    EXPECT_EQ(file("PLAYLIST_LOCAL_.M3U"), ("a.mp3\r\n" + music() + "b.mp3\r\n" + music() + "c.mp3\r\n").toUtf8());
}

TEST_F(PlaylistExportTest, CancelInTheCopyWindowIsReported)
{
    for (const char* name : {"a.mp3", "b.mp3"})
        addMusic(name);
    addRow(1, 1, "a.mp3", music());
    addRow(1, 2, "b.mp3", music());
    // The copy window cancels after one file. b.mp3 is then reported as not copied and keeps its
    // folder.
    dialogs->cancelProgressAfter(1);
    const OperationReport report = save(3, 4, true);
    EXPECT_EQ(problemFiles(report, OperationProblem::Kind::NotCopied), QStringList{music() + "b.mp3"});
    EXPECT_EQ(listRows()[1], "1|2|b.mp3|" + music() + "|P01-002.mp3");
}

TEST_F(PlaylistExportTest, AMissingDatabaseIsAFailureNotASave)
{
    closeDb();
    ASSERT_TRUE(QFile::remove(projectFile("playlist.mdb")));
    DbConnection closed;
    // A single playlist layout built from the Din type, with the other numbers 0.
    const PlaylistLayout dinPlaylists = PlayerModel(PlayerType::Din, 0, 0).playlistLayout();
    program.writeFile("Projects/Shop/PLAYLIST.TXT", "kept\r\n");
    host.answerYes = true;
    // A closed connection gives Failed.
    EXPECT_EQ(exportPlaylists(closed, {projectFolder(), dinPlaylists, 1}, host).status, OperationReport::Status::Failed);
    EXPECT_EQ(file("PLAYLIST.TXT"), "kept\r\n"); // nothing rewritten without the database
    ASSERT_TRUE(QFile::remove(projectFile("PLAYLIST.TXT")));
    useProject(2, 0);
    // With no database file, the save fails before writing anything.
    const OperationReport report = savePlaylistsOfProject({projectFolder(), dinPlaylists, 1}, host);
    EXPECT_EQ(report.status, OperationReport::Status::Failed);
    // The problem names the database's full path.
    EXPECT_EQ(problemFiles(report, OperationProblem::Kind::Unreachable), QStringList{projectFile("playlist.mdb")});
    // Nothing is left in the project folder: no working copy and no playlist files.
    EXPECT_EQ(projectEntries(), QStringList{});
}

} // namespace
