/*
 * Helpers and the fixture shared by the memory-card tests. filesIn, bytesOf and writeBytes read
 * folder trees into name-to-bytes maps and write files with their parent folders, so a test
 * compares whole cards and projects in one EXPECT. ScopedMount wraps mount(2) and umount2 so a
 * tmpfs lives exactly as long as the guard. CardTest::SetUp prepares the program folder, the card
 * and the music folder; TearDown undoes the global drive lookup and extra card paths that a test
 * may change. makeProject has to run before projectFile, addRow, expectedCard and request, because
 * they all use the project folder and the record it fills.
 */
#include "CardFixture.h"

#include "app/Database.h"
#include "app/Helpers.h"
#include "app/Ini.h"
#include "app/TextFile.h"
#include "card/RemovableDrives.h"
#include "card/ui/frmSelectFlash.h"
#include "project/PlayerModel.h"
#include "project/ProjectFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

FileMap filesIn(const QString& folder, bool recursive)
{
    FileMap files;
    // Hidden and System make dot files and special files such as fifos count, while folders are
    // never listed. Keys are relative to `folder`, so a recursive walk yields names like
    // "Music/keep.mp3".
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), bytesOf(path));
    }
    return files;
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, which cannot be told apart from an empty
    // file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    // Parent folders are created first so nested names such as "Music/keep.mp3" or
    // "fake/sys/block/sdz/removable" can be written directly.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // An ASSERT inside this void helper returns only from the helper, so the calling test goes on
    // after a failed open.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

// ---- mounts ----

ScopedMount::ScopedMount(const QString& folder, const QString& options, bool readOnly) : m_folder(folder)
{
    // mount(2) needs an existing directory as its target.
    QDir().mkpath(folder);
    const QByteArray data = options.toUtf8();
    // The options string is passed to tmpfs as mount data. m_mounted is true only when mount
    // returned 0, so a failed mount is never unmounted by the destructor.
    m_mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs",
                        MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0), data.constData())
        == 0;
}

ScopedMount::~ScopedMount()
{
    if (!m_mounted)
        return;
    const QByteArray target = QFile::encodeName(m_folder);
    // A plain unmount is tried first. If it fails, a lazy detach still takes the mount away from
    // the test's folder.
    if (::umount2(target.constData(), 0) != 0)
        ::umount2(target.constData(), MNT_DETACH);
}

bool ScopedMount::remountReadOnly()
{
    // Never mounted gives false without a call. MS_REMOUNT changes the flags of the existing mount
    // and keeps the files already on it.
    return m_mounted
        && ::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

bool ScopedMount::detach()
{
    // m_mounted stays true only when it was mounted and the detach failed. The result is therefore
    // also true for a guard that was never mounted.
    m_mounted = m_mounted && ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH) != 0;
    return !m_mounted;
}

QString ScopedMount::unavailableBecause()
{
    // The static is initialised once per process, so the root check and the trial mount run only
    // for the first caller. The trial guard is destroyed before the temporary folder, so its tmpfs
    // is unmounted before that folder is removed.
    static const QString reason = [] {
        if (::geteuid() != 0)
            return QString("not running as root");
        QTemporaryDir dir;
        ScopedMount trial(dir.path() + "/trial", "size=16k");
        // An empty string means mounting works; the macro in the header skips the test on any
        // other value.
        return trial.isMounted() ? QString() : QString("mount(2) failed: ") + std::strerror(errno);
    }();
    return reason;
}

// ---- the fixture ----

void CardTest::SetUp()
{
    // The installed language is what makes T(code) in the tests match the texts the code under
    // test shows.
    program.installCodeNamedLanguage();
    // Card writes copy this file from the program folder when the project has the analyzer.
    program.writeFile("Analyzer.mp3", "ANALYZER-MP3");
    QDir().mkpath(cardFolder());
    QDir().mkpath(musicFolder());
}

void CardTest::TearDown()
{
    // Tests point the drive lookup at fake roots and fill MoreCardPaths. Both are global, so they
    // are reset here to keep them from reaching the next test.
    resetDriveLookupRoots();
    MoreCardPaths.clear();
}

void CardTest::fakeCardReader(bool holdingCard)
{
    // The fake /sys/block holds one removable disk, sdz, with the partition sdz1.
    program.writeFile("fake/sys/block/sdz/removable", "1\n");
    QDir().mkpath(program.path("fake/sys/block/sdz/sdz1"));
    // chopped(1) drops the card folder's trailing slash, because mount table lines name mount
    // points without it. An empty reader gets a mount table holding only a root file system on a
    // fixed disk.
    program.writeFile("fake/mounts", holdingCard ? ("/dev/sdz1 " + cardFolder().chopped(1) + " vfat rw 0 0\n").toUtf8()
                                                 : QByteArray("/dev/vda1 / ext4 rw 0 0\n"));
    // The third root is empty, so no automount folders are considered.
    setDriveLookupRoots({program.path("fake/mounts"), program.path("fake/sys/block"), {}});
}

QString CardTest::projectPath(const QString& name) const
{
    // An empty name gives the project folder itself, without a trailing separator.
    return work.path() + "/Projects/Shop" + (name.isEmpty() ? QString() : "/" + name);
}

void CardTest::makeProject(int type, int config, int mode, bool analyzer)
{
    QDir().mkpath(projectPath());
    // The record is reset first, so a second call in one test starts from defaults.
    project = ProjectRecord();
    project.ProjectName = "Shop";
    project.ProjectFolder = projectPath();
    project.PlayerType = type;
    // PlayerName also names the player picture, "<PlayerName>.gif", written a few lines below.
    project.PlayerName = playerTypeName(playerTypeOf(type));
    project.PlayerConfig = config;
    project.PlayerMode = mode;
    project.Analyzer = analyzer;
    ASSERT_TRUE(ProjectFiles(project.ProjectFolder).saveSettings(project));
    projectFile("Config.txt", "[CONFIG]\r\nLOUT=20\r\nLLOU=0\r\n");
    projectFile("Shop.htm", "<html>report of Shop</html>");
    projectFile("logo.jpg", "JPEG-LOGO");
    projectFile(project.PlayerName + ".gif", "GIF-" + project.PlayerName.toUtf8());
    // There is one copy of the built template per database the player model uses. The owner read
    // and write permissions keep each copy writable even when the template file is read-only.
    for (const QString& database : PlayerModel::fromNumbers(type, config, mode).databases()) {
        ASSERT_TRUE(QFile::copy(builtProgramFolder() + "/source.mdb", projectPath(database)));
        QFile(projectPath(database)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
}

QString CardTest::music(const QString& name, const QByteArray& bytes)
{
    writeBytes(musicFolder() + name, bytes);
    // The returned folder ends with a separator and is used as the FilePath of rows.
    return musicFolder();
}

void CardTest::addRow(const QString& database, int nPlaylist, int pos, const QString& fileName,
                      const QString& filePath, const QVariant& alias, const QVariant& idSched)
{
    DbConnection db("card-test");
    ASSERT_TRUE(db.open(projectPath(database))) << database.toStdString();
    // Values are bound by position. A null QVariant for alias or IDSched is stored as a database
    // null.
    ASSERT_TRUE(db.execute("INSERT INTO [List] ([NPlaylist],[Pos],[FileName],[FilePath],[Alias],[IDSched]) "
                           "VALUES (?,?,?,?,?,?)",
                           {nPlaylist, pos, fileName, filePath, alias, idSched}));
}

FileMap CardTest::expectedCard(const QStringList& projectFiles, const FileMap& extra) const
{
    // `extra` is copied first, and insert replaces existing keys, so a project file overrides an
    // extra entry of the same name.
    FileMap expected = extra;
    for (const QString& name : projectFiles)
        expected.insert(name, bytesOf(projectPath(name)));
    return expected;
}

CardWriteRequest CardTest::request() const
{
    // Tests change fields such as cardPath, verify and the hooks on this copy before passing it to
    // write.
    CardWriteRequest request = CardWriteRequest::forProject(project, cardFolder());
    return request;
}

CardWriteOutcome CardTest::write(const CardWriteRequest& request) { return writeCard(request, notices); }

QStringList commonCardFiles(const QString& pictureName)
{
    return {"Config.txt", "Config.cfg", "Shop.htm", "logo.jpg", pictureName};
}
