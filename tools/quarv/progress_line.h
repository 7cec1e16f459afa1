// The progress line quarv keeps rewriting on the terminal.
#pragma once

#include <cstdint>
#include <string>

struct ProgressFigures {
    uint32_t done, total;  // frames compressed so far, frames to compress
    uint32_t elapsedMs;
    uint64_t outputBytes;
    uint32_t rateNum, rateDen;
};

// "frame 13 of 60, 24.5 fps, 401234 bytes/s, 0:02 left"; figures that need a
// compressed frame or a measurable time show as "-".
std::string ProgressLine(const ProgressFigures &p);
