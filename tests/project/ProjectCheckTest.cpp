// Whether a saved project is ready for the card: each kind of problem on the smallest project that
// shows it, the ready case, and `orvel check` as the built program runs it.
#include "app/Database.h"
#include "media/DurationCache.h"
#include "media/Mp3Bytes.h"
#include "project/ProjectCheck.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>
#include <ostream>

using Kind = CheckProblem::Kind;

// Prints a problem as its key, place, subject and detail so that failed list comparisons are
// readable. It is defined outside the anonymous namespace so that gtest's lookup can find it.
void PrintTo(const CheckProblem& p, std::ostream* os)
{
    *os << checkProblemKey(p.kind) << " [" << p.where.toStdString() << "] " << p.subject.toStdString() << " ("
        << p.detail.toStdString() << ")";
}

namespace {

QString fixtureMp3(const QString& name) { return sourceFolder() + "/tests/fixtures/mp3/" + name; }

// A project folder built file by file: Config.cfg for a player, Config.txt, the databases it is
// given (copies of source.mdb) filled row by row, and a music folder of MP3 files.
class ProjectCheckTest : public ::testing::Test {
protected:
    // Each makeProject copies source.mdb from the program folder, so it is installed before any
    // test body runs.
    void SetUp() override { program.installResource("source.mdb"); }

    // Writes Config.cfg with CRLF lines and the three player numbers, appending `more` as further
    // lines. The text files are truncated on each call, but QFile::copy refuses an existing
    // destination, so a second call must not name a database already copied.
    void makeProject(int type, int config, int mode, const QStringList& databases, const QString& more = {})
    {
        ASSERT_TRUE(QDir().mkpath(project()));
        writeFile(project() + "/Config.cfg", "[CONFIG]\r\nProjectName=Shop\r\nPlayerName=x\r\nPlayerType="
                                                 + QByteArray::number(type) + "\r\nPlayerConfig=" + QByteArray::number(config)
                                                 + "\r\nPlayerConfigDesc=x\r\nPlayerMode=" + QByteArray::number(mode)
                                                 + "\r\n" + more.toUtf8());
        writeFile(project() + "/Config.txt", "[CONFIG]\r\n");
        for (const QString& database : databases)
            ASSERT_TRUE(QFile::copy(program.path("source.mdb"), project() + "/" + database));
    }
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QString project() const { return program.path("Projects/Shop"); }
    // The music folder is a temporary folder outside the program folder, so rows point to files
    // away from the project.
    QString music() const { return m_music.path() + "/"; }
    // An MP3 file of the music folder that plays `seconds`.
    QString mp3(const QString& name, int seconds = 5) const
    {
        // Returning the name lets a row use it inline while the file is written.
        writeFile(music() + name, mp3bytes::constantRateFile(seconds));
        return name;
    }

    // executeEach runs the statement once per row. Its count must equal the number of rows given,
    // and the database error is printed if it does not.
    void run(const QString& database, const QString& sql, const QList<QVariantList>& rows)
    {
        DbConnection db("fill");
        ASSERT_TRUE(db.open(project() + "/" + database));
        db.execute("PRAGMA synchronous=OFF"); // test data need not survive a power cut
        ASSERT_EQ(db.executeEach(sql, rows), rows.size()) << db.lastError().text().toStdString();
    }
    // Rows of [List]: NPlaylist, Pos, FileName, FilePath, Alias (and IDSched for the schedule).
    void listRows(const QString& database, const QList<QVariantList>& rows)
    {
        run(database, "INSERT INTO [List] ([NPlaylist],[Pos],[FileName],[FilePath],[Alias]) VALUES (?,?,?,?,?)", rows);
    }
    // A segment of scheduler.mdb with spots of these files of the music folder; its ID.
    qlonglong segment(int day, const QString& start, const QStringList& files, int firstPlace = 1)
    {
        DbConnection db("fill");
        EXPECT_TRUE(db.open(project() + "/scheduler.mdb"));
        db.execute("PRAGMA synchronous=OFF");
        // The header and all its spots go in one transaction.
        db.execute("BEGIN");
        EXPECT_TRUE(db.execute("INSERT INTO [HEAD] ([NScheduler],[StartTime]) VALUES (?,?)", {day, start + ":00"}));
        // The new segment's ID is read back as the largest ID in HEAD. The spot rows refer to it.
        const qlonglong id = db.queryValue("SELECT MAX([ID]) AS M FROM [HEAD]", {}, "M").toLongLong();
        for (int k = 0; k < files.size(); ++k)
            EXPECT_TRUE(db.execute("INSERT INTO [List] ([NPlaylist],[Pos],[FileName],[FilePath],[Alias],[IDSched]) "
                                   "VALUES (?,?,?,?,?,?)",
                                   {day, firstPlace + k, files[k], music(), "FILE" + QString::number(k + 1) + ".mp3", id}));
        db.execute("COMMIT");
        return id;
    }

    // With the default empty card path, none of these tests sees a card problem.
    QList<CheckProblem> check(const QString& card = {}) { return checkProject(project(), analyses, card); }
    QList<Kind> kinds(const QString& card = {})
    {
        QList<Kind> result;
        for (const CheckProblem& problem : check(card))
            result << problem.kind;
        return result;
    }

    TestProgram program;
    // Duration analyses shared by every check in a test.
    DurationCache analyses;

private:
    QTemporaryDir m_music;
};

TEST_F(ProjectCheckTest, ASavedPlaylistProjectIsReady)
{
    // Mode 5 accepts playlist 2. One file with one card name in two playlists is not a clash.
    makeProject(3, 0, 5, {"playlist.mdb"});
    listRows("playlist.mdb", {{1, 1, mp3("a.mp3"), music(), "P01-001.mp3"},
                              {1, 2, mp3("b.mp3"), music(), "P01-002.mp3"},
                              {2, 1, "a.mp3", music(), "P01-001.mp3"}}); // one file, one card name
    EXPECT_EQ(check(), QList<CheckProblem>{});
}

TEST_F(ProjectCheckTest, EachFileOfTheRowsMustExistAndPlay)
{
    makeProject(3, 0, 4, {"playlist.mdb"});
    QFile::copy(fixtureMp3("layer2.mp3"), music() + "layer2.mp3");
    listRows("playlist.mdb", {{1, 1, mp3("a.mp3"), music(), "P01-001.mp3"},
                              {1, 2, "gone.mp3", music(), "P01-002.mp3"},
                              {1, 3, "layer2.mp3", music(), "P01-003.mp3"},
                              {1, 4, "layer2.mp3", music(), "P01-003.mp3"}});
    // Each file is reported once, by its full path, even though layer2.mp3 is in two rows. a.mp3
    // plays and raises nothing.
    EXPECT_EQ(check(), (QList<CheckProblem>{{Kind::MissingFile, "playlist.mdb", music() + "gone.mp3", {}},
                                            {Kind::RefusedFile, "playlist.mdb", music() + "layer2.mp3", {}}}));
}

TEST_F(ProjectCheckTest, AFileReadBackUnderItsCardNameIsFound)
{
    makeProject(3, 0, 4, {"playlist.mdb"});
    writeFile(project() + "/P01-001.mp3", mp3bytes::constantRateFile(3));
    writeFile(project() + "/p01-002.MP3", mp3bytes::constantRateFile(3)); // a card's FAT names, in any case
    listRows("playlist.mdb", {{1, 1, "a.mp3", "C:\\Music\\", "P01-001.mp3"}, {1, 2, "b.mp3", "C:\\Music\\", "P01-002.mp3"}});
    EXPECT_EQ(check(), QList<CheckProblem>{});
}

TEST_F(ProjectCheckTest, CardNamesArePlainAndNameOneFileEach)
{
    makeProject(3, 0, 9, {"playlist.mdb"});
    QDir().mkpath(music() + "other");
    writeFile(music() + "other/song.mp3", mp3bytes::constantRateFile(2));
    // Mode 9 uses named playlists, so playlist 1 gets a HEAD row with its name.
    run("playlist.mdb", "INSERT INTO [HEAD] ([NScheduler],[Descript]) VALUES (?,?)", {{1, "One"}});
    listRows("playlist.mdb", {{1, 1, mp3("song.mp3"), music(), "song.mp3"},
                              {1, 2, "song.mp3", music() + "other/", "song.mp3"}, // named playlists: alias = name
                              {1, 3, mp3("b.mp3"), music(), QVariant()},          // never saved
                              {1, 4, "b.mp3", music(), "Config.txt"},
                              {1, 5, "b.mp3", music(), "../b.mp3"}});
    // A row with a null alias is reported by its file name. Names that are not plain come in row
    // order, followed by the one alias that names two different files.
    EXPECT_EQ(check(), (QList<CheckProblem>{{Kind::CardNameNotPlain, "playlist.mdb", "b.mp3", {}},
                                            {Kind::CardNameNotPlain, "playlist.mdb", "Config.txt", {}},
                                            {Kind::CardNameNotPlain, "playlist.mdb", "../b.mp3", {}},
                                            {Kind::CardNameTwice, "playlist.mdb", "song.mp3", {}}}));
}

TEST_F(ProjectCheckTest, PlaylistsKeepToThePlayersNumbersAndLength)
{
    makeProject(3, 0, 4, {"playlist.mdb"}); // one playlist, number 1
    QList<QVariantList> rows;
    // 501 places in playlist 1 exceed the 500 allowed. The detail shows count / limit.
    for (int pos = 1; pos <= 501; ++pos)
        rows.append({1, pos, mp3("a.mp3"), music(), "P01-001.mp3"});
    // Mode 4 has only playlist 1, so playlist 2 is unknown.
    rows.append({2, 1, "a.mp3", music(), "P01-001.mp3"});
    listRows("playlist.mdb", rows);
    EXPECT_EQ(check(), (QList<CheckProblem>{{Kind::PlaylistTooLong, "playlist.mdb", "1", "501 / 500"},
                                            {Kind::UnknownPlaylist, "playlist.mdb", "2", {}}}));
}

TEST_F(ProjectCheckTest, ScheduleLimitsOfTheReplay)
{
    makeProject(3, 0, 2, {"scheduler.mdb"}); // one schedule for every day: day 0
    mp3("a.mp3", 1);
    // 63 segments of 8 spots: 504 spots on day 0, within 128 segments.
    for (int k = 0; k < 63; ++k)
        segment(0, QTime(1, 0).addSecs(60 * k).toString("HH:mm"), QStringList(8, "a.mp3"));
    // A single schedule knows only day 0, so day 3 is unknown.
    segment(3, "12:00", {"a.mp3"});
    // Places must start at 1, so this segment gives SpotPlaces. Its two spots also bring day 0 to
    // 506 spots in 64 segments.
    segment(0, "13:00", {"a.mp3", "a.mp3"}, 2); // places 2 and 3
    EXPECT_EQ(kinds(), (QList<Kind>{Kind::UnknownDay, Kind::TooManySpots, Kind::SpotPlaces}));
}

TEST_F(ProjectCheckTest, ScheduleLimitsOfThePanel)
{
    makeProject(4, 0, 2, {"scheduler.mdb"}); // 60 segments, all within hour 00
    mp3("a.mp3", 1);
    // Starts from 00:00 to 00:59 fill the 60 segments allowed.
    for (int minute = 0; minute < 60; ++minute)
        segment(0, QTime(0, minute).toString("HH:mm"), {"a.mp3"});
    // 01:00 is both the 61st segment and outside hour 00, so it gives two problems.
    segment(0, "01:00", {"a.mp3"});
    const QList<CheckProblem> problems = check();
    ASSERT_EQ(problems.size(), 2);
    EXPECT_EQ(problems[0].kind, Kind::TooManySegments);
    EXPECT_EQ(problems[0].detail, "61 / 60");
    EXPECT_EQ(problems[1].kind, Kind::StartNotAllowed);
    EXPECT_TRUE(problems[1].subject.endsWith("01:00")) << problems[1].subject.toStdString();
}

TEST_F(ProjectCheckTest, SpotsThatRunIntoTheNextSegment)
{
    makeProject(3, 0, 3, {"scheduler.mdb"}); // a schedule per weekday
    mp3("long.mp3", 90);
    // A 90-second spot from 08:00 runs 30 seconds past the next segment at 08:01.
    segment(2, "08:00", {"long.mp3"}); // 90 s past 08:01
    segment(2, "08:01", {});
    // Day 7 wraps to day 1, so 23:59 plus 90 seconds runs past 00:00 of day 1.
    segment(7, "23:59", {"long.mp3"}); // runs into Monday 00:00
    segment(1, "00:00", {});
    QList<Kind> expected = {Kind::Overlap, Kind::Overlap};
    EXPECT_EQ(kinds(), expected);
}

TEST_F(ProjectCheckTest, TheProjectItselfMustBeWhole)
{
    makeProject(3, 0, 4, {"playlist.mdb"});
    // Without Config.txt the folder is not a project, and nothing further is reported.
    QFile::remove(project() + "/Config.txt");
    EXPECT_EQ(kinds(), QList<Kind>{Kind::NotAProject});

    // Type 7 is unknown, and a playlist.mdb that is not a database cannot be read, so both
    // problems are reported.
    makeProject(7, 0, 4, {});
    writeFile(project() + "/playlist.mdb", "not a database");
    EXPECT_EQ(kinds(), (QList<Kind>{Kind::UnknownPlayer, Kind::DatabaseUnreadable}));
}

TEST_F(ProjectCheckTest, TheProjectMustFitOnTheCard)
{
    makeProject(3, 0, 4, {"playlist.mdb"});
    QTemporaryDir card;
    listRows("playlist.mdb", {{1, 1, mp3("a.mp3"), music(), "P01-001.mp3"}});
    // An existing empty folder can be measured, and the small project fits on it. A missing path
    // cannot be measured.
    EXPECT_EQ(kinds(card.path()), QList<Kind>{});
    EXPECT_EQ(kinds(card.path() + "/missing"), QList<Kind>{Kind::CardNotMeasured});

    // A file larger than the card's free space (sparse: it takes no room itself).
    QFile big(music() + "big.mp3");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(mp3bytes::constantRateFile(1));
    // The file grows to 1 GiB (1 << 30 bytes) beyond the card's free space. The resize writes no
    // data.
    ASSERT_TRUE(big.resize(QStorageInfo(card.path()).bytesFree() + (qint64(1) << 30)));
    big.close();
    listRows("playlist.mdb", {{1, 2, "big.mp3", music(), "P01-002.mp3"}});
    EXPECT_TRUE(kinds(card.path()).contains(Kind::CardTooSmall));
}

// The built program, without a display.
struct ProgramRun {
    int exitCode = -1;
    QString out, err;
};

// Runs the built program with the display variables removed, so it must work without a display.
// After 60 s it is killed, and the second wait collects the killed process before its output is
// read.
ProgramRun orvel(const QStringList& args)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    process.setProcessEnvironment(env);
    process.start(builtProgramFolder() + "/orvel", args);
    if (!process.waitForFinished(60000))
        process.kill();
    process.waitForFinished();
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

TEST_F(ProjectCheckTest, TheCommandLineSaysReadyOrOneLinePerProblem)
{
    makeProject(3, 0, 4, {"playlist.mdb"});
    listRows("playlist.mdb", {{1, 1, mp3("a.mp3"), music(), "P01-001.mp3"}});
    ProgramRun ready = orvel({"check", project()});
    EXPECT_EQ(ready.exitCode, 0) << ready.err.toStdString();
    // A ready project gives status 0 and a single line on standard output. With --json it prints
    // nothing at all.
    EXPECT_EQ(ready.out.count('\n'), 1) << ready.out.toStdString();
    ready = orvel({"check", "--json", project()});
    EXPECT_EQ(ready.exitCode, 0);
    EXPECT_EQ(ready.out, "");

    // A missing file and a non-MP3 alias make the project not ready. Each problem gets one line
    // and the status is 1, while the empty card folder adds no problem.
    listRows("playlist.mdb", {{1, 2, "gone.mp3", music(), "P01-002.mp3"}, {1, 3, "a.mp3", music(), "x.txt"}});
    QTemporaryDir card;
    const ProgramRun human = orvel({"check", project(), "--card", card.path()});
    EXPECT_EQ(human.exitCode, 1);
    const QStringList lines = human.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << human.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith("orvel check: playlist.mdb: ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(music() + "gone.mp3")) << lines[0].toStdString();

    const ProgramRun json = orvel({"check", "--json", project()});
    EXPECT_EQ(json.exitCode, 1);
    QStringList kindsSeen;
    // Each output line is one JSON object with kind, where and a non-empty message. Kinds are
    // written as lower-case hyphenated keys, in the order they are found.
    for (const QString& line : json.out.split('\n', Qt::SkipEmptyParts)) {
        const QJsonObject object = QJsonDocument::fromJson(line.toUtf8()).object();
        kindsSeen << object["kind"].toString();
        EXPECT_EQ(object["where"].toString(), "playlist.mdb");
        EXPECT_FALSE(object["message"].toString().isEmpty());
    }
    EXPECT_EQ(kindsSeen, (QStringList{"missing-file", "card-name-not-plain"}));
}

TEST(CheckCommand, BadArgumentsGiveTheUsageAndStatusTwo)
{
    QTemporaryDir folder;
    // Status 2 is expected for no folder, --json alone, --card without a folder, an unknown
    // option, two folders, a missing project folder and a missing card folder.
    for (const QStringList& args : {QStringList{}, QStringList{"--json"}, QStringList{folder.path(), "--card"},
                                    QStringList{folder.path(), "--csv"}, QStringList{folder.path(), folder.path()},
                                    QStringList{folder.path() + "/missing"},
                                    QStringList{folder.path(), "--card", folder.path() + "/missing"}}) {
        QString output, errors;
        QTextStream out(&output), err(&errors);
        EXPECT_EQ(runCheckCommand(args, out, err), 2) << args.join(' ').toStdString();
        // QTextStream buffers its text, so it is flushed before the error text is read.
        err.flush();
        EXPECT_TRUE(errors.contains("usage: orvel check")) << errors.toStdString();
        EXPECT_TRUE(output.isEmpty());
    }
    // The built program gives the same status and usage when run with no folder.
    const ProgramRun run = orvel({"check"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("usage: orvel check"));
}

} // namespace
