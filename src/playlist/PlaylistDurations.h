#pragma once
// Playing times of MP3 files as the playlist editor and the MP3 lists show them.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The playing time of each file of `paths` in milliseconds, in order; nullopt for a file that
// cannot be analysed. Every duration shown on a screen comes from here.
QList<std::optional<qint64>> mp3DurationsMs(const QStringList& paths);

// "m:ss", or "h:mm:ss" from one hour on; empty text for an unknown duration.
QString durationText(std::optional<qint64> ms);

struct DurationTotal {
    qint64 ms = 0;   // the sum of the known durations
    int unknown = 0; // files whose duration is not known
};
DurationTotal totalDuration(const QList<std::optional<qint64>>& durations);
