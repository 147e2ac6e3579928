#pragma once
// Work on a long list of items spread over the machine's cores (the application's thread pool and
// the calling thread), its results taken on the calling thread in the order of the list.

#include <QtGlobal>
#include <functional>

struct WorkInOrder {
    qsizetype count = 0;      // items
    qsizetype chunkSize = 64; // items handed out at a time
    int threads = 0;          // threads to use, the caller's included; 0: one for each core
    // Works on the items [first, end) into `slot` (0 .. workInOrderSlots(threads) - 1); runs on
    // any of the threads, so it shares nothing with other chunks but what it only reads.
    std::function<void(int slot, qsizetype first, qsizetype end)> produce;
    // Takes what `produce` left in `slot`; runs on the calling thread, one chunk after the other
    // in the order of the items, while the other threads go on with later chunks.
    std::function<void(int slot)> consume;
};

// The number of slots a run on `threads` threads uses: chunks done ahead of the one to be taken
// next wait in them, so memory stays bounded however slowly the caller takes them.
int workInOrderSlots(int threads);
// The threads a run with `threads` = 0 uses.
int workInOrderThreads();

void runInOrder(const WorkInOrder& work);
