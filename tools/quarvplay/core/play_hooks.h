// What a front end lends the player core: a clock, a sound output. They are
// records of plain function pointers so that the SDL player, the Windows
// players and the tests each give their own without the core knowing them.
// Every hook is called on the thread that drives the player (the one calling
// PlayerTick and PlayerKey), never on the decode-ahead thread.
#pragma once

#include <cstdint>

// A timer clock, used when no sound plays: microseconds from any fixed start.
struct PlayClock {
    void *context = nullptr;
    uint64_t (*nowMicroseconds)(void *context) = nullptr;
};

struct SoundFormat {
    uint32_t sampleRate;  // Hz
    uint32_t channels;    // 1 or 2; samples are signed 16-bit, interleaved
};

// A sound output fed by the core. The core keeps it a little ahead of what
// has been heard and reads the time from it: the number of sample frames the
// output has consumed since start is the clock while sound plays.
struct SoundSink {
    void *context = nullptr;
    // Opens the output for a file's sound; false when no device opens (the
    // core then plays without sound on the timer clock).
    bool (*start)(void *context, const SoundFormat &format) = nullptr;
    // Queues sample frames after the ones queued before.
    void (*write)(void *context, const int16_t *samples, uint32_t frames) = nullptr;
    // Sample frames played so far since start (never more than written).
    uint64_t (*played)(void *context) = nullptr;
    // Holds or resumes the output; a held output plays nothing.
    void (*hold)(void *context, bool held) = nullptr;
    // Drops what is queued and closes; the next start begins at 0 again.
    void (*stop)(void *context) = nullptr;
};

// The timer clock of the machine (steady, microseconds).
PlayClock SystemPlayClock();
