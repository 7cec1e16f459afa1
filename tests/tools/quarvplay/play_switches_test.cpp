// The player's command line: every switch of the player dialog, blank
// values, refusals, and names that start with a slash.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tools/quarvplay/core/play_switches.h"

namespace {

// A case's words come before the file name, and holds must return true for the switches parsed
// from them.
struct SwitchCase {
    std::vector<std::string> words;
    std::function<bool(const PlaySwitches &)> holds;
};

// Appends "clip.qvx" so that every case has a file to play and a failure can only come from the
// switches.
PlaySwitches Parsed(const std::vector<std::string> &words) {
    PlayCommand c;
    std::vector<std::string> withFile = words;
    withFile.push_back("clip.qvx");
    std::string error = ParsePlayCommandLine(withFile, &c);
    // A non-fatal check: a refused case still returns its switches, its predicate still runs, and
    // the case is named by its first word.
    EXPECT_EQ(error, "") << words[0];
    return c.switches;
}

TEST(PlaySwitches, EverySwitchOfThePlayerDialog) {
    // "/l" and "/l0" both loop for ever. A decimal rate keeps its digits as a fraction ("29.97"
    // gives 2997/100), but "12.50" gives 125/10, so a trailing zero is dropped without reducing
    // further. The larger codes add up: /a107 is 100 for grey plus 7, /d213 is depth 2 times 100
    // plus size 13, /i102 is 100 for on top plus style 2, and /u5 is 1 plus 4. "/#-2" wraps around
    // to ~1 as a 64-bit value, and upper-case switches are accepted.
    const SwitchCase cases[] = {
        {{"/l"}, [](const PlaySwitches &s) { return s.loopForever; }},
        {{"/l0"}, [](const PlaySwitches &s) { return s.loopForever; }},
        {{"/l3"}, [](const PlaySwitches &s) { return !s.loopForever && s.loops == 3; }},
        {{"/f"}, [](const PlaySwitches &s) { return s.asFastAsPossible && s.rateNum == 0; }},
        {{"/f25"}, [](const PlaySwitches &s) { return s.rateNum == 25 && s.rateDen == 1; }},
        {{"/f29.97"}, [](const PlaySwitches &s) { return s.rateNum == 2997 && s.rateDen == 100; }},
        {{"/f12.50"}, [](const PlaySwitches &s) { return s.rateNum == 125 && s.rateDen == 10; }},
        {{"/f30000/1001"}, [](const PlaySwitches &s) { return s.rateNum == 30000 && s.rateDen == 1001; }},
        {{"/s"}, [](const PlaySwitches &s) { return s.summary; }},
        {{"/q"}, [](const PlaySwitches &s) { return s.statistics; }},
        {{"/n"}, [](const PlaySwitches &s) { return s.noSkip; }},
        {{"/j"}, [](const PlaySwitches &s) { return s.playWithoutFocus; }},
        {{"/r"}, [](const PlaySwitches &s) { return s.clearOutside; }},
        {{"/c"}, [](const PlaySwitches &s) { return s.hideCursor; }},
        {{"/a0"}, [](const PlaySwitches &s) { return s.scaling == PLAY_SCALING_AS_FILE; }},
        {{"/a5"}, [](const PlaySwitches &s) { return s.scaling == PLAY_SCALING_BOTH_INTERLACED; }},
        {{"/a107"},
         [](const PlaySwitches &s) { return s.scaling == PLAY_SCALING_NONE && s.planes == PLAY_PLANES_GREY; }},
        {{"/a1004"},
         [](const PlaySwitches &s) {
             // 1004 is 1000 for the alpha plane plus scaling mode 4, and this pairs with mode 4 as
             // both doubled and the alpha plane shown as Y.
             return s.scaling == PLAY_SCALING_BOTH_DOUBLED && s.planes == PLAY_PLANES_ALPHA_AS_Y;
         }},
        {{"/a1100"}, [](const PlaySwitches &s) { return s.planes == PLAY_PLANES_ALPHA_ONLY; }},
        {{"/d8"}, [](const PlaySwitches &s) { return s.fullScreenMode == 8 && s.colourDepth == 0; }},
        {{"/d213"}, [](const PlaySwitches &s) { return s.fullScreenMode == 13 && s.colourDepth == 2; }},
        {{"/b3"}, [](const PlaySwitches &s) { return s.blitting == 3; }},
        {{"/g"}, [](const PlaySwitches &s) { return s.noFill; }},
        {{"/t2"}, [](const PlaySwitches &s) { return s.track == 2 && s.trackGiven; }},
        {{"/t0"}, [](const PlaySwitches &s) { return s.track == 0; }},
        {{"/z"}, [](const PlaySwitches &s) { return s.waveOut; }},
        {{"/p"}, [](const PlaySwitches &s) { return s.preload; }},
        {{"/k"}, [](const PlaySwitches &s) { return s.noReadingThread; }},
        {{"/e65536"}, [](const PlaySwitches &s) { return s.readAheadBytes == 65536; }},
        {{"/m150000"}, [](const PlaySwitches &s) { return s.readSpeed == 150000; }},
        {{"/x-10", "/y20"}, [](const PlaySwitches &s) { return s.placeGiven && s.left == -10 && s.top == 20; }},
        {{"/w320", "/h240"}, [](const PlaySwitches &s) { return s.sizeGiven && s.width == 320 && s.height == 240; }},
        {{"/i1"}, [](const PlaySwitches &s) { return s.windowStyle == PLAY_WINDOW_THICK_BORDER && !s.alwaysOnTop; }},
        {{"/i102"}, [](const PlaySwitches &s) { return s.windowStyle == PLAY_WINDOW_NO_BORDER && s.alwaysOnTop; }},
        {{"/u5"}, [](const PlaySwitches &s) { return s.keys == (kPlayKeyPause | kPlayKeyCancel); }},
        {{"/u0"}, [](const PlaySwitches &s) { return s.keys == 0; }},
        {{"/#12345"}, [](const PlaySwitches &s) { return s.ownerWindow == 12345; }},
        {{"/#-2"}, [](const PlaySwitches &s) { return s.ownerWindow == ~uint64_t{1}; }},
        {{"/!"}, [](const PlaySwitches &s) { return s.quickPlay; }},
        {{"/S", "/L2"}, [](const PlaySwitches &s) { return s.summary && s.loops == 2; }},
    };
    // Each case is parsed on its own, so switches from one case never carry into the next.
    for (const SwitchCase &c : cases) EXPECT_TRUE(c.holds(Parsed(c.words))) << c.words[0];
}

TEST(PlaySwitches, DefaultsWithoutSwitches) {
    // Parsed adds a second file, so this plays two files, both without switches.
    PlaySwitches s = Parsed({"clip2.qvx"});
    EXPECT_FALSE(s.loopForever);
    EXPECT_EQ(s.loops, 0u);
    EXPECT_EQ(s.keys, kPlayKeysAll);  // without /u every key works
    // Track 1 is used by default, but trackGiven stays false so the player can tell it from an
    // explicit /t1.
    EXPECT_EQ(s.track, 1u);
    EXPECT_FALSE(s.trackGiven);
    EXPECT_EQ(s.scaling, PLAY_SCALING_AS_FILE);
    EXPECT_EQ(s.fullScreenMode, 0u);
}

TEST(PlaySwitches, RefusalsNameTheSwitch) {
    // A refusal repeats the whole word, as in "/a1200", which is over the alpha range, except for
    // a switch that takes no value, which names only "/s". "/f0" is refused although a bare "/f"
    // yields rateNum 0. A leading "--" gives "unknown option" and a leading "/" gives "unknown
    // switch".
    const std::pair<std::string, std::string> cases[] = {
        {"/v", "unknown switch /v."},
        {"/a8", "the switch /a8 needs a scaling mode 0 to 7, plus 100 for grey, 1000 for the alpha plane."},
        {"/a1200", "the switch /a1200 needs a scaling mode 0 to 7, plus 100 for grey, 1000 for the alpha plane."},
        {"/d14", "the switch /d14 needs a full-screen size 0 to 13, plus 100 times the colour depth."},
        {"/i3", "the switch /i3 needs a window style 0 to 2, plus 100 for always on top."},
        {"/u8", "the switch /u8 needs the sum of 1 (pause), 2 (next file) and 4 (cancel)."},
        {"/fast", "the switch /fast needs a frame rate such as 25, 29.97 or 30000/1001."},
        {"/f0", "the switch /f0 needs a frame rate such as 25, 29.97 or 30000/1001."},
        {"/w0", "the switch /w0 needs a size in pixels above 0."},
        {"/sx", "the switch /s takes no value."},
        {"/tx", "the switch /tx needs a sound track number from 1 (0: no sound)."},
        {"--loud", "unknown option --loud."},
    };
    for (const auto &c : cases) {
        PlayCommand command;
        // A file follows each word, so the only error can be the one for the switch.
        EXPECT_EQ(ParsePlayCommandLine({c.first, "clip.qvx"}, &command), c.second);
    }
}

TEST(PlaySwitches, FilesSwitchesAndHelpInAnyOrder) {
    // Files and switches interleave freely. A "name|offset" word splits into a file name and a
    // byte offset, and the play list keeps the order the files were given in.
    TempDir dir;
    // A file in a folder of its own named like a switch: "/.../s" exists.
    std::string slashName = dir.File("s");
    // An empty file is created just so the name exists on disk.
    FILE *f = fopen(slashName.c_str(), "wb");
    ASSERT_TRUE(f);
    fclose(f);
    PlayCommand c;
    ASSERT_EQ(ParsePlayCommandLine({"a.qvx", "/l2", slashName, "game.exe|123456", "/n", "/no/such/clip.qvx"}, &c), "");
    ASSERT_EQ(c.files.size(), 4u);
    EXPECT_EQ(c.files[3].name, "/no/such/clip.qvx");  // a path, which fails when opened
    EXPECT_EQ(c.files[0].name, "a.qvx");
    EXPECT_EQ(c.files[1].name, slashName);  // an existing file, though it starts with /
    EXPECT_EQ(c.files[2].name, "game.exe");
    EXPECT_EQ(c.files[2].offset, 123456u);
    EXPECT_EQ(c.switches.loops, 2u);
    EXPECT_TRUE(c.switches.noSkip);
    EXPECT_FALSE(c.switches.summary);

    // Each help spelling parses without any file and sets help.
    for (const char *help : {"/?", "-h", "--help"}) {
        PlayCommand h;
        EXPECT_EQ(ParsePlayCommandLine({help}, &h), "");
        EXPECT_TRUE(h.help) << help;
    }
    PlayCommand none;
    // Switches alone are refused, because the play list must not be empty.
    EXPECT_EQ(ParsePlayCommandLine({"/s"}, &none), "no file to play (see --help).");
}

}  // namespace
