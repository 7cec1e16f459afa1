/*
 * Reads the hint file into HintEntry ranges and answers questions per frame: the rate and peak
 * settings, whether a key frame is requested, and the picture filters. For rate, peak and filters,
 * a later matching range overrides an earlier one. BudgetFor turns rate settings into byte figures
 * for one frame. Blank lines and lines starting with ";" are skipped.
 */
#include "tools/quarv/rate_plan.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {
// Up to these values the switches are relative (percent, multiple), as the
// compressor dialog defines them.
constexpr double kLargestPercent = 200;
constexpr double kLargestMultiple = 10;
// start, end, rate, peak, key, then the picture filter columns.
constexpr size_t kFilterFirst = 5;
constexpr size_t kFields = kFilterFirst + kFilterValueCount;

// Rounds to the nearest whole byte. Zero, negative and NaN values give 0, and values at or above
// the uint32_t range give UINT32_MAX.
uint32_t Bytes(double value) {
    if (!(value > 0)) return 0;
    if (value >= 4294967295.0) return UINT32_MAX;
    return static_cast<uint32_t>(std::floor(value + 0.5));
}

std::string Trimmed(const std::string &text) {
    size_t a = text.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = text.find_last_not_of(" \t\r");
    return text.substr(a, b - a + 1);
}

// Accepts a field only when all of it is a finite number not below 0.
bool ParseField(const std::string &text, double *value) {
    char *end = nullptr;
    errno = 0;
    *value = strtod(text.c_str(), &end);
    return errno == 0 && *end == '\0' && std::isfinite(*value) && *value >= 0;
}

bool ParseFilterColumns(const double *values, const bool *present, const std::string &where, HintEntry *entry,
                        std::string *error) {
    static const char *const kNames[kFilterValueCount] = {"ctrst", "smth", "blck", "brght", "gmma", "denoise"};
    // check serves only SetFilterValue's range test; the entry keeps the raw values.
    PictureFilters check;
    for (int k = 0; k < kFilterValueCount; ++k) {
        entry->hasFilter[k] = present[k];
        entry->filter[k] = values[k];
        std::string range;
        if (present[k] && !SetFilterValue(static_cast<FilterValue>(k), values[k], &check, &range)) {
            *error = where + kNames[k] + " needs " + range + ".";
            return false;
        }
    }
    return true;
}

bool ParseLine(const std::string &line, int lineNumber, HintEntry *entry, std::string *error) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, ',')) fields.push_back(Trimmed(field));
    std::string where = "hint line " + std::to_string(lineNumber) + ": ";
    double values[kFields] = {};
    bool present[kFields] = {};
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].empty()) continue;
        // Extra columns are allowed while they are empty, such as trailing commas, but a value
        // past the last field fails.
        if (i >= kFields) {
            *error = where + "field " + std::to_string(i + 1) + " is more than a hint entry has (" +
                     std::to_string(kFields) + " fields).";
            return false;
        }
        if (!ParseField(fields[i], &values[i])) {
            *error = where + "'" + fields[i] + "' is not a number.";
            return false;
        }
        present[i] = true;
    }
    // The upper bound keeps the uint32_t casts below in range; start needs no check of its own
    // because it is not above end.
    if (!present[0] || !present[1] || values[1] < values[0] || values[1] > 4294967295.0) {
        *error = where + "needs a start and an end frame, the end not before the start.";
        return false;
    }
    if ((present[2] && values[2] <= 0) || (present[3] && values[3] <= 0)) {
        *error = where + "rate and peak must be above 0.";
        return false;
    }
    *entry = HintEntry{static_cast<uint32_t>(values[0]),
                       static_cast<uint32_t>(values[1]),
                       present[2],
                       present[3],
                       present[4] && values[4] != 0,
                       values[2],
                       values[3],
                       {},
                       {}};
    return ParseFilterColumns(values + kFilterFirst, present + kFilterFirst, where, entry, error);
}
}  // namespace

FrameBudget BudgetFor(const RateSettings &settings, uint64_t uncompressedFrameBytes, uint32_t rateNum,
                      uint32_t rateDen) {
    // Example at 30/1: a dataRate of 300000 is above 200, so it means bytes per second and the
    // target is 10000 per frame, while 50 means half of uncompressedFrameBytes. A peak of 3 means
    // 3 times the target; a peak of 40000 means bytes per second, which gives 1333.
    double secondsPerFrame = static_cast<double>(rateDen) / rateNum;
    double target = settings.dataRate > kLargestPercent
                        ? settings.dataRate * secondsPerFrame
                        : settings.dataRate / 100 * static_cast<double>(uncompressedFrameBytes);
    double maximum = settings.peak > kLargestMultiple ? settings.peak * secondsPerFrame : settings.peak * target;
    return FrameBudget{Bytes(target), Bytes(maximum)};
}

bool ParseHints(const std::string &text, std::vector<HintEntry> *entries, std::string *error) {
    entries->clear();
    std::stringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string t = Trimmed(line);
        // Line numbers also count skipped lines, so errors point at the file's own line.
        if (t.empty() || t[0] == ';') continue;
        HintEntry entry;
        if (!ParseLine(t, number, &entry, error)) return false;
        entries->push_back(entry);
    }
    return true;
}

RateSettings SettingsForFrame(const RateSettings &base, const std::vector<HintEntry> &hints, uint32_t f) {
    RateSettings s = base;
    for (const HintEntry &h : hints) {
        // The range is inclusive at both ends.
        if (f < h.first || f > h.last) continue;
        if (h.hasRate) s.dataRate = h.rate;
        if (h.hasPeak) s.peak = h.peak;
    }
    return s;
}

bool KeyRequested(const std::vector<HintEntry> &hints, uint32_t f) {
    for (const HintEntry &h : hints)
        if (h.key && h.first == f) return true;
    return false;
}

PictureFilters FiltersForFrame(const PictureFilters &base, const std::vector<HintEntry> &hints, uint32_t f) {
    PictureFilters filters = base;
    std::string range;
    for (const HintEntry &h : hints) {
        if (f < h.first || f > h.last) continue;
        // Each filter column overrides on its own; the result of SetFilterValue is ignored here
        // because ParseHints already checked these values with it.
        for (int k = 0; k < kFilterValueCount; ++k)
            if (h.hasFilter[k]) SetFilterValue(static_cast<FilterValue>(k), h.filter[k], &filters, &range);
    }
    return filters;
}
