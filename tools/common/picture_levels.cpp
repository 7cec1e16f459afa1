/*
 * Builds one 256-entry table from the level settings and maps the blue, green and red bytes of
 * every pixel through it, keeping alpha. MakeLevelTable runs once per setting, ApplyLevels once
 * per picture, and the two comparisons let a caller skip an identity table or reuse a built one.
 */
#include "tools/common/picture_levels.h"

#include <algorithm>
#include <cmath>

bool LevelsAreIdentity(const LevelSettings &s) {
    return s.contrast == 0 && s.brightness == 100 && s.gamma == 1.0 && s.black == 0;
}

bool SameLevels(const LevelSettings &a, const LevelSettings &b) {
    return a.contrast == b.contrast && a.brightness == b.brightness && a.gamma == b.gamma && a.black == b.black;
}

LevelTable MakeLevelTable(const LevelSettings &s) {
    LevelTable t;
    double stretch = 128.0 / (128.0 - s.contrast);
    for (int v = 0; v < 256; ++v) {
        // With contrast 64 the stretch is 2, so level 160 becomes 128 + 32 * 2 = 192 before
        // brightness scales it.
        double x = 128 + (v - 128) * stretch;
        x = std::clamp(x * s.brightness / 100, 0.0, 255.0);
        // With gamma 2, level 64 becomes 255 * (64 / 255)^0.5, about 127.7, which rounds to 128.
        if (s.gamma != 1.0) x = 255 * std::pow(x / 255, 1 / s.gamma);
        int level = static_cast<int>(std::lround(std::clamp(x, 0.0, 255.0)));
        // With black 10, the levels 0 to 10 all become 0, and 11 stays 11.
        t.level[v] = static_cast<uint8_t>(level <= static_cast<int>(s.black) ? 0 : level);
    }
    return t;
}

void ApplyLevels(const LevelTable &table, Picture *picture) {
    for (uint32_t &p : picture->pixels)
        p = (p & 0xFF000000u) | (uint32_t{table.level[ByteOf(p, 16)]} << 16) |
            (uint32_t{table.level[ByteOf(p, 8)]} << 8) | table.level[ByteOf(p, 0)];
}
