// How fast the card write and the read-back are beside a plain copy: `cp -r` of the same files to
// the same card followed by `sync -f` of the card (a flush of the card's file system), in the same
// run. As root the card is an ext4 image mounted through a loop device; otherwise a folder of
// /dev/shm (tmpfs), which the output says. Cases:
//
//   300 MB in 100 files                 write (verification timed on its own) and cp + sync
//   1,000 and 10,000 files of 4 KB      planning on its own, write, cp + sync
//   2,500 files onto 5,000 others       write and cp + sync onto a card holding 5,000 other files
//   unchanged 300 MB again              the rewrite of the first case beside its first write
//   read-back of 2,500 files            copyCardProject into a projects folder, cp -r + sync
//
// Each figure is the median of --runs runs (3). Peak memory (getrusage) is printed after each case.
//
//   bench_card [--runs=N] [--folder=DIR]      DIR holds the sources, the image and the mount point
#include "app/Database.h"
#include "app/Helpers.h"
#include "support/QuietHost.h"
#include "card/CardWrite.h"
#include "card/DiskSpace.h"
#include "project/PlayerModel.h"
#include "project/ProjectFolder.h"
#include "project/ProjectLoading.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

int g_runs = 3;

bool run(const QString& program, const QStringList& args)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, args);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

long peakMemoryKb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The card: an ext4 image on a loop device as root, else a tmpfs folder.
class BenchCard {
public:
    explicit BenchCard(const QString& work) : m_image(work + "/card.img"), m_path(work + "/card/")
    {
        if (::geteuid() == 0) {
            QFile::remove(m_image);
            m_loop = run("truncate", {"-s", "3G", m_image}) && run("mkfs.ext4", {"-q", "-F", m_image})
                && QDir().mkpath(m_path) && run("mount", {"-o", "loop", m_image, m_path});
        }
        if (!m_loop) {
            m_path = "/dev/shm/orvel-bench-card-" + QString::number(::getpid()) + "/";
            QDir().mkpath(m_path);
        }
    }
    ~BenchCard()
    {
        if (m_loop) {
            run("umount", {m_path});
            QFile::remove(m_image);
        } else {
            QDir(m_path).removeRecursively();
        }
    }
    QString path() const { return m_path; }
    QString kind() const { return m_loop ? "ext4 image on a loop device" : "tmpfs (/dev/shm): not running as root"; }
    void clear() const
    {
        QDir card(m_path);
        for (const QString& name : card.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
            if (name != "lost+found")
                QFileInfo(card.filePath(name)).isDir() ? (void)QDir(card.filePath(name)).removeRecursively()
                                                       : (void)QFile::remove(card.filePath(name));
        flushFileSystem(m_path);
    }

private:
    QString m_image;
    QString m_path;
    bool m_loop = false;
};

// A single-playlist project whose playlist names `count` files of `size` bytes.
struct BenchProject {
    ProjectRecord record;
    QString music;
    qint64 bytes = 0;
};

BenchProject makeProject(const QString& work, const QString& name, int count, qint64 size)
{
    BenchProject made;
    const QString folder = work + "/Projects/" + name;
    made.music = work + "/music-" + name + "/";
    QDir(folder).removeRecursively();
    QDir(made.music).removeRecursively();
    QDir().mkpath(folder);
    QDir().mkpath(made.music);
    made.record.ProjectName = name;
    made.record.ProjectFolder = folder;
    made.record.PlayerType = 2;
    made.record.PlayerName = playerTypeName(playerTypeOf(2));
    made.record.PlayerConfig = 3;
    made.record.PlayerMode = 0;
    ProjectFiles(folder).saveSettings(made.record);
    for (const char* file : {"Config.txt", "PLAYLIST.M3U"}) {
        QFile out(folder + "/" + file);
        out.open(QIODevice::WriteOnly);
        out.write("[CONFIG]\r\n");
    }
    QFile::copy(QStringLiteral(ORVEL_BUILT_PROGRAM_DIR) + "/source.mdb", folder + "/playlist.mdb");
    QFile(folder + "/playlist.mdb").setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    QByteArray bytes(size, '\0');
    QList<QVariantList> rows;
    for (int i = 0; i < count; ++i) {
        for (qsizetype b = 0; b + 4 <= bytes.size(); b += 4096)
            *reinterpret_cast<quint32*>(bytes.data() + b) = QRandomGenerator::global()->generate();
        const QString file = QString("song %1.mp3").arg(i, 5, 10, QChar('0'));
        QFile out(made.music + file);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        rows.append({1, i + 1, file, made.music, QString("P01-%1.mp3").arg(i + 1, 5, 10, QChar('0'))});
        made.bytes += size;
    }
    DbConnection db("bench-card");
    db.open(folder + "/playlist.mdb");
    db.executeEach("INSERT INTO [List] ([NPlaylist],[Pos],[FileName],[FilePath],[Alias]) VALUES (?,?,?,?,?)", rows);
    return made;
}

// Reads every file of the folders once, so every timing starts with the sources in the page cache.
void warm(const QStringList& folders)
{
    for (const QString& folder : folders)
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
            QFile in(file.filePath());
            in.open(QIODevice::ReadOnly);
            while (!in.read(1 << 20).isEmpty()) {
            }
        }
}

// `cp -r` of the project's files into the card, then a flush of the card: the plain copy.
double copyAndSync(const BenchProject& project, const BenchCard& card)
{
    QStringList sources;
    for (const QString& folder : {project.record.ProjectFolder, project.music})
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            sources << folder + "/" + name;
    QElapsedTimer timer;
    timer.start();
    run("cp", QStringList{"-r"} + sources + QStringList{card.path()});
    run("sync", {"-f", card.path()});
    return double(timer.nsecsElapsed()) / 1e9;
}

struct WriteTimes {
    double plan = 0;
    double write = 0;  // probe, copy and flush
    double verify = 0; // the read-back
    CardWriteStatus status = CardWriteStatus::Written;
};

WriteTimes writeProject(const BenchProject& project, const BenchCard& card)
{
    WriteTimes times;
    CardWriteRequest request = CardWriteRequest::forProject(project.record, card.path());
    QElapsedTimer timer;
    qint64 flushed = 0;
    request.beforeVerify = [&](const QString&) { flushed = timer.nsecsElapsed(); };
    QuietHost host;
    timer.start();
    const CardWritePlan plan = planCardWrite(request);
    const qint64 planned = timer.nsecsElapsed();
    times.status = writePlannedCard(request, plan, host).status;
    const qint64 ended = timer.nsecsElapsed();
    times.plan = double(planned) / 1e9;
    times.write = double(flushed - planned) / 1e9;
    times.verify = double(ended - flushed) / 1e9;
    return times;
}

void line(const char* what, double seconds, double reference, const char* referenceName)
{
    std::printf("  %-44s %8.3f s   %5.2fx %s\n", what, seconds, reference > 0 ? seconds / reference : 0.0, referenceName);
}

// The write of `project` onto the card as `prepareCard` leaves it, beside cp + sync.
WriteTimes compareWrite(const char* title, const BenchProject& project, const BenchCard& card,
                        const std::function<void()>& prepareCard)
{
    std::vector<double> plain, plans, writes, verifies;
    for (int i = 0; i < g_runs; ++i) {
        warm({project.record.ProjectFolder, project.music});
        prepareCard();
        plain.push_back(copyAndSync(project, card));
        prepareCard();
        warm({project.record.ProjectFolder, project.music});
        const WriteTimes times = writeProject(project, card);
        if (times.status != CardWriteStatus::Written)
            std::printf("  the write did not end well (status %d)\n", int(times.status));
        plans.push_back(times.plan);
        writes.push_back(times.write);
        verifies.push_back(times.verify);
    }
    WriteTimes result{median(plans), median(writes), median(verifies), CardWriteStatus::Written};
    const double cp = median(plain);
    std::printf("%s\n", title);
    line("cp -r + sync", cp, cp, "cp+sync");
    line("planning (project folder and database)", result.plan, cp, "cp+sync");
    line("write (probe, listing, copy, flush)", result.write, cp, "cp+sync");
    line("write + planning", result.write + result.plan, cp, "cp+sync");
    line("verification (read-back of every file)", result.verify, cp, "cp+sync");
    std::printf("  peak memory so far: %ld KB\n", peakMemoryKb());
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString folder;
    for (const QString& arg : app.arguments().mid(1)) {
        if (arg.startsWith("--runs="))
            g_runs = std::max(1, arg.mid(7).toInt());
        else if (arg.startsWith("--folder="))
            folder = arg.mid(9);
    }
    QTemporaryDir temporary(QDir::tempPath() + "/orvel-bench-card-XXXXXX");
    const QString work = folder.isEmpty() ? temporary.path() : folder;
    QDir().mkpath(work);
    const BenchCard card(work);
    std::printf("card: %s at %s; sources and projects in %s; median of %d runs\n", qPrintable(card.kind()),
                qPrintable(card.path()), qPrintable(work), g_runs);
    const auto clear = [&card] { card.clear(); };

    // planning and writing many small files
    const BenchProject thousand = makeProject(work, "Small1000", 1000, 4096);
    const WriteTimes small1000 = compareWrite("1,000 files of 4 KB", thousand, card, clear);
    const BenchProject tenThousand = makeProject(work, "Small10000", 10000, 4096);
    const WriteTimes small10000 = compareWrite("10,000 files of 4 KB", tenThousand, card, clear);
    std::printf("  10,000 / 1,000 files: planning %.1fx, write %.1fx (linear: 10x)\n",
                small10000.plan / std::max(small1000.plan, 1e-9), small10000.write / std::max(small1000.write, 1e-9));
    QDir(thousand.music).removeRecursively();
    QDir(tenThousand.music).removeRecursively();

    // onto a card that holds many other files
    const BenchProject quarter = makeProject(work, "Files2500", 2500, 4096);
    const auto holdingOthers = [&] {
        card.clear();
        for (int i = 0; i < 5000; ++i) {
            QFile out(card.path() + QString("other %1.bin").arg(i));
            out.open(QIODevice::WriteOnly);
            out.write(QByteArray(1024, 'o'));
        }
        flushFileSystem(card.path());
    };
    compareWrite("2,500 files of 4 KB onto a card holding 5,000 other files", quarter, card, holdingOthers);

    // read-back of 2,500 files
    {
        card.clear();
        writeProject(quarter, card);
        const QString projects = work + "/ReadBack";
        std::vector<double> plain, ours;
        for (int i = 0; i < g_runs; ++i) {
            QDir(projects).removeRecursively();
            QDir().mkpath(projects + "/plain");
            warm({card.path()});
            QElapsedTimer timer;
            timer.start();
            run("cp", QStringList{"-r"} + QStringList{card.path() + "."} + QStringList{projects + "/plain/"});
            run("sync", {"-f", projects});
            plain.push_back(double(timer.nsecsElapsed()) / 1e9);
            warm({card.path()});
            QuietHost host;
            timer.start();
            const CardReadBack result = copyCardProject(card.path(), projects, "Copy", host);
            ours.push_back(double(timer.nsecsElapsed()) / 1e9);
            if (!result.succeeded())
                std::printf("  the read-back did not end well (status %d)\n", int(result.status));
        }
        std::printf("read-back of 2,500 files into a new project folder\n");
        line("cp -r + sync", median(plain), median(plain), "cp+sync");
        line("read-back (copyCardProject)", median(ours), median(plain), "cp+sync");
        std::printf("  peak memory so far: %ld KB\n", peakMemoryKb());
        QDir(projects).removeRecursively();
    }
    QDir(quarter.music).removeRecursively();

    // 300 MB, then the same again unchanged
    const BenchProject large = makeProject(work, "Large", 100, 3 * 1000 * 1000);
    const WriteTimes first = compareWrite("300 MB in 100 files", large, card, clear);
    std::vector<double> rewrites;
    for (int i = 0; i < g_runs; ++i) {
        const WriteTimes again = writeProject(large, card);
        rewrites.push_back(again.plan + again.write + again.verify);
    }
    std::printf("the same 300 MB again, unchanged (nothing to write: a read of the card)\n");
    line("rewrite (whole)", median(rewrites), first.plan + first.write, "first write");
    std::printf("  peak memory so far: %ld KB\n", peakMemoryKb());
    return 0;
}
