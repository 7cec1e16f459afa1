// The fan-out of the threaded analysis steps (motion search, block analysis,
// scaled analysis): thread limit - 1 started threads and the calling thread
// run the same worker loop and take items one at a time from an atomic
// counter, so threads stay busy however uneven the items are.
//
// A worker reads shared inputs and writes only the outputs of the items it
// takes, so no lock is needed. Results must not depend on which thread takes
// which item; a thread that cannot be started simply takes no part.
#pragma once

#include <cstdint>

struct ParallelItems {
    int32_t itemCount;
    int32_t nextItem;  // taken with an atomic fetch-and-add
    // The worker loop: keeps calling TakeItem until it returns -1. Workers
    // keep their scratch (such as a candidate list) in this function's frame.
    void (*worker)(ParallelItems *items);
    void *context;  // the step's inputs and outputs
};

// The next item number for a worker, or -1 when all items are taken.
int32_t TakeItem(ParallelItems *items);

// Runs items->worker on up to ThreadLimit() threads (at most 32, the caller
// included) and returns when every item is done and every started thread
// has ended. nextItem is reset to 0 first.
void RunParallelItems(ParallelItems *items);
