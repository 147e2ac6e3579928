// How fast `orvel info --json` analyses a folder of MP3 files of mixed kinds (made from the test
// fixtures), with a warm page cache, beside the floor of that work: floor_mp3, which only opens
// each file, reads its first 16 KB and the three bytes 128 bytes before its end, and closes it.
// Prints one table: CPU time (getrusage: every thread of the process, or the child process) and
// wall time, and files per second by each, for the command in this process on one thread and on
// all cores, for the built program as a child (start-up included), for the floor program and for
// mediainfo when it is installed. Each figure is the median of the runs.
// Then the duration cache on a folder of 1,000 of those files: listing the folder alone, listing it
// with the durations of a fresh cache (every file analysed), and listing it again with the same
// cache, which should cost about the listing alone.
//
//   bench_media [--files=N] [--runs=N] [--folder=DIR] [--program=PATH] [--cache-files=N]
// --folder keeps the generated files in DIR; --program times another build of the program.
#include "MixedMp3Folder.h"
#include "media/DurationCache.h"
#include "media/InfoCommand.h"
#include "media/WorkInOrder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

struct Cost {
    double cpu = 0;  // seconds
    double wall = 0; // seconds
};

double seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }
double cpuSeconds(const rusage& r) { return seconds(r.ru_utime) + seconds(r.ru_stime); }

double wallNow()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// In this process: the CPU time of all its threads.
Cost timeHere(const std::function<void()>& run)
{
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    const double start = wallNow();
    run();
    const double end = wallNow();
    getrusage(RUSAGE_SELF, &after);
    return {cpuSeconds(after) - cpuSeconds(before), end - start};
}

// A child process with its output thrown away; nullopt when it cannot be started or fails.
std::optional<Cost> timeChild(const QString& program, const QStringList& args)
{
    std::vector<QByteArray> bytes{QFile::encodeName(program)};
    for (const QString& arg : args)
        bytes.push_back(QFile::encodeName(arg));
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const double start = wallNow();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return std::nullopt;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return std::nullopt;
    return Cost{cpuSeconds(usage), wallNow() - start};
}

// The median of the runs, and the best: on a machine shared with others the best shows what the
// work costs when it has the cores to itself.
struct Summary {
    Cost median;
    Cost best;
};

Summary summarise(const std::vector<Cost>& runs)
{
    std::vector<double> cpu, wall;
    for (const Cost& c : runs) {
        cpu.push_back(c.cpu);
        wall.push_back(c.wall);
    }
    std::sort(cpu.begin(), cpu.end());
    std::sort(wall.begin(), wall.end());
    return {{cpu[cpu.size() / 2], wall[wall.size() / 2]}, {cpu.front(), wall.front()}};
}

struct Options {
    int files = 5000;
    int runs = 7;
    int cacheFiles = 1000;
    QString folder;
    QString program;
};

Options parse(int argc, char** argv)
{
    Options o;
    o.program = QCoreApplication::applicationDirPath() + "/orvel";
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith("--files="))
            o.files = arg.mid(8).toInt();
        else if (arg.startsWith("--runs="))
            o.runs = std::max(1, arg.mid(7).toInt());
        else if (arg.startsWith("--folder="))
            o.folder = arg.mid(9);
        else if (arg.startsWith("--program="))
            o.program = arg.mid(10);
        else if (arg.startsWith("--cache-files="))
            o.cacheFiles = std::max(1, arg.mid(14).toInt());
    }
    return o;
}

void printRow(const char* what, const std::optional<Summary>& summary, int files)
{
    if (!summary) {
        std::printf("%-44s %s\n", what, "not available");
        return;
    }
    const Cost& m = summary->median;
    std::printf("%-44s %8.4f %8.4f %12.0f %12.0f %9.4f %9.4f\n", what, m.cpu, m.wall, files / std::max(m.cpu, 1e-9),
                files / std::max(m.wall, 1e-9), summary->best.cpu, summary->best.wall);
}

// The duration cache on a folder of its own: the listing alone, the listing with a fresh cache and
// the listing again with the cache of the run before. Each run lists the folder anew.
void benchDurationCache(const QString& folder, const Options& options)
{
    QDir().mkpath(folder);
    if (makeMixedMp3Folder(folder, options.cacheFiles).isEmpty()) {
        std::fprintf(stderr, "bench_media: cannot make the folder of test files in %s\n", qPrintable(folder));
        return;
    }
    const auto listing = [&] { return QDir(folder).entryInfoList(QDir::Files, QDir::Name); };
    // The least a cache that sees changed files can cost: the listing and one stat of each file.
    const auto listingWithStat = [&] {
        for (const QFileInfo& file : listing()) {
            struct stat status {};
            ::stat(QFile::encodeName(file.absoluteFilePath()).constData(), &status);
        }
    };
    qsizetype listed = 0, withDuration = 0;
    std::vector<Cost> listingAlone, listingStat, firstListing, secondListing;
    for (int run = 0; run < options.runs; ++run) {
        listingAlone.push_back(timeHere([&] { listed = listing().size(); }));
        listingStat.push_back(timeHere(listingWithStat));
        DurationCache cache;
        firstListing.push_back(timeHere([&] { cache.durations(listing()); }));
        secondListing.push_back(timeHere([&] {
            const QList<Duration> durations = cache.durations(listing());
            withDuration = std::count_if(durations.begin(), durations.end(), [](const Duration& d) { return d.has_value(); });
        }));
    }
    const Summary alone = summarise(listingAlone), stat = summarise(listingStat), first = summarise(firstListing),
                  second = summarise(secondListing);
    std::printf("\nduration cache: a folder of %lld MP3 files of mixed kinds (%lld with a duration); median of %d runs, and the best\n",
                qlonglong(listed), qlonglong(withDuration), options.runs);
    std::printf("%-44s %8s %8s %12s %12s %9s %9s\n", "", "CPU s", "wall s", "files/s CPU", "files/s wall", "best CPU",
                "best wall");
    printRow("listing alone", alone, int(listed));
    printRow("listing + one stat per file", stat, int(listed));
    printRow("listing + durations, fresh cache", first, int(listed));
    printRow("listing + durations, second time", second, int(listed));
    const auto ratio = [](double a, double b) { return a / std::max(b, 1e-9); };
    std::printf("second listing / listing alone: CPU %.2f, best wall %.2f; / listing + stat: CPU %.2f, best wall %.2f; "
                "first / second listing: CPU %.1f, best wall %.1f\n",
                ratio(second.median.cpu, alone.median.cpu), ratio(second.best.wall, alone.best.wall),
                ratio(second.median.cpu, stat.median.cpu), ratio(second.best.wall, stat.best.wall),
                ratio(first.median.cpu, second.median.cpu), ratio(first.best.wall, second.best.wall));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Options options = parse(argc, argv);
    std::unique_ptr<QTemporaryDir> temporary;
    if (options.folder.isEmpty()) {
        temporary = std::make_unique<QTemporaryDir>();
        options.folder = temporary->path();
    }
    QDir().mkpath(options.folder);
    const QStringList names = makeMixedMp3Folder(options.folder, options.files);
    if (names.isEmpty()) {
        std::fprintf(stderr, "bench_media: cannot make the folder of test files in %s\n", qPrintable(options.folder));
        return 1;
    }
    // Every path is given relative to the folder, to each contender alike; reading every file
    // once warms the page cache.
    QDir::setCurrent(options.folder);
    for (const QString& name : names) {
        QFile file(name);
        if (file.open(QIODevice::ReadOnly))
            file.readAll();
    }
    QFile devNull("/dev/null");
    devNull.open(QIODevice::WriteOnly);
    QTextStream out(&devNull), err(&devNull);
    const QStringList jsonArgs = QStringList{"--json", "--"} + names;
    const QStringList humanArgs = QStringList{"--"} + names;
    const QString floorProgram = QCoreApplication::applicationDirPath() + "/floor_mp3";
    const QString mediainfo = QStandardPaths::findExecutable("mediainfo");
    const int cores = workInOrderThreads();

    const auto here = [&](const QStringList& args, int threads) {
        return [&, args, threads] { return timeHere([&] { runInfoCommand(args, out, err, threads); }); };
    };
    const auto child = [&](const QString& program, const QStringList& args) {
        return [=]() -> std::optional<Cost> { return timeChild(program, args); };
    };
    struct Row {
        std::string what;
        std::function<std::optional<Cost>()> run;
        std::vector<Cost> costs;
        bool failed = false;
    };
    std::vector<Row> rows;
    rows.push_back({"floor_mp3 (child process)", child(floorProgram, names), {}});
    rows.push_back({"info --json, this process, 1 thread", here(jsonArgs, 1), {}});
    rows.push_back({"info --json, this process, " + std::to_string(cores) + " threads", here(jsonArgs, 0), {}});
    rows.push_back({"info (human), this process, 1 thread", here(humanArgs, 1), {}});
    rows.push_back({"info (human), this process, " + std::to_string(cores) + " threads", here(humanArgs, 0), {}});
    rows.push_back({"orvel info --json (child, start-up included)", child(options.program, QStringList{"info"} + jsonArgs), {}});
    rows.push_back({"orvel start-up alone (info on one file)", child(options.program, {"info", "--json", names.first()}), {}});
    if (!mediainfo.isEmpty())
        rows.push_back({"mediainfo (child process)", child(mediainfo, names), {}});

    // The contenders take turns run by run, so a change in the machine's load falls on all of them.
    for (int run = 0; run < options.runs; ++run)
        for (Row& row : rows) {
            if (row.failed)
                continue;
            if (const std::optional<Cost> cost = row.run())
                row.costs.push_back(*cost);
            else
                row.failed = true;
        }

    std::printf("%d MP3 files of mixed kinds, warm page cache, %d cores; median of %d runs, and the best\n",
                options.files, cores, options.runs);
    std::printf("%-44s %8s %8s %12s %12s %9s %9s\n", "", "CPU s", "wall s", "files/s CPU", "files/s wall", "best CPU",
                "best wall");
    std::vector<std::optional<Summary>> summaries;
    for (const Row& row : rows) {
        summaries.push_back(row.failed || row.costs.empty() ? std::nullopt : std::optional<Summary>(summarise(row.costs)));
        printRow(row.what.c_str(), summaries.back(), options.files);
    }
    const auto& floor = summaries[0];
    const auto& one = summaries[1];
    const auto& all = summaries[2];
    if (floor && one && all) {
        std::printf("median CPU / floor: 1 thread %.2f, all cores %.2f; wall, all cores / 1 thread: median %.2f, best %.2f\n",
                    one->median.cpu / floor->median.cpu, all->median.cpu / floor->median.cpu,
                    all->median.wall / one->median.wall, all->best.wall / one->best.wall);
    }
    if (floor && summaries[5])
        std::printf("median CPU of the program with its start-up / floor: %.2f\n", summaries[5]->median.cpu / floor->median.cpu);
    QDir::setCurrent(QDir::tempPath());
    benchDurationCache(options.folder + "/durations", options);
    return 0;
}
