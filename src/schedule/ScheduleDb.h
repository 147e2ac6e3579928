#pragma once
// The schedule database: segments in [HEAD] (ID, NScheduler = day, StartTime 'HH:MM:00') and their
// spots in [List] (Pos 1..8, FileName, FilePath with trailing separator, Alias, NPlaylist = day,
// IDSched = the segment's ID). A day is 0 when one schedule serves every day, 1..7 for the
// weekdays. The editor works on a working copy, tmpScheduler.mdb, from opening to closing; Save
// puts it in place of scheduler.mdb, Cancel throws it away.
//
// Every statement binds its values. Failures are soft: a failed statement changes nothing, a
// failed reading gives an empty or zero result.

#include "app/Database.h"

#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>

class WorkingCopy;

inline constexpr int kSpotPlaces = 8;
inline constexpr int kMaxSpotsPerDay = 500;

// A statement with its bound values, for a RowSet to open.
struct SqlStatement {
    QString sql;
    QVariantList values;
};

// One spot as reading 2 gives it.
struct SpotRow {
    qlonglong id = 0;
    int pos = 0;
    QString fileName;
    QString filePath;
    QString alias;
};

class ScheduleDb {
public:
    explicit ScheduleDb(const QString& connectionPurpose = QStringLiteral("schedule"));
    ~ScheduleDb();
    ScheduleDb(const ScheduleDb&) = delete;
    ScheduleDb& operator=(const ScheduleDb&) = delete;

    // ---- the working copy ----
    // Deletes an old working copy (with the journal files of an interrupted session), copies
    // scheduler.mdb to tmpScheduler.mdb and opens it. A project without scheduler.mdb starts from
    // the empty template source.mdb.
    bool openWorkingCopy(const QString& projectFolder);
    // Closes the connection and puts the working copy in place of scheduler.mdb by writing beside
    // it and renaming, so the saved schedule is never missing or half written. The working copy
    // stays until discardWorkingCopy().
    bool commitWorkingCopy();
    // Closes the connection (row sets first) and deletes the working copy.
    void discardWorkingCopy();
    // Opens the working copy again after a close (a commit that failed).
    bool reopen();

    // Opens any schedule database file directly (the card write, tests, benchmarks).
    bool open(const QString& file);
    void close();
    bool isOpen() const { return m_db.isOpen(); }
    DbConnection& connection() { return m_db; }
    QString projectFolder() const { return m_projectFolder; }

    // ---- readings ----
    // Segments of a day for the grid: ID, StartTime and the file names of places 1..8 as Spot1..Spot8.
    static SqlStatement segmentGrid(int day);
    // Every segment ordered by day, start time and ID, with NScheduler and Spot1..Spot8 (the report).
    static SqlStatement reportSegments();
    // Every segment with each of its spots' files, one row per spot (one with null spot columns for
    // a segment without spots): ID, NScheduler, StartTime, FileName, FilePath, Alias; by day, start
    // time, ID and place.
    static SqlStatement segmentSpotFiles();
    // The spots of one segment in place order.
    static SqlStatement spotsOfSegmentSelect(int day, qlonglong segment);
    QList<SpotRow> spotsOfSegment(int day, qlonglong segment);
    // One minute after the latest start time of the day (23:59 gives 00:00); 00:00 for an empty day.
    QTime NextStartTime(int day);
    // Spots of the day over all its segments; 0 when the query fails.
    int CountDaySpots(int day);
    int CountDaySegments(int day);
    // Another segment of the day starts at `time`.
    bool CheckStartTimeClash(int day, qlonglong segment, const QTime& time);
    QTime startTimeOf(qlonglong segment);

    // ---- writings ----
    // A new segment; its ID, or -1 when it could not be made.
    qlonglong AddSegmentRow(int day, const QTime& time);
    // Puts a file into a place: replaces the spot at `place` when there is one, else adds a spot.
    bool setSpot(int day, qlonglong segment, int place, const QString& fileName, const QString& folder);
    // Removes the spot at `place` and renumbers the segment's spots.
    bool removeSpot(qlonglong segment, int place);
    // Spots of the segment (of all segments when `segment` is -1) numbered 1..n in their order.
    bool RenumberSpots(qlonglong segment);
    // Swaps the spot at `place` with the previous (up) or next (down) one and renumbers. Returns the
    // moved spot's ID, or 0 when there is no such neighbour.
    qlonglong moveSpot(int day, qlonglong segment, int place, bool up);
    bool updateStartTime(qlonglong segment, int hours, int minutes);
    // Removes the segment and every spot whose IDSched is its ID, whatever their day.
    bool removeSegment(qlonglong segment);
    // A new segment of `day` at the source's start time with copies of all its spots; the new ID,
    // or -1 when it could not be made.
    qlonglong duplicateSegment(int day, qlonglong source);

private:
    WorkingCopy workingCopy();

    DbConnection m_db;
    QString m_projectFolder;
};

// A statement block run as one transaction, so bulk changes are written once. Rolled back when
// not committed. Inside an outer transaction (BEGIN fails) the statements join that one and
// commit() has nothing to do.
class ScheduleTransaction {
public:
    explicit ScheduleTransaction(DbConnection& db);
    ~ScheduleTransaction();
    bool commit();

private:
    DbConnection& m_db;
    bool m_open = false;
};

