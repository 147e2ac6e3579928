#include "playlist/PlaylistDurations.h"

#include "media/Mp3Batch.h"

QList<std::optional<qint64>> mp3DurationsMs(const QStringList& paths)
{
    QList<std::optional<qint64>> durations;
    durations.reserve(paths.size());
    for (const Mp3Info& info : GetMp3Infos(paths))
        durations << (info.Found ? std::optional<qint64>(qint64(info.DurationSeconds) * 1000) : std::nullopt);
    return durations;
}

QString durationText(std::optional<qint64> ms)
{
    if (!ms || *ms < 0)
        return {};
    const qint64 s = *ms / 1000;
    const auto two = [](qint64 value) { return QString("%1").arg(value, 2, 10, QChar('0')); };
    if (s < 3600)
        return QString::number(s / 60) + ":" + two(s % 60);
    return QString::number(s / 3600) + ":" + two(s / 60 % 60) + ":" + two(s % 60);
}

DurationTotal totalDuration(const QList<std::optional<qint64>>& durations)
{
    DurationTotal total;
    for (const std::optional<qint64>& ms : durations) {
        if (ms)
            total.ms += *ms;
        else
            ++total.unknown;
    }
    return total;
}
