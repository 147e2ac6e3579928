// The two bulk operations of the playlist editor, without its window:
//   SavePlaylists: Save of a Replay mode 5 project with 8 playlists of 500 entries each (half of
//     each playlist names 250 files that every playlist shares): working copy, renumbering, report,
//     card names, playlist files and commit. The copy question is answered No, so no MP3 file is copied.
//   AddAllFiles: "add all files" of a folder of 500 playable files into an empty playlist: the
//     analysis of each file and the database work (the grid's repaint is not included).
// The files are read once before timing, so the page cache is warm.
#include "app/AppState.h"
#include "app/Database.h"
#include "app/ProgramFolder.h"
#include "support/QuietHost.h"
#include "project/PlayerModel.h"
#include "playlist/PlaylistDb.h"
#include "playlist/PlaylistExport.h"
#include "playlist/PlaylistSources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kPlaylists = 8;
constexpr int kEntries = 500;
constexpr int kShared = 250;

QTemporaryDir* g_root = nullptr;

// The operation's steps and questions go nowhere; a question is answered no.
QString projectFolder() { return g_root->path() + "/Project"; }
QString musicFolder() { return g_root->path() + "/Music"; }

bool makeProject()
{
    QDir().mkpath(projectFolder());
    const QString database = projectFolder() + "/playlist.mdb";
    if (!QFile::copy(QStringLiteral(ORVEL_PROGRAM_DIR) + "/source.mdb", database))
        return false;
    QFile(database).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    DbConnection db("bench");
    if (!db.open(database))
        return false;
    QList<QVariantList> rows;
    for (int n = 1; n <= kPlaylists; ++n) {
        for (int pos = 1; pos <= kEntries; ++pos) {
            const QString name = pos <= kShared ? QString("shared%1.mp3").arg(pos, 3, 10, QChar('0'))
                                                : QString("p%1-%2.mp3").arg(n).arg(pos, 3, 10, QChar('0'));
            rows.append({n, pos, name, "/music/"});
        }
    }
    return db.executeEach("INSERT INTO [List] ([NPlaylist],[Pos],[FileName],[FilePath]) VALUES (?,?,?,?)", rows)
        == kPlaylists * kEntries;
}

bool makeMusic()
{
    QDir().mkpath(musicFolder());
    const QString fixture = QStringLiteral(ORVEL_SOURCE_DIR) + "/tests/fixtures/mp3/cbr128-plain.mp3";
    for (int i = 0; i < kEntries; ++i) {
        const QString target = musicFolder() + QString("/song%1.mp3").arg(i, 3, 10, QChar('0'));
        if (!QFile::copy(fixture, target))
            return false;
        QFile file(target);
        if (file.open(QIODevice::ReadOnly))
            benchmark::DoNotOptimize(file.readAll());
    }
    return true;
}

void SavePlaylists(benchmark::State& state)
{
    QuietHost host;
    const PlaylistExportSettings settings{projectFolder(), PlayerModel(PlayerType::Replay, 0, 5).playlistLayout(), 1};
    for (auto _ : state) {
        if (!savePlaylistsOfProject(settings, host).succeeded())
            state.SkipWithError("the save failed");
    }
    state.counters["entries"] = kPlaylists * kEntries;
}

void AddAllFiles(benchmark::State& state)
{
    DbConnection db("bench-add");
    if (!db.open(projectFolder() + "/playlist.mdb")) {
        state.SkipWithError("no database");
        return;
    }
    const PlaylistDb playlists(db);
    QList<PlaylistFile> files;
    for (const QString& name : mp3FilesIn(musicFolder()))
        files.append({name, musicFolder() + "/"});
    int added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        playlists.emptyPlaylist(20);
        state.ResumeTiming();
        added = addCompatibleFiles(playlists, 20, files).added;
    }
    playlists.emptyPlaylist(20);
    state.counters["added"] = added;
}

BENCHMARK(SavePlaylists)->Unit(benchmark::kMillisecond);
BENCHMARK(AddAllFiles)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    setProgramFolder(QStringLiteral(ORVEL_PROGRAM_DIR));
    AppSettings.LanguageFilePath = QStringLiteral(ORVEL_PROGRAM_DIR) + "/Language/English.lan";
    QTemporaryDir root;
    g_root = &root;
    if (!makeProject() || !makeMusic()) {
        std::fprintf(stderr, "bench_playlist: cannot make the test project in %s\n", qPrintable(root.path()));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
