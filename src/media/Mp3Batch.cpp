#include "media/Mp3Batch.h"

#include "media/WorkInOrder.h"

QList<Mp3Info> GetMp3Infos(const QStringList& paths, const std::function<void()>& betweenChunks)
{
    QList<Mp3Info> infos(paths.size());
    Mp3Info* const results = infos.data(); // each thread writes only the places of its own files
    WorkInOrder work;
    work.count = paths.size();
    work.chunkSize = 16; // a few milliseconds at most between two calls of `betweenChunks`
    work.produce = [&](int, qsizetype first, qsizetype end) {
        for (qsizetype i = first; i < end; ++i)
            results[i] = GetMp3Info(paths[i]);
    };
    work.consume = [&](int) {
        if (betweenChunks)
            betweenChunks();
    };
    runInOrder(work);
    return infos;
}
