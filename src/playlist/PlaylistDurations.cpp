/*
 * Adds up the known durations of a playlist's entries and counts the entries without one.
 */
#include "playlist/PlaylistDurations.h"

DurationTotal totalDuration(const QList<Duration>& durations)
{
    DurationTotal total;
    for (const Duration& seconds : durations) {
        if (seconds)
            total.seconds += *seconds;
        else
            ++total.unknown;
    }
    return total;
}
