// The cell search against the full search, and the static colours' table.
#include "tools/qvxconv/palette/nearest_colour.h"

#include <gtest/gtest.h>

#include "palette_test_pictures.h"
#include "tools/qvxconv/palette/system_colours.h"

namespace {

struct Lcg {
    uint32_t state;
    uint32_t Next(uint32_t below) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % below;
    }
};

TEST(NearestColour, CellsGiveTheFullSearchsAnswer) {
    // Random palettes, a palette of near twins (ties), a single entry, and
    // entries spread over a few of 256; every colour of sampled cells.
    std::vector<std::vector<uint32_t>> palettes;
    Lcg lcg{7};
    for (uint32_t size : {256u, 17u, 2u}) {
        std::vector<uint32_t> p;
        for (uint32_t i = 0; i < size; ++i) p.push_back(Rgb(lcg.Next(256), lcg.Next(256), lcg.Next(256)));
        palettes.push_back(p);
    }
    std::vector<uint32_t> twins;
    for (uint32_t i = 0; i < 256; ++i) twins.push_back(Rgb(i / 2 * 2, 128, 255 - i / 4 * 4));
    palettes.push_back(twins);
    palettes.push_back({Rgb(40, 50, 60)});
    for (size_t p = 0; p < palettes.size(); ++p) {
        std::vector<uint8_t> entries;
        for (size_t e = 0; e < palettes[p].size(); e += (p == 0 ? 3 : 1)) entries.push_back(uint8_t(e));
        NearestColourSearch search;
        SetNearestColourEntries(&search, palettes[p], entries);
        for (uint32_t sample = 0; sample < 40000; ++sample) {
            int32_t r = int32_t(lcg.Next(256)), g = int32_t(lcg.Next(256)), b = int32_t(lcg.Next(256));
            if (sample % 8 == 0) r = sample % 16 == 0 ? 0 : 255;  // the cube's faces
            ASSERT_EQ(NearestEntry(&search, r, g, b), NearestEntryByFullSearch(search, r, g, b))
                << "palette " << p << " colour " << r << "," << g << "," << b;
        }
    }
}

TEST(NearestColour, TiesGoToTheLowestEntry) {
    std::vector<uint32_t> palette{Rgb(0, 0, 0), Rgb(10, 0, 0), Rgb(20, 0, 0), Rgb(10, 0, 0)};
    NearestColourSearch search;
    SetNearestColourEntries(&search, palette, {0, 1, 2, 3});
    EXPECT_EQ(NearestEntry(&search, 5, 0, 0), 0);
    EXPECT_EQ(NearestEntry(&search, 15, 0, 0), 1);
    EXPECT_EQ(NearestEntry(&search, 10, 0, 0), 1);
}

TEST(SystemColours, TheTableHoldsTheStaticColours) {
    // The telling values: the two tints after the dark eight, the two before
    // the bright eight, and the ends.
    struct Case {
        uint32_t entry, colour;
    };
    const Case cases[] = {{0, Rgb(0, 0, 0)},         {1, Rgb(128, 0, 0)},       {7, Rgb(192, 192, 192)},
                          {8, Rgb(192, 220, 192)},   {9, Rgb(166, 202, 240)},   {246, Rgb(255, 251, 240)},
                          {247, Rgb(160, 160, 164)}, {248, Rgb(128, 128, 128)}, {249, Rgb(255, 0, 0)},
                          {252, Rgb(0, 0, 255)},     {255, Rgb(255, 255, 255)}};
    for (const Case &c : cases) EXPECT_EQ(SystemColourOf(c.entry), c.colour) << "entry " << c.entry;
    uint32_t count = 0;
    for (uint32_t e = 0; e < 256; ++e) count += IsSystemColourEntry(e);
    EXPECT_EQ(count, 20u);
    EXPECT_FALSE(IsSystemColourEntry(10));
    EXPECT_FALSE(IsSystemColourEntry(245));
}

}  // namespace
