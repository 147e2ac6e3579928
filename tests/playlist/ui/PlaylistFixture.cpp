/*
 * Sets up each playlist test in its own program folder. The language file is installed first, then
 * the project folder gets playlist.mdb copied from the built source.mdb, and the music folder is
 * named in the settings. Helpers copy MP3 test files into the music folder and read or write the
 * [List] and [HEAD] tables through one cached DbConnection. Preview channels are swapped for
 * RecordingChannel, which logs each play and stop call into one static list shared by all
 * channels. TearDown closes the windows, then the connection, then clears the channel factory.
 */
#include "PlaylistFixture.h"
#include "support/ui/Windows.h"

#include "app/Helpers.h"
#include "app/TextFile.h"
#include "project/PlayerModel.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

// Shared by every RecordingChannel, so a test sees the calls of all channels in the order they
// were made; SetUp clears it.
QStringList RecordingChannel::log;

// Each entry starts with the channel's objectName, which tells channels apart; a channel with no
// name logs " play <path>".
void RecordingChannel::Play(const QString& path) { log << objectName() + " play " + path; }
void RecordingChannel::Stop() { log << objectName() + " stop"; }

// Test MP3s are read from the source tree, not from the program folder.
QString fixtureMp3(const QString& name) { return sourceFolder() + "/tests/fixtures/mp3/" + name; }

// The language goes in before anything else, and ProjectsDir points inside the program folder, so
// project lookups stay inside the test's own folders.
void PlaylistTest::SetUp()
{
    program.installCodeNamedLanguage();
    AppSettings.ProjectsDir = program.path("Projects");
    program.writeSettings({"[Path]", "LastMp3Dir=" + musicFolder()});
    QDir().mkpath(musicFolder());
    QDir().mkpath(projectFolder());
    // QFile::copy does not overwrite an existing file, so this fails if playlist.mdb is already
    // there; the ASSERT stops the test before any step uses a missing database.
    ASSERT_TRUE(QFile::copy(builtProgramFolder() + "/source.mdb", projectFile("playlist.mdb")));
    // Makes the copied database writable by its owner even if the built template was read-only.
    QFile(projectFile("playlist.mdb")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    RecordingChannel::log.clear();
    // The parent is passed on, so the channels are owned and deleted by the widget that asks for
    // them.
    setPreviewChannelFactory([](QObject* parent) { return new RecordingChannel(parent); });
}

void PlaylistTest::TearDown()
{
    closeAllWindows();
    m_db.close();
    // An empty factory undoes the swap, so channels made after this test are not recording ones.
    setPreviewChannelFactory({});
}

void PlaylistTest::useProject(int playerType, int playerMode)
{
    Project.ProjectName = "Shop";
    Project.ProjectFolder = projectFolder();
    Project.PlayerType = playerType;
    Project.PlayerName = playerTypeName(playerTypeOf(playerType));
    Project.PlayerMode = playerMode;
    // Type 2 gets config 3 and every other type gets 0.
    Project.PlayerConfig = playerType == 2 ? 3 : 0;
}

QString PlaylistTest::musicFolder(const QString& sub) const
{
    // An empty sub gives the Music folder with no trailing slash; "Lists/a.m3u" gives
    // ".../Music/Lists/a.m3u".
    return program.path("Music") + (sub.isEmpty() ? QString() : "/" + sub);
}

QString PlaylistTest::addMusic(const QString& name, const QString& fixture, const QString& sub)
{
    const QString target = musicFolder(sub) + "/" + name;
    QDir().mkpath(musicFolder(sub));
    // The old file is removed because QFile::copy will not replace it, so calling again with the
    // same name swaps in the new fixture.
    QFile::remove(target);
    // EXPECT rather than ASSERT: the test goes on and the failure message prints the target path.
    EXPECT_TRUE(QFile::copy(fixtureMp3(fixture), target)) << target.toStdString();
    return target;
}

QByteArray PlaylistTest::bytesOf(const QString& path) const
{
    QFile file(path);
    // A file that can't be read gives "<missing>", so comparing it with empty content fails
    // instead of passing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList PlaylistTest::projectEntries(const QString& filter) const
{
    // Only file names, not folders, sorted by name; the filter is one wildcard pattern.
    return QDir(projectFolder()).entryList({filter}, QDir::Files, QDir::Name);
}

DbConnection& PlaylistTest::db(const QString& file)
{
    // The open connection is reused while it is on the same file; asking for another file opens
    // m_db on that file.
    if (!m_db.isOpen() || m_db.file() != projectFile(file)) {
        // A failed open is only an EXPECT, so the caller still gets the connection back and its
        // queries fail later.
        EXPECT_TRUE(m_db.open(projectFile(file))) << file.toStdString();
    }
    return m_db;
}

QStringList PlaylistTest::listRows(const QString& file)
{
    QStringList rows;
    for (const QVariantList& row : db(file).queryRows(
             "SELECT [NPlaylist],[Pos],[FileName],[FilePath],[Alias] FROM [List] ORDER BY [NPlaylist],[Pos],[ID]")) {
        QStringList fields;
        for (const QVariant& value : row)
            fields << (value.isNull() ? QString("<null>") : value.toString());
        rows << fields.join('|');
    }
    return rows;
}

void PlaylistTest::addRow(int nPlaylist, int pos, const QString& fileName, const QString& filePath, const QString& file)
{
    // Alias is not written, so listRows shows these rows with "<null>" in the last field.
    EXPECT_TRUE(db(file).execute("INSERT INTO [List] ([NPlaylist],[Pos],[FileName],[FilePath]) VALUES (?,?,?,?)",
                                 {nPlaylist, pos, fileName, filePath}));
}

void PlaylistTest::addName(int number, const QString& name, const QString& file)
{
    EXPECT_TRUE(db(file).execute("INSERT INTO [HEAD] ([NScheduler],[Descript]) VALUES (?,?)", {number, name}));
}

void PlaylistTest::fillPlaylist(int nPlaylist, int count, const QString& fileName, const QString& filePath)
{
    QList<QVariantList> rows;
    // Gives count rows at positions 1..count; count 0 gives no rows, and the EXPECT then wants 0
    // rows executed.
    for (int pos = 1; pos <= count; ++pos)
        rows.append({nPlaylist, pos, fileName, filePath});
    EXPECT_EQ(db().executeEach("INSERT INTO [List] ([NPlaylist],[Pos],[FileName],[FilePath]) VALUES (?,?,?,?)", rows), count);
}
