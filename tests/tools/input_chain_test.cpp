// quarv's input chain: the picture switches as parsed, the hint file's
// filter columns, retiming, key frames on a changed picture, and the chain
// assembled from them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/common/retiming.h"
#include "tools/quarv/input_chain.h"
#include "tools/quarv/rate_plan.h"
#include "tools/quarv/scene_change.h"
#include "tools/quarv/switches.h"

namespace {
// Puts the program name and the two file arguments in front, so cases list only switches.
ParseOutcome Parse(std::vector<const char *> switches, QuarvOptions *o, std::string *error) {
    switches.insert(switches.begin(), {"quarv", "in.y4m", "out.qvx"});
    return ParseCommandLine(static_cast<int>(switches.size()), switches.data(), o, error);
}

// Each switch is parsed alone and checked only on the fields it sets; "/a24" shows that a whole
// rate is kept as 24000/1000.
TEST(PictureSwitches, EachSwitch) {
    struct Case {
        const char *sw;
        bool (*check)(const QuarvOptions &);
    } cases[] = {
        {"/x8", [](const QuarvOptions &o) { return o.picture.cropping && o.picture.crop.x == 8; }},
        {"/Y4", [](const QuarvOptions &o) { return o.picture.crop.y == 4; }},
        {"/w320", [](const QuarvOptions &o) { return o.picture.crop.width == 320; }},
        {"/h0", [](const QuarvOptions &o) { return o.picture.cropping && o.picture.crop.height == 0; }},
        {"/(320", [](const QuarvOptions &o) { return o.picture.scaledWidth == 320 && o.picture.scaledHeight == 0; }},
        {"/)240", [](const QuarvOptions &o) { return o.picture.scaledHeight == 240; }},
        {"/{127", [](const QuarvOptions &o) { return o.picture.filters.levels.contrast == 127; }},
        {"/[100", [](const QuarvOptions &o) { return o.picture.filters.levels.brightness == 100; }},
        {"/[112.5", [](const QuarvOptions &o) { return o.picture.filters.levels.brightness == 112.5; }},
        {"/]1.8", [](const QuarvOptions &o) { return o.picture.filters.levels.gamma == 1.8; }},
        {"/}16", [](const QuarvOptions &o) { return o.picture.filters.levels.black == 16; }},
        {"/:30", [](const QuarvOptions &o) { return o.picture.filters.smoothing == 30; }},
        {"/~6", [](const QuarvOptions &o) { return o.picture.filters.denoise == 6; }},
        {"/;1", [](const QuarvOptions &o) { return o.picture.lineKeeping == 1; }},
        {"/;10", [](const QuarvOptions &o) { return o.picture.lineKeeping == 10; }},
        {"/j35", [](const QuarvOptions &o) { return o.keyChange == 35; }},
        {"/a24", [](const QuarvOptions &o) { return o.adjustRate && o.adjustNum == 24000 && o.adjustDen == 1000; }},
        {"/a30000/1001", [](const QuarvOptions &o) { return o.adjustNum == 30000 && o.adjustDen == 1001; }},
        {"/z100", [](const QuarvOptions &o) { return o.picture.scalingType == 100 && o.notes.size() == 1; }},
    };
    for (const Case &c : cases) {
        QuarvOptions o;
        std::string error;
        ASSERT_EQ(Parse({c.sw}, &o, &error), ParseOutcome::RUN) << c.sw << ": " << error;
        EXPECT_TRUE(c.check(o)) << c.sw;
    }
    QuarvOptions o;
    std::string error;
    // /z100 alone leaves one note, while /z200 together with a scaled width leaves none.
    ASSERT_EQ(Parse({"/z200", "/(64"}, &o, &error), ParseOutcome::RUN) << error;
    EXPECT_TRUE(o.notes.empty()) << o.notes[0];
}

// Messages name the switch as given and the range it accepts; only a fragment of each is required.
TEST(PictureSwitches, RefusalsSayWhy) {
    struct Case {
        const char *sw, *says;
    } cases[] = {
        {"/x-1", "/x-1 needs a pixel count from 0."},
        {"/wide", "/wide needs a pixel count from 0 (0: to the picture's edge)."},
        {"/(4033", "width of up to 4032"},
        {"/)1.5", "height of up to"},
        {"/{128", "/{128 needs a contrast of 0 to 127."},
        {"/{12.5", "contrast of 0 to 127"},
        {"/[-1", "brightness percentage of 0 to 1000"},
        {"/]0", "gamma of 0.1 to 10"},
        {"/]x", "/]x needs a number."},
        {"/}256", "black level of 0 to 255"},
        {"/:101", "smoothing percentage of 0 to 100"},
        {"/~300", "de-noise threshold of 0 to 255"},
        {"/;3", "1 (even lines) or 2 (odd lines), plus 8 to blend"},
        {"/;8", "plus 8 to blend"},
        {"/j101", "percentage of 0 to 100"},
        {"/a0", "frame rate"},
    };
    for (const Case &c : cases) {
        QuarvOptions o;
        std::string error;
        EXPECT_EQ(Parse({c.sw}, &o, &error), ParseOutcome::FAILED) << c.sw;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.sw << ": " << error;
    }
}

TEST(HintFilterColumns, ReplaceTheSwitchesPerRange) {
    std::vector<HintEntry> hints;
    std::string error;
    // Fields 1 and 2 are the frame range, 6 contrast, 7 smoothing, 8 black level, 9 brightness, 10
    // gamma and 11 de-noise; an empty field leaves the value from the switches.
    ASSERT_TRUE(ParseHints("0, 4, , , , 64, 20\n3, 9, , , , , , 16, 120, 1.5, 5\n", &hints, &error)) << error;
    PictureFilters base;
    base.levels.contrast = 10;
    base.denoise = 2;
    PictureFilters f0 = FiltersForFrame(base, hints, 0), f3 = FiltersForFrame(base, hints, 3),
                   f9 = FiltersForFrame(base, hints, 9), f10 = FiltersForFrame(base, hints, 10);
    EXPECT_EQ(f0.levels.contrast, 64u);
    EXPECT_EQ(f0.smoothing, 20u);
    EXPECT_EQ(f0.denoise, 2u);
    // Frames 3 and 4 lie in both ranges and take columns from both lines: contrast 64 from the
    // first, the rest from the second.
    EXPECT_EQ(f3.levels.contrast, 64u);
    EXPECT_EQ(f3.levels.black, 16u);
    EXPECT_EQ(f3.levels.brightness, 120);
    EXPECT_EQ(f3.levels.gamma, 1.5);
    EXPECT_EQ(f3.denoise, 5u);
    // Frame 9 is in the second range only, so contrast and smoothing fall back to the switches;
    // frame 10 is in neither range.
    EXPECT_EQ(f9.levels.contrast, 10u);
    EXPECT_EQ(f9.smoothing, 0u);
    EXPECT_EQ(f10.levels.black, 0u);
    EXPECT_EQ(f10.denoise, 2u);
    struct Bad {
        const char *text, *says;
    } bad[] = {
        {"0, 5, , , , 128", "hint line 1: ctrst needs a contrast of 0 to 127."},
        {"0, 5, , , , , 101", "smth needs a smoothing percentage"},
        {"0, 5, , , , , , , , 0", "gmma needs a gamma of 0.1 to 10"},
        {"0, 5, , , , , , , , , , 1", "field 12 is more than a hint entry has (11 fields)"},
    };
    // Errors carry the hint line number and the column's name, as the first case shows.
    for (const Bad &b : bad) {
        EXPECT_FALSE(ParseHints(b.text, &hints, &error)) << b.text;
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
    }
}

TEST(Retiming, FramesRepeatOrDropEvenly) {
    // Each case gives the input rate, then the output rate; expected sources equal k × input /
    // output rounded down, e.g. 30 to 24 maps output 4 to 4 × 30 / 24 = 5, so source 4 is dropped.
    struct Case {
        Retiming r;
        uint32_t count, outputCount;
        std::vector<uint32_t> sources;
    } cases[] = {
        {{25, 1, 50, 1}, 3, 6, {0, 0, 1, 1, 2, 2}},
        {{50, 1, 25, 1}, 6, 3, {0, 2, 4}},
        {{30, 1, 24, 1}, 10, 8, {0, 1, 2, 3, 5, 6, 7, 8}},
        {{24, 1, 30, 1}, 4, 5, {0, 0, 1, 2, 3}},
        {{30000, 1001, 30, 1}, 1000, 1001, {}},
        {{50, 1, 1, 1}, 10, 1, {0}},
    };
    for (const Case &c : cases) {
        // Counts scale the same way: 1000 frames at 30000/1001 become 1001 at 30, and 10 frames at
        // 50 become one frame at 1.
        EXPECT_EQ(RetimedCount(c.r, c.count), c.outputCount) << c.r.inputNum << "->" << c.r.outputNum;
        for (uint32_t k = 0; k < c.sources.size(); ++k)
            EXPECT_EQ(RetimedSourceFrame(c.r, k, c.count), c.sources[k]) << c.r.inputNum << " k " << k;
        // The last output frame must map inside the input in every case, including those without a
        // source list.
        EXPECT_LT(RetimedSourceFrame(c.r, c.outputCount - 1, c.count), c.count);
    }
}

TEST(SceneChange, ShareOfPixelsWhoseBrightnessMoved) {
    Picture a{4, 1, std::vector<uint32_t>(4, 0xFF404040u)}, b = a;
    EXPECT_EQ(ChangedPercent(a, b), 0);
    b.pixels[0] = 0xFF404040u + 0x00181818u;  // 24 levels: grain, not a change
    EXPECT_EQ(ChangedPercent(a, b), 0);
    // A move of 25 levels counts where 24 did not, so one changed pixel out of four gives 25.
    b.pixels[1] = 0xFF404040u + 0x00191919u;
    b.pixels[2] = 0x00404040u;  // alpha alone does not count
    EXPECT_EQ(ChangedPercent(a, b), 25);
    Picture small{2, 1, std::vector<uint32_t>(2, 0xFF404040u)};
    // Pictures of different sizes count as a full change.
    EXPECT_EQ(ChangedPercent(small, b), 100);
}

TEST(InputChain, WithoutPictureSwitchesOnlyHalvingRuns) {
    QuarvOptions o;
    InputChain chain;
    std::string error;
    o.scalingMode = 4;
    // A 21 × 13 source halves to 11 × 7, rounding up; output frame 4 reads source frame 6, two
    // past it, matching the 2 passed before the frame count.
    ASSERT_TRUE(AssembleInputChain(o, 21, 13, 2, 5, 25, 1, &chain, &error)) << error;
    EXPECT_FALSE(chain.retiming || chain.geometry.cropping || chain.geometry.scaling);
    EXPECT_EQ(chain.geometry.lineKeeping, 0u);
    EXPECT_TRUE(FiltersAreIdentity(chain.filters));
    EXPECT_EQ(chain.outputCount, 5u);
    EXPECT_EQ(ChainSourceFrame(chain, 4), 6u);
    EXPECT_EQ(chain.width, 11u);
    EXPECT_EQ(chain.height, 7u);
    // Switches that ask for what is already there leave their steps out.
    o.scalingMode = 0;
    // Crop fields left at zero reach the edges, width 21 is the source's own and 25000/1000 equals
    // the 25/1 input.
    o.picture.cropping = true;
    o.picture.scaledWidth = 21;
    o.adjustRate = true;
    o.adjustNum = 25000;
    o.adjustDen = 1000;
    ASSERT_TRUE(AssembleInputChain(o, 21, 13, 0, 5, 25, 1, &chain, &error)) << error;
    EXPECT_FALSE(chain.retiming || chain.geometry.cropping || chain.geometry.scaling);
}

TEST(InputChain, StepsInOrderGiveTheSizes) {
    QuarvOptions o;
    std::string error;
    ASSERT_EQ(Parse({"/x10", "/w40", "/y2", "/h30", "/(80", "/i3", "/a50", "/;9"}, &o, &error), ParseOutcome::RUN)
        << error;
    InputChain chain;
    // /a50 doubles 4 frames to 8, so output 7 reads source 3.
    ASSERT_TRUE(AssembleInputChain(o, 64, 48, 0, 4, 25, 1, &chain, &error)) << error;
    EXPECT_EQ(chain.outputCount, 8u);
    EXPECT_EQ(ChainSourceFrame(chain, 7), 3u);
    EXPECT_EQ(chain.width, 40u);   // crop 40 wide, scaled to 80, halved across
    EXPECT_EQ(chain.height, 60u);  // crop 30 high, 60 in proportion
    Picture frame{64, 48, std::vector<uint32_t>(64 * 48, 0xFF808080u)};
    PictureStepWork work;
    // A uniform gray frame stays uniform through crop, scale, halving and line keeping, so the
    // result is checked on size and values alone.
    RunPictureSteps(chain, chain.filters, &frame, &work);
    EXPECT_EQ(frame.width, 40u);
    EXPECT_EQ(frame.height, 60u);
    EXPECT_EQ(frame.pixels, std::vector<uint32_t>(40 * 60, 0xFF808080u));
    o.picture.crop.x = 30;
    // x 30 plus width 40 reaches 70, beyond the 64-pixel source.
    EXPECT_FALSE(AssembleInputChain(o, 64, 48, 0, 4, 25, 1, &chain, &error));
    EXPECT_NE(error.find("does not fit"), std::string::npos) << error;
}

TEST(InputChain, HintFiltersChangeTheLevelTableBetweenFrames) {
    InputChain chain;
    std::string error;
    // A 2 × 1, three-frame chain with no switches; the filters are passed in per frame instead.
    ASSERT_TRUE(AssembleInputChain(QuarvOptions{}, 2, 1, 0, 3, 25, 1, &chain, &error)) << error;
    PictureStepWork work;
    PictureFilters brighter, darker;
    brighter.levels.brightness = 200;
    darker.levels.brightness = 50;
    // Gray 0x28 becomes 0x50 at brightness 200 and 0x14 at 50; repeating the brighter filters
    // after the darker ones requires the level table to follow each call's filters even though the
    // work object is shared across calls.
    for (auto [filters, level] : {std::pair{brighter, 0x50u}, std::pair{darker, 0x14u}, std::pair{brighter, 0x50u}}) {
        Picture frame{2, 1, {0xFF282828u, 0xFF282828u}};
        RunPictureSteps(chain, filters, &frame, &work);
        EXPECT_EQ(frame.pixels[1], 0xFF000000u | level * 0x010101u);
    }
}
}  // namespace
