// The reduction as the converter drives it: quality of the palettes and of
// the mapping, where the entries lie, when palettes change, and sameness of
// the bytes.
#include "tools/qvxconv/palette/palette_reduction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "palette_test_pictures.h"
#include "tools/qvxconv/palette/system_colours.h"

namespace {

// Only the two settings most tests vary are set here; every other field keeps PaletteSettings'
// default. From the tests below, halftoning 0 diffuses high-colour pictures only, 1 diffuses 8-bit
// inputs too, and 2 takes nearest colours; systemColours 2 leaves the system colours out.
PaletteSettings Settings(uint32_t halftoning = 0, uint32_t systemColours = 0) {
    PaletteSettings s;
    s.halftoning = halftoning, s.systemColours = systemColours;
    return s;
}

// Each call starts a fresh reduction, so no palette from an earlier frame can carry over into the
// result.
IndexedPicture ReduceOnce(const PaletteSettings &settings, const Picture &picture,
                          const std::vector<uint32_t> *inputPalette = nullptr) {
    PaletteReduction r;
    std::string error;
    EXPECT_TRUE(StartPaletteReduction(settings, &r, &error)) << error;
    IndexedPicture out;
    bool changed = false;
    ReduceFrame(&r, picture, inputPalette, &out, &changed);
    EXPECT_TRUE(changed) << "the first frame's palette is always new";
    return out;
}

// The distinct palette indices the picture uses, sorted, so tests can ask which entries appear and
// how many.
std::set<uint32_t> IndicesOf(const IndexedPicture &p) { return std::set<uint32_t>(p.indices.begin(), p.indices.end()); }

TEST(PaletteReduction, QualityStaysAboveItsFloors) {
    struct Case {
        const char *what;
        Picture picture;
        PaletteSettings settings;
        double floor;
    };
    // Each floor is a PsnrOf value in decibels; nearest mapping and leaving out the system colours
    // are held to higher floors than diffusion.
    const Case cases[] = {
        {"a smooth gradient, diffused", SmoothGradient(320, 240), Settings(0), 31.5},
        {"a smooth gradient, nearest", SmoothGradient(320, 240), Settings(2), 34},
        {"a smooth gradient, no system colours", SmoothGradient(320, 240), Settings(2, 2), 34.5},
        {"a busy picture, diffused", BusyPicture(320, 240, 1), Settings(0), 31},
        {"a busy picture, nearest", BusyPicture(320, 240, 1), Settings(2), 33.5},
    };
    for (const Case &c : cases) {
        IndexedPicture out = ReduceOnce(c.settings, c.picture);
        // Checked first, because PsnrOf reads out.indices at every pixel of the original.
        ASSERT_EQ(out.indices.size(), c.picture.pixels.size()) << c.what;
        EXPECT_GT(PsnrOf(c.picture, out), c.floor) << c.what;
    }
}

TEST(PaletteReduction, FewColoursAreKeptExactly) {
    std::vector<uint32_t> colours;
    // 236 distinct colours, the number that fits beside the system colours; a PsnrOf of 999 means
    // every pixel came back exact, so neither diffusion nor nearest mapping may move any colour.
    for (uint32_t i = 0; i < 236; ++i) colours.push_back(Rgb(i, 255 - i, (i * 7) & 255));
    for (uint32_t halftoning : {0u, 1u, 2u}) {
        IndexedPicture out = ReduceOnce(Settings(halftoning, 0), FewColourPicture(97, 61, colours));
        EXPECT_EQ(PsnrOf(FewColourPicture(97, 61, colours), out), 999) << "halftoning " << halftoning;
    }
    // Without the system colours all 256 entries hold the picture's.
    colours.clear();
    for (uint32_t i = 0; i < 256; ++i) colours.push_back(Rgb(i, i / 2, 255 - i));
    IndexedPicture out = ReduceOnce(Settings(0, 2), FewColourPicture(97, 61, colours));
    EXPECT_EQ(PsnrOf(FewColourPicture(97, 61, colours), out), 999);
}

TEST(PaletteReduction, HalftoningAddsNoiseButKeepsTheMeanColour) {
    Picture gradient = SmoothGradient(256, 256);
    PaletteSettings diffusing = Settings(1, 2);
    // Only 64 entries and no system colours, so the gradient cannot be held exactly and halftoning
    // makes a visible difference.
    diffusing.entries = 64;
    PaletteSettings nearestOnly = diffusing;
    nearestOnly.halftoning = 2;
    Picture diffused = ColoursOf(ReduceOnce(diffusing, gradient));
    Picture nearest = ColoursOf(ReduceOnce(nearestOnly, gradient));
    // The two results must differ, or the drift comparison below would prove nothing.
    ASSERT_NE(diffused.pixels, nearest.pixels);
    // Over areas of 16x16 away from the edges (where the gradient's corners
    // lie outside what the palette can mix) the diffused picture's means
    // follow the original's; nearest colours leave bands.
    double diffusedDrift = 0, nearestDrift = 0;
    // x and y each take 14 values, 16 to 224, so dividing by 14*14*3 makes each drift the mean
    // absolute error of one channel over one 16x16 area.
    for (uint32_t y = 16; y < 240; y += 16) {
        for (uint32_t x = 16; x < 240; x += 16) {
            for (int c = 0; c < 3; ++c) {
                double want = AreaMean(gradient, x, y, 16, c);
                diffusedDrift += std::fabs(AreaMean(diffused, x, y, 16, c) - want) / (14 * 14 * 3);
                nearestDrift += std::fabs(AreaMean(nearest, x, y, 16, c) - want) / (14 * 14 * 3);
            }
        }
    }
    EXPECT_LT(diffusedDrift, 0.5);
    // Nearest colours must drift more than four times as far as diffused ones.
    EXPECT_GT(nearestDrift, 4 * diffusedDrift);
    // Over the whole 256x256 picture, diffusion keeps each channel's mean within half a level of
    // the original's.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(AreaMean(diffused, 0, 0, 256, c), AreaMean(gradient, 0, 0, 256, c), 0.5);
}

TEST(PaletteReduction, SystemColoursArePlacedAsChosen) {
    Picture picture = BusyPicture(64, 48, 2);
    std::vector<uint32_t> inputPalette;
    for (uint32_t i = 0; i < 256; ++i) inputPalette.push_back(Rgb(i, i, i));
    // A 2x1 picture whose two greys both lie in the 256-grey input palette.
    Picture grey{2, 1, {Rgb(3, 3, 3), Rgb(200, 200, 200)}};
    struct Case {
        uint32_t systemColours;
        bool inputPaletteGiven;
        bool placed;
    };
    // Read together, the cases say: systemColours 0 places the system colours only when no input
    // palette is given, 1 places them over an input palette too, and 2 never places them.
    const Case cases[] = {{0, false, true}, {1, false, true}, {2, false, false},
                          {0, true, false}, {1, true, true},  {2, true, false}};
    for (const Case &c : cases) {
        PaletteSettings s = Settings(0, c.systemColours);
        // Mode 1 keeps an input palette when one is given, so with systemColours 0 the input's own
        // entries are not replaced.
        s.mode = 1;
        IndexedPicture out = c.inputPaletteGiven ? ReduceOnce(s, grey, &inputPalette) : ReduceOnce(s, picture);
        ASSERT_EQ(out.palette.size(), 256u);
        bool placed = true;
        for (uint32_t e = 0; e < 256; ++e) {
            // Placed means every system entry holds exactly its system colour; one entry off makes
            // it false.
            if (IsSystemColourEntry(e)) placed = placed && out.palette[e] == SystemColourOf(e);
        }
        EXPECT_EQ(placed, c.placed) << "/d " << c.systemColours
                                    << (c.inputPaletteGiven ? " over an input palette" : "");
    }
}

TEST(PaletteReduction, PixelsMayMapToTheSystemColours) {
    // Pure red is entry 249's colour; the one optimised entry is the mean.
    std::vector<uint32_t> colours{Rgb(255, 0, 0), Rgb(10, 20, 30), Rgb(40, 50, 60)};
    // Nearest mapping and a single optimised entry at 10 leave red no close match except a system
    // entry.
    PaletteSettings s = Settings(2, 0);
    s.entries = 1;
    s.firstEntry = 10;
    IndexedPicture out = ReduceOnce(s, FewColourPicture(30, 20, colours));
    EXPECT_TRUE(IndicesOf(out).count(249)) << "pure red goes to the system's red";
}

TEST(PaletteReduction, EntriesLieWhereTheSettingsPutThem) {
    struct Case {
        uint32_t entries, first, rotate, systemColours;
        uint32_t usedBegin, usedEnd;  // the optimised colours' entries
        uint32_t rotationEnd;         // black entries after them
    };
    // Traced: 50 entries from 20 fill 20..70, and a rotate of 10 blacks out 70..80. With system
    // colours (0), a first entry of 0 starts at 10 and ranges end by 246. Without them, 300
    // entries from 200 shrink to 200..256, and 256 entries with rotate 16 shrink to 0..240 plus 16
    // black.
    const Case cases[] = {
        {50, 20, 10, 2, 20, 70, 80},     {100, 0, 0, 0, 10, 110, 110},  {256, 0, 16, 2, 0, 240, 256},
        {256, 0, 0, 0, 10, 246, 246},    {236, 10, 0, 0, 10, 246, 246}, {300, 200, 0, 2, 200, 256, 256},
        {256, 100, 6, 0, 100, 240, 246},
    };
    for (const Case &c : cases) {
        PaletteSettings s = Settings(1, c.systemColours);
        s.entries = c.entries, s.firstEntry = c.first, s.rotate = c.rotate;
        IndexedPicture out = ReduceOnce(s, BusyPicture(80, 60, 3));
        std::string what = "/q " + std::to_string(c.entries) + " /i " + std::to_string(c.first) + " /$ " +
                           std::to_string(c.rotate) + " /d " + std::to_string(c.systemColours);
        // Every index used lies in the optimised range or, when system colours are in, on a system
        // entry.
        for (uint32_t index : IndicesOf(out)) {
            bool used = index >= c.usedBegin && index < c.usedEnd;
            bool system = c.systemColours != 2 && IsSystemColourEntry(index);
            EXPECT_TRUE(used || system) << what << ": index " << index;
        }
        // Every other entry, the rotation's included, must be black.
        for (uint32_t e = 0; e < 256; ++e) {
            bool outside = e < c.usedBegin || e >= c.usedEnd;
            bool system = c.systemColours != 2 && IsSystemColourEntry(e);
            if (outside && !system) {
                EXPECT_EQ(out.palette[e], Rgb(0, 0, 0)) << what << ": entry " << e;
            }
        }
        // More than half the range's entries must appear (over 25 of the 50 in the first case), so
        // a palette squeezed into a few entries fails.
        EXPECT_GT(IndicesOf(out).size(), (c.usedEnd - c.usedBegin) / 2) << what << ": the used range is used";
    }
}

TEST(PaletteReduction, SettingsBeyondTheirRangeAreClampedAndSaid) {
    struct Case {
        uint32_t entries, first, rotate;
        const char *said;
    };
    // Each case exceeds one bound, and the notice names that setting with the value as given; for
    // example, 10 entries from 250 with rotate 20 is reported against the rotation.
    const Case cases[] = {{0, 0, 0, "\"To use:\" 0"},
                          {300, 0, 0, "\"To use:\" 300"},
                          {10, 400, 0, "\"To begin at:\" 400"},
                          {256, 0, 16, "\"To use:\" 256"},
                          {10, 250, 20, "\"To rotate:\" 20"}};
    for (const Case &c : cases) {
        PaletteSettings s = Settings(0, 2);
        s.entries = c.entries, s.firstEntry = c.first, s.rotate = c.rotate;
        PaletteReduction r;
        std::string error;
        ASSERT_TRUE(StartPaletteReduction(s, &r, &error)) << error;
        // StartPaletteReduction fills clampNotice before any frame is reduced.
        EXPECT_NE(r.clampNotice.find(c.said), std::string::npos) << r.clampNotice;
    }
    PaletteReduction r;
    std::string error;
    ASSERT_TRUE(StartPaletteReduction(Settings(), &r, &error));
    EXPECT_EQ(r.clampNotice, "") << "the defaults need no word";
}

TEST(PaletteReduction, ImpossibleSettingsAreRefused) {
    struct Case {
        PaletteSettings settings;
        const char *said;
    };
    // Each settings holds one impossible value and defaults elsewhere; StartPaletteReduction must
    // refuse it, with an error naming that value.
    PaletteSettings mode, system, halftoning, noRoom;
    mode.mode = 4, system.systemColours = 3, halftoning.halftoning = 3, noRoom.firstEntry = 250;
    const Case cases[] = {{mode, "256-colour choice 4"},
                          {system, "system colours choice 3"},
                          {halftoning, "halftoning choice 3"},
                          {noRoom, "\"To begin at:\" 250 leaves no palette entry"}};
    for (const Case &c : cases) {
        PaletteReduction r;
        std::string error;
        EXPECT_FALSE(StartPaletteReduction(c.settings, &r, &error));
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
    }
}

// The palette-changed flags of frames 0..6, each of another picture.
std::vector<bool> ChangesOver(const PaletteSettings &settings,
                              const std::vector<std::vector<uint32_t>> *inputPalettes) {
    PaletteReduction r;
    std::string error;
    EXPECT_TRUE(StartPaletteReduction(settings, &r, &error)) << error;
    std::vector<bool> changes;
    // Seven frames, each BusyPicture with its own seed, so every frame's picture differs.
    for (uint32_t f = 0; f < 7; ++f) {
        IndexedPicture out;
        bool changed = false;
        Picture picture = BusyPicture(40, 30, 10 + f);
        // With input palettes, the picture is built from that frame's palette instead, so frames
        // that share a palette also share a picture.
        if (inputPalettes) picture = FewColourPicture(40, 30, (*inputPalettes)[f]);
        ReduceFrame(&r, picture, inputPalettes ? &(*inputPalettes)[f] : nullptr, &out, &changed);
        changes.push_back(changed);
        // Only frames that brought a palette are checked; a PSNR over 20 shows the picture was
        // mapped to that new palette.
        if (changed) {
            EXPECT_GT(PsnrOf(picture, out), 20) << "frame " << f << " maps to its own palette";
        }
    }
    return changes;
}

TEST(PaletteReduction, NewPalettesComeEveryNFrames) {
    PaletteSettings every3, once;
    // newEvery 3 gives changes at frames 0, 3 and 6; left at its default, it gives a change only
    // at frame 0.
    every3.newEvery = 3;
    EXPECT_EQ(ChangesOver(every3, nullptr), (std::vector<bool>{true, false, false, true, false, false, true}));
    EXPECT_EQ(ChangesOver(once, nullptr), (std::vector<bool>{true, false, false, false, false, false, false}));
}

TEST(PaletteReduction, EightBitInputsFollowTheOnEightBitChoice) {
    // Frames 0 and 1 share a palette; frame 2 brings another, kept to the end.
    std::vector<uint32_t> a{Rgb(1, 2, 3), Rgb(200, 0, 0), Rgb(0, 90, 0)}, b{Rgb(9, 9, 9), Rgb(0, 0, 250)};
    std::vector<std::vector<uint32_t>> palettes{a, a, b, b, b, b, b};
    PaletteSettings existing, fresh, onChanges;
    // Modes 1, 2 and 3, each allowed a new palette every frame, so the a, a, b, b sequence alone
    // decides when a palette comes.
    existing.mode = 1, existing.newEvery = 1;
    fresh.mode = 2, fresh.newEvery = 1;
    onChanges.mode = 3, onChanges.newEvery = 1;
    std::vector<bool> atChanges{true, false, true, false, false, false, false};
    EXPECT_EQ(ChangesOver(existing, &palettes), atChanges);
    EXPECT_EQ(ChangesOver(onChanges, &palettes), atChanges);
    // A new palette each frame, though the same picture gives the same one.
    EXPECT_EQ(ChangesOver(fresh, &palettes), atChanges);
}

TEST(PaletteReduction, AnExistingPaletteKeepsItsIndices) {
    std::vector<uint32_t> palette;
    // 40 colours; palette[33] is then overwritten with palette[7].
    for (uint32_t i = 0; i < 40; ++i) palette.push_back(Rgb(i * 6, 255 - i * 3, (i * 29) & 255));
    palette[33] = palette[7];  // a colour held twice maps to its first entry
    Picture picture{50, 20, {}};
    std::vector<uint8_t> indices;
    // 1000 pixels fill the 50x20 picture. Each expected index is the input's own, except 33, whose
    // colour is entry 7's. For example, i = 9 gives (153 + 0) % 40 = 33, so 7 is expected.
    for (uint32_t i = 0; i < 1000; ++i) {
        uint8_t index = static_cast<uint8_t>((i * 17 + i / 50) % 40);
        indices.push_back(index == 33 ? 7 : index);
        picture.pixels.push_back(palette[index]);
    }
    for (uint32_t mode : {0u, 1u}) {
        for (uint32_t halftoning : {0u, 2u}) {
            PaletteSettings s = Settings(halftoning, 0);
            s.mode = mode;
            // Modes 0 and 1, with halftoning 0 or 2, must return the input palette unchanged and
            // index every pixel without diffusion.
            IndexedPicture out = ReduceOnce(s, picture, &palette);
            EXPECT_EQ(out.palette, palette) << "mode " << mode;
            EXPECT_EQ(out.indices, indices) << "mode " << mode << ", halftoning " << halftoning;
        }
    }
}

TEST(PaletteReduction, EightBitInputsAreNotDiffusedOnHighColourOnly) {
    // 64 greys onto 8 entries: nearest colours unless halftoning is "Always".
    std::vector<uint32_t> greys;
    // Greys 0 to 252 in steps of 4.
    for (uint32_t i = 0; i < 64; ++i) greys.push_back(Rgb(i * 4, i * 4, i * 4));
    Picture picture = FewColourPicture(64, 64, greys);
    for (uint32_t halftoning : {0u, 1u, 2u}) {
        PaletteSettings s = Settings(halftoning, 2);
        // Mode 2 builds a fresh 8-entry palette, and systemColours 2 keeps the system colours out,
        // so the check compares against entries 0 to 7 only.
        s.mode = 2, s.entries = 8;
        IndexedPicture out = ReduceOnce(s, picture, &greys);
        bool allNearest = true;
        for (size_t i = 0; i < picture.pixels.size(); ++i) {
            // Only red is compared, since every colour here is grey.
            int32_t want = int32_t(ChannelOf(picture.pixels[i], 0)),
                    got = int32_t(ChannelOf(out.palette[out.indices[i]], 0));
            for (uint32_t e = 0; e < 8; ++e) {
                int32_t other = int32_t(ChannelOf(out.palette[e], 0));
                // A pixel counts as nearest when no entry of the 8 is closer than the one it got;
                // ties pass.
                allNearest = allNearest && std::abs(want - got) <= std::abs(want - other);
            }
        }
        // Only halftoning 1 may diffuse this 8-bit input.
        EXPECT_EQ(allNearest, halftoning != 1) << "halftoning " << halftoning;
    }
}

// FNV-1a over the indices, then each palette entry's four bytes lowest first, so the hash covers
// every byte the reduction writes.
uint64_t Fnv1a(const IndexedPicture &p) {
    uint64_t hash = 14695981039346656037ull;
    auto add = [&hash](uint32_t byte) { hash = (hash ^ byte) * 1099511628211ull; };
    for (uint8_t index : p.indices) add(index);
    for (uint32_t entry : p.palette) {
        for (int shift = 0; shift < 32; shift += 8) add(entry >> shift & 0xFF);
    }
    return hash;
}

TEST(PaletteReduction, TheSameFramesGiveTheSameBytesOnEveryBuild) {
    // The hashes pin the median cut and the diffusion: a build whose
    // arithmetic differs anywhere writes other bytes.
    struct Case {
        PaletteSettings settings;
        uint64_t hash;
    };
    PaletteSettings diffused = Settings(0, 0), nearest = Settings(2, 2);
    nearest.entries = 100, nearest.firstEntry = 50, nearest.rotate = 8;
    const Case cases[] = {{diffused, 1414925785565760677ull}, {nearest, 11064656572117972294ull}};
    for (const Case &c : cases) {
        // Two fresh reductions of the same picture must agree byte for byte before the hash is
        // checked.
        IndexedPicture first = ReduceOnce(c.settings, BusyPicture(160, 120, 5));
        IndexedPicture again = ReduceOnce(c.settings, BusyPicture(160, 120, 5));
        EXPECT_EQ(first.indices, again.indices);
        EXPECT_EQ(first.palette, again.palette);
        EXPECT_EQ(Fnv1a(first), c.hash);
    }
}

}  // namespace
