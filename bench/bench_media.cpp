// How many MP3 files a second the analyser gets through, as a bulk add does it: list a folder of
// 1,000 files of mixed kinds (copies of the test fixtures) and analyse each. The files are read
// once before timing, so the page cache is warm.
//
//   bench_media [--folder=DIR] [benchmark options]
// --folder keeps the generated files in DIR (to compare other tools on the same folder).
#include "media/Mp3Info.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr int kFileCount = 1000;

QString g_folder;

bool makeFolder(const QString& folder)
{
    const QDir fixtures(QStringLiteral(ORVEL_SOURCE_DIR) + "/tests/fixtures/mp3");
    const QStringList kinds = fixtures.entryList({"*.mp3"}, QDir::Files, QDir::Name);
    if (kinds.isEmpty() || !QDir().mkpath(folder))
        return false;
    for (int i = 0; i < kFileCount; ++i) {
        const QString target = folder + QString("/%1-%2").arg(i, 4, 10, QChar('0')).arg(kinds[i % kinds.size()]);
        QFile::remove(target);
        if (!QFile::copy(fixtures.filePath(kinds[i % kinds.size()]), target))
            return false;
    }
    return true;
}

QStringList listFolder()
{
    const QDir dir(g_folder);
    QStringList paths;
    for (const QString& name : dir.entryList({"*.mp3"}, QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}

void warmCache()
{
    for (const QString& path : listFolder()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            benchmark::DoNotOptimize(file.readAll());
    }
}

void reportRate(benchmark::State& state, qint64 files, int accepted)
{
    state.counters["files/s"] = benchmark::Counter(double(files), benchmark::Counter::kIsRate);
    state.counters["accepted"] = accepted;
}

// The analyser alone, on a list of paths made beforehand.
void AnalyseFiles(benchmark::State& state)
{
    const QStringList paths = listFolder();
    qint64 files = 0;
    int accepted = 0;
    for (auto _ : state) {
        accepted = 0;
        for (const QString& path : paths)
            accepted += IsPlayerCompatibleMp3(GetMp3Info(path));
        files += paths.size();
    }
    reportRate(state, files, accepted);
}

// Listing the folder and analysing every file, as "add all files" does.
void ListAndAnalyseFolder(benchmark::State& state)
{
    qint64 files = 0;
    int accepted = 0;
    for (auto _ : state) {
        const QStringList paths = listFolder();
        accepted = 0;
        for (const QString& path : paths)
            accepted += IsPlayerCompatibleMp3(GetMp3Info(path));
        files += paths.size();
    }
    reportRate(state, files, accepted);
}

BENCHMARK(AnalyseFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(ListAndAnalyseFolder)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    std::unique_ptr<QTemporaryDir> temporary;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--folder=", 9) == 0)
            g_folder = QString::fromLocal8Bit(argv[i] + 9);
        else
            args.push_back(argv[i]);
    }
    if (g_folder.isEmpty()) {
        temporary = std::make_unique<QTemporaryDir>();
        g_folder = temporary->path();
    }
    if (!makeFolder(g_folder)) {
        std::fprintf(stderr, "bench_media: cannot make the folder of test files in %s\n", qPrintable(g_folder));
        return 1;
    }
    warmCache();
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
