/*
 * Keeps each analysed file's Mp3Info, keyed by absolute path, together with a stamp of its size
 * and modification time, all behind one mutex. infos() stamps every file and takes the entries
 * that still match. It sends the rest to GetMp3Infos in one batch and stores each result under the
 * stamp read before the analysis. The duration overloads only reduce those analyses to seconds
 * through durationOf. A path whose stamp is not regular gets an empty analysis without being
 * analysed or stored.
 */
#include "media/DurationCache.h"

#include "media/Mp3Batch.h"

#include <QDateTime>
#include <QFile>
#include <QMutexLocker>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// Found alone decides: an analysis with Found false gives nullopt whatever DurationSeconds holds.
Duration durationOf(const Mp3Info& info) { return info.Found ? Duration(info.DurationSeconds) : std::nullopt; }

DurationCache& DurationCache::shared()
{
    // Built on the first call and returned by every later one, so all callers share its entries
    // and its counter.
    static DurationCache cache;
    return cache;
}

DurationCache::Stamp DurationCache::stampOf(const QString& absolutePath)
{
#ifdef Q_OS_UNIX
    // One stat of the path; QFileInfo would add a conversion of the time to the local time zone.
    struct stat status {};
    // A missing path, or anything but a regular file such as a folder or a pipe, gives the default
    // Stamp, whose regular is false.
    if (::stat(QFile::encodeName(absolutePath).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    // In nanoseconds, so two writes within one second still give different stamps where the file
    // system keeps the fractions.
    return {true, qint64(status.st_size), qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
#else
    const QFileInfo file(absolutePath);
    return {file.isFile(), file.size(), file.lastModified().toMSecsSinceEpoch()};
#endif
}

std::optional<Mp3Info> DurationCache::cached(const QString& absolutePath, const Stamp& stamp) const
{
    // Answered before any lookup, so a non-regular path is never analysed or stored and adds
    // nothing to analyses().
    if (!stamp.regular)
        return Mp3Info(); // nothing to analyse
    QMutexLocker lock(&m_mutex);
    const auto entry = m_entries.constFind(absolutePath);
    if (entry == m_entries.constEnd() || entry->stamp != stamp)
        return std::nullopt;
    return entry->info;
}

void DurationCache::store(const QString& absolutePath, const Stamp& stamp, const Mp3Info& info)
{
    QMutexLocker lock(&m_mutex);
    // insert replaces an existing entry for the path, and every call counts as one analysis,
    // including a repeated one.
    m_entries.insert(absolutePath, {stamp, info});
    ++m_analyses;
}

QList<Mp3Info> DurationCache::infos(const QList<QFileInfo>& files, const std::function<void()>& betweenChunks)
{
    QList<Mp3Info> result(files.size());
    struct Unknown {
        qsizetype index;
        QString path;
        Stamp stamp;
    };
    QList<Unknown> unknown;
    QStringList paths;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString path = files[i].absoluteFilePath();
        const Stamp stamp = stampOf(path);
        // The mutex is held per lookup, not during GetMp3Infos, so two threads listing the same
        // folder can both analyse a file and both store it.
        if (const std::optional<Mp3Info> known = cached(path, stamp)) {
            result[i] = *known;
        } else {
            unknown.append({i, path, stamp});
            paths << path;
        }
    }
    if (paths.isEmpty())
        return result;
    // The stamp was read before the analysis: a file written meanwhile is analysed again the next
    // time, as its entry no longer matches it.
    const QList<Mp3Info> analysed = GetMp3Infos(paths, betweenChunks);
    for (qsizetype k = 0; k < unknown.size(); ++k) {
        // analysed follows the order of paths, which grew in step with unknown, so k leads back to
        // the file's place in files.
        result[unknown[k].index] = analysed[k];
        store(unknown[k].path, unknown[k].stamp, analysed[k]);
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
    // A negative count shows as 0:00; 125 gives 2:05 and 36000 gives 10:00:00.
    const qint64 total = std::max<qint64>(*seconds, 0);
    const auto twoDigits = [](qint64 value) { return QString::number(value).rightJustified(2, '0'); };
    const qint64 hours = total / 3600;
    if (hours == 0)
        return QString::number(total / 60) + ":" + twoDigits(total % 60);
    return QString::number(hours) + ":" + twoDigits(total / 60 % 60) + ":" + twoDigits(total % 60);
}
