/*
 * Runs one worker loop on up to 31 started threads plus the caller, handing out item numbers
 * through a shared atomic counter.
 */
#include "encoder/video/analysis/parallel_items.h"

#include "encoder/platform/platform.h"
#include "encoder/platform/thread_limit.h"

namespace {

// Room for 31 started threads besides the caller.
constexpr int kMaxStartedThreads = 31;

void RunWorker(void *arg) {
    ParallelItems *items = static_cast<ParallelItems *>(arg);
    items->worker(items);
}

}  // namespace

int32_t TakeItem(ParallelItems *items) {
    // Every call bumps the counter, even past the end, so each number below itemCount goes to
    // exactly one caller.
    const int32_t item = __atomic_fetch_add(&items->nextItem, 1, __ATOMIC_RELAXED);
    return item < items->itemCount ? item : -1;
}

void RunParallelItems(ParallelItems *items) {
    items->nextItem = 0;
    int wanted = ThreadLimit() - 1;
    wanted = wanted > kMaxStartedThreads ? kMaxStartedThreads : wanted;
    // Extra threads for fewer items than threads would only start and stop.
    wanted = wanted > items->itemCount - 1 ? items->itemCount - 1 : wanted;
    OsThread threads[kMaxStartedThreads];
    int started = 0;
    for (int i = 0; i < wanted; ++i) {
        // A failed start is skipped. The caller's own loop still takes whatever items remain.
        if (OsStartThread(&threads[started], RunWorker, items)) {
            ++started;
        }
    }
    items->worker(items);
    OsJoinThreads(threads, started);
}
