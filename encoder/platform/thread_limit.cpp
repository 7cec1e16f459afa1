/*
 * Holds the process-wide analysis thread limit. It stays 1 until InitThreadLimit first runs, then
 * becomes the processor count capped at 32. QuarvMakeSetMaxCPUs can override it with any value
 * from 1 to 32 and returns the previous limit.
 */
#include "encoder/platform/thread_limit.h"

#include "encoder/platform/atomics.h"
#include "encoder/platform/platform.h"
#include "quarvmake.h"

namespace {
int32_t gThreadLimit = 1;
int32_t gThreadLimitInitialised = 0;
}  // namespace

void InitThreadLimit() {
    if (AtomicLoad32(&gThreadLimitInitialised)) return;
    AtomicStore32(&gThreadLimitInitialised, 1);
    int processors = OsProcessorCount();
    if (processors > 32) processors = 32;
    if (processors > 0) AtomicStore32(&gThreadLimit, processors);
}

int32_t ThreadLimit() { return AtomicLoad32(&gThreadLimit); }

extern "C" QUARV_API int32_t QuarvMakeSetMaxCPUs(int32_t count) {
    InitThreadLimit();
    int32_t previous = ThreadLimit();
    if (count >= 1 && count <= 32) AtomicStore32(&gThreadLimit, count);
    return previous;
}
