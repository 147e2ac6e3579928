// The card write: for a project of every kind the card holds exactly the files of the card layout
// with the project's bytes; failures of every kind are reported by name and lose nothing.
#include "CardFixture.h"
#include "FakeDiskService.h"

#include "app/Database.h"
#include "app/RowSet.h"
#include "card/ui/CardActions.h"
#include "card/DiskSpace.h"
#include "card/SafeRemoval.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QDateTime>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// ---- a project of each kind ----

class CardKindTest;

// `name` becomes the test's suffix. `build` makes the project in the fixture and returns the card
// the write must produce.
struct ProjectKind {
    const char* name;
    // Builds the project and returns what the card must hold afterwards.
    std::function<FileMap(CardKindTest&)> build;
};

// The protected helpers are made public so the free builder functions below can call them through
// a CardKindTest reference.
class CardKindTest : public CardTest, public ::testing::WithParamInterface<ProjectKind> {
public:
    // The fixture's helpers for the case builders.
    using CardTest::addRow;
    using CardTest::cardFile;
    using CardTest::expectedCard;
    using CardTest::makeProject;
    using CardTest::music;
    using CardTest::projectFile;
};

// This is an inputs project (type 1) with the analyzer, so Analyzer.mp3 from the program folder is
// expected on the card. Each inputcfg.mdb row maps a source file to the card name in its alias.
FileMap inputsProject(CardKindTest& t)
{
    t.makeProject(1, 0, 0, true);
    const QString folder = t.music("a.mp3", "MP3-A");
    t.music("b.mp3", "MP3-B");
    t.projectFile("5.mp3", "MP3-5-READ-BACK");   // a card read back: the file under its card name
    t.projectFile("c.mp3", "MP3-C-SAVED");       // saved with the project, its own folder is gone
    t.addRow("inputcfg.mdb", 1, 1, "a.mp3", folder, "1.mp3");
    t.addRow("inputcfg.mdb", 1, 3, "a.mp3", folder, "3.mp3"); // the same file on a second combination
    t.addRow("inputcfg.mdb", 1, 5, "b.mp3", folder, "5.mp3");
    t.addRow("inputcfg.mdb", 1, 7, "c.mp3", "/nowhere/on/this/pc/", "7.mp3");
    // The expected bytes show which source wins. 5.mp3 gets the project folder's
    // "MP3-5-READ-BACK", not b.mp3's "MP3-B", and 7.mp3 gets the project copy of c.mp3. The player
    // picture for type 1 is Security.gif.
    return t.expectedCard(commonCardFiles("Security.gif") << "inputcfg.mdb",
                          {{"1.mp3", "MP3-A"}, {"3.mp3", "MP3-A"}, {"5.mp3", "MP3-5-READ-BACK"},
                           {"7.mp3", "MP3-C-SAVED"}, {"Analyzer.mp3", "ANALYZER-MP3"}});
}

FileMap singlePlaylistProject(CardKindTest& t)
{
    // A single-playlist project (type 2, config 3, mode 0). PLAYLIST.M3U and PLAYLIST_LOCAL_.M3U
    // go to the card, but PLAYLIST.TXT does not.
    t.makeProject(2, 3, 0);
    const QString folder = t.music("x.mp3", "MP3-X");
    t.music("y.mp3", "MP3-Y");
    t.addRow("playlist.mdb", 1, 1, "x.mp3", folder, "P01-001.mp3");
    t.addRow("playlist.mdb", 1, 2, "y.mp3", folder, "P01-002.mp3");
    // The third row reuses the first row's alias for the same file, so only one P01-001.mp3 is
    // expected.
    t.addRow("playlist.mdb", 1, 3, "x.mp3", folder, "P01-001.mp3"); // one file, one card name
    t.projectFile("PLAYLIST.TXT", "P01-001\r\nP01-002\r\nP01-001\r\n"); // not a card file
    t.projectFile("PLAYLIST.M3U", "P01-001\r\nP01-002\r\nP01-001\r\n");
    t.projectFile("PLAYLIST_LOCAL_.M3U", "x.mp3\r\ny.mp3\r\nx.mp3\r\n");
    return t.expectedCard(commonCardFiles("Din.gif") << "playlist.mdb" << "PLAYLIST.M3U"
                                                     << "PLAYLIST_LOCAL_.M3U",
                          {{"P01-001.mp3", "MP3-X"}, {"P01-002.mp3", "MP3-Y"}});
}

FileMap multiPlaylistProject(CardKindTest& t)
{
    // A mode 5 project with numbered playlists. The numbered .m3u files and their _LOCAL_ versions
    // are all expected on the card.
    t.makeProject(3, 0, 5);
    const QString folder = t.music("x.mp3", "MP3-X");
    t.music("y.mp3", "MP3-Y");
    t.music("z.mp3", "MP3-Z");
    t.addRow("playlist.mdb", 1, 1, "x.mp3", folder, "P01-001.mp3");
    t.addRow("playlist.mdb", 2, 1, "y.mp3", folder, "P02-001.mp3");
    t.addRow("playlist.mdb", 2, 2, "z.mp3", folder, "P02-002.mp3");
    // x.mp3 appears in both playlists under one alias and so becomes one card file.
    t.addRow("playlist.mdb", 2, 3, "x.mp3", folder, "P01-001.mp3");
    for (const char* name : {"1.m3u", "2.m3u", "1_LOCAL_.m3u", "2_LOCAL_.m3u"})
        t.projectFile(name, QByteArray("lines of ") + name);
    return t.expectedCard(commonCardFiles("Replay.gif") << "playlist.mdb" << "1.m3u" << "2.m3u" << "1_LOCAL_.m3u"
                                                        << "2_LOCAL_.m3u",
                          {{"P01-001.mp3", "MP3-X"}, {"P02-001.mp3", "MP3-Y"}, {"P02-002.mp3", "MP3-Z"}});
}

FileMap namedPlaylistProject(CardKindTest& t)
{
    // In mode 9 the aliases equal the source names. PLAYLIST.M3U is copied, but no _LOCAL_
    // playlist reaches the card, and the card's own 2_local_.M3U must be gone afterwards even
    // though its case differs.
    t.makeProject(3, 0, 9);
    const QString folder = t.music("Jingle.MP3", "MP3-JINGLE");
    t.music("song.mp3", "MP3-SONG");
    t.addRow("playlist.mdb", 1, 1, "Jingle.MP3", folder, "Jingle.MP3");
    t.addRow("playlist.mdb", 2, 1, "song.mp3", folder, "song.mp3");
    t.addRow("playlist.mdb", 2, 2, "Jingle.MP3", folder, "Jingle.MP3");
    t.projectFile("Rock.m3u", "Jingle\r\n");
    t.projectFile("Jazz.m3u", "song\r\nJingle\r\n");
    t.projectFile("PLAYLIST.M3U", "left by an earlier single-form save\r\n");
    t.projectFile("PLAYLIST_LOCAL_.M3U", "/home/me/music/x.mp3\r\n");
    t.projectFile("1_LOCAL_.m3u", "/home/me/music/y.mp3\r\n");
    t.cardFile("2_local_.M3U", "local playlist of an earlier write"); // removed from the card in mode 9
    return t.expectedCard(commonCardFiles("Replay.gif") << "playlist.mdb" << "Rock.m3u" << "Jazz.m3u" << "PLAYLIST.M3U",
                          {{"Jingle.MP3", "MP3-JINGLE"}, {"song.mp3", "MP3-SONG"}});
}

FileMap schedulePerDayProject(CardKindTest& t)
{
    // A per-day schedule (mode 3) filled through scheduler.mdb with IDSched values. The source
    // names contain a space and an apostrophe.
    t.makeProject(3, 0, 3);
    const QString folder = t.music("spot one.mp3", "MP3-SPOT-1");
    t.music("spot'two.mp3", "MP3-SPOT-2");
    t.addRow("scheduler.mdb", 1, 1, "spot one.mp3", folder, "FILE0001.mp3", 1);
    t.addRow("scheduler.mdb", 3, 1, "spot'two.mp3", folder, "FILE0002.mp3", 2);
    t.addRow("scheduler.mdb", 3, 2, "spot one.mp3", folder, "FILE0001.mp3", 2);
    QStringList files = commonCardFiles("Replay.gif") << "scheduler.mdb";
    for (int day = 1; day <= 7; ++day) {
        const QString name = QString::number(day) + ".pal";
        // All seven day files are expected on the card: day 1 has one entry, day 3 two, and the
        // others are empty.
        t.projectFile(name, day == 1 ? "08:30\tFILE0001\t\r\n" : day == 3 ? "09:00\tFILE0002\t\tFILE0001\t\r\n" : "");
        files << name;
    }
    return t.expectedCard(files, {{"FILE0001.mp3", "MP3-SPOT-1"}, {"FILE0002.mp3", "MP3-SPOT-2"}});
}

FileMap scheduleAllDaysProject(CardKindTest& t)
{
    // An all-days schedule (type 4, mode 2) with PALIN.TXT. The second row's folder does not
    // exist, so FILE0002.mp3 must come from the project folder.
    t.makeProject(4, 0, 2);
    const QString folder = t.music("news.mp3", "MP3-NEWS");
    t.projectFile("FILE0002.mp3", "MP3-READ-BACK"); // a card read back: taken from the project folder
    t.addRow("scheduler.mdb", 0, 1, "news.mp3", folder, "FILE0001.mp3", 1);
    t.addRow("scheduler.mdb", 0, 2, "ad.mp3", "/folder/of/another/pc/", "FILE0002.mp3", 1);
    t.projectFile("PALIN.TXT", "10:00\tFILE0001\t\tFILE0002\t\r\n");
    return t.expectedCard(commonCardFiles("Panel.gif") << "scheduler.mdb" << "PALIN.TXT",
                          {{"FILE0001.mp3", "MP3-NEWS"}, {"FILE0002.mp3", "MP3-READ-BACK"}});
}

TEST_P(CardKindTest, TheCardHoldsExactlyTheLayoutWithTheProjectsBytes)
{
    // The project is built first; then the project folder is captured to show the write leaves it
    // unchanged.
    const FileMap expected = GetParam().build(*this);
    const FileMap projectBefore = filesIn(projectPath(), true);

    const CardWriteOutcome outcome = write();

    EXPECT_EQ(outcome.status, CardWriteStatus::Written);
    EXPECT_TRUE(outcome.problems.isEmpty()) << outcome.problems.value(0).name.toStdString();
    // The keys must match exactly, so an extra file fails the test as surely as a missing one; the
    // bytes are compared after.
    EXPECT_EQ(cardContents().keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(cardContents().value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_TRUE(QDir(cardFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    // A single notice comes from the write, and its text combines the written message with the
    // read-back one.
    EXPECT_EQ(notices.captions(), QStringList{T("0070023")});
    // written, then read back and found equal
    EXPECT_EQ(notices.messages.value(0).text, T("0070024") + "\r\n\r\n" + T("9200003"));
    EXPECT_EQ(outcome.verification, CardWriteOutcome::Verification::Passed);
    EXPECT_EQ(filesIn(projectPath(), true), projectBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Projects, CardKindTest,
    ::testing::Values(ProjectKind{"Inputs", inputsProject}, ProjectKind{"SinglePlaylist", singlePlaylistProject},
                      ProjectKind{"MultiPlaylists", multiPlaylistProject},
                      ProjectKind{"NamedPlaylists", namedPlaylistProject},
                      ProjectKind{"SchedulePerDay", schedulePerDayProject},
                      ProjectKind{"ScheduleForAllDays", scheduleAllDaysProject}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the course of a write ----

class CardWriteTest : public CardTest {
protected:
    // Two MP3 rows give the nine card files listed in kPlaylistProjectCard.
    void makePlaylistProject()
    {
        makeProject(2, 3, 0);
        const QString folder = music("x.mp3", "MP3-X");
        music("y.mp3", "MP3-Y");
        addRow("playlist.mdb", 1, 1, "x.mp3", folder, "P01-001.mp3");
        addRow("playlist.mdb", 1, 2, "y.mp3", folder, "P01-002.mp3");
        projectFile("PLAYLIST.M3U", "P01-001\r\nP01-002\r\n");
    }
};

TEST_F(CardWriteTest, StepsOfTheProgressWindowAndTheInputDatabaseHandedOver)
{
    // An inputs project with one row. The test then opens its own connection and row set on
    // inputcfg.mdb, which the write must release and restore.
    makeProject(1, 0, 0);
    addRow("inputcfg.mdb", 1, 2, "a.mp3", music("a.mp3", "MP3-A"), "2.mp3");
    DbConnection editorConnection("editor-inputs");
    ASSERT_TRUE(editorConnection.open(projectPath("inputcfg.mdb")));
    RowSet editorRows;
    ASSERT_TRUE(editorRows.open(editorConnection, "SELECT * FROM [List] ORDER BY [Pos] ASC"));

    // release() and reacquire() act on this connection and row set. The hooks record their effect
    // at the moment the write calls them.
    const InputDatabaseHandOver handOver = InputDatabaseHandOver::forConnection(editorConnection, &editorRows);
    CardWriteRequest request = this->request();
    QStringList events;
    request.releaseInputDatabase = [&] {
        handOver.release();
        events << (editorConnection.isOpen() ? "still open" : "released");
    };
    request.reacquireInputDatabase = [&] {
        // Checking for the file on the card at reacquire time shows the database was copied while
        // released.
        events << (QFile::exists(cardFolder() + "inputcfg.mdb") ? "copied" : "not copied");
        handOver.reacquire();
        events << (editorConnection.isOpen() && editorRows.isOpen() ? "reopened" : "closed");
    };
    QList<int> values;
    // progressValue() is recorded when each step's text is set.
    progress.onOperation = [&](const QString&) { values << progress.progressValue(); };

    EXPECT_EQ(write(request).status, CardWriteStatus::Written);

    // The order shows the release came before the copy and the reopening after it.
    EXPECT_EQ(events, (QStringList{"released", "copied", "reopened"}));
    // The reopened row set again holds the one row, with its alias.
    EXPECT_EQ(editorRows.count(), 1);
    EXPECT_EQ(editorRows.value("Alias").toString(), "2.mp3");
    EXPECT_EQ(progress.operations, (QStringList{T("0070002"), T("0070014"), T("0070015"), T("0070016"),
                                                T("0070017"), T("0070013")}));
    // Values before each of the six steps are 0, 1, 1, 2, 3, 4. The window ends at 7 with the bar
    // full.
    EXPECT_EQ(values, (QList<int>{0, 1, 1, 2, 3, 4}));
    EXPECT_EQ(progress.progressValue(), 7);
    EXPECT_DOUBLE_EQ(progress.barFraction(), 1.0);
    EXPECT_FALSE(progress.shown); // closed before the MP3 copy and the notices
}

TEST_F(CardWriteTest, FilesOfAnEarlierProjectStayUnlessReplaced)
{
    makePlaylistProject();
    // The card already holds another project's file, an older P01-001.mp3, an upper-case
    // CONFIG.TXT and a Music folder.
    cardFile("old.txt", "another project's file");
    cardFile("P01-001.mp3", "an older P01-001");
    cardFile("CONFIG.TXT", "an older Config.txt in upper case");
    QDir().mkpath(cardFolder() + "Music");

    EXPECT_EQ(write().status, CardWriteStatus::Written);

    const FileMap card = cardContents();
    // A file the project does not write stays, while a name it writes gets the new bytes.
    EXPECT_EQ(card.value("old.txt"), "another project's file");
    EXPECT_EQ(card.value("P01-001.mp3"), "MP3-X");
    // Names on a card do not differ by case: the older file is replaced, not doubled.
    EXPECT_EQ(card.value("CONFIG.TXT"), bytesOf(projectPath("Config.txt")));
    EXPECT_FALSE(card.contains("Config.txt"));
    // The existing subfolder is kept.
    EXPECT_TRUE(QFileInfo(cardFolder() + "Music").isDir());
}

TEST_F(CardWriteTest, InOtherModesTheLocalPlaylistsGoToTheCard)
{
    makePlaylistProject();
    // In mode 0 the local playlist goes to the card, unlike mode 9 in namedPlaylistProject.
    projectFile("PLAYLIST_LOCAL_.M3U", "x.mp3\r\n");
    EXPECT_EQ(write().status, CardWriteStatus::Written);
    EXPECT_TRUE(cardContents().contains("PLAYLIST_LOCAL_.M3U"));
}

TEST_F(CardWriteTest, AWriteWithoutPlaylistOrReportFilesGoesOn)
{
    makeProject(1, 0, 0);
    // The report, its logo and the player picture are removed; the write still succeeds and the
    // card holds only the three files left.
    QFile::remove(projectPath("Shop.htm"));
    QFile::remove(projectPath("logo.jpg"));
    QFile::remove(projectPath("Security.gif"));
    EXPECT_EQ(write().status, CardWriteStatus::Written);
    EXPECT_EQ(cardContents().keys(), (QStringList{"Config.cfg", "Config.txt", "inputcfg.mdb"}));
}

TEST_F(CardWriteTest, AMissingPlaylistFileStopsBeforeAnyMp3IsCopied)
{
    makePlaylistProject();
    // This row names a source that exists neither in the music folder nor in the project folder.
    addRow("playlist.mdb", 1, 3, "gone.mp3", musicFolder(), "P01-003.mp3");
    const FileMap projectBefore = filesIn(projectPath(), true);

    const CardWriteOutcome outcome = write();

    EXPECT_EQ(outcome.status, CardWriteStatus::MissingFile);
    // missingFile is the row's folder joined with its file name.
    EXPECT_EQ(outcome.missingFile, musicFolder() + "gone.mp3");
    ASSERT_EQ(notices.messages.size(), 1);
    EXPECT_EQ(notices.messages[0].title, T("0070009"));
    // The notice text is the code's text, a colon, a line break, and then the path.
    EXPECT_EQ(notices.messages[0].text, T("0070019") + ":\r\n" + musicFolder() + "gone.mp3");
    EXPECT_EQ(notices.messages[0].tone, TextTone::Attention);
    const FileMap card = cardContents();
    EXPECT_TRUE(card.contains("Config.txt"));     // the steps before the MP3 files are done
    EXPECT_TRUE(card.contains("PLAYLIST.M3U"));
    EXPECT_FALSE(card.contains("P01-001.mp3"));  // no MP3 file is copied
    // The progress window is closed before the notice.
    EXPECT_FALSE(progress.shown);
    EXPECT_EQ(filesIn(projectPath(), true), projectBefore);
}

TEST_F(CardWriteTest, AnInputFileMissingEverywhereIsNamedBeforeAnyMp3IsCopied)
{
    makeProject(1, 0, 0);
    const QString folder = music("a.mp3", "MP3-A");
    addRow("inputcfg.mdb", 1, 1, "a.mp3", folder, "1.mp3");
    // lost.mp3 exists in neither folder. Unlike the playlist case, the notice names it by the
    // row's FileName alone.
    addRow("inputcfg.mdb", 1, 2, "lost.mp3", folder, "2.mp3");

    const CardWriteOutcome outcome = write();

    EXPECT_EQ(outcome.status, CardWriteStatus::MissingFile);
    EXPECT_EQ(notices.captions(), QStringList{T("0070009")});
    EXPECT_EQ(notices.messages.value(0).text, T("0070019") + ":\r\nlost.mp3"); // the row's FileName
    // 1.mp3 is not copied either, though its source exists.
    EXPECT_FALSE(cardContents().contains("1.mp3"));
}

TEST_F(CardWriteTest, RowsWhoseNamesLeaveTheirFolderAreLeftOutAndNamed)
{
    makePlaylistProject();
    projectFile("secret.mp3", "NOT FOR THE CARD");
    // The rows probe every way out of the card root: a ".." alias, a subfolder alias, a FileName
    // that climbs into the project folder, an alias of "..", a null alias, and an alias equal to a
    // card file.
    addRow("playlist.mdb", 1, 3, "x.mp3", musicFolder(), "../escaped.mp3");
    addRow("playlist.mdb", 1, 4, "x.mp3", musicFolder(), "sub/P01-004.mp3");
    addRow("playlist.mdb", 1, 5, "../Projects/Shop/secret.mp3", musicFolder(), "P01-005.mp3");
    addRow("playlist.mdb", 1, 6, "x.mp3", musicFolder(), "..");
    addRow("playlist.mdb", 1, 7, "x.mp3", musicFolder(), {});
    addRow("playlist.mdb", 1, 8, "x.mp3", musicFolder(), "Config.txt"); // would replace the card's own

    const CardWriteOutcome outcome = write();

    EXPECT_EQ(outcome.status, CardWriteStatus::Incomplete);
    QStringList leftOut;
    for (const CardWriteProblem& problem : outcome.problems)
        if (problem.rowLeftOut)
            leftOut << problem.name;
    // Each left-out row is named "database: alias". The row with a null alias is named by its
    // FileName, x.mp3, and the climbing row by its alias P01-005.mp3.
    EXPECT_EQ(leftOut, (QStringList{"playlist.mdb: ../escaped.mp3", "playlist.mdb: sub/P01-004.mp3",
                                    "playlist.mdb: P01-005.mp3", "playlist.mdb: ..", "playlist.mdb: x.mp3",
                                    "playlist.mdb: Config.txt"}));
    const auto bytes = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Config.txt on the card is still the project's file, not x.mp3.
    EXPECT_EQ(bytes(cardFolder() + "Config.txt"), bytes(projectPath("Config.txt")));
    ASSERT_EQ(notices.captions(), QStringList{T("0070020")});
    // The message begins with the left-out section and its first row. No section for files that
    // failed to write appears, since none did.
    EXPECT_TRUE(notices.messages[0].text.startsWith(T("0070022") + ":\r\nplaylist.mdb: ../escaped.mp3\r\n"));
    EXPECT_FALSE(notices.messages[0].text.contains(T("0070021")));
    // Nothing went out of the card's root; the usable rows were written.
    EXPECT_FALSE(QFile::exists(work.path() + "/escaped.mp3"));
    EXPECT_FALSE(cardContents().contains("P01-005.mp3"));
    EXPECT_TRUE(QDir(cardFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    // The usable rows were still written.
    EXPECT_EQ(cardContents().value("P01-002.mp3"), "MP3-Y");
}

TEST_F(CardWriteTest, ADatabaseThatCannotBeReadIsNamedRatherThanSkippedUnseen)
{
    makePlaylistProject();
    // playlist.mdb is overwritten with a 4096-byte file whose rows cannot be read.
    projectFile("playlist.mdb", QByteArray("Standard Jet DB").leftJustified(4096, '\0')); // an old engine's file

    const CardWriteOutcome outcome = write();

    EXPECT_EQ(outcome.status, CardWriteStatus::Incomplete);
    ASSERT_EQ(outcome.problems.size(), 1);
    EXPECT_EQ(outcome.problems[0].name, "playlist.mdb");
    // The unreadable database is reported as one left-out problem under its own name, yet its file
    // is still copied byte for byte.
    EXPECT_TRUE(outcome.problems[0].rowLeftOut);
    EXPECT_EQ(notices.captions(), QStringList{T("0070020")});
    EXPECT_EQ(cardContents().value("playlist.mdb"), bytesOf(projectPath("playlist.mdb")));
}

TEST_F(CardWriteTest, AFileThatCannotBeWrittenIsNamedAndTheWriteIsNotCalledDone)
{
    makePlaylistProject();
    // A folder takes the file's name, so writing P01-002.mp3 fails with "Is a directory".
    QDir().mkpath(cardFolder() + "P01-002.mp3"); // a folder where the file must go

    const CardWriteOutcome outcome = write();

    EXPECT_EQ(outcome.status, CardWriteStatus::Incomplete);
    ASSERT_EQ(outcome.problems.size(), 1);
    EXPECT_EQ(outcome.problems[0].name, "P01-002.mp3");
    EXPECT_FALSE(outcome.problems[0].reason.isEmpty());
    ASSERT_EQ(notices.captions(), QStringList{T("0070020")});
    // The text is a heading, a colon and a line break, then "name: reason", a blank line and a
    // closing code.
    EXPECT_EQ(notices.messages[0].text, T("0070021") + ":\r\nP01-002.mp3: Is a directory\r\n\r\n" + T("0040049"));
    EXPECT_EQ(cardContents().value("P01-001.mp3"), "MP3-X"); // the write went on with the others
}

TEST_F(CardWriteTest, CancelledInTheCopyWindow)
{
    makePlaylistProject();
    // The scripted copy window is told to cancel, with the count 0.
    dialogs->cancelProgressAfter(0);
    const CardWriteOutcome outcome = write();
    EXPECT_EQ(outcome.status, CardWriteStatus::Cancelled);
    // The host records the cancel, and the only notice is the cancel notice.
    EXPECT_TRUE(notices.cancelled());
    ASSERT_EQ(notices.captions(), QStringList{T("0070005")});
    EXPECT_EQ(notices.messages[0].text, T("0070007"));
    EXPECT_EQ(notices.messages[0].tone, TextTone::Attention);
}

TEST_F(CardWriteTest, CancelledInTheProgressWindowTheWriteGoesOnAndEndsWithTheCancelNotice)
{
    makePlaylistProject();
    // The cancel comes through the host when the T("0070016") step starts. The write still
    // finishes, so P01-002.mp3 is on the card, but the outcome is Cancelled.
    progress.onOperation = [this](const QString& text) {
        if (text == T("0070016"))
            notices.cancel();
    };
    EXPECT_EQ(write().status, CardWriteStatus::Cancelled);
    EXPECT_EQ(notices.captions(), QStringList{T("0070005")});
    EXPECT_EQ(cardContents().value("P01-002.mp3"), "MP3-Y");
}

TEST_F(CardWriteTest, AMissingCardGetsTheProbeNoticeAndNothingIsWritten)
{
    makePlaylistProject();
    const FileMap projectBefore = filesIn(projectPath(), true);
    CardWriteRequest request = this->request();
    // This folder is never created, so the probe fails before any step.
    request.cardPath = work.path() + "/removed-card/";

    const CardWriteOutcome outcome = write(request);

    EXPECT_EQ(outcome.status, CardWriteStatus::NotWritable);
    ASSERT_EQ(notices.messages.size(), 1);
    EXPECT_EQ(notices.messages[0].title, T("0040037"));
    EXPECT_EQ(notices.messages[0].text, T("0040048") + ". " + T("0040049"));
    // The notice also carries its own OK button text.
    EXPECT_EQ(notices.messages[0].okText, T("0140022"));
    // The write does not create the missing card folder.
    EXPECT_FALSE(QFileInfo::exists(request.cardPath));
    EXPECT_TRUE(progress.operations.isEmpty());
    EXPECT_EQ(filesIn(projectPath(), true), projectBefore);
}

TEST_F(CardWriteTest, TheProbeLeavesNoTestFile)
{
    makePlaylistProject();
    EXPECT_EQ(write().status, CardWriteStatus::Written);
    // The probe's test file does not remain on the card.
    EXPECT_FALSE(QFile::exists(cardFolder() + "test.txt"));
}

// ---- reading back what was written ----

TEST_F(CardWriteTest, AFileChangedOnTheCardAfterWritingIsNamedByTheReadBack)
{
    makePlaylistProject();
    CardWriteRequest request = this->request();
    QStringList hookCalls;
    // The hook runs once with the card path, after the copy and before the read back. It changes
    // one file to other bytes of the same size and shortens another.
    request.beforeVerify = [&](const QString& card) {
        hookCalls << card;
        writeBytes(card + "P01-002.mp3", "MP3-Z"); // same size, other bytes
        writeBytes(card + "PLAYLIST.M3U", "shorter");
    };

    const CardWriteOutcome outcome = write(request);

    EXPECT_EQ(hookCalls, QStringList{cardFolder()});
    EXPECT_EQ(outcome.status, CardWriteStatus::Incomplete);
    EXPECT_EQ(outcome.verification, CardWriteOutcome::Verification::Failed);
    QStringList differing;
    for (const CardWriteProblem& problem : outcome.problems) {
        // Both files are flagged as differing. Since P01-002.mp3 keeps its size, the read back
        // must compare bytes, not only sizes.
        EXPECT_TRUE(problem.differs) << problem.name.toStdString();
        differing << problem.name;
    }
    differing.sort();
    EXPECT_EQ(differing, (QStringList{"P01-002.mp3", "PLAYLIST.M3U"}));
    ASSERT_EQ(notices.captions(), QStringList{T("0070020")});
    EXPECT_TRUE(notices.messages[0].text.startsWith(T("9200002") + ":\r\n")) << notices.messages[0].text.toStdString();
    EXPECT_FALSE(notices.messages[0].text.contains(T("0070021"))); // every file was written
    // report() turns the outcome into Incomplete with a Differs problem.
    const OperationReport report = outcome.report();
    EXPECT_EQ(report.status, OperationReport::Status::Incomplete);
    EXPECT_EQ(report.problems.value(0).kind, OperationProblem::Kind::Differs);
}

TEST_F(CardWriteTest, WithoutVerificationNothingIsReadBackAndTheNoticeSaysSo)
{
    makePlaylistProject();
    CardWriteRequest request = this->request();
    // With verify off the hook is never called, the verification is NotRun, and the notice ends
    // with another code.
    request.verify = false;
    bool hookCalled = false;
    request.beforeVerify = [&](const QString&) { hookCalled = true; };

    const CardWriteOutcome outcome = write(request);

    EXPECT_EQ(outcome.status, CardWriteStatus::Written);
    EXPECT_FALSE(hookCalled);
    EXPECT_EQ(outcome.verification, CardWriteOutcome::Verification::NotRun);
    EXPECT_EQ(notices.messages.value(0).text, T("0070024") + "\r\n\r\n" + T("9200004"));
}

TEST_F(CardWriteTest, RewritingAnUnchangedProjectWritesNothingAndAChangedFileOnly)
{
    makePlaylistProject();
    ASSERT_EQ(write().status, CardWriteStatus::Written);
    const int files = int(cardContents().size());
    // Every card file gets a fixed past UTC modification time, so a rewritten file shows a new
    // time.
    const QDateTime marked(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
    for (const QString& name : cardContents().keys()) {
        QFile onCard(cardFolder() + name);
        ASSERT_TRUE(onCard.open(QIODevice::ReadWrite));
        ASSERT_TRUE(onCard.setFileTime(marked, QFileDevice::FileModificationTime));
    }

    // A second write of the same project writes nothing and counts every file as unchanged.
    const CardWriteOutcome unchanged = write();
    EXPECT_EQ(unchanged.status, CardWriteStatus::Written);
    EXPECT_EQ(unchanged.filesWritten, 0);
    EXPECT_EQ(unchanged.filesUnchanged, files);

    // Only the content changes, not the size. The rewrite is limited to P01-002.mp3, and every
    // other file keeps the marked time.
    music("y.mp3", "MP3-W"); // the same size, other bytes
    const CardWriteOutcome changed = write();
    EXPECT_EQ(changed.filesWritten, 1);
    EXPECT_EQ(changed.filesUnchanged, files - 1);
    EXPECT_EQ(cardContents().value("P01-002.mp3"), "MP3-W");
    for (const QString& name : cardContents().keys()) {
        if (name != "P01-002.mp3") {
            EXPECT_EQ(QFileInfo(cardFolder() + name).lastModified().toUTC(), marked) << name.toStdString();
        }
    }
}

TEST_F(CardWriteTest, ManyFilesOntoACardHoldingManyOthersInAnyCase)
{
    makePlaylistProject();
    const QString folder = musicFolder();
    // Rows 3 to 300 add 298 files named P01-003.mp3 up to P01-300.mp3, the number padded to three
    // digits. Even numbers already sit on the card under an upper-case name, beside 300 unrelated
    // files.
    for (int i = 3; i <= 300; ++i) {
        const QString cardName = QString("P01-%1.mp3").arg(i, 3, 10, QChar('0'));
        music(QString("m%1.mp3").arg(i), QByteArray::number(i));
        addRow("playlist.mdb", 1, i, QString("m%1.mp3").arg(i), folder, cardName);
        if (i % 2 == 0)
            cardFile(cardName.toUpper(), "an older file under an upper-case name");
    }
    for (int i = 0; i < 300; ++i)
        cardFile(QString("other%1.bin").arg(i), "another project's file");

    EXPECT_EQ(write().status, CardWriteStatus::Written);

    const FileMap card = cardContents();
    for (int i = 3; i <= 300; ++i) {
        const QString cardName = QString("P01-%1.mp3").arg(i, 3, 10, QChar('0'));
        // An even-numbered file keeps its upper-case spelling but gets the new bytes.
        const QString onCard = i % 2 == 0 ? cardName.toUpper() : cardName;
        EXPECT_EQ(card.value(onCard), QByteArray::number(i)) << onCard.toStdString();
        if (i % 2 == 0) {
            EXPECT_FALSE(card.contains(cardName)) << cardName.toStdString(); // one spelling only
        }
    }
    // The unrelated files are left in place.
    EXPECT_EQ(card.value("other299.bin"), "another project's file");
}

// ---- real file systems ----

// Leaves `room` bytes free on the card's file system.
void fillCardLeaving(const QString& cardFolder, qint64 room)
{
    // The filler takes all free bytes except `room`, never a negative size; for example, 56 KiB of
    // room leaves room for 56 KiB more.
    writeBytes(cardFolder + "filler.bin", QByteArray(qMax<qint64>(0, volumeRoom(cardFolder).freeBytes - room), 'F'));
}

TEST_F(CardWriteTest, ACardThatFillsUpDuringTheWriteNamesEveryFileThatDidNotArrive)
{
    SKIP_UNLESS_MOUNTS_ARE_ALLOWED();
    makePlaylistProject();
    const QByteArray big(40 * 1024, 'M');
    const QString folder = music("big1.mp3", big);
    music("big2.mp3", big);
    music("big3.mp3", big);
    addRow("playlist.mdb", 1, 3, "big1.mp3", folder, "P01-003.mp3");
    addRow("playlist.mdb", 1, 4, "big2.mp3", folder, "P01-004.mp3");
    addRow("playlist.mdb", 1, 5, "big3.mp3", folder, "P01-005.mp3");
    const FileMap projectBefore = filesIn(projectPath(), true);
    // The mount covers the card folder that SetUp created, so the write starts on an empty 512 KiB
    // file system.
    ScopedMount card(cardFolder(), "size=512k");
    ASSERT_TRUE(card.isMounted());
    // The files fit when the write begins; something else fills the card before the MP3 files,
    // leaving room for the two small ones and one big file, not three.
    progress.onOperation = [&](const QString& text) {
        // The card is filled when the T("0070013") step starts, so the room check at the start of
        // the write has already passed.
        if (text == T("0070013"))
            fillCardLeaving(cardFolder(), 56 * 1024);
    };

    const CardWriteOutcome outcome = write();

    EXPECT_EQ(outcome.status, CardWriteStatus::Incomplete);
    QStringList failed;
    for (const CardWriteProblem& problem : outcome.problems)
        failed << problem.name;
    EXPECT_FALSE(failed.isEmpty());
    // Only the three 40 KiB files may fail; the small files fit.
    for (const QString& name : failed)
        EXPECT_TRUE(QStringList({"P01-003.mp3", "P01-004.mp3", "P01-005.mp3"}).contains(name)) << name.toStdString();
    ASSERT_EQ(notices.captions(), QStringList{T("0070020")});
    for (const QString& name : failed)
        EXPECT_TRUE(notices.messages[0].text.contains(name)) << name.toStdString();
    // Every file on the card is whole: a file that did not fit left nothing behind.
    FileMap card_ = cardContents();
    // The filler is removed from the map so only the project's files are counted.
    card_.remove("filler.bin");
    for (const QString& name : failed)
        EXPECT_FALSE(card_.contains(name)) << name.toStdString();
    for (const char* name : {"P01-003.mp3", "P01-004.mp3", "P01-005.mp3"}) {
        if (card_.contains(name)) {
            EXPECT_EQ(card_.value(name), big) << name;
        }
    }
    // 12 is the 7 non-MP3 files plus the 5 MP3 files; each is either whole on the card or named as
    // failed, never both.
    EXPECT_EQ(card_.size() + failed.size(), 12) << "Config.txt, Config.cfg, playlist.mdb, PLAYLIST.M3U, 3 report files, 5 MP3";
    EXPECT_EQ(filesIn(projectPath(), true), projectBefore);
}

TEST_F(CardWriteTest, FilesThatDoNotFitAreRefusedWithTheFiguresAndNothingIsCopied)
{
    SKIP_UNLESS_MOUNTS_ARE_ALLOWED();
    makePlaylistProject();
    // A 200 KiB MP3 does not fit on a 256 KiB card that already holds 120 KiB.
    const QString folder = music("big.mp3", QByteArray(200 * 1024, 'M'));
    addRow("playlist.mdb", 1, 3, "big.mp3", folder, "P01-003.mp3");
    const FileMap projectBefore = filesIn(projectPath(), true);
    ScopedMount card(cardFolder(), "size=256k");
    ASSERT_TRUE(card.isMounted());
    cardFile("P01-001.mp3", QByteArray(60 * 1024, 'O')); // replaced by a smaller file: its room counts
    cardFile("other.bin", QByteArray(60 * 1024, 'O'));
    const FileMap cardBefore = cardContents();
    // Free room is measured just before the write; the outcome must report the same figure.
    const qint64 free = volumeRoom(cardFolder()).freeBytes;

    const CardWriteOutcome outcome = write();

    EXPECT_EQ(outcome.status, CardWriteStatus::NoRoom);
    EXPECT_EQ(outcome.report().status, OperationReport::Status::Failed);
    EXPECT_EQ(outcome.bytesFree, free);
    EXPECT_GT(outcome.bytesNeeded, free);
    // 200 Kb of MP3 and a 16 Kb database, less the 60 Kb of the replaced P01-001.mp3
    EXPECT_LT(outcome.bytesNeeded, 200 * 1024);
    ASSERT_EQ(notices.captions(), QStringList{T("0070020")});
    EXPECT_EQ(notices.messages[0].text, T("9200001")); // its figures fill %1 and %2
    // The refusal comes before any step, so neither the card nor the progress window changed.
    EXPECT_EQ(cardContents(), cardBefore);
    EXPECT_EQ(filesIn(projectPath(), true), projectBefore);
    EXPECT_TRUE(progress.operations.isEmpty());
}

TEST_F(CardWriteTest, AWriteProtectedCardGetsTheProbeNoticeAndKeepsItsFiles)
{
    SKIP_UNLESS_MOUNTS_ARE_ALLOWED();
    makePlaylistProject();
    const FileMap projectBefore = filesIn(projectPath(), true);
    ScopedMount card(cardFolder(), "size=256k");
    ASSERT_TRUE(card.isMounted());
    // The card's own file is written while the mount is still writable.
    cardFile("P01-001.mp3", "the card's own file");
    ASSERT_TRUE(card.remountReadOnly());

    const CardWriteOutcome outcome = write();

    EXPECT_EQ(outcome.status, CardWriteStatus::NotWritable);
    EXPECT_EQ(notices.captions(), QStringList{T("0040037")});
    // The failed probe left the card's file as it was.
    EXPECT_EQ(cardContents(), (FileMap{{"P01-001.mp3", "the card's own file"}}));
    EXPECT_EQ(filesIn(projectPath(), true), projectBefore);
}

// ---- a card that fails during the write ----

QStringList problemNames(const CardWriteOutcome& outcome)
{
    // The names are sorted case-sensitively, the same order kPlaylistProjectCard is written in, so
    // the comparison ignores the order of problems.
    QStringList names;
    for (const CardWriteProblem& problem : outcome.problems)
        names << problem.name;
    names.sort();
    return names;
}

// Everything the card holds after a write of makePlaylistProject().
const QStringList kPlaylistProjectCard = {"Config.cfg", "Config.txt",  "Din.gif",  "P01-001.mp3", "P01-002.mp3",
                                          "PLAYLIST.M3U", "Shop.htm", "logo.jpg", "playlist.mdb"};

// `unmounted` picks between a lazy unmount and removing the folder. `reason` is the system's text
// every problem must carry.
struct Vanishing {
    const char* name;
    bool unmounted; // the card's mount goes, else its folder
    const char* reason;
};

class VanishingCardTest : public CardWriteTest, public ::testing::WithParamInterface<Vanishing> {};

TEST_P(VanishingCardTest, TheWriteNamesEveryFileAndPutsNothingInTheCardsPlace)
{
    // The mount is optional, so the folder case runs without root; the skip applies only to the
    // unmounted case.
    std::optional<ScopedMount> card;
    if (GetParam().unmounted) {
        SKIP_UNLESS_MOUNTS_ARE_ALLOWED();
        card.emplace(cardFolder(), "size=256k");
        ASSERT_TRUE(card->isMounted());
    }
    makePlaylistProject();
    const FileMap projectBefore = filesIn(projectPath(), true);
    bool gone = false;
    progress.onOperation = [&](const QString& text) {
        if (text == T("0070016")) // the databases and the project files are on the card by now
            gone = card ? card->detach() : QDir(cardFolder()).removeRecursively();
    };

    const CardWriteOutcome outcome = write();

    // The card must really have gone during the write.
    ASSERT_TRUE(gone);
    EXPECT_EQ(outcome.status, CardWriteStatus::Incomplete);
    // All nine card files are named, including those copied before the card went.
    EXPECT_EQ(problemNames(outcome), kPlaylistProjectCard);
    for (const CardWriteProblem& problem : outcome.problems)
        EXPECT_EQ(problem.reason, GetParam().reason) << problem.name.toStdString();
    ASSERT_EQ(notices.captions(), QStringList{T("0070020")});
    for (const QString& name : kPlaylistProjectCard)
        EXPECT_TRUE(notices.messages[0].text.contains(name + ": " + GetParam().reason)) << name.toStdString();
    if (card) {
        // After the lazy unmount the mount point is an empty folder. In the other case the write
        // did not recreate the removed folder.
        EXPECT_TRUE(filesIn(cardFolder(), true).isEmpty()); // the mount point left behind
    } else {
        EXPECT_FALSE(QFileInfo::exists(cardFolder()));
    }
    EXPECT_EQ(filesIn(projectPath(), true), projectBefore);
}

INSTANTIATE_TEST_SUITE_P(Cards, VanishingCardTest,
                         ::testing::Values(Vanishing{"FolderRemoved", false, "No such file or directory"},
                                           Vanishing{"Unmounted", true, "No such device"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each case gives its mount options, whether the card is made read-only or filled when the
// T("0070016") step starts, and the reason text each problem must carry.
struct FailingCard {
    const char* name;
    const char* mountOptions;
    bool readOnlyMidWrite; // made read-only after the databases and the project files
    bool filledMidWrite;   // filled by something else after the databases and the project files
    const char* reason;
};

class FailingCardTest : public CardWriteTest, public ::testing::WithParamInterface<FailingCard> {};

TEST_P(FailingCardTest, EveryFileThatDidNotArriveCarriesTheSystemsReason)
{
    SKIP_UNLESS_MOUNTS_ARE_ALLOWED();
    makePlaylistProject();
    // An 80 KiB MP3 is added so the card has a large file still to write when it fails.
    const QString folder = music("big.mp3", QByteArray(80 * 1024, 'M'));
    addRow("playlist.mdb", 1, 3, "big.mp3", folder, "P01-003.mp3");
    ScopedMount card(cardFolder(), GetParam().mountOptions);
    ASSERT_TRUE(card.isMounted());
    progress.onOperation = [&](const QString& text) {
        if (GetParam().readOnlyMidWrite && text == T("0070016")) {
            EXPECT_TRUE(card.remountReadOnly());
        }
        if (GetParam().filledMidWrite && text == T("0070016"))
            fillCardLeaving(cardFolder(), 0);
    };

    const CardWriteOutcome outcome = write();

    EXPECT_EQ(outcome.status, CardWriteStatus::Incomplete);
    ASSERT_FALSE(outcome.problems.isEmpty());
    ASSERT_EQ(notices.captions(), QStringList{T("0070020")});
    for (const CardWriteProblem& problem : outcome.problems) {
        EXPECT_EQ(problem.reason, GetParam().reason) << problem.name.toStdString();
        EXPECT_TRUE(notices.messages[0].text.contains(problem.name + ": " + GetParam().reason))
            << problem.name.toStdString();
        // A file that failed left no partial copy on the card.
        EXPECT_FALSE(cardContents().contains(problem.name)) << problem.name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cards, FailingCardTest,
                         ::testing::Values(FailingCard{"Full", "size=256k", false, true, "No space left on device"},
                                           FailingCard{"MadeReadOnly", "size=256k", true, false, "Read-only file system"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CardWriteTest, RewritingOnANearlyFullCardLeavesEqualFilesAndWritesChangedOnesInPlace)
{
    SKIP_UNLESS_MOUNTS_ARE_ALLOWED();
    makePlaylistProject();
    const QByteArray big(64 * 1024, 'M');
    const QString folder = music("big.mp3", big);
    addRow("playlist.mdb", 1, 3, "big.mp3", folder, "P01-003.mp3");
    ScopedMount card(cardFolder(), "size=512k");
    ASSERT_TRUE(card.isMounted());
    // The first write fills the mounted card with the project, including the 64 KiB P01-003.mp3.
    ASSERT_EQ(write().status, CardWriteStatus::Written);
    // Another project's file leaves less room than the big file needs once more.
    cardFile("other.bin", QByteArray(qint64(GetDiskSpace(cardFolder()) * 1024) - 32 * 1024, 'F'));
    const QDateTime marked(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
    QFile onCard(cardFolder() + "P01-003.mp3");
    ASSERT_TRUE(onCard.open(QIODevice::ReadWrite));
    // The stamp shows whether the next write touches the file.
    ASSERT_TRUE(onCard.setFileTime(marked, QFileDevice::FileModificationTime));
    onCard.close();

    EXPECT_EQ(write().status, CardWriteStatus::Written);
    // An unchanged file is left alone, even with too little room for a new copy.
    EXPECT_EQ(QFileInfo(cardFolder() + "P01-003.mp3").lastModified().toUTC(), marked); // left alone

    QByteArray changed = big;
    // One byte changes and the size stays, so the new content fits in the space the old file used.
    changed[100] = 'N';
    music("big.mp3", changed);
    EXPECT_EQ(write().status, CardWriteStatus::Written);
    EXPECT_EQ(cardContents().value("P01-003.mp3"), changed);

    // A 128 KiB file needs 64 KiB more than the old one even when written in place, more than the
    // roughly 32 KiB free.
    music("big.mp3", QByteArray(big.size() + 64 * 1024, 'B')); // does not fit even in place
    const CardWriteOutcome outcome = write();
    EXPECT_EQ(outcome.status, CardWriteStatus::NoRoom);
    // NoRoom is decided before copying, so every earlier file is kept.
    EXPECT_EQ(cardContents().value("P01-003.mp3"), changed); // refused before anything was copied
    EXPECT_EQ(cardContents().value("P01-002.mp3"), "MP3-Y");
}

// ---- the editor's write button ----

TEST_F(CardWriteTest, TheWriteButtonAsksForACardFirstAndShowsTheResult)
{
    makePlaylistProject();
    // The button reads the global Project. The fake reader lists the card folder, the chooser's OK
    // label is clicked, and Ok answers the result notice.
    Project = project;
    QWidget editor;
    editor.setObjectName("frmPlayerConfig");
    fakeCardReader();
    int statusLineUpdates = 0;
    dialogs->onModal([](QDialog* d) { QTest::mouseClick(d->findChild<QWidget*>("lblOk"), Qt::LeftButton); })
        .answer(Answer::Ok);

    EXPECT_TRUE(writeCardFromEditor(&editor, {}, [&] { ++statusLineUpdates; }));

    EXPECT_EQ(CardPath, cardFolder());
    EXPECT_EQ(statusLineUpdates, 1);
    // The only modal screen is the chooser, identified by its name.
    EXPECT_EQ(dialogs->modalScreens(), QStringList{"frmSelectFlash"});
    EXPECT_EQ(dialogs->titles(), QStringList{T("0070023")});
    EXPECT_EQ(cardContents().value("P01-002.mp3"), "MP3-Y");
    EXPECT_TRUE(editor.isVisible());
}

TEST_F(CardWriteTest, TheWindowKeepsProcessingEventsWhileTheWriteButtonCopies)
{
    // A project with the analyzer, so Analyzer.mp3 is copied from the program folder.
    makeProject(2, 3, 0, true);
    Project = project;
    CardPath = cardFolder();
    // Analyzer.mp3 is a pipe: its copy waits for the pipe's writer, whom the window thread's timer
    // lets in only on its third tick, which it could not do while the copy held that thread.
    const QByteArray analyzer = QFile::encodeName(program.path("Analyzer.mp3"));
    QFile::remove(program.path("Analyzer.mp3"));
    // The file is replaced by a fifo. Opening a fifo for reading blocks until a writer opens it,
    // so the copy waits on the writer thread.
    ASSERT_EQ(::mkfifo(analyzer.constData(), 0600), 0);
    std::mutex lock;
    std::condition_variable letIn;
    int ticksWhenLetIn = -1;
    // The writer waits until ticksWhenLetIn is set, then opens the write end, which blocks until a
    // reader opens, and writes 8 bytes.
    std::thread writer([&] {
        std::unique_lock<std::mutex> waiting(lock);
        // the bound only keeps a broken build from hanging; the assertion is on the count
        letIn.wait_for(waiting, std::chrono::minutes(2), [&] { return ticksWhenLetIn >= 0; });
        waiting.unlock();
        const int pipe = ::open(analyzer.constData(), O_WRONLY);
        if (pipe >= 0) {
            EXPECT_EQ(::write(pipe, "ANALYZER", 8), 8);
            ::close(pipe);
        }
    });
    int ticks = 0;
    QTimer timer;
    // On the third timeout the writer is let in. The timer fires only if the window thread's event
    // loop runs while the copy waits.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++ticks != 3)
            return;
        const std::lock_guard<std::mutex> locked(lock);
        ticksWhenLetIn = ticks;
        letIn.notify_one();
    });
    timer.start(1);
    QWidget editor;
    // Ok answers the notice that ends the write.
    dialogs->answer(Answer::Ok);

    writeCardFromEditor(&editor);
    {
        const std::lock_guard<std::mutex> locked(lock);
        // If the timer never reached its third tick, the writer is released with 0, so the join
        // cannot hang and the count check fails.
        if (ticksWhenLetIn < 0) {
            ticksWhenLetIn = 0;
            letIn.notify_one();
        }
    }
    // A non-blocking open for reading returns at once and lets the writer's open finish when the
    // copy never opened the pipe.
    const int release = ::open(analyzer.constData(), O_RDONLY | O_NONBLOCK); // when the copy never read it
    writer.join();
    if (release >= 0)
        ::close(release);

    // 3 shows the tick happened while the copy was waiting on the pipe.
    EXPECT_EQ(ticksWhenLetIn, 3);
    EXPECT_EQ(cardContents().value("Analyzer.mp3"), "ANALYZER");
    EXPECT_EQ(cardContents().value("Config.txt"), bytesOf(projectPath("Config.txt")));
}

struct EjectCase {
    const char* name;
    std::optional<FakeDisk> card; // none: no disk service on the bus
    QList<Answer> answers;        // to the success notice, then to the ejection's notice
    QStringList calls;
    QString lastText;             // the last notice's text, from its start
};

TEST_F(CardWriteTest, AGoodWriteOffersToEjectACardOfARemovableDrive)
{
    makePlaylistProject();
    Project = project;
    CardPath = cardFolder();
    // cleanPath drops the trailing slash, matching the mount point the disk service reports. The
    // variants below differ from this disk in one field each.
    FakeDisk card;
    card.name = "sdb1";
    card.mountPoint = QDir::cleanPath(cardFolder());
    FakeDisk refusingPowerOff = card;
    refusingPowerOff.powerOffError = "the drive is in use";
    FakeDisk busy = card;
    busy.unmountError = "target is busy";
    FakeDisk fixed = card;
    fixed.removable = fixed.canPowerOff = false;
    // A Yes to the eject offer calls Unmount, then PowerOff. A failed Unmount stops there, and its
    // error fills the notice. No skips ejecting. A fixed drive or a missing service gets a single
    // Ok notice with no offer.
    const QList<EjectCase> cases = {
        {"eject chosen", card, {Answer::Yes, Answer::Ok}, {"Unmount sdb1", "PowerOff sdb1"}, T("9200050")},
        {"power-off refused after the unmount", refusingPowerOff, {Answer::Yes, Answer::Ok},
         {"Unmount sdb1", "PowerOff sdb1"}, T("9200052")},
        {"unmount refused", busy, {Answer::Yes, Answer::Ok}, {"Unmount sdb1"}, T("9200051").arg("target is busy")},
        {"OK chosen", card, {Answer::No}, {}, T("0070024")},
        {"fixed drive", fixed, {Answer::Ok}, {}, T("9200010")},
        {"no disk service", std::nullopt, {Answer::Ok}, {}, T("9200010")},
    };
    PrivateBus bus;
    const QString client = "card-write-eject";
    QDBusConnection::connectToBus(bus.address(), client);
    // The private bus is reached through a named connection, and the code under test is pointed at
    // it.
    setDiskServiceBus(client);
    for (const EjectCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A service registers only for cases with a disk and is destroyed at the end of each pass.
        std::optional<FakeDiskService> service;
        if (c.card)
            service.emplace(bus.address(), QList<FakeDisk>{*c.card});
        // The card is emptied so every pass copies the project again.
        ASSERT_TRUE(QDir(cardFolder()).removeRecursively() && QDir().mkpath(cardFolder()));
        for (Answer answer : c.answers)
            dialogs->answer(answer);
        // Texts from earlier passes are skipped.
        const qsizetype earlier = dialogs->texts().size();
        QWidget editor;

        EXPECT_TRUE(writeCardFromEditor(&editor));

        const QStringList texts = dialogs->texts().mid(earlier);
        EXPECT_EQ(service ? service->calls() : QStringList(), c.calls);
        // There is one notice text per scripted answer.
        ASSERT_EQ(texts.size(), c.answers.size());
        EXPECT_TRUE(texts.last().startsWith(c.lastText)) << texts.last().toStdString();
        EXPECT_EQ(cardContents().value("P01-002.mp3"), "MP3-Y");
    }
    // The default bus and the named connection are restored after all cases.
    resetDiskServiceBus();
    QDBusConnection::disconnectFromBus(client);
}

TEST_F(CardWriteTest, TheWriteGoesToEveryTickedCardAndSumsUpEachOne)
{
    makePlaylistProject();
    Project = project;
    fakeCardReader();
    // The picked folder exists while the chooser runs and is removed inside it just before OK.
    const QString gone = work.path() + "/gone/";
    ASSERT_TRUE(QDir().mkpath(gone));
    bool listShownForOneCard = true;
    dialogs
        ->onModal([&](QDialog* d) {
            auto* cards = d->findChild<QListWidget*>("lstCards");
            // With a single card the list is hidden; it shows once another folder is picked.
            listShownForOneCard = cards->isVisibleTo(d);
            QTest::mouseClick(d->findChild<QWidget*>("lblAltraCartella"), Qt::LeftButton); // chooses `gone`
            EXPECT_TRUE(cards->isVisibleTo(d));
            // The reader's card is ticked as an additional card.
            cards->findItems(cardFolder(), Qt::MatchExactly).value(0)->setCheckState(Qt::Checked);
            QDir(gone).removeRecursively(); // taken out before the write
            QTest::mouseClick(d->findChild<QWidget*>("lblOk"), Qt::LeftButton);
        })
        .choose(gone)
        .answer(Answer::Ok);
    QWidget editor;

    // The write button returns false because one of the two cards failed.
    EXPECT_FALSE(writeCardFromEditor(&editor));

    EXPECT_FALSE(listShownForOneCard);
    EXPECT_EQ(CardPath, gone);
    // The picked folder becomes CardPath, and the ticked card goes to MoreCardPaths.
    EXPECT_EQ(MoreCardPaths, QStringList{cardFolder()});
    EXPECT_EQ(cardContents().value("P01-002.mp3"), "MP3-Y");
    // The summary is a heading and then one "path: text" line per card: the probe failure for the
    // removed folder and another code for the card folder.
    EXPECT_EQ(dialogs->texts().value(1),
              QStringList({T("9200053"), gone + ": " + T("0040048"), cardFolder() + ": " + T("9200005")}).join("\r\n")) << dialogs->texts().join('|').toStdString();
}

TEST_F(CardWriteTest, TheWriteButtonStopsWhenTheSelectionIsCancelled)
{
    makePlaylistProject();
    Project = project;
    QWidget editor;
    fakeCardReader(false);
    // The reader is empty and the chooser is cancelled with its picture; the write stops and the
    // card stays empty.
    dialogs->onModal([](QDialog* d) { QTest::mouseClick(d->findChild<QWidget*>("picCancel"), Qt::LeftButton); });
    EXPECT_FALSE(writeCardFromEditor(&editor));
    EXPECT_TRUE(CardSelectionCancelled);
    EXPECT_TRUE(cardContents().isEmpty());
}

} // namespace
