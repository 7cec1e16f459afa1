/*
 * Models a drive of bytesPerSecond feeding the decoder. CatchUp turns the time since last into
 * bytes arrived, up to a limit. WaitForBytes sleeps in short steps until the needed bytes have
 * arrived, then counts them consumed. RestartReadingAt moves both counts to a seek's offset.
 */
#include "tools/quarvplay/core/read_simulation.h"

#include <algorithm>

#include "tools/quarvplay/core/play_threads.h"

namespace {

// What the drive has read by now, up to limit.
void CatchUp(ReadSimulation *s, uint64_t limit) {
    auto now = std::chrono::steady_clock::now();
    auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now - s->last).count();
    // For example, 1,000,000 bytes per second over 1500 µs gives 1500 bytes.
    uint64_t read = static_cast<uint64_t>(micros) * s->bytesPerSecond / 1000000;
    // When less than one byte's time has passed, last is kept, so the part of the interval not yet
    // counted carries into the next call.
    if (read == 0) return;
    // The max keeps arrived from going back when the limit is below it. Time beyond the limit is
    // still spent, as a drive with a full buffer stops reading.
    s->arrived = std::max(s->arrived, std::min(s->arrived + read, limit));
    s->last = now;
}

}  // namespace

ReadSimulation StartReadSimulation(uint32_t bytesPerSecond, uint64_t readAhead, bool readingThread) {
    ReadSimulation s;
    s.bytesPerSecond = bytesPerSecond;
    // Without a reading thread nothing is read ahead; a read-ahead of 0 asks for the default.
    s.readAhead = readingThread ? (readAhead ? readAhead : kDefaultReadAhead) : 0;
    s.last = std::chrono::steady_clock::now();
    return s;
}

void WaitForBytes(ReadSimulation *s, uint64_t end) {
    if (s->bytesPerSecond == 0 || end <= s->consumed) return;
    // A reading thread has gone on reading into its buffer meanwhile; without
    // one, reading starts now.
    if (s->readAhead == 0) s->last = std::chrono::steady_clock::now();
    CatchUp(s, s->consumed + s->readAhead);
    while (s->arrived < end) {
        uint64_t micros = (end - s->arrived) * 1000000 / s->bytesPerSecond;
        // Sleeps the time the missing bytes need, but 1 to 20 ms at a time. For example, 50000
        // missing bytes at 100,000 bytes per second would be 500 ms, so each step sleeps 20 ms.
        SleepMicroseconds(std::clamp<uint64_t>(micros, 1000, 20000));
        // The limit is at least end, so the loop can always finish even with no read-ahead.
        CatchUp(s, std::max(end, s->consumed + s->readAhead));
    }
    s->consumed = end;
}

void RestartReadingAt(ReadSimulation *s, uint64_t offset) {
    s->arrived = s->consumed = offset;
    s->last = std::chrono::steady_clock::now();
}
