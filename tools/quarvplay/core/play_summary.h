// What a play run did, printed at the end with /s.
#pragma once

#include <cstdint>
#include <string>

struct PlaySummary {
    uint32_t filesPlayed = 0;  // runs begun (a loop plays a file again)
    uint32_t filesFailed = 0;  // could not be opened, or frames failed to decode
    uint64_t framesShown = 0;
    uint64_t framesSkipped = 0;       // decoded but not shown: their time had passed
    uint64_t framesLate = 0;          // shown after the next frame's time (/n)
    uint64_t playedMicroseconds = 0;  // on the player's clock, pauses left out
};

// Frames shown per second of playing time, 0 when nothing was played.
double AverageFrameRate(const PlaySummary &summary);

// "frames shown 250, skipped 3, late 0, duration 10.00 s, average rate 24.70 fps"
std::string FormatPlaySummary(const PlaySummary &summary);
