/*
 * Shared helpers for the database tests: the path of the template built beside the program, a
 * TemplateDb that copies it into its own temporary folder and opens it, and inserts that return
 * the new row's ID. fillPlaylists and fillSchedule add fixed rows that tests compare against.
 * shown and readRows turn rows into "a|b" text, with "<null>" for NULL, so whole tables compare as
 * string lists.
 */
#include "DbTestSupport.h"

#include "app/RowSet.h"
#include "support/TestProgram.h"

#include <QFile>
#include <gtest/gtest.h>

QString builtTemplatePath() { return builtProgramFolder() + "/source.mdb"; }

TemplateDb::TemplateDb(const QString& fileName) : m_path(m_dir.path() + "/" + fileName)
{
    EXPECT_TRUE(QFile::copy(builtTemplatePath(), m_path));
    // Makes the copy readable and writable by its owner, whatever permissions the built template
    // has, so later writes to it succeed.
    QFile(m_path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_TRUE(m_db.open(m_path)) << m_db.lastError().text().toStdString();
}

qlonglong TemplateDb::addEntry(const QVariant& nPlaylist, const QVariant& pos, const QString& fileName,
                               const QString& filePath, const QVariant& alias, const QVariant& idSched)
{
    EXPECT_TRUE(m_db.execute("INSERT INTO [List] ([NPlaylist],[Pos],[FileName],[FilePath],[Alias],[IDSched]) "
                             "VALUES (?,?,?,?,?,?)",
                             {nPlaylist, pos, fileName, filePath, alias, idSched}));
    // IDs only grow, so the highest ID is the row just inserted, as long as nothing else inserts
    // in between.
    return m_db.queryValue("SELECT MAX([ID]) AS [Last] FROM [List]", {}, "Last").toLongLong();
}

qlonglong TemplateDb::addHead(const QVariant& nScheduler, const QVariant& startTime, const QVariant& descript)
{
    EXPECT_TRUE(m_db.execute("INSERT INTO [HEAD] ([NScheduler],[StartTime],[Descript]) VALUES (?,?,?)",
                             {nScheduler, startTime, descript}));
    return m_db.queryValue("SELECT MAX([ID]) AS [Last] FROM [HEAD]", {}, "Last").toLongLong();
}

// Playlist 1 gets IDs 1, 2 and 5 at Pos 1-3, playlist 2 gets IDs 3 and 4: 5 List rows and 3 HEAD
// rows that tests count and read back.
void fillPlaylists(TemplateDb& t)
{
    t.addEntry(1, 1, "b.mp3", "/m/");
    t.addEntry(1, 2, "Rock'n'Roll.mp3", "/m/");
    t.addEntry(2, 1, "a.mp3", "/m/");
    t.addEntry(2, 2, "Rock'n'Roll.mp3", "/m/");
    t.addEntry(1, 3, "A.mp3", "/m/");
    t.addHead(1, {}, "rock");
    t.addHead(2, {}, "Jazz");
    t.addHead(3, {}, "ambient");
}

void fillSchedule(TemplateDb& t)
{
    // Start times are added out of time order.
    t.addHead(0, "10:00:00");
    t.addHead(0, "09:05:00");
    t.addHead(0, "23:59:00");
    t.addHead(1, "08:30:00");
    t.addEntry(0, 1, "x.mp3", "/s/", {}, 2);
    t.addEntry(0, 2, "Spot'2.mp3", "/s/", {}, 2);
    t.addEntry(0, 3, "z.mp3", "/s/", {}, 2);
    t.addEntry(0, 1, "y.mp3", "/s/", {}, 1);
    t.addEntry(1, 1, "x.mp3", "/s/", {}, 4);
}

// Keeps NULL apart from an empty string when rows are compared as text.
QString shown(const QVariant& value) { return value.isNull() ? QStringLiteral("<null>") : value.toString(); }

// Fields are comma-separated column names; on a failed open the check fails and the list comes
// back empty, as an unopened row set is at its end.
QStringList readRows(DbConnection& db, const QString& sql, const QVariantList& values, const QString& fields)
{
    RowSet rows;
    EXPECT_TRUE(rows.open(db, sql, values)) << db.lastError().text().toStdString() << " in " << sql.toStdString();
    QStringList result;
    for (rows.moveFirst(); !rows.isEof(); rows.moveNext()) {
        QStringList row;
        for (const QString& field : fields.split(','))
            row << shown(rows.value(field));
        result << row.join('|');
    }
    return result;
}
