/*
 * Works out, for each timed segment, whether its spots are still playing when the next segment in
 * a repeating cycle starts. timedSegments reads the segment rows with their spot files from the
 * database and turns each spot into a source file. It asks the duration cache once for all
 * distinct files and adds up the seconds per segment. findOverlaps splits the segments into a
 * one-day cycle (day 0) and a one-week cycle (days 1..7). addOverlaps sorts each cycle by position
 * and compares every segment with the one after it, wrapping the last segment round to the first.
 */
#include "schedule/ScheduleOverlaps.h"

#include "app/Database.h"
#include "card/CardWrite.h"
#include "media/DurationCache.h"
#include "schedule/ScheduleDb.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

constexpr qint64 kDaySeconds = 24 * 60 * 60;

bool isWeekday(int day) { return day >= 1 && day <= 7; }

// Seconds from the start of the cycle: the day for day 0, Monday 00:00 for the weekdays.
qint64 cyclePosition(const TimedSegment& segment)
{
    // Weekdays are offset by whole days from Monday. For example, day 3 at 08:30 gives 2*86400 +
    // 30600 = 203400, while day 0 at 08:30 gives 30600.
    return (isWeekday(segment.day) ? (segment.day - 1) * kDaySeconds : 0) + segment.start.msecsSinceStartOfDay() / 1000;
}

// The cycle is taken by value, so sorting it leaves the caller's list in its original order.
void addOverlaps(QList<TimedSegment> cycle, qint64 cycleSeconds, QList<ScheduleOverlap>& overlaps)
{
    std::stable_sort(cycle.begin(), cycle.end(), [](const TimedSegment& a, const TimedSegment& b) {
        const qint64 pa = cyclePosition(a), pb = cyclePosition(b);
        // Segments at the same position are ordered by ID; stable_sort keeps equal IDs in their
        // input order.
        return pa != pb ? pa < pb : a.id < b.id;
    });
    for (qsizetype i = 0; i < cycle.size(); ++i) {
        const TimedSegment& segment = cycle[i];
        // The last segment's successor is the first one, one cycle later. In a day cycle, a
        // segment at 23:50 (85800) followed by one at 00:10 (600) gives 600 - 85800 + 86400 =
        // 1200. A lone segment is its own successor with a gap of one whole cycle, and an empty
        // cycle adds nothing.
        const bool last = i + 1 == cycle.size();
        const TimedSegment& next = cycle[last ? 0 : i + 1];
        const qint64 gap = cyclePosition(next) - cyclePosition(segment) + (last ? cycleSeconds : 0);
        // Spots that end exactly at the next start fit. Two segments at the same position have a
        // gap of 0, so any spot time at all overlaps.
        if (segment.spotsSeconds <= gap)
            continue;
        // spotsEnd wraps past midnight: a start of 23:50 with 1200 s of spots gives 00:10. The
        // overrun is the part beyond the gap; for example, 1500 s of spots against a 1200 s gap
        // overruns by 300.
        overlaps.append({segment.day, segment.id, segment.start, segment.start.addSecs(int(segment.spotsSeconds % kDaySeconds)),
                         segment.spotsSeconds - gap, next.day, next.id, next.start});
    }
}

} // namespace

// Segments with an invalid start time, or a day outside 0..7, are dropped. The day-0 overlaps come
// first, then the weekday ones, each in cycle order.
QList<ScheduleOverlap> findOverlaps(const QList<TimedSegment>& segments)
{
    QList<TimedSegment> everyDay, week;
    for (const TimedSegment& segment : segments) {
        if (!segment.start.isValid())
            continue;
        if (segment.day == 0)
            everyDay << segment;
        else if (isWeekday(segment.day))
            week << segment;
    }
    QList<ScheduleOverlap> overlaps;
    addOverlaps(everyDay, kDaySeconds, overlaps);
    addOverlaps(week, 7 * kDaySeconds, overlaps);
    return overlaps;
}

QList<TimedSegment> timedSegments(ScheduleDb& db, const QString& projectFolder, DurationCache& durations)
{
    const SqlStatement select = ScheduleDb::segmentSpotFiles();
    const QList<QVariantList> rows = db.connection().queryRows(select.sql, select.values);
    const CardRowSources sources(projectFolder);
    QList<TimedSegment> segments;
    QList<QStringList> spotFiles; // per segment
    for (const QVariantList& row : rows) {
        const qlonglong id = row.value(0).toLongLong();
        // A new segment starts whenever the ID differs from the previous row's ID, so the rows of
        // one segment must arrive next to each other.
        if (segments.isEmpty() || segments.last().id != id) {
            segments.append(TimedSegment{row.value(1).toInt(), id, timeFromDb(row.value(2)), 0});
            spotFiles.append(QStringList());
        }
        // A row whose column 3 is null adds no file, so the segment keeps 0 seconds unless other
        // rows add files.
        if (!row.value(3).isNull())
            spotFiles.last() << sources.source(row.value(5).toString(), row.value(4).toString(), row.value(3).toString());
    }
    // Each file is asked for once, all of them in one batch.
    QStringList distinct;
    QSet<QString> seen;
    for (const QStringList& files : spotFiles)
        for (const QString& file : files)
            if (!file.isEmpty() && !seen.contains(file)) {
                seen.insert(file);
                distinct << file;
            }
    const QList<Duration> found = durations.durations(distinct);
    QHash<QString, qint64> seconds;
    for (qsizetype i = 0; i < distinct.size(); ++i)
        seconds.insert(distinct[i], found[i].value_or(0));
    for (qsizetype k = 0; k < segments.size(); ++k)
        for (const QString& file : spotFiles[k])
            segments[k].spotsSeconds += seconds.value(file);
    return segments;
}

QList<ScheduleOverlap> scheduleOverlaps(ScheduleDb& db, const QString& projectFolder, DurationCache& durations)
{
    return findOverlaps(timedSegments(db, projectFolder, durations));
}
