#pragma once
// Segments whose spots are still playing when the next segment should start. The next segment of
// the last segment of a day is the first one of the next day: after day 7 comes day 1 again, and a
// schedule for every day (day 0) follows itself. An empty day is passed over. Segments that start
// at the same time follow each other in the order of their IDs, as the schedule files list them.

#include <QList>
#include <QString>
#include <QTime>

class DurationCache;
class ScheduleDb;

// A segment with the play time of its spots.
struct TimedSegment {
    int day = 0; // 0: every day; 1..7: the weekdays
    qlonglong id = 0;
    QTime start;
    qint64 spotsSeconds = 0; // spots whose file has no duration count nothing
};

struct ScheduleOverlap {
    int day = 0;
    qlonglong segment = 0;
    QTime start;
    QTime spotsEnd;        // the time of day the last spot ends (a later day's time past midnight)
    qint64 overrunSeconds = 0; // how long the spots go on past the next start
    int nextDay = 0;
    qlonglong nextSegment = 0;
    QTime nextStart;

    bool operator==(const ScheduleOverlap&) const = default;
};

// The overlaps among `segments`, in the order of day and start time. Days 0 and 1..7 are two
// separate schedules.
QList<ScheduleOverlap> findOverlaps(const QList<TimedSegment>& segments);

// The segments of a schedule database, saved or the editor's working copy, each with the play time
// of its spots. A spot's file is the one the card write copies for it (`projectFolder` holds the
// files of a project read back from a card); the durations come from `durations`.
QList<TimedSegment> timedSegments(ScheduleDb& db, const QString& projectFolder, DurationCache& durations);

// findOverlaps(timedSegments(...)).
QList<ScheduleOverlap> scheduleOverlaps(ScheduleDb& db, const QString& projectFolder, DurationCache& durations);
