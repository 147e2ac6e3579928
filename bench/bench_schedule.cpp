// How long the schedule's save takes for a full week: a Replay project with a schedule per weekday,
// 7 days x 60 segments x 8 spots (3,360 spots) over 400 distinct files in four folders. Timed: the
// whole save without gathering (report, renumbering, card names, the seven .pal files, commit), and
// its parts on their own. Each run starts from the same saved schedule.
//
//   bench_schedule [benchmark options]
#include "app/ProgramFolder.h"
#include "support/QuietHost.h"
#include "project/PlayerModel.h"
#include "report/ScheduleReport.h"
#include "schedule/ScheduleDb.h"
#include "schedule/ScheduleExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int kDays = 7;
constexpr int kSegmentsPerDay = 60;
constexpr int kDistinctFiles = 400;
constexpr int kFolders = 4;

QString g_projectFolder;
QString g_filledSchedule;

// The operation's steps and questions go nowhere; a question is answered no.
bool makeFilledSchedule(const QString& file)
{
    QFile::remove(file);
    if (!QFile::copy(QStringLiteral(ORVEL_BUILT_PROGRAM_DIR) + "/source.mdb", file))
        return false;
    QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    ScheduleDb db;
    if (!db.open(file))
        return false;
    ScheduleTransaction fill(db.connection());
    int spot = 0;
    for (int day = 1; day <= kDays; ++day) {
        for (int s = 0; s < kSegmentsPerDay; ++s) {
            const qlonglong id = db.AddSegmentRow(day, QTime(6 + s / 4, (s % 4) * 15));
            for (int place = 1; place <= kSpotPlaces; ++place, ++spot) {
                const int file = spot % kDistinctFiles;
                db.setSpot(day, id, place, QString("Spot %1.mp3").arg(file / kFolders, 3, 10, QChar('0')),
                           QString("/music/folder%1").arg(file % kFolders));
            }
        }
    }
    return fill.commit();
}

// A fresh working copy of the filled schedule, made outside the timing.
void openFilled(benchmark::State& state, ScheduleDb& db)
{
    state.PauseTiming();
    const QString saved = g_projectFolder + "/scheduler.mdb";
    QFile::remove(saved);
    QFile::copy(g_filledSchedule, saved);
    db.openWorkingCopy(g_projectFolder);
    state.ResumeTiming();
}

void closeFilled(benchmark::State& state, ScheduleDb& db)
{
    state.PauseTiming();
    db.discardWorkingCopy();
    state.ResumeTiming();
}

void WholeSave(benchmark::State& state)
{
    for (auto _ : state) {
        ScheduleDb db;
        openFilled(state, db);
        QuietHost host;
        ScheduleExportOptions options;
        options.projectFolder = g_projectFolder;
        options.form = PlayerModel(PlayerType::Replay, 0, 3).scheduleForm();
        if (!exportSchedule(db, options, host).succeeded())
            state.SkipWithError("the save failed");
        closeFilled(state, db);
    }
    state.counters["spots"] = kDays * kSegmentsPerDay * kSpotPlaces;
}

void Report(benchmark::State& state)
{
    for (auto _ : state) {
        ScheduleDb db;
        openFilled(state, db);
        const ScheduleForm weekly = PlayerModel(PlayerType::Replay, 0, 3).scheduleForm();
        benchmark::DoNotOptimize(WriteScheduleReport(db.connection(), g_projectFolder, weekly, "Scheduler", "Schedule"));
        closeFilled(state, db);
    }
}

void RenumberAndAliases(benchmark::State& state)
{
    for (auto _ : state) {
        ScheduleDb db;
        openFilled(state, db);
        db.RenumberSpots(-1);
        benchmark::DoNotOptimize(assignAliases(db.connection()));
        closeFilled(state, db);
    }
}

void ScheduleFiles(benchmark::State& state)
{
    for (auto _ : state) {
        ScheduleDb db;
        openFilled(state, db);
        assignAliases(db.connection());
        const ScheduleForm weekly = PlayerModel(PlayerType::Replay, 0, 3).scheduleForm();
        benchmark::DoNotOptimize(writeScheduleFiles(g_projectFolder, weekly, readExportRows(db.connection())));
        closeFilled(state, db);
    }
}

BENCHMARK(WholeSave)->Unit(benchmark::kMillisecond);
BENCHMARK(Report)->Unit(benchmark::kMillisecond);
BENCHMARK(RenumberAndAliases)->Unit(benchmark::kMillisecond);
BENCHMARK(ScheduleFiles)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir programFolder;
    setProgramFolder(programFolder.path());
    g_projectFolder = programFolder.path() + "/Projects/Week";
    g_filledSchedule = programFolder.path() + "/filled.mdb";
    if (!QDir().mkpath(g_projectFolder) || !makeFilledSchedule(g_filledSchedule)) {
        std::fprintf(stderr, "bench_schedule: cannot make the schedule in %s\n", qPrintable(programFolder.path()));
        return 1;
    }
    int count = argc;
    benchmark::Initialize(&count, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
