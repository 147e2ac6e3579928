// The editors' working copies: what a session killed in the middle of a database write leaves
// beside the files (a rollback journal, a write-ahead log) must reach neither the working copy
// that the next editor opens nor the saved database that its Save writes.

#include "DbTestSupport.h"

#include "app/Database.h"
#include "playlist/PlaylistDb.h"
#include "schedule/ScheduleDb.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList fileNames(DbConnection& db)
{
    return readRows(db, "SELECT [FileName] FROM [List] ORDER BY [ID]", {}, "FileName");
}

// The companion file (`suffix` "-journal" or "-wal") that a session on a database holding three
// entries "earlier.mp3" leaves behind when it is killed while it writes.
QByteArray companionOfKilledSession(const QString& suffix)
{
    TemplateDb earlier("earlier.mdb");
    DbConnection& db = earlier.db();
    if (suffix == "-wal") {
        db.execute("PRAGMA journal_mode=WAL");
        db.execute("PRAGMA wal_autocheckpoint=0");
    }
    for (int pos = 1; pos <= 3; ++pos)
        earlier.addEntry(1, pos, "earlier.mp3", "/m/");
    if (suffix == "-journal") {
        // Unsynced, the journal is complete and valid from its first write on.
        db.execute("PRAGMA synchronous=OFF");
        db.execute("BEGIN");
        db.execute("UPDATE [List] SET [Pos]=[Pos]+10");
    }
    const QByteArray companion = bytesOf(earlier.path() + suffix);
    if (suffix == "-journal")
        db.execute("ROLLBACK");
    EXPECT_FALSE(companion.isEmpty()) << suffix.toStdString();
    return companion;
}

// The two editors' working copies, opened and committed through their own database classes.
struct EditorDatabase {
    virtual ~EditorDatabase() = default;
    virtual bool open(const QString& projectFolder) = 0;
    virtual bool commit() = 0;
    virtual DbConnection& connection() = 0;
};

struct PlaylistDatabase : EditorDatabase {
    bool open(const QString& projectFolder) override
    {
        folder = projectFolder;
        return openPlaylistWorkingCopy(db, folder);
    }
    bool commit() override { return commitPlaylistWorkingCopy(db, folder).isEmpty(); }
    DbConnection& connection() override { return db; }
    DbConnection db{"playlist"};
    QString folder;
};

struct ScheduleDatabase : EditorDatabase {
    bool open(const QString& projectFolder) override { return db.openWorkingCopy(projectFolder); }
    bool commit() override { return db.commitWorkingCopy(); }
    DbConnection& connection() override { return db.connection(); }
    ScheduleDb db;
};

struct Editor {
    const char* saved;
    const char* working;
    std::function<std::unique_ptr<EditorDatabase>()> make;
};

const Editor kPlaylistEditor{"playlist.mdb", "tmpPlaylist.mdb", [] { return std::make_unique<PlaylistDatabase>(); }};
const Editor kScheduleEditor{"scheduler.mdb", "tmpScheduler.mdb", [] { return std::make_unique<ScheduleDatabase>(); }};

struct KilledSession {
    const Editor* editor;
    const char* companion; // "-journal" or "-wal"
    bool besideSaved;      // beside the saved database, else beside the working copy
};

std::ostream& operator<<(std::ostream& os, const KilledSession& c)
{
    return os << c.editor->saved << ", " << c.companion << " beside " << (c.besideSaved ? "saved" : "working copy");
}

class AfterAKilledSession : public ::testing::TestWithParam<KilledSession> {};

TEST_P(AfterAKilledSession, OpenAndSaveHoldExactlyTheSavedDatabase)
{
    const KilledSession& c = GetParam();
    QTemporaryDir project;
    const QString saved = project.filePath(c.editor->saved);
    {
        TemplateDb t;
        t.addEntry(1, 1, "saved.mp3", "/m/");
        t.db().close();
        ASSERT_TRUE(QFile::copy(t.path(), saved));
    }
    const QString besideOf = c.besideSaved ? saved : project.filePath(c.editor->working);
    writeBytes(besideOf + c.companion, companionOfKilledSession(c.companion));

    const std::unique_ptr<EditorDatabase> editor = c.editor->make();
    ASSERT_TRUE(editor->open(project.path()));
    EXPECT_EQ(fileNames(editor->connection()), QStringList{"saved.mp3"});
    ASSERT_TRUE(editor->commit());

    DbConnection check("check");
    ASSERT_TRUE(check.open(saved));
    EXPECT_EQ(check.queryValue("PRAGMA integrity_check", {}, "integrity_check").toString(), "ok");
    EXPECT_EQ(fileNames(check), QStringList{"saved.mp3"});
}

INSTANTIATE_TEST_SUITE_P(EditorsAndCompanions, AfterAKilledSession,
                         ::testing::Values(KilledSession{&kPlaylistEditor, "-journal", false},
                                           KilledSession{&kPlaylistEditor, "-wal", false},
                                           KilledSession{&kPlaylistEditor, "-journal", true},
                                           KilledSession{&kPlaylistEditor, "-wal", true},
                                           KilledSession{&kScheduleEditor, "-journal", false},
                                           KilledSession{&kScheduleEditor, "-wal", false},
                                           KilledSession{&kScheduleEditor, "-journal", true},
                                           KilledSession{&kScheduleEditor, "-wal", true}));

} // namespace
