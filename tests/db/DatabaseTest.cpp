/*
 * Checks the database layer on fresh copies of the template database built beside the program. It
 * covers the template's two tables, the rules their columns enforce, opening files that are not
 * usable databases, how connections and row sets behave when closed, and how errors are reported.
 * It also checks that values bound as parameters are stored and matched byte for byte. Each test
 * makes its own TemplateDb in its own temporary folder, so no test sees another's rows.
 */
#include "DbTestSupport.h"

#include "app/Database.h"
#include "app/RowSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// ---- the template built beside the program ----

TEST(SourceDatabase, HoldsBothTablesWithTheirColumns)
{
    TemplateDb t;
    EXPECT_EQ(readRows(t.db(), "SELECT [name],[type] FROM pragma_table_info('List')", {}, "name,type"),
              QStringList({"ID|INTEGER", "NPlaylist|INTEGER", "Pos|INTEGER", "FileName|TEXT", "FilePath|TEXT",
                           "Alias|TEXT", "IDSched|INTEGER"}));
    EXPECT_EQ(readRows(t.db(), "SELECT [name],[type] FROM pragma_table_info('HEAD')", {}, "name,type"),
              QStringList({"ID|INTEGER", "NScheduler|INTEGER", "StartTime|TEXT", "Descript|TEXT"}));
    // The template holds no rows at all, only the two empty tables.
    EXPECT_EQ(readRows(t.db(), "SELECT COUNT(*) AS n FROM [List]", {}, "n"), QStringList{"0"});
    EXPECT_EQ(readRows(t.db(), "SELECT COUNT(*) AS n FROM [HEAD]", {}, "n"), QStringList{"0"});
}

// IDs come from AUTOINCREMENT (the sqlite_sequence table checked further down): IDs 1 and 2 are
// added, 2 is deleted, and c.mp3 gets 3, not 2 again.
TEST(SourceDatabase, IdsNeverComeBackAfterADelete)
{
    TemplateDb t;
    t.addEntry(1, 1, "a.mp3", "/m/");
    const qlonglong second = t.addEntry(1, 2, "b.mp3", "/m/");
    ASSERT_TRUE(t.db().execute("DELETE FROM [List] WHERE [ID]=?", {second}));
    EXPECT_EQ(t.addEntry(1, 2, "c.mp3", "/m/"), second + 1);
}

TEST(SourceDatabase, NamesCompareWithoutCaseFileNamesExactly)
{
    TemplateDb t;
    // Descript compares without case, so "rOCK" finds "Rock"; FileName and FilePath compare
    // exactly, so "song.mp3" and "/m/" find nothing.
    t.addHead(1, {}, "Rock");
    t.addEntry(1, 1, "Song.mp3", "/M/");
    EXPECT_EQ(shown(t.db().queryValue("SELECT COUNT(*) AS n FROM [HEAD] WHERE [Descript]=?", {"rOCK"}, "n")), "1");
    EXPECT_EQ(shown(t.db().queryValue("SELECT COUNT(*) AS n FROM [List] WHERE [FileName]=?", {"song.mp3"}, "n")), "0");
    EXPECT_EQ(shown(t.db().queryValue("SELECT COUNT(*) AS n FROM [List] WHERE [FilePath]=?", {"/m/"}, "n")), "0");
    EXPECT_EQ(shown(t.db().queryValue("SELECT COUNT(*) AS n FROM [List] WHERE [FileName]=?", {"Song.mp3"}, "n")), "1");
}

TEST(SourceDatabase, StartTimesMustBeHoursMinutesAndZeroSeconds)
{
    TemplateDb t;
    for (const char* good : {"00:00:00", "09:05:00", "23:59:00"})
        EXPECT_TRUE(t.db().execute("INSERT INTO [HEAD] ([StartTime]) VALUES (?)", {QString(good)})) << good;
    // NULL passes the check; the three good times plus this one make the 4 rows counted below, so
    // every bad value was rejected.
    EXPECT_TRUE(t.db().execute("INSERT INTO [HEAD] ([StartTime]) VALUES (?)", {QVariant()}));
    // A QTime bound as it is would become "08:30:00.000", which would neither sort nor compare.
    for (const QVariant& bad : {QVariant("8:30:00"), QVariant("08:30"), QVariant("08:30:15"), QVariant("24:00:00"),
                                QVariant("08:30:00.000"), QVariant(QTime(8, 30))})
        EXPECT_FALSE(t.db().execute("INSERT INTO [HEAD] ([StartTime]) VALUES (?)", {bad})) << bad.toString().toStdString();
    EXPECT_EQ(shown(t.db().queryValue("SELECT COUNT(*) AS n FROM [HEAD]", {}, "n")), "4");
}

TEST(SourceDatabase, TimeTextHelpers)
{
    // dbTimeText always writes zero seconds: 23:59:41 becomes "23:59:00", and an invalid QTime
    // gives a null string, which the previous test shows is stored as NULL.
    EXPECT_EQ(dbTimeText(8, 5), "08:05:00");
    EXPECT_EQ(dbTimeText(QTime(23, 59, 41)), "23:59:00");
    EXPECT_TRUE(dbTimeText(QTime()).isNull());
    EXPECT_EQ(timeFromDb("08:30:00"), QTime(8, 30));
    EXPECT_FALSE(timeFromDb(QVariant()).isValid());
    // timeFromDb accepts only the stored "HH:MM:SS" form; "8.30" and NULL both give an invalid
    // QTime.
    EXPECT_FALSE(timeFromDb("8.30").isValid());
}

// ---- opening ----

struct BadFileCase {
    // Used as the suffix of the test's name and printed by PrintTo instead of the raw bytes.
    const char* name;
    QByteArray bytes; // written as the file; "<none>" for no file, "<folder>" for a folder
};

void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

class OpenBadFile : public ::testing::TestWithParam<BadFileCase> {};

// Whatever the path holds, a failed open must leave a connection on which every call fails or
// returns an empty value, and the path must be left exactly as it was.
TEST_P(OpenBadFile, FailsSoftlyAndLeavesTheFileAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/playlist.mdb";
    const BadFileCase& c = GetParam();
    if (c.bytes == "<folder>") {
        QDir().mkpath(path);
    } else if (c.bytes != "<none>") {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
    }
    DbConnection db("bad");
    EXPECT_FALSE(db.open(path));
    EXPECT_FALSE(db.isOpen());
    EXPECT_FALSE(db.lastError().text().isEmpty());
    // A failed open must not leave a named connection registered with QSqlDatabase.
    EXPECT_FALSE(QSqlDatabase::contains(db.name()));
    EXPECT_FALSE(db.execute("DELETE FROM [List]"));
    EXPECT_TRUE(db.queryValue("SELECT 1 AS one", {}, "one").isNull());

    RowSet rows;
    // A row set opened on the failed connection stays closed and reports itself empty, at both
    // ends and at position 0.
    EXPECT_FALSE(rows.open(db, "SELECT * FROM [List] ORDER BY [Pos] ASC"));
    EXPECT_FALSE(rows.isOpen());
    EXPECT_EQ(rows.count(), 0);
    EXPECT_TRUE(rows.isBof());
    EXPECT_TRUE(rows.isEof());
    EXPECT_EQ(rows.position(), 0);
    EXPECT_FALSE(rows.moveFirst());
    EXPECT_FALSE(rows.moveNext());
    EXPECT_FALSE(rows.find("Pos=1"));
    EXPECT_FALSE(rows.addNew());
    EXPECT_FALSE(rows.value("Pos").isValid());

    // For the missing file, opening must not create it; for the other files the bytes must be
    // unchanged.
    if (c.bytes == "<none>") {
        EXPECT_FALSE(QFileInfo::exists(path));
    } else if (c.bytes != "<folder>") {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.bytes);
    }
}

// The last two cases start with a file header and go on with filler bytes, so the engine sees a
// file that is not a usable database.
INSTANTIATE_TEST_SUITE_P(
    Database, OpenBadFile,
    ::testing::Values(BadFileCase{"Missing", "<none>"}, BadFileCase{"Folder", "<folder>"},
                      BadFileCase{"Empty", ""}, BadFileCase{"Text", "[CONFIG]\r\nProjectName=x\r\n"},
                      BadFileCase{"OlderAccessFile", QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(2000, 'j')},
                      BadFileCase{"SqliteHeaderThenGarbage", QByteArray("SQLite format 3\0", 16) + QByteArray(4096, '\xff')}),
    [](const auto& info) { return std::string(info.param.name); });

// Two connections to one file get distinct names, a row added through one is read through the
// other, and closing one leaves the other open.
TEST(Database, ConnectionsHaveTheirOwnNamesAndSeeEachOthersChanges)
{
    TemplateDb t;
    DbConnection second("test");
    ASSERT_TRUE(second.open(t.path()));
    EXPECT_NE(second.name(), t.db().name());
    EXPECT_TRUE(QSqlDatabase::contains(second.name()));
    t.addEntry(1, 1, "a.mp3", "/m/");
    EXPECT_EQ(readRows(second, "SELECT [FileName] FROM [List]", {}, "FileName"), QStringList{"a.mp3"});
    second.close();
    EXPECT_FALSE(QSqlDatabase::contains(second.name()));
    EXPECT_TRUE(t.db().isOpen());
}

// Qt logs a warning containing "still in use" when a connection is removed while queries still use
// it; the handler collects messages so the test can check none appeared.
TEST(Database, CloseClosesRowSetsFirstWithoutLeavingTheConnectionInUse)
{
    // Static because the handler is a lambda without captures, which is the only kind that
    // converts to QtMessageHandler.
    static QStringList messages;
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { messages << text; });

    auto t = std::make_unique<TemplateDb>();
    fillPlaylists(*t);
    RowSet editorRows, otherRows;
    ASSERT_TRUE(editorRows.open(t->db(), "SELECT * FROM [List] ORDER BY [Pos] ASC"));
    ASSERT_TRUE(otherRows.open(t->db(), "SELECT * FROM [HEAD]"));
    editorRows.moveNext();
    const QString name = t->db().name();
    // Closing the connection must close both row sets, including one halfway through its rows,
    // before the connection name is removed.
    t->db().close();
    EXPECT_FALSE(editorRows.isOpen());
    EXPECT_FALSE(otherRows.isOpen());
    EXPECT_EQ(editorRows.count(), 0);
    EXPECT_FALSE(QSqlDatabase::contains(name));
    EXPECT_FALSE(editorRows.requery());

    // A row set that outlives its connection object stays safe to use and to destroy.
    RowSet late;
    ASSERT_TRUE(t->db().open(t->path()));
    ASSERT_TRUE(late.open(t->db(), "SELECT * FROM [List]"));
    // Destroys the TemplateDb and its connection while `late` still exists; `late` must then
    // report closed and refuse to move.
    t.reset();
    EXPECT_FALSE(late.isOpen());
    EXPECT_FALSE(late.moveNext());

    // The previous handler goes back before the check, so a failing check logs as usual.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(messages.filter("still in use").isEmpty()) << messages.join('\n').toStdString();
}

TEST(Database, OneStatementPerCall)
{
    TemplateDb t;
    fillPlaylists(t);
    // The call is rejected as a whole: fillPlaylists' 5 List rows and 3 HEAD rows remain and HEAD
    // still exists.
    EXPECT_FALSE(t.db().execute("DELETE FROM [List] WHERE [ID]=?; DROP TABLE [HEAD]", {1}));
    EXPECT_EQ(shown(t.db().queryValue("SELECT COUNT(*) AS n FROM [List]", {}, "n")), "5");
    EXPECT_EQ(shown(t.db().queryValue("SELECT COUNT(*) AS n FROM [HEAD]", {}, "n")), "3");
}

TEST(Database, ErrorsCarryTheEngineMessage)
{
    TemplateDb t;
    EXPECT_FALSE(t.db().execute("DELETE FROM [Nothing]"));
    // The error text names the unknown table or column, so a caller can show the engine's message
    // as it is.
    EXPECT_TRUE(t.db().lastError().text().contains("Nothing"));
    EXPECT_TRUE(t.db().queryValue("SELECT [Nope] FROM [List]", {}, "Nope").isNull());
}

TEST(Database, QueryRowsReadsEveryRowOrNothing)
{
    TemplateDb t;
    fillPlaylists(t);
    // Playlist 2 holds a.mp3 at Pos 1 and Rock'n'Roll.mp3 at Pos 2; a NULL Alias comes back as a
    // null QVariant.
    const QList<QVariantList> rows = t.db().queryRows("SELECT [FileName],[Alias] FROM [List] WHERE [NPlaylist]=? ORDER BY [Pos]", {2});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].toString(), "a.mp3");
    EXPECT_TRUE(rows[0][1].isNull());
    EXPECT_EQ(rows[1][0].toString(), "Rock'n'Roll.mp3");
    // A failing query returns no rows and sets lastError; a connection never opened also returns
    // no rows.
    EXPECT_TRUE(t.db().queryRows("SELECT [Nope] FROM [List]").isEmpty());
    EXPECT_TRUE(t.db().lastError().text().contains("Nope"));
    DbConnection closed;
    EXPECT_TRUE(closed.queryRows("SELECT * FROM [List]").isEmpty());
}

TEST(Database, ExecuteEachSkipsAFailingStatementAndKeepsTheRest)
{
    TemplateDb t;
    // One statement runs once per value list; "bad time" fails the StartTime check and is skipped,
    // so 2 of the 3 are done.
    const int done = t.db().executeEach("INSERT INTO [HEAD] ([NScheduler],[StartTime]) VALUES (?,?)",
                                        {{1, "08:00:00"}, {2, "bad time"}, {3, QVariant()}});
    EXPECT_EQ(done, 2);
    EXPECT_EQ(readRows(t.db(), "SELECT [NScheduler] FROM [HEAD] ORDER BY [ID]", {}, "NScheduler"), (QStringList{"1", "3"}));
    // Committed: another connection sees the rows at once.
    DbConnection other("other");
    ASSERT_TRUE(other.open(t.path()));
    EXPECT_EQ(shown(other.queryValue("SELECT COUNT(*) AS n FROM [HEAD]", {}, "n")), "2");
    // Zero is returned when every run fails, and when the connection was never opened.
    EXPECT_EQ(t.db().executeEach("UPDATE [Nothing] SET [x]=?", {{1}}), 0);
    DbConnection closed;
    EXPECT_EQ(closed.executeEach("DELETE FROM [List]", {{}}), 0);
}

// What a copy of the file holds while the connection and a half-walked row set are still open
// is what the editors' save copies over the saved database.
TEST(Database, EveryStoredChangeIsInTheFileAtOnce)
{
    TemplateDb t;
    fillPlaylists(t);
    RowSet rows;
    ASSERT_TRUE(rows.open(t.db(), "SELECT * FROM [List] WHERE [NPlaylist]=? ORDER BY [Pos] ASC", {1}));
    rows.moveNext();
    ASSERT_TRUE(t.db().execute("UPDATE [List] SET [Alias]=? WHERE [ID]=?", {"P01-001.mp3", 1}));
    ASSERT_TRUE(rows.setValue("FileName", "changed.mp3"));
    ASSERT_TRUE(rows.store());
    ASSERT_TRUE(rows.moveLast());
    ASSERT_TRUE(rows.deleteCurrent());
    ASSERT_TRUE(rows.addNew());
    rows.setValue("NPlaylist", 1);
    rows.setValue("FileName", "new.mp3");
    ASSERT_TRUE(rows.store());
    t.addHead(4, {}, "added");

    // No journal or WAL file beside the database means every change is already in the main file,
    // so a plain file copy holds all of it.
    EXPECT_FALSE(QFileInfo::exists(t.path() + "-journal"));
    EXPECT_FALSE(QFileInfo::exists(t.path() + "-wal"));
    const QString copy = t.folderPath("copy.mdb");
    ASSERT_TRUE(QFile::copy(t.path(), copy));
    DbConnection reader("reader");
    ASSERT_TRUE(reader.open(copy));
    // moveNext takes the row set from b.mp3 (ID 1) to Rock'n'Roll.mp3 (ID 2), which is renamed;
    // moveLast reaches A.mp3 (ID 5), which is deleted; the added row gets ID 6.
    EXPECT_EQ(readRows(reader, "SELECT * FROM [List] WHERE [NPlaylist]=1 ORDER BY [ID]", {}, "ID,FileName,Alias"),
              QStringList({"1|b.mp3|P01-001.mp3", "2|changed.mp3|<null>", "6|new.mp3|<null>"}));
    EXPECT_EQ(readRows(reader, "SELECT [Descript] FROM [HEAD] WHERE [NScheduler]=4", {}, "Descript"), QStringList{"added"});
}

// ---- values through bound parameters ----

class OddFileName : public ::testing::TestWithParam<const char*> {};

TEST_P(OddFileName, IsStoredFoundAndMatchedExactly)
{
    TemplateDb t;
    const QString name = QString::fromUtf8(GetParam());
    const QString folder = "/music/it's \"here\"/";
    const qlonglong id = t.addEntry(1, 1, name, folder);
    t.addEntry(1, 2, "other.mp3", folder);
    t.addEntry(2, 1, name, folder);

    // Column names in SQL match without case, so [Filename] is [FileName]; the update hits both
    // rows with this name and folder (IDs from the first and third addEntry), not other.mp3.
    ASSERT_TRUE(t.db().execute("UPDATE [List] SET [Alias]=? WHERE [Filename]=? AND [Filepath]=? AND [Alias] IS NULL",
                               {"P01-001.mp3", name, folder}));
    EXPECT_EQ(readRows(t.db(), "SELECT * FROM [List] ORDER BY [ID]", {}, "FileName,FilePath,Alias"),
              QStringList({name + "|" + folder + "|P01-001.mp3", "other.mp3|" + folder + "|<null>",
                           name + "|" + folder + "|P01-001.mp3"}));
    // The table list shows that no value, even one holding SQL text, ran as a statement.
    EXPECT_EQ(readRows(t.db(), "SELECT [name] FROM sqlite_master WHERE [type]='table' AND [name]<>'sqlite_sequence' "
                               "ORDER BY [name]", {}, "name"),
              QStringList({"HEAD", "List"}));

    RowSet rows;
    ASSERT_TRUE(rows.open(t.db(), "SELECT * FROM [List] ORDER BY [ID] ASC"));
    // RowSet::find takes filter text rather than bound values, so single quotes are doubled here
    // by hand.
    QString quoted = name;
    quoted.replace("'", "''");
    ASSERT_TRUE(rows.find("FileName='" + quoted + "'"));
    EXPECT_EQ(rows.value("ID").toLongLong(), id);
}

// Names with quotes, SQL text, LIKE wildcards and brackets, non-ASCII UTF-8, separators, a tab and
// backslash, and outer spaces.
INSTANTIATE_TEST_SUITE_P(Database, OddFileName,
                         ::testing::Values("Rock'n'Roll.mp3", "O''Brien '.mp3", "say \"hi\".mp3",
                                           "x'); DROP TABLE [List];--.mp3", "100% [live] _*?.mp3",
                                           "Citt\xc3\xa0 \xc3\x80\xc3\x89 \xce\xa9.mp3", "semi;colon,comma.mp3",
                                           "tab\tand\\back.mp3", " leading and trailing .mp3 "));

} // namespace
