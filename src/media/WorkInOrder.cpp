#include "media/WorkInOrder.h"

#include <QThreadPool>
#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// What the threads of one run share. The pool's threads hold it too: a helper that the pool
// starts only after the run has ended finds no chunk left and touches nothing else.
struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::function<void(int, qsizetype, qsizetype)> produce;
    qsizetype count = 0;
    qsizetype chunkSize = 1;
    qsizetype chunks = 0;
    qsizetype next = 0;     // the next chunk to hand out
    qsizetype consumed = 0; // chunks taken by the caller
    std::vector<qsizetype> doneInSlot;

    int slotCount() const { return int(doneInSlot.size()); }
    bool mayHandOut() const { return next < chunks && next < consumed + slotCount(); }

    // Works on chunk `k`; called without the lock, takes it again to record the chunk as done.
    void work(std::unique_lock<std::mutex>& lock, qsizetype k)
    {
        lock.unlock();
        const qsizetype first = k * chunkSize;
        produce(int(k % slotCount()), first, std::min(count, first + chunkSize));
        lock.lock();
        doneInSlot[size_t(k % slotCount())] = k;
    }
};

void helpUntilNoChunkIsLeft(const std::shared_ptr<Shared>& shared)
{
    std::unique_lock lock(shared->mutex);
    for (;;) {
        shared->changed.wait(lock, [&] { return shared->next >= shared->chunks || shared->mayHandOut(); });
        if (shared->next >= shared->chunks)
            return;
        shared->work(lock, shared->next++);
        shared->changed.notify_all();
    }
}

} // namespace

int workInOrderThreads() { return std::max(1, QThreadPool::globalInstance()->maxThreadCount()); }

int workInOrderSlots(int threads) { return 4 * (threads > 0 ? threads : workInOrderThreads()); }

void runInOrder(const WorkInOrder& work)
{
    if (work.count <= 0)
        return;
    const int threads = work.threads > 0 ? work.threads : workInOrderThreads();
    auto shared = std::make_shared<Shared>();
    shared->produce = work.produce;
    shared->count = work.count;
    shared->chunkSize = std::max<qsizetype>(1, work.chunkSize);
    shared->chunks = (work.count + shared->chunkSize - 1) / shared->chunkSize;
    shared->doneInSlot.assign(size_t(workInOrderSlots(threads)), -1);

    const qsizetype helpers = std::min<qsizetype>(threads - 1, shared->chunks - 1);
    for (qsizetype i = 0; i < helpers; ++i)
        QThreadPool::globalInstance()->start([shared] { helpUntilNoChunkIsLeft(shared); });

    // The caller takes every chunk that is done, in order, and works on chunks itself while the
    // next one to take is still being worked on.
    std::unique_lock lock(shared->mutex);
    while (shared->consumed < shared->chunks) {
        const int slot = int(shared->consumed % shared->slotCount());
        if (shared->doneInSlot[size_t(slot)] == shared->consumed) {
            lock.unlock();
            work.consume(slot);
            lock.lock();
            ++shared->consumed;
            shared->changed.notify_all();
        } else if (shared->mayHandOut()) {
            shared->work(lock, shared->next++);
        } else {
            shared->changed.wait(lock);
        }
    }
}
