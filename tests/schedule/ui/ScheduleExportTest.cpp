// The schedule's save: card names, the schedule files byte for byte, the gathering of the MP3 files
// into the project folder (never two files made one, failures reported), the progress shown and
// the commit.

#include "ScheduleFixture.h"
#include "support/ui/TestHost.h"
#include "schedule/ScheduleDb.h"
#include "schedule/ScheduleExport.h"
#include "project/PlayerModel.h"

namespace {

// Drives exportSchedule on a schedule built in the working copy and checks everything it leaves
// behind. That means the schedule files in the project folder, the card names written to Alias,
// the gathered MP3 copies and changed FilePath values in the committed scheduler.mdb, and the
// problems and status in the report. It also checks what the progress window and the dialogs
// recorded. save builds the options for a Replay player in the given mode and answers the
// gathering question through TestHost. Mode 2 writes one PALIN.TXT, and mode 3 writes 1.pal to
// 7.pal.
class ScheduleExportTest : public ScheduleFixture {
protected:
    void SetUp() override
    {
        ScheduleFixture::SetUp();
        ASSERT_TRUE(db.openWorkingCopy(projectFolder()));
    }

    // A segment of `day` at `time`; each spot is "folder|name" or a bare name in /m/.
    qlonglong segment(int day, QTime time, const QStringList& spots = {})
    {
        const qlonglong id = db.AddSegmentRow(day, time);
        for (int i = 0; i < spots.size(); ++i) {
            // The folder and name are split at '|' and the name is the last part, so a name that
            // contains '|' has to be set with setSpot directly.
            const QStringList parts = spots[i].split('|');
            const QString folder = parts.size() > 1 ? parts[0] : QStringLiteral("/m/");
            EXPECT_TRUE(db.setSpot(day, id, i + 1, parts.last(), folder));
        }
        return id;
    }

    OperationReport save(int mode, std::optional<bool> gather = std::nullopt)
    {
        ScheduleExportOptions options;
        options.projectFolder = projectFolder();
        options.form = PlayerModel(PlayerType::Replay, 0, mode).scheduleForm();
        // The host answers yes only when gather is true. Leaving gather unset means no question is
        // expected at all, which is checked below.
        host.answerYes = gather.value_or(false);
        host.questions.clear();
        const OperationReport report = exportSchedule(db, options, host);
        // questions adds up over every save in one test, because host.questions is cleared before
        // each save.
        questions += int(host.questions.size());
        EXPECT_TRUE(gather.has_value() || host.questions.isEmpty()) << "unexpected question";
        return report;
    }

    QStringList savedSpots(const QString& fields = "FileName,FilePath,Alias")
    {
        return rowsOf(savedDb(), "SELECT * FROM [List] ORDER BY [ID]", fields);
    }

    ScheduleDb db;
    RecordingProgress progress;
    ScopedDialogs dialogs;
    TestHost host{progress};
    int questions = 0;
};

TEST_F(ScheduleExportTest, OneScheduleForEveryDayGoesToPalinTxt)
{
    const qlonglong first = segment(0, QTime(8, 30));
    const qlonglong second = segment(0, QTime(8, 30), {"c.mp3"});
    // first gets its spots only after second exists, and both start at 08:30. Its line coming
    // first therefore shows that equal times are ordered by segment ID.
    db.setSpot(0, first, 1, "b.mp3", "/m/");
    db.setSpot(0, first, 2, "a.mp3", "/m/");
    segment(0, QTime(7, 0)); // no spots: no line
    segment(0, QTime(23, 59), {"s1.mp3", "s2.mp3", "s3.mp3", "s4.mp3", "s5.mp3", "s6.mp3", "s7.mp3", "s8.mp3"});
    ASSERT_LT(first, second);

    // Aliases follow file names: a is 1, b is 2, c is 3, and s1 to s8 are 4 to 11. A line is the
    // time plus, for each spot in place order, a tab, the alias without extension and a tab.
    const OperationReport report = save(2, false);
    const QByteArray eightSpots = "23:59\tFILE0004\t\tFILE0005\t\tFILE0006\t\tFILE0007\t\tFILE0008\t\tFILE0009\t\t"
                                  "FILE0010\t\tFILE0011\t";
    // 85 = 5 for "23:59" plus 8 spots × 10, each spot being tab, 8-character alias, tab.
    EXPECT_EQ(eightSpots.size(), 85);
    EXPECT_EQ(bytesOf(projectFile("PALIN.TXT")),
              "08:30\tFILE0002\t\tFILE0001\t\r\n"
              "08:30\tFILE0003\t\r\n" + eightSpots + "\r\n");
    EXPECT_EQ(report.status, OperationReport::Status::Done);
    EXPECT_TRUE(report.problems.isEmpty());
    // Mode 2 writes no .pal files.
    EXPECT_FALSE(QFileInfo::exists(projectFile("1.pal")));
}

TEST_F(ScheduleExportTest, ASchedulePerWeekdayWritesSevenFilesWithoutDayDigits)
{
    segment(3, QTime(12, 0), {"x.mp3"});
    segment(1, QTime(9, 15), {"y.mp3", "x.mp3"});
    segment(1, QTime(6, 0), {"z.mp3"});
    segment(7, QTime(0, 0), {"y.mp3"});
    // PALIN.TXT belongs to the other mode, and 5.PAL is an upper-case weekday file with old
    // contents.
    program.writeFile("Projects/Shop/PALIN.TXT", "kept\r\n");
    program.writeFile("Projects/Shop/5.PAL", "old lines\r\n");

    // Day 1's segments are written in time order, 06:00 before 09:15, though they were added the
    // other way round. Days without spots get empty files, and 5.PAL is emptied in place.
    save(3, false);
    // Aliases by file name: x 1, y 2, z 3.
    const QMap<QString, QByteArray> expected = {
        {"1.pal", "06:00\tFILE0003\t\r\n09:15\tFILE0002\t\tFILE0001\t\r\n"},
        {"2.pal", ""},
        {"3.pal", "12:00\tFILE0001\t\r\n"},
        {"4.pal", ""},
        {"5.PAL", ""},
        {"6.pal", ""},
        {"7.pal", "00:00\tFILE0002\t\r\n"},
    };
    for (auto file = expected.cbegin(); file != expected.cend(); ++file)
        EXPECT_EQ(bytesOf(projectFile(file.key())), file.value()) << file.key().toStdString();
    EXPECT_FALSE(QFileInfo::exists(projectFile("5.pal"))) << "an existing file keeps its spelling";
    EXPECT_EQ(bytesOf(projectFile("PALIN.TXT")), "kept\r\n") << "the other mode's file is not touched";
}

TEST_F(ScheduleExportTest, EveryDistinctFileGetsOneCardNameInFileNameOrder)
{
    // These are three distinct files: same.mp3 in /b/ and same.mp3 in /a/ are different, and
    // Rock'n'Roll.mp3 in /a/ appears twice.
    segment(1, QTime(8, 0), {"/b/|same.mp3", "/a/|Rock'n'Roll.mp3", "/a/|same.mp3"});
    segment(2, QTime(8, 0), {"/a/|Rock'n'Roll.mp3", "/a/|same.mp3"});
    // Stale aliases are overwritten on save.
    db.connection().execute("UPDATE [List] SET [Alias]='FILE9999.mp3'");
    save(3, false);
    // Ordered by name and then folder, Rock'n'Roll gets 1 (r before s), same in /a/ gets 2 and
    // same in /b/ gets 3. Each repeat of a file shares its alias.
    EXPECT_EQ(savedSpots(), (QStringList{"same.mp3|/b/|FILE0003.mp3", "Rock'n'Roll.mp3|/a/|FILE0001.mp3",
                                         "same.mp3|/a/|FILE0002.mp3", "Rock'n'Roll.mp3|/a/|FILE0001.mp3",
                                         "same.mp3|/a/|FILE0002.mp3"}));
    // The number is padded to four digits.
    EXPECT_EQ(scheduleAlias(42), "FILE0042.mp3");
}

TEST_F(ScheduleExportTest, CardNumbersFollowFileNamesWithoutRegardToCase)
{
    // alpha, Beta and Gamma get 1, 2 and 3. An ordinal comparison would put both capitals before
    // alpha.
    segment(0, QTime(8, 0), {"Beta.mp3", "alpha.mp3", "Gamma.mp3"});
    save(2, false);
    EXPECT_EQ(savedSpots("FileName,Alias"),
              (QStringList{"Beta.mp3|FILE0002.mp3", "alpha.mp3|FILE0001.mp3", "Gamma.mp3|FILE0003.mp3"}));
}

TEST_F(ScheduleExportTest, SpotsAreRenumberedBeforeExport)
{
    const qlonglong id = segment(0, QTime(10, 0));
    db.setSpot(0, id, 3, "b.mp3", "/m/");
    db.setSpot(0, id, 6, "a.mp3", "/m/");
    // Places 3 and 6 are saved as 1 and 2. The line lists b then a in place order, each with its
    // name-ordered alias.
    save(2, false);
    EXPECT_EQ(rowsOf(savedDb(), "SELECT * FROM [List] ORDER BY [Pos]", "Pos,FileName"), (QStringList{"1|b.mp3", "2|a.mp3"}));
    EXPECT_EQ(bytesOf(projectFile("PALIN.TXT")), "10:00\tFILE0002\t\tFILE0001\t\r\n");
}

TEST_F(ScheduleExportTest, AnEmptyScheduleWritesEmptyFilesAsksNothingAndIsSaved)
{
    segment(2, QTime(8, 0)); // a segment without spots
    // gather is left unset: with no spots there is nothing to gather, so any question would fail
    // the expectation in save.
    const OperationReport report = save(3);
    EXPECT_EQ(questions, 0);
    for (int day = 1; day <= 7; ++day) {
        const QString file = projectFile(QString::number(day) + ".pal");
        EXPECT_TRUE(QFileInfo::exists(file));
        EXPECT_EQ(QFileInfo(file).size(), 0);
    }
    EXPECT_EQ(report.status, OperationReport::Status::Done);
    EXPECT_EQ(rowsOf(savedDb(), "SELECT * FROM [HEAD]", "StartTime"), QStringList{"08:00:00"});
    // The save also writes Scheduler.htm into the project folder.
    EXPECT_TRUE(QFileInfo::exists(projectFile("Scheduler.htm")));
}

TEST_F(ScheduleExportTest, TheProgressWindowShowsEachStep)
{
    segment(0, QTime(8, 0), {"a.mp3", "b.mp3"});
    segment(0, QTime(9, 0), {"a.mp3"});
    save(2, false);
    // The five steps each show one text, and the bar ends at its maximum of 5.
    EXPECT_EQ(progress.operations, (QStringList{T("0140030"), T("0140031"), T("0140032"), T("0140033"), T("0140034")}));
    EXPECT_EQ(progress.ProgMax, 5);
    EXPECT_EQ(progress.progressValue(), 5);
    // TotFile and IndiceFile both reach 3, the number of spots, not the 2 distinct files.
    EXPECT_EQ(progress.TotFile, 3);
    EXPECT_EQ(progress.IndiceFile, 3);
    EXPECT_TRUE(progress.shown);
    // There is one question, and it is answered no.
    EXPECT_EQ(questions, 1);
}

TEST_F(ScheduleExportTest, GatheringCopiesEachFileOnceAndPointsTheSpotsAtTheProjectFolder)
{
    const QString music = musicSubfolder("music");
    makeMp3(music, "jingle.mp3");
    makeMp3(music, "O'Brien's.mp3", "xing-vbr.mp3");
    makeMp3(projectFolder(), "local.mp3");
    const QString project = projectFolder() + "/";
    // local.mp3 already sits in the project folder, and jingle.mp3 is named by two spots but
    // exists once in the music folder.
    segment(1, QTime(8, 0), {music + "|jingle.mp3", music + "|O'Brien's.mp3", project + "|local.mp3"});
    segment(4, QTime(8, 0), {music + "|jingle.mp3"});

    const OperationReport report = save(3, true);
    EXPECT_EQ(report.status, OperationReport::Status::Done);
    EXPECT_TRUE(report.problems.isEmpty());
    EXPECT_EQ(projectFiles().filter(".mp3"), (QStringList{"O'Brien's.mp3", "jingle.mp3", "local.mp3"}));
    EXPECT_EQ(bytesOf(projectFile("jingle.mp3")), bytesOf(fixtureMp3("cbr128-plain.mp3")));
    EXPECT_EQ(dialogs->progressSteps(), 3) << "two files copied in one copy operation";
    EXPECT_EQ(bytesOf(projectFile("O'Brien's.mp3")), bytesOf(fixtureMp3("xing-vbr.mp3")));
    // Every spot, the day-4 jingle.mp3 included, now names the project folder with its trailing
    // slash.
    EXPECT_EQ(savedSpots("FileName,FilePath"), (QStringList{"jingle.mp3|" + project, "O'Brien's.mp3|" + project,
                                                           "local.mp3|" + project, "jingle.mp3|" + project}));
}

TEST_F(ScheduleExportTest, AnsweringNoLeavesEveryFileWhereItIs)
{
    const QString music = musicSubfolder("music");
    makeMp3(music, "jingle.mp3");
    segment(0, QTime(8, 0), {music + "|jingle.mp3"});
    // Answering no leaves the file in the music folder, and no copy runs.
    save(2, false);
    EXPECT_EQ(questions, 1);
    EXPECT_FALSE(QFileInfo::exists(projectFile("jingle.mp3")));
    EXPECT_EQ(savedSpots("FilePath"), QStringList{music});
    EXPECT_EQ(dialogs->progressSteps(), 0);
}

// Two different files with one name: the first keeps the name in the project folder, the later one
// stays in its folder and the user is told; a different file already there is never overwritten.
TEST_F(ScheduleExportTest, GatheringNeverMakesTwoFilesOne)
{
    const QString a = musicSubfolder("a");
    const QString b = musicSubfolder("b");
    makeMp3(a, "spot.mp3", "cbr128-plain.mp3");
    makeMp3(b, "spot.mp3", "xing-vbr.mp3");
    // SPOT.mp3 differs from spot.mp3 only in case and counts as the same name in the project
    // folder.
    makeMp3(b, "SPOT.mp3", "info-cbr128.mp3");
    makeMp3(a, "taken.mp3", "xing-vbr.mp3");
    // This project-folder taken.mp3 differs from a's, so a's stays where it is. twin.mp3 is byte
    // for byte the same in both places, so a's spot moves to the project folder without a copy.
    makeMp3(projectFolder(), "taken.mp3", "cbr128-plain.mp3");
    makeMp3(a, "twin.mp3", "dual-48000.mp3");
    makeMp3(projectFolder(), "twin.mp3", "dual-48000.mp3");
    const QByteArray playedBefore = bytesOf(projectFile("taken.mp3"));
    segment(0, QTime(8, 0), {a + "|spot.mp3", a + "|taken.mp3", a + "|twin.mp3"});
    segment(0, QTime(9, 0), {b + "|spot.mp3", b + "|SPOT.mp3"});

    const OperationReport report = save(2, true);
    const QString project = projectFolder() + "/";
    // The save went through, with three spots kept in their own folders.
    EXPECT_EQ(report.status, OperationReport::Status::Incomplete);
    // Each problem names folder + name, and the folder already ends in a slash.
    EXPECT_EQ(report.problems, (QList<OperationProblem>{{OperationProblem::Kind::KeptInPlace, a + "taken.mp3", {}},
                                                        {OperationProblem::Kind::KeptInPlace, b + "spot.mp3", {}},
                                                        {OperationProblem::Kind::KeptInPlace, b + "SPOT.mp3", {}}}));
    EXPECT_EQ(bytesOf(projectFile("spot.mp3")), bytesOf(fixtureMp3("cbr128-plain.mp3")));
    EXPECT_EQ(bytesOf(projectFile("taken.mp3")), playedBefore);
    EXPECT_FALSE(QFileInfo::exists(projectFile("SPOT.mp3")));
    EXPECT_EQ(dialogs->progressSteps(), 2) << "only spot.mp3 is copied; twin.mp3 is there already";
    // Card names by file name, then folder: SPOT b, spot a, spot b, taken a, twin a.
    EXPECT_EQ(savedSpots(), (QStringList{"spot.mp3|" + project + "|FILE0002.mp3", "taken.mp3|" + a + "|FILE0004.mp3",
                                         "twin.mp3|" + project + "|FILE0005.mp3", "spot.mp3|" + b + "|FILE0003.mp3",
                                         "SPOT.mp3|" + b + "|FILE0001.mp3"}));
}

// A project read back from a card holds its files in the project folder only: the spots that name
// the computer they came from are pointed there, and no file counts as missing.
TEST_F(ScheduleExportTest, FilesOfAReadBackProjectAreFoundInTheProjectFolder)
{
    makeMp3(projectFolder(), "jingle.mp3");
    segment(0, QTime(8, 0), {"C:\\Music\\|jingle.mp3"});
    // The drive-letter folder does not exist on this computer, and the file is found in the
    // project folder instead.
    const OperationReport report = save(2, true);
    EXPECT_TRUE(report.problems.isEmpty());
    EXPECT_EQ(savedSpots("FileName,FilePath"), QStringList{"jingle.mp3|" + projectFolder() + "/"});
}

// Characters that patterns and lists use are plain characters of a file name.
TEST_F(ScheduleExportTest, NamesWithPatternOrListCharactersAreGatheredAsThemselves)
{
    const QString music = musicSubfolder("music");
    makeMp3(music, "Why?.mp3");
    makeMp3(music, "A|B.mp3", "xing-vbr.mp3");
    makeMp3(music, "Why1.mp3", "dual-48000.mp3"); // what "Why?.mp3" would match as a pattern
    const qlonglong id = segment(0, QTime(8, 0));
    db.setSpot(0, id, 1, "Why?.mp3", music);
    // These names are set directly because the segment helper would split A|B.mp3 at '|'.
    db.setSpot(0, id, 2, "A|B.mp3", music);
    const OperationReport report = save(2, true);
    EXPECT_TRUE(report.problems.isEmpty());
    // Why1.mp3 was not copied, so the name was never used as a wildcard.
    EXPECT_EQ(projectFiles().filter(".mp3"), (QStringList{"A|B.mp3", "Why?.mp3"}));
    EXPECT_EQ(bytesOf(projectFile("A|B.mp3")), bytesOf(fixtureMp3("xing-vbr.mp3")));
    EXPECT_EQ(savedSpots("FileName,FilePath"), (QStringList{"Why?.mp3|" + projectFolder() + "/", "A|B.mp3|" + projectFolder() + "/"}));
}

TEST_F(ScheduleExportTest, AFailedCopyIsReportedAndTheSpotKeepsItsFolder)
{
    const QString music = musicSubfolder("music");
    makeMp3(music, "here.mp3");
    // gone.mp3 does not exist, so its copy fails, while here.mp3 is still gathered.
    segment(0, QTime(8, 0), {music + "|gone.mp3", music + "|here.mp3"});
    const OperationReport report = save(2, true);
    ASSERT_EQ(report.problems.size(), 1);
    EXPECT_EQ(report.problems[0].kind, OperationProblem::Kind::NotCopied);
    EXPECT_EQ(report.problems[0].file, music + "gone.mp3");
    // reason holds the copy's error text and is checked only for being non-empty.
    EXPECT_FALSE(report.problems[0].reason.isEmpty());
    EXPECT_EQ(report.status, OperationReport::Status::Incomplete) << "saved, with a file missing";
    EXPECT_EQ(bytesOf(projectFile("here.mp3")), bytesOf(fixtureMp3("cbr128-plain.mp3")));
    EXPECT_EQ(savedSpots("FileName,FilePath"),
              (QStringList{"gone.mp3|" + music, "here.mp3|" + projectFolder() + "/"}));
}

TEST_F(ScheduleExportTest, ANameThatLeavesTheFolderIsNeverGathered)
{
    const QString music = musicSubfolder("music");
    makeMp3(music, "evil.mp3");
    // The folder ends in "sub" without a slash and the name climbs out of it with ../, so
    // setSpot's added slash gives the path seen in the problem.
    segment(0, QTime(8, 0), {music + "sub|../evil.mp3"});
    const OperationReport report = save(2, true);
    EXPECT_EQ(report.problems,
              (QList<OperationProblem>{{OperationProblem::Kind::KeptInPlace, music + "sub/../evil.mp3", {}}}));
    // This is where the name would land if resolved from the project folder.
    EXPECT_FALSE(QFileInfo::exists(program.path("Projects/evil.mp3")));
    EXPECT_EQ(dialogs->progressSteps(), 0);
}

TEST_F(ScheduleExportTest, AFailedCommitKeepsTheWorkingCopyAndSaysSo)
{
    segment(0, QTime(8, 0), {"a.mp3"});
    QFile::remove(savedDb());
    ASSERT_TRUE(QDir().mkdir(savedDb())); // a folder where the saved file should go
    const OperationReport report = save(2, false);
    // The saved path is still a folder, and the working copy keeps the spot with its new alias, so
    // no edit is lost.
    EXPECT_EQ(report.status, OperationReport::Status::Failed);
    EXPECT_TRUE(QFileInfo(savedDb()).isDir());
    EXPECT_EQ(rowsOf(workingDb(), "SELECT * FROM [List]", "FileName,Alias"), QStringList{"a.mp3|FILE0001.mp3"});
}

TEST_F(ScheduleExportTest, AFileThatCannotBeWrittenIsReported)
{
    segment(0, QTime(8, 0), {"a.mp3"});
    // A folder named PALIN.TXT stops the file from being written, yet the database is committed,
    // as the saved alias shows. The problem names the bare file name.
    ASSERT_TRUE(QDir().mkdir(projectFile("PALIN.TXT")));
    const OperationReport report = save(2, false);
    EXPECT_EQ(report.problems, (QList<OperationProblem>{{OperationProblem::Kind::NotWritten, "PALIN.TXT", {}}}));
    EXPECT_EQ(report.status, OperationReport::Status::Incomplete) << "saved, without the file";
    EXPECT_EQ(rowsOf(savedDb(), "SELECT * FROM [List]", "Alias"), QStringList{"FILE0001.mp3"});
}

TEST(ScheduleFileLines, RowsOfDaysTheModeDoesNotHaveGoNowhere)
{
    const QList<ExportRow> rows = {{QTime(8, 0), 0, 1, 1, "a.mp3", "/m/", "FILE0001.mp3"},
                                   {QTime(9, 0), 2, 2, 1, "b.mp3", "/m/", "FILE0002.MP3"}};
    // Lines carry no CRLF and are keyed by file name. Mode 2 puts only day 0's row into PALIN.TXT,
    // and FILE0002.MP3 still loses its upper-case extension in 2.pal.
    EXPECT_EQ(scheduleFileLines(rows, PlayerModel(PlayerType::Replay, 0, 2).scheduleForm()).value("PALIN.TXT"), QStringList{"08:00\tFILE0001\t"});
    const auto weekly = scheduleFileLines(rows, PlayerModel(PlayerType::Replay, 0, 3).scheduleForm());
    // Mode 3 always has seven keys; day 0's row goes to none of them, so 1.pal is empty.
    EXPECT_EQ(weekly.size(), 7);
    EXPECT_EQ(weekly.value("2.pal"), QStringList{"09:00\tFILE0002\t"});
    EXPECT_TRUE(weekly.value("1.pal").isEmpty());
}

TEST_F(ScheduleExportTest, AProjectsScheduleCanBeSavedWithoutTheEditor)
{
    segment(0, QTime(6, 30), {"a.mp3"});
    // The schedule is committed and closed first, so exportProjectSchedule has to open the
    // project's saved file by itself.
    ASSERT_TRUE(db.commitWorkingCopy());
    db.discardWorkingCopy();
    ScheduleExportOptions options;
    options.projectFolder = projectFolder();
    options.form = PlayerModel(PlayerType::Replay, 0, 2).scheduleForm();
    const OperationReport report = exportProjectSchedule(options, host);
    EXPECT_EQ(report.status, OperationReport::Status::Done);
    EXPECT_EQ(bytesOf(projectFile("PALIN.TXT")), "06:30\tFILE0001\t\r\n");
    EXPECT_EQ(savedSpots(), QStringList{"a.mp3|/m/|FILE0001.mp3"});
    // No working copy is left behind.
    EXPECT_FALSE(QFileInfo::exists(workingDb()));
    options.projectFolder = program.path("Projects/None");
    // A project folder that does not exist makes the export fail.
    EXPECT_EQ(exportProjectSchedule(options, host).status, OperationReport::Status::Failed);
}

} // namespace
