#pragma once
// The play time of MP3 files as the screens list it beside each file: the analysis of each file
// (GetMp3Info) kept per path with the file's size and modification time, so a folder listed again
// costs only the listing and a file changed since is analysed again. The whole analysis is kept, so
// whoever also asks whether the players accept a file does not analyse it twice. Safe to use from
// several threads at once.

#include <QFileInfo>
#include "media/Mp3Info.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Seconds, or nothing for a file that is missing, unreadable or holds no MPEG audio stream.
using Duration = std::optional<qint32>;

class DurationCache {
public:
    // The one cache the screens and the command line share.
    static DurationCache& shared();

    Duration duration(const QString& path);
    Duration duration(const QFileInfo& file);
    // The durations of a folder listing (or any files), in its order. Each file's size and time are
    // read once; the files not yet known, or changed, are analysed together, spread over every core.
    // `betweenChunks` runs on the calling thread meanwhile.
    QList<Duration> durations(const QList<QFileInfo>& files, const std::function<void()>& betweenChunks = {});
    QList<Duration> durations(const QStringList& paths, const std::function<void()>& betweenChunks = {});
    // The analyses themselves, in the same way; a file that is not a regular file gives Found = false.
    QList<Mp3Info> infos(const QList<QFileInfo>& files, const std::function<void()>& betweenChunks = {});
    QList<Mp3Info> infos(const QStringList& paths, const std::function<void()>& betweenChunks = {});

    // Files analysed since the cache was made (each analysis counts, a repeated one too).
    qint64 analyses() const;
    void clear();

private:
    // What tells whether a file changed: its size and modification time.
    struct Stamp {
        bool regular = false; // a regular file: anything else has no analysis
        qint64 size = 0;
        qint64 modified = 0; // ns since the epoch where the system gives them, else ms
        bool operator==(const Stamp&) const = default;
    };
    struct Entry {
        Stamp stamp;
        Mp3Info info;
    };
    static Stamp stampOf(const QString& absolutePath);
    // The kept analysis when the entry matches the file as it is; nullopt when it must be analysed.
    std::optional<Mp3Info> cached(const QString& absolutePath, const Stamp& stamp) const;
    void store(const QString& absolutePath, const Stamp& stamp, const Mp3Info& info);

    mutable QMutex m_mutex;
    QHash<QString, Entry> m_entries;
    qint64 m_analyses = 0;
};

// The play time of an analysis: nothing when no MPEG audio stream was found.
Duration durationOf(const Mp3Info& info);

// A duration as every list shows it: "m:ss" under an hour ("0:07", "12:05"), else "h:mm:ss"
// ("1:02:05"); empty for no duration.
QString durationText(Duration seconds);
