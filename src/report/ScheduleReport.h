#pragma once
// The schedule report Scheduler.htm: the title, then every segment in the order of day and start
// time, each start time once with the file names of the spots that start then, and below a segment
// whose spots still play when the next segment starts, both times. A schedule per weekday heads
// each day with its name.

#include "schedule/ScheduleOverlaps.h"

#include <QList>
#include <QString>

class DbConnection;
struct ScheduleForm;

// Writes <projectFolder>/<name>.htm from the schedule database open on `db` and returns its path;
// empty text when the page could not be written. The page is written even without segments.
QString WriteScheduleReport(DbConnection& db, const QString& projectFolder, const ScheduleForm& form, const QString& name,
                            const QString& title, const QList<ScheduleOverlap>& overlaps = {});

// An overlap in the user's language: until when the spots play and when the next segment starts
// (with its day's name when that is another weekday).
QString overlapSentence(const ScheduleOverlap& overlap);
