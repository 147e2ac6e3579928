#pragma once
// One run of the schedule editor: the working copy of scheduler.mdb, the day being edited with
// its segments (as a row set, one row per segment with the file names of its places), the current
// segment with its spots, and the editor's rules: a day holds at most so many segments and spots,
// two segments of a day should not start at the same time, the eight spot places fill 1..n
// without gaps. An operation that is refused changes nothing (a start time that clashes is kept,
// but said) and says why; the screen turns that into its message.

#include "app/RowSet.h"
#include "project/PlayerModel.h"
#include "media/DurationCache.h"
#include "schedule/ScheduleDb.h"
#include "schedule/ScheduleOverlaps.h"

#include <QHash>
#include <optional>

#include <QString>
#include <QTime>

enum class ScheduleRefusal {
    None,
    NoSegment,     // no segment is current
    SegmentLimit,  // the day already holds the most segments it can
    SpotLimit,     // the day's spots would pass the most it can hold
    TimeClash,     // another segment of the day starts at the same time (the time is stored)
    FileRefused,   // the picked file is not one the player can play
    NothingChosen, // no file picked, or no spot at that place
    PlaceNotFree,  // a place after the first empty one: places fill without gaps
    WriteFailed,   // the database refused the change
};

// What the player allows its schedule (its form: days, segments, hours) and the spots of a day.
struct ScheduleLimits {
    ScheduleForm form = PlayerModel(PlayerType::Replay, 0, 2).scheduleForm();
    int spotsPerDay = kMaxSpotsPerDay;
};

// What a spot place offers: a filled place can be replaced, removed, played and moved (not the
// first up, not the last down); the first empty place can be filled; the others nothing.
struct SpotPlaceActions {
    bool put = false;
    bool remove = false;
    bool play = false;
    bool moveUp = false;
    bool moveDown = false;
};

// A segment made by addSegment or duplicateSegment.
struct NewSegment {
    ScheduleRefusal refusal = ScheduleRefusal::None;
    qlonglong id = 0;
    QTime start;
};

// An MP3 file to put into a spot place: its folder and its name.
struct SpotFile {
    QString folder;
    QString name;
};

// The MP3 files that files and folders dropped onto the editor stand for, in order: a file whose
// name ends in ".mp3" (in any case) itself, a folder its MP3 files in name order, anything else
// nothing.
QList<SpotFile> spotFilesOf(const QStringList& paths);

class ScheduleSession {
public:
    explicit ScheduleSession(ScheduleLimits limits);
    ~ScheduleSession();
    ScheduleSession(const ScheduleSession&) = delete;
    ScheduleSession& operator=(const ScheduleSession&) = delete;

    // ---- the working copy ----
    // Copies scheduler.mdb (the empty template when there is none) to the working copy and opens it.
    bool open(const QString& projectFolder);
    // Opens the working copy again after a save that did not put it in place.
    bool reopen();
    // Closes the row sets and the connection and deletes the working copy.
    void discard();
    // Closes the row sets (before the save reads the database).
    void closeRows();
    // The database; the save exports from it and commits the working copy.
    ScheduleDb& database() { return m_db; }
    const ScheduleLimits& limits() const { return m_limits; }
    // Whether the working copy holds edits that are not saved: set by every change an operation
    // makes, cleared when the working copy is put in place.
    bool modified() const { return m_modified; }
    void markSaved() { m_modified = false; }

    // ---- the day and its segments ----
    int day() const { return m_day; }
    void setDay(int day) { m_day = day; }
    // Reads the day's segments; the one with ID `select` becomes current (else the first).
    void loadSegments(qlonglong select = -1);
    // Reads the spots of the current segment, which becomes the edited one.
    void loadSpots();
    RowSet& segments() { return m_segments; }
    RowSet& spots() { return m_spots; }
    int segmentCount() const { return m_segments.isOpen() ? m_segments.count() : 0; }
    int spotCount() const { return m_spots.isOpen() ? m_spots.count() : 0; }
    // The edited segment's ID; 0 or less when there is none.
    qlonglong currentSegment() const { return m_segment; }
    // The current row of the segments (the one removeSegment and duplicateSegment act on).
    bool hasCurrentRow() const;
    QTime currentStartTime() const;

    // A new segment one minute after the day's latest (within hour 00 where the player asks it);
    // it becomes the edited one.
    NewSegment addSegment();
    // A new segment at the current one's start time with copies of its spots.
    NewSegment duplicateSegment();
    ScheduleRefusal removeSegment();
    // Stores the edited segment's start time; `check` says a clash with another segment of the day.
    ScheduleRefusal setStartTime(int hours, int minutes, bool check);

    // ---- the spot places (0-based) ----
    // Puts `fileName` of `folder` at `place` (replacing the spot there) when the player can play it.
    ScheduleRefusal putSpot(int place, const QString& folder, const QString& fileName, bool playable);
    ScheduleRefusal removeSpot(int place);
    // Swaps the spot at `place` with its neighbour; the moved spot's ID, or 0.
    qlonglong moveSpot(int place, bool up);
    // Makes the spot with this ID the current row of spots().
    void standOnSpot(qlonglong id);
    // The file of the spot at `place`, folder and name joined; empty when the place is empty.
    QString spotPath(int place);

    // ---- play times ----
    // Reads how long the spots of every segment play and which segments overlap the next one, from
    // the files the card write would copy.
    void readPlayTimes(DurationCache& durations);
    // As last read: a segment's spots together, the current day's spots together, the overlaps of
    // the whole schedule and the one of a segment.
    qint64 segmentSeconds(qlonglong segment) const;
    qint64 daySeconds() const;
    const QList<ScheduleOverlap>& overlaps() const { return m_overlaps; }
    std::optional<ScheduleOverlap> overlapOf(qlonglong segment) const;
    // How long each spot of the edited segment plays, by the spot's ID.
    QHash<qlonglong, Duration> spotDurations(DurationCache& durations);

    // What the user can do at `place` while the segment holds `spots` spots.
    static SpotPlaceActions placeActions(int place, int spots);

private:
    bool segmentLimitReached() const;
    bool spotLimitReached(int adding);
    // Notes a change when `refusal` says the operation made one; returns it.
    ScheduleRefusal noted(ScheduleRefusal refusal);

    ScheduleLimits m_limits;
    ScheduleDb m_db;
    RowSet m_segments;
    RowSet m_spots;
    int m_day = 0;
    qlonglong m_segment = 0;
    bool m_modified = false;
    QList<TimedSegment> m_timed;
    QList<ScheduleOverlap> m_overlaps;
};
