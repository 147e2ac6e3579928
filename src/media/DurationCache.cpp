#include "media/DurationCache.h"

#include "media/Mp3Batch.h"

#include <QDateTime>
#include <QMutexLocker>
#include <algorithm>

namespace {

qint64 modifiedMs(const QFileInfo& file) { return file.lastModified().toMSecsSinceEpoch(); }

} // namespace

Duration durationOf(const Mp3Info& info) { return info.Found ? Duration(info.DurationSeconds) : std::nullopt; }

DurationCache& DurationCache::shared()
{
    static DurationCache cache;
    return cache;
}

std::optional<Mp3Info> DurationCache::cached(const QFileInfo& file) const
{
    if (!file.isFile())
        return Mp3Info(); // nothing to analyse
    QMutexLocker lock(&m_mutex);
    const auto entry = m_entries.constFind(file.absoluteFilePath());
    if (entry == m_entries.constEnd() || entry->size != file.size() || entry->modified != modifiedMs(file))
        return std::nullopt;
    return entry->info;
}

void DurationCache::store(const QFileInfo& file, const Mp3Info& info)
{
    QMutexLocker lock(&m_mutex);
    m_entries.insert(file.absoluteFilePath(), {file.size(), modifiedMs(file), info});
    ++m_analyses;
}

QList<Mp3Info> DurationCache::infos(const QList<QFileInfo>& files, const std::function<void()>& betweenChunks)
{
    QList<Mp3Info> result(files.size());
    QList<qsizetype> unknown;
    QStringList paths;
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (const std::optional<Mp3Info> known = cached(files[i])) {
            result[i] = *known;
        } else {
            unknown << i;
            paths << files[i].filePath();
        }
    }
    if (paths.isEmpty())
        return result;
    // The size and time were read before the analysis: a file written meanwhile is analysed again
    // the next time, as its entry no longer matches it.
    const QList<Mp3Info> analysed = GetMp3Infos(paths, betweenChunks);
    for (qsizetype k = 0; k < unknown.size(); ++k) {
        result[unknown[k]] = analysed[k];
        store(files[unknown[k]], analysed[k]);
    }
    return result;
}

QList<Mp3Info> DurationCache::infos(const QStringList& paths, const std::function<void()>& betweenChunks)
{
    QList<QFileInfo> files;
    files.reserve(paths.size());
    for (const QString& path : paths)
        files << QFileInfo(path);
    return infos(files, betweenChunks);
}

Duration DurationCache::duration(const QString& path) { return duration(QFileInfo(path)); }

Duration DurationCache::duration(const QFileInfo& file) { return durationOf(infos(QList<QFileInfo>{file}).value(0)); }

QList<Duration> DurationCache::durations(const QList<QFileInfo>& files, const std::function<void()>& betweenChunks)
{
    QList<Duration> result;
    result.reserve(files.size());
    for (const Mp3Info& info : infos(files, betweenChunks))
        result << durationOf(info);
    return result;
}

QList<Duration> DurationCache::durations(const QStringList& paths, const std::function<void()>& betweenChunks)
{
    QList<Duration> result;
    result.reserve(paths.size());
    for (const Mp3Info& info : infos(paths, betweenChunks))
        result << durationOf(info);
    return result;
}

qint64 DurationCache::analyses() const
{
    QMutexLocker lock(&m_mutex);
    return m_analyses;
}

void DurationCache::clear()
{
    QMutexLocker lock(&m_mutex);
    m_entries.clear();
}

QString durationText(Duration seconds)
{
    if (!seconds)
        return {};
    const qint64 total = std::max<qint64>(*seconds, 0);
    const auto twoDigits = [](qint64 value) { return QString::number(value).rightJustified(2, '0'); };
    const qint64 hours = total / 3600;
    if (hours == 0)
        return QString::number(total / 60) + ":" + twoDigits(total % 60);
    return QString::number(hours) + ":" + twoDigits(total / 60 % 60) + ":" + twoDigits(total % 60);
}
