// A save killed at any moment (kill -9) leaves each file it writes whole: the version before the
// save or the version it was writing, never a mix or a broken file. A child process (this test
// program started again) saves one file over and over through the program's own save functions,
// alternating between two contents, and is killed at a random moment; then the file is checked.
// Hundreds of processes per file make it slow, so it is left out of the default run:
//   build-test/test_db --gtest_also_run_disabled_tests --gtest_filter='*CrashSave.*'

#include "DbTestSupport.h"

#include "app/Database.h"
#include "device/DeviceParameters.h"
#include "project/PlayerModel.h"
#include "playlist/PlaylistDb.h"
#include "playlist/PlaylistExport.h"
#include "project/ProjectFolder.h"
#include "schedule/ScheduleDb.h"
#include "schedule/ScheduleExport.h"
#include "support/QuietHost.h"
#include "support/TestProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>

namespace {

constexpr int kRounds = 300;
constexpr const char* kChildJob = "ORVEL_CRASH_SAVE_JOB"; // "<file>|<project folder>"
constexpr const char* kChildReady = "crash-save-child-ready";

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ---- the four saves, each with two contents (version 0 and 1) ----

constexpr int kPlayerType = 3; // Replay, mode 9: every option of the editor is shown
constexpr int kPlayerMode = 9;

bool saveProjectFileVersion(const QString& folder, int version)
{
    ProjectRecord project;
    project.ProjectFolder = folder;
    project.ProjectName = version ? "Shop on the corner" : "Shop";
    project.PlayerName = version ? "Panel" : "Replay";
    project.PlayerType = version ? 4 : kPlayerType;
    project.PlayerMode = version ? 5 : kPlayerMode;
    project.PlayerConfigDesc = version ? "Playlists by input" : "Named playlists";
    project.Analyzer = version;
    return ProjectFiles(folder).saveSettings(project);
}

bool saveDeviceParametersVersion(const QString& folder, int version)
{
    EditorParameters values;
    if (version)
        values = {.volume = 3, .loudness = 7, .treble = 2, .bass = 18, .monitorOn = true, .activeHigh = true,
                  .persistenceOn = true, .persistenceText = "45", .continuousPlay = true, .restart = true, .loop = false};
    writeEditorParameters(ProjectFiles(folder).deviceFile(), values, PlayerModel::fromNumbers(kPlayerType, 0, kPlayerMode).sections());
    return true;
}

// The playlist editor's life: open its working copy, edit, Save (export and commit), close.
bool savePlaylistsVersion(const QString& folder, int version)
{
    DbConnection db("crash playlist");
    if (!openPlaylistWorkingCopy(db, folder))
        return false;
    const PlaylistDb playlists(db);
    QList<PlaylistFile> files;
    for (int i = 1; i <= (version ? 90 : 40); ++i)
        files.append({QString("v%1 track %2.mp3").arg(version).arg(i), "/music/"});
    playlists.emptyPlaylist(1);
    playlists.appendEntries(1, files);
    QuietHost host;
    exportPlaylists(db, {folder, PlayerModel(PlayerType::Din, 0, 0).playlistLayout(), 1}, host);
    const bool committed = commitPlaylistWorkingCopy(db, folder).isEmpty();
    closePlaylistWorkingCopy(db, folder);
    return committed;
}

// The schedule editor's life, likewise.
bool saveScheduleVersion(const QString& folder, int version)
{
    ScheduleDb db("crash schedule");
    if (!db.openWorkingCopy(folder))
        return false;
    db.connection().execute("DELETE FROM [List]");
    db.connection().execute("DELETE FROM [HEAD]");
    for (int s = 0; s < (version ? 5 : 2); ++s) {
        const qlonglong segment = db.AddSegmentRow(0, QTime(8 + s, version * 30));
        for (int place = 1; place <= (version ? 4 : 2); ++place)
            db.setSpot(0, segment, place, QString("spot %1-%2.mp3").arg(s).arg(place), "/music/");
    }
    QuietHost host;
    ScheduleExportOptions options;
    options.projectFolder = folder;
    options.form = PlayerModel(PlayerType::Replay, 0, 2).scheduleForm();
    const bool committed = exportSchedule(db, options, host).status != OperationReport::Status::Failed;
    db.discardWorkingCopy();
    return committed;
}

// ---- what a saved file holds ----

QString textFileState(const QString& path) { return QString::fromLatin1(bytesOf(path)); }

// The integrity check's verdict and every row without the IDs the engine gives.
QString databaseState(const QString& path)
{
    DbConnection db("crash check");
    if (!db.open(path))
        return "cannot be opened: " + db.lastError().text();
    QStringList lines = {db.queryValue("PRAGMA integrity_check", {}, "integrity_check").toString()};
    lines << readRows(db, "SELECT * FROM [List] ORDER BY [NPlaylist],[Pos],[FileName]", {},
                      "NPlaylist,Pos,FileName,FilePath,Alias");
    lines << readRows(db, "SELECT * FROM [HEAD] ORDER BY [NScheduler],[StartTime]", {}, "NScheduler,StartTime,Descript");
    return lines.join('\n');
}

struct SavedFile {
    const char* name;
    std::function<bool(const QString& folder, int version)> save;
    std::function<QString(const QString& folder)> path;
    bool database;
    // Opens the editor's working copy and returns its path (empty for a file without one).
    std::function<QString(const QString& folder)> openWorkingCopy;
};

QString openedPlaylistWorkingCopy(const QString& folder)
{
    DbConnection db("crash reopen");
    return openPlaylistWorkingCopy(db, folder) ? ProjectFiles(folder).workingPlaylistDatabase() : QString();
}

QString openedScheduleWorkingCopy(const QString& folder)
{
    ScheduleDb db("crash reopen");
    return db.openWorkingCopy(folder) ? ProjectFiles(folder).workingSchedulerDatabase() : QString();
}

void PrintTo(const SavedFile& file, std::ostream* os) { *os << file.name; }

const QList<SavedFile>& savedFiles()
{
    static const QList<SavedFile> files = {
        {"Config.cfg", saveProjectFileVersion, [](const QString& f) { return ProjectFiles(f).projectFile(); }, false, {}},
        {"Config.txt", saveDeviceParametersVersion, [](const QString& f) { return ProjectFiles(f).deviceFile(); }, false, {}},
        {"playlist.mdb", savePlaylistsVersion, [](const QString& f) { return ProjectFiles(f).playlistDatabase(); }, true,
         openedPlaylistWorkingCopy},
        {"scheduler.mdb", saveScheduleVersion, [](const QString& f) { return ProjectFiles(f).schedulerDatabase(); }, true,
         openedScheduleWorkingCopy},
    };
    return files;
}

const SavedFile* savedFileNamed(const QString& name)
{
    for (const SavedFile& file : savedFiles())
        if (name == file.name)
            return &file;
    return nullptr;
}

QString stateOf(const SavedFile& file, const QString& folder)
{
    return file.database ? databaseState(file.path(folder)) : textFileState(file.path(folder));
}

// A project folder with the Replay mode 9 template of Config.txt and empty databases.
void makeProject(const QString& folder)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString defaults = builtProgramFolder() + "/Defaults/" + PlayerModel::fromNumbers(kPlayerType, 0, kPlayerMode).templateFileName();
    ASSERT_TRUE(QFile::copy(defaults, folder + "/" + kDeviceFileName));
    for (const char* database : {kPlaylistDatabase, kSchedulerDatabase})
        ASSERT_TRUE(QFile::copy(builtTemplatePath(), folder + "/" + database));
    for (const QString& entry : QDir(folder).entryList(QDir::Files))
        QFile(folder + "/" + entry).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

// Starts a child saving `file` in `folder` and kills it `delayUs` microseconds after it is ready.
void killChildWhileSaving(const SavedFile& file, const QString& folder, qint64 delayUs)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kChildJob, QString(file.name) + "|" + folder);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_CrashSaveChild.*"});
    QByteArray output;
    while (!output.contains(kChildReady) && child.waitForReadyRead(60000))
        output += child.readAll();
    ASSERT_TRUE(output.contains(kChildReady)) << output.toStdString();
    QThread::usleep(static_cast<unsigned long>(delayUs));
    ASSERT_EQ(child.state(), QProcess::Running) << "the child ended before it was killed:\n"
                                                << (output + child.readAll()).toStdString();
    child.kill(); // SIGKILL
    child.waitForFinished();
}

class CrashSave : public ::testing::TestWithParam<SavedFile> {};

TEST_P(CrashSave, AKillAtAnyMomentLeavesTheOldOrTheNewFile)
{
    const SavedFile& file = GetParam();
    TestProgram program;
    const QString folder = program.path("Projects/Shop");
    makeProject(folder);

    // The two versions as a save that runs to its end leaves them; their time sets the range of
    // the kill moments, so that they fall anywhere in the first few saves of a child.
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(file.save(folder, 0));
    const QString version0 = stateOf(file, folder);
    ASSERT_TRUE(file.save(folder, 1));
    const QString version1 = stateOf(file, folder);
    const qint64 twoSavesUs = timer.nsecsElapsed() / 1000;
    ASSERT_NE(version0, version1);

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<qint64> killMoment(0, 2 * twoSavesUs);
    for (int round = 1; round <= kRounds; ++round) {
        const qint64 delayUs = killMoment(random);
        killChildWhileSaving(file, folder, delayUs);
        if (HasFatalFailure())
            return;
        const QString state = stateOf(file, folder);
        ASSERT_TRUE(state == version0 || state == version1)
            << file.name << ", round " << round << ", killed " << delayUs << " us after the start:\n"
            << state.toStdString() << "\n---- version 0:\n" << version0.toStdString() << "\n---- version 1:\n"
            << version1.toStdString();
        if (file.openWorkingCopy) {
            const QString working = file.openWorkingCopy(folder);
            ASSERT_FALSE(working.isEmpty()) << "round " << round;
            ASSERT_TRUE(bytesOf(working) == bytesOf(file.path(folder)))
                << "round " << round << ": the working copy opened after the kill is not the saved database:\n"
                << databaseState(working).toStdString() << "\n---- saved:\n" << stateOf(file, folder).toStdString();
        }
    }
}

// The prefix DISABLED_ keeps these out of the default run (CTest takes it only at the start).
INSTANTIATE_TEST_SUITE_P(DISABLED_SavedFiles, CrashSave, ::testing::ValuesIn(savedFiles()),
                         [](const ::testing::TestParamInfo<SavedFile>& info) {
                             return QString(info.param.name).replace('.', '_').toStdString();
                         });

// The child: saves the file named by the job over and over until it is killed.
TEST(DISABLED_CrashSaveChild, SavesUntilKilled)
{
    const QStringList job = qEnvironmentVariable(kChildJob).split('|');
    const SavedFile* file = job.size() == 2 ? savedFileNamed(job[0]) : nullptr;
    if (!file)
        GTEST_SKIP() << "runs only as the child of CrashSave";
    TestProgram program;
    std::printf("%s\n", kChildReady);
    std::fflush(stdout);
    for (int save = 0; save < 10000; ++save)
        ASSERT_TRUE(file->save(job[1], save % 2)) << "save " << save;
}

} // namespace
