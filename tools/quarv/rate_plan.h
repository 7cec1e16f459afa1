// Per-frame byte target and maximum from the data rate (/d) and peak (/m)
// switches, and the hint file's per-range overrides (/@).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/filter_values.h"

struct RateSettings {
    double dataRate;  // above 200 bytes per second, else percent of the uncompressed frame
    double peak;      // up to 10 a multiple of the target, else bytes per second
};

struct FrameBudget {
    uint32_t target, maximum;
};

// uncompressedFrameBytes: the frame as 24-bit pixels (32-bit with alpha).
FrameBudget BudgetFor(const RateSettings &settings, uint64_t uncompressedFrameBytes, uint32_t rateNum,
                      uint32_t rateDen);

struct HintEntry {
    uint32_t first, last;  // output frames, inclusive
    bool hasRate, hasPeak, key;
    double rate, peak;
    bool hasFilter[kFilterValueCount];  // in FilterValue's order
    double filter[kFilterValueCount];
};

// One entry per line: "start, end, rate, peak, key, ctrst, smth, blck,
// brght, gmma, denoise"; fields after end may be empty or missing; lines
// starting with ';' and blank lines are skipped. The picture filter columns
// take the ranges of their switches (/{ /: /} /[ /] /~).
bool ParseHints(const std::string &text, std::vector<HintEntry> *entries, std::string *error);

// The settings of output frame f: the last entry covering f wins.
RateSettings SettingsForFrame(const RateSettings &base, const std::vector<HintEntry> &hints, uint32_t f);
// The filters of output frame f: each column the last entry covering f
// gives replaces the switch's value.
PictureFilters FiltersForFrame(const PictureFilters &base, const std::vector<HintEntry> &hints, uint32_t f);
bool KeyRequested(const std::vector<HintEntry> &hints, uint32_t f);
