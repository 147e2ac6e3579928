/*
 * Carries one editing session: the working-copy database, two row sets (the current day's segments
 * and the edited segment's spots), the day, the edited segment ID, the modified flag and the last
 * play times read. Each operation first checks the current segment and the day's limits, in a
 * fixed order, then writes through ScheduleDb. Only a successful write marks the session modified,
 * through noted. loadSegments has to run before loadSpots, because loadSpots takes the segment ID
 * from the current segment row. readPlayTimes refreshes the data that segmentSeconds, daySeconds
 * and overlapOf read.
 */
#include "schedule/ScheduleSession.h"

#include "app/Helpers.h"
#include "card/CardWrite.h"

#include <QFileInfo>

QList<SpotFile> spotFilesOf(const QStringList& paths)
{
    QList<SpotFile> files;
    for (const QString& path : paths) {
        const QFileInfo entry(path);
        if (entry.isDir()) {
            // Folders are stored by absolute path, so the folder and file name can be joined
            // later. A path that is neither a folder nor an existing .mp3 file, such as a missing
            // one, yields nothing.
            const QString folder = entry.absoluteFilePath();
            for (const QString& name : mp3FilesIn(folder))
                files.append({folder, name});
        } else if (entry.isFile() && entry.suffix().compare("mp3", Qt::CaseInsensitive) == 0) {
            files.append({entry.absolutePath(), entry.fileName()});
        }
    }
    return files;
}

// A per-weekday schedule starts on day 1; otherwise the session edits the every-day schedule, day
// 0.
ScheduleSession::ScheduleSession(ScheduleLimits limits) : m_limits(limits), m_day(limits.form.perWeekday ? 1 : 0) {}

// Destroying the session always removes the working copy, whether or not it was saved.
ScheduleSession::~ScheduleSession() { discard(); }

// ---- the working copy ----

bool ScheduleSession::open(const QString& projectFolder) { return m_db.openWorkingCopy(projectFolder); }

bool ScheduleSession::reopen() { return m_db.reopen(); }

void ScheduleSession::closeRows()
{
    m_spots.close();
    m_segments.close();
}

void ScheduleSession::discard()
{
    closeRows();
    m_db.discardWorkingCopy();
}

// ---- the day and its segments ----

void ScheduleSession::loadSegments(qlonglong select)
{
    // The old row set is closed before the day's grid is opened again in its place.
    m_segments.close();
    const SqlStatement grid = ScheduleDb::segmentGrid(m_day);
    m_segments.open(m_db.connection(), grid.sql, grid.values);
    if (select > 0) {
        // find searches from the first row. With select at 0 or below, the row set stays where
        // opening left it.
        m_segments.moveFirst();
        m_segments.find("ID=" + QString::number(select));
    }
}

void ScheduleSession::loadSpots()
{
    m_spots.close();
    // With no current segment row, the ID is 0. m_segment then becomes 0, so the spot operations
    // refuse with NoSegment.
    const qlonglong id = m_segments.hasCurrentRow() ? m_segments.value("ID").toLongLong() : 0;
    const SqlStatement spots = ScheduleDb::spotsOfSegmentSelect(m_day, id);
    m_spots.open(m_db.connection(), spots.sql, spots.values);
    m_segment = id;
}

bool ScheduleSession::hasCurrentRow() const
{
    // The edited segment ID alone is not enough: the segment row set must also be open and
    // standing on a row.
    return m_segment > 0 && m_segments.isOpen() && m_segments.hasCurrentRow();
}

QTime ScheduleSession::currentStartTime() const { return timeFromDb(m_segments.value("StartTime")); }

bool ScheduleSession::segmentLimitReached() const
{
    // Only the loaded rows of the current day are counted.
    return m_segments.isOpen() && m_segments.count() >= m_limits.form.segmentLimit;
}

bool ScheduleSession::spotLimitReached(int adding)
{
    const int spots = m_db.CountDaySpots(m_day);
    // For example, with a limit of 40: 38 spots and 3 more give 41, which is refused. With 40
    // spots, even adding 0 is refused by the first test, so a spot cannot be replaced at the
    // limit.
    return spots >= m_limits.spotsPerDay || spots + adding > m_limits.spotsPerDay;
}

ScheduleRefusal ScheduleSession::noted(ScheduleRefusal refusal)
{
    // Only a change that succeeded marks the session modified; the refusal is returned unchanged.
    if (refusal == ScheduleRefusal::None)
        m_modified = true;
    return refusal;
}

NewSegment ScheduleSession::addSegment()
{
    if (segmentLimitReached())
        return {ScheduleRefusal::SegmentLimit, 0, {}};
    // The database's next start time for the day is passed through the form's allowedStart before
    // the row is written.
    const QTime start = m_limits.form.allowedStart(m_db.NextStartTime(m_day));
    m_segment = m_db.AddSegmentRow(m_day, start);
    // An ID below 1 means the row was not added; that ID and the intended start are still
    // returned.
    if (m_segment < 1)
        return {ScheduleRefusal::WriteFailed, m_segment, start};
    return {noted(ScheduleRefusal::None), m_segment, start};
}

NewSegment ScheduleSession::duplicateSegment()
{
    if (!hasCurrentRow())
        return {ScheduleRefusal::NoSegment, 0, {}};
    const qlonglong source = m_segments.value("ID").toLongLong();
    // The start is read before the checks, because the copy starts at the same time as its source.
    const QTime start = currentStartTime();
    // A copy is a new segment with the source's spots: both limits of a day hold for it too.
    if (segmentLimitReached())
        return {ScheduleRefusal::SegmentLimit, 0, {}};
    // The source's number of spots is what the copy would add to the day.
    if (spotLimitReached(int(m_db.spotsOfSegment(m_day, source).size())))
        return {ScheduleRefusal::SpotLimit, 0, {}};
    m_segment = m_db.duplicateSegment(m_day, source);
    if (m_segment < 1)
        return {ScheduleRefusal::WriteFailed, m_segment, start};
    return {noted(ScheduleRefusal::None), m_segment, start};
}

ScheduleRefusal ScheduleSession::removeSegment()
{
    if (!hasCurrentRow())
        return ScheduleRefusal::NoSegment;
    // m_segment is left as it is; the caller reloads the segments afterwards.
    return noted(m_db.removeSegment(m_segments.value("ID").toLongLong()) ? ScheduleRefusal::None
                                                                         : ScheduleRefusal::WriteFailed);
}

ScheduleRefusal ScheduleSession::setStartTime(int hours, int minutes, bool check)
{
    if (m_segment <= 0)
        return ScheduleRefusal::NoSegment;
    // Leaving a time box stores its time even when the user changed nothing.
    const bool changed = m_db.startTimeOf(m_segment) != QTime(hours, minutes);
    if (!m_db.updateStartTime(m_segment, hours, minutes))
        return ScheduleRefusal::WriteFailed;
    m_modified = m_modified || changed;
    // The clash test runs after the write. A clashing time stays stored and counts as a change;
    // the refusal only reports it.
    if (check && m_db.CheckStartTimeClash(m_day, m_segment, QTime(hours, minutes)))
        return ScheduleRefusal::TimeClash;
    return ScheduleRefusal::None;
}

// ---- the spot places ----

ScheduleRefusal ScheduleSession::putSpot(int place, const QString& folder, const QString& fileName, bool playable)
{
    // The order of these tests decides which refusal is reported. The spot limit comes first, even
    // when no segment is edited.
    if (spotLimitReached(0))
        return ScheduleRefusal::SpotLimit;
    if (!playable)
        return ScheduleRefusal::FileRefused;
    if (m_segment <= 0)
        return ScheduleRefusal::NoSegment;
    if (fileName.isEmpty())
        return ScheduleRefusal::NothingChosen;
    // Positions in the database are 1-based, hence place + 1. A place past the first empty one is
    // refused before any write.
    if (!placeActions(place, spotCount()).put)
        return ScheduleRefusal::PlaceNotFree;
    return noted(m_db.setSpot(m_day, m_segment, place + 1, fileName, folder) ? ScheduleRefusal::None
                                                                              : ScheduleRefusal::WriteFailed);
}

ScheduleRefusal ScheduleSession::removeSpot(int place)
{
    if (m_segment <= 0)
        return ScheduleRefusal::NoSegment;
    // Whether the place holds a spot is left to ScheduleDb::removeSpot; the result depends only on
    // its return value.
    return noted(m_db.removeSpot(m_segment, place + 1) ? ScheduleRefusal::None : ScheduleRefusal::WriteFailed);
}

qlonglong ScheduleSession::moveSpot(int place, bool up)
{
    if (m_segment <= 0)
        return 0;
    const qlonglong moved = m_db.moveSpot(m_day, m_segment, place + 1, up);
    // Returns the moved spot's ID; 0 or less means nothing moved and the flag stays as it was.
    if (moved > 0)
        m_modified = true;
    return moved;
}

// ---- play times ----

void ScheduleSession::readPlayTimes(DurationCache& durations)
{
    // Every segment of every day is read, not just the current day's; daySeconds filters by the
    // day afterwards.
    m_timed = timedSegments(m_db, m_db.projectFolder(), durations);
    m_overlaps = findOverlaps(m_timed);
}

qint64 ScheduleSession::segmentSeconds(qlonglong segment) const
{
    // A linear search; a segment that is not found counts 0 seconds.
    for (const TimedSegment& timed : m_timed)
        if (timed.id == segment)
            return timed.spotsSeconds;
    return 0;
}

qint64 ScheduleSession::daySeconds() const
{
    qint64 seconds = 0;
    for (const TimedSegment& timed : m_timed)
        if (timed.day == m_day)
            seconds += timed.spotsSeconds;
    return seconds;
}

// Returns the first overlap recorded for the segment, from the last readPlayTimes.
std::optional<ScheduleOverlap> ScheduleSession::overlapOf(qlonglong segment) const
{
    for (const ScheduleOverlap& overlap : m_overlaps)
        if (overlap.segment == segment)
            return overlap;
    return std::nullopt;
}

QHash<qlonglong, Duration> ScheduleSession::spotDurations(DurationCache& durations)
{
    const QList<SpotRow> spots = m_db.spotsOfSegment(m_day, m_segment);
    const CardRowSources sources(m_db.projectFolder());
    QStringList files;
    for (const SpotRow& spot : spots)
        files << sources.source(spot.alias, spot.filePath, spot.fileName);
    const QList<Duration> found = durations.durations(files);
    QHash<qlonglong, Duration> byId;
    for (qsizetype i = 0; i < spots.size(); ++i)
        byId.insert(spots[i].id, files[i].isEmpty() ? Duration() : found[i]);
    return byId;
}

SpotPlaceActions ScheduleSession::placeActions(int place, int spots)
{
    // A place out of range offers nothing.
    if (place < 0 || place >= kSpotPlaces)
        return {};
    // Places fill 1..n without gaps: a place is either filled or the first empty one.
    const bool filled = place < spots;
    // For example, with spots = 3: place 0 offers put, remove, play and down; place 2 offers put,
    // remove, play and up; place 3 offers only put; place 4 offers nothing. With one spot, place 0
    // has no arrows.
    return {filled || place == spots, filled, filled, filled && place > 0, filled && place < spots - 1};
}

void ScheduleSession::standOnSpot(qlonglong id)
{
    // Moving to the first row first makes find search the whole set.
    m_spots.moveFirst();
    m_spots.find("ID=" + QString::number(id));
}

QString ScheduleSession::spotPath(int place)
{
    m_spots.moveFirst();
    // The Pos column is 1-based. An empty place gives an empty path.
    if (!m_spots.find("Pos=" + QString::number(place + 1)))
        return {};
    return AddBackslash(m_spots.value("FilePath").toString()) + m_spots.value("FileName").toString();
}
