// /m: reading as a slow drive would. The drive reads at its speed into a
// read-ahead buffer (/e bytes; none without a reading thread, /k) and the
// decoder waits until the bytes of the frame it needs have arrived, so
// playback stalls when reading falls behind.
#pragma once

#include <chrono>
#include <cstdint>

struct ReadSimulation {
    uint32_t bytesPerSecond = 0;  // 0: no simulation, the file reads as it reads
    uint64_t readAhead = 0;       // bytes the drive may get ahead of the decoder
    uint64_t arrived = 0;         // bytes read so far
    uint64_t consumed = 0;        // bytes the decoder has used
    std::chrono::steady_clock::time_point last;
};

constexpr uint64_t kDefaultReadAhead = 1 << 20;

ReadSimulation StartReadSimulation(uint32_t bytesPerSecond, uint64_t readAhead, bool readingThread);

// Waits until the bytes up to end have arrived, then counts them consumed.
void WaitForBytes(ReadSimulation *simulation, uint64_t end);
// A seek: the drive goes on reading from offset, what it had read ahead lost.
void RestartReadingAt(ReadSimulation *simulation, uint64_t offset);
