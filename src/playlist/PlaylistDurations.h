#pragma once
// The playing time of a whole playlist, from its entries' durations (media/DurationCache.h).

#include "media/DurationCache.h"

#include <QList>

struct DurationTotal {
    qint64 seconds = 0; // the sum of the known durations
    int unknown = 0;    // entries whose file has no known duration
};
DurationTotal totalDuration(const QList<Duration>& durations);
