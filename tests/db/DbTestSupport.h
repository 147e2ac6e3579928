#pragma once
// A project database made from the built template source.mdb in a temporary folder, with small
// fillers for the three uses of the template (input associations, playlists, schedules).

#include "app/Database.h"

#include <QStringList>
#include <QTemporaryDir>
#include <ostream>

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

QString builtTemplatePath(); // source.mdb beside the test program

class TemplateDb {
public:
    explicit TemplateDb(const QString& fileName = "test.mdb");
    QString path() const { return m_path; }
    QString folderPath(const QString& name) const { return m_dir.path() + "/" + name; }
    DbConnection& db() { return m_db; }

    qlonglong addEntry(const QVariant& nPlaylist, const QVariant& pos, const QString& fileName,
                       const QString& filePath, const QVariant& alias = {}, const QVariant& idSched = {});
    qlonglong addHead(const QVariant& nScheduler, const QVariant& startTime, const QVariant& descript = {});

private:
    QTemporaryDir m_dir;
    QString m_path;
    DbConnection m_db{"test"};
};

// Playlists 1 (b.mp3, Rock'n'Roll.mp3, A.mp3) and 2 (a.mp3, Rock'n'Roll.mp3), IDs 1..5 in that
// order of insertion: 1 b, 2 Rock 1, 3 a, 4 Rock 2, 5 A; names rock -> 1, Jazz -> 2, ambient -> 3.
void fillPlaylists(TemplateDb& t);
// Day 0: segment 1 at 10:00 (spot y.mp3), segment 2 at 09:05 (x.mp3, Spot'2.mp3, z.mp3), segment 3
// at 23:59 (no spots); day 1: segment 4 at 08:30 (x.mp3). Spot IDs: 1 x, 2 Spot'2, 3 z (segment 2),
// 4 y (segment 1), 5 x (segment 4).
void fillSchedule(TemplateDb& t);

QString shown(const QVariant& value); // "<null>" for null
// Every row of a query: the named fields (comma separated) joined by "|".
QStringList readRows(DbConnection& db, const QString& sql, const QVariantList& values, const QString& fields);
