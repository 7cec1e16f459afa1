// OzmTimerRead: milliseconds from the high-resolution counter, corrected
// towards the system tick count when the two drift apart (some counters jump
// or drift on power-state changes), and never decreasing.
#include <atomic>

#include "encoder/platform/platform.h"
#include "quarvmake.h"

namespace {
// Shared by every OzmTimerRead call and guarded by gTimerBusy. As a global it starts zeroed, so
// started is false on the first read.
struct TimerState {
    bool started;
    bool noCounter;
    uint64_t frequency;
    uint64_t startCounter;
    uint32_t lastTick;
    uint32_t lastResult;
    uint32_t correction;
};

TimerState gTimer;
std::atomic_flag gTimerBusy = ATOMIC_FLAG_INIT;  // the flush thread reads the timer too

constexpr int32_t kMaxDrift = 200;
// A difference above this, read unsigned, means result fell below lastResult, and the previous
// result is returned instead.
constexpr uint32_t kBackwards = 0xC0000000u;

uint32_t CounterMilliseconds(uint64_t counter) {
    uint64_t ticks = counter - gTimer.startCounter;
    uint64_t f = gTimer.frequency;
    // Splitting into whole units and a remainder keeps ticks * 1000 from overflowing. For
    // 2500000000 ticks at 1e9 Hz: 2 * 1000 + 500000000 * 1000 / 1e9 = 2500.
    return static_cast<uint32_t>(ticks / f * 1000 + ticks % f * 1000 / f);
}

uint32_t ReadTimer() {
    if (!gTimer.started) {
        gTimer.started = true;
        gTimer.frequency = OsCounterFrequency();
        gTimer.noCounter = gTimer.frequency == 0;
        if (gTimer.noCounter) return OsMultimediaTime();
        gTimer.startCounter = OsCounter();
        gTimer.lastTick = OsTickCount();
        gTimer.lastResult = 0;
        return 0;
    }
    if (gTimer.noCounter) return OsMultimediaTime();
    uint32_t result = CounterMilliseconds(OsCounter()) + gTimer.correction;
    uint32_t tick = OsTickCount();
    // Tick advance minus counter advance since the last read. If the tick moved 1000 while the
    // result moved 700, the drift is 300, above 200, so correction grows by 300 and result catches
    // up.
    int32_t drift = static_cast<int32_t>((tick - gTimer.lastTick) - (result - gTimer.lastResult));
    if (drift > kMaxDrift || drift < -kMaxDrift) {
        gTimer.correction += static_cast<uint32_t>(drift);
        result += static_cast<uint32_t>(drift);
    }
    if (result - gTimer.lastResult > kBackwards) return gTimer.lastResult;
    gTimer.lastResult = result;
    gTimer.lastTick = tick;
    return result;
}
}  // namespace

extern "C" QUARV_API uint32_t QUARV_CALL OzmTimerRead(void) {
    // Busy-waits until the flag is free, so only one thread at a time updates gTimer.
    while (gTimerBusy.test_and_set(std::memory_order_acquire)) {}
    uint32_t result = ReadTimer();
    gTimerBusy.clear(std::memory_order_release);
    return result;
}
