// The compressor's command line, as the tool shell composes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/quarv/switches.h"

namespace {
// Puts the program name in front as argv[0], as a real command line has it.
ParseOutcome Parse(std::vector<const char *> args, QuarvOptions *o, std::string *error) {
    args.insert(args.begin(), "quarv");
    return ParseCommandLine(static_cast<int>(args.size()), args.data(), o, error);
}

// /#4242 is accepted with its value, and no note is raised.
TEST(QuarvSwitches, TheShellsDefaultLine) {
    QuarvOptions o;
    std::string error;
    ASSERT_EQ(Parse({"in.y4m", "out.qvx", "/d400000", "/m3.0", "/l4", "/p8", "/#4242"}, &o, &error), ParseOutcome::RUN)
        << error;
    EXPECT_EQ(o.input, "in.y4m");
    EXPECT_EQ(o.output, "out.qvx");
    EXPECT_EQ(o.dataRate, 400000);
    EXPECT_EQ(o.peak, 3.0);
    EXPECT_EQ(o.lookAhead, 8);
    EXPECT_EQ(o.audioLevel, 4);
    EXPECT_TRUE(o.notes.empty());
}

// Each switch is parsed alone after two file names, and the lambda checks the fields it sets. /D
// works as /d, and /i values from 100 add greyscale to mode value − 100. /z1200 raises one note,
// while /z1000 raises none. /f takes a decimal or num with '/' or ':'. A '*' after /@ marks the
// hint file temporary and drops the quotes. /r, /b and /c set audioSwitches, but /l0 does not.
TEST(QuarvSwitches, EachSwitch) {
    struct Case {
        const char *sw;
        bool (*check)(const QuarvOptions &);
    } cases[] = {
        {"/d75", [](const QuarvOptions &o) { return o.dataRate == 75; }},
        {"/D12.5", [](const QuarvOptions &o) { return o.dataRate == 12.5; }},
        {"/m12000", [](const QuarvOptions &o) { return o.peak == 12000; }},
        {"/m2.5", [](const QuarvOptions &o) { return o.peak == 2.5; }},
        {"/p64", [](const QuarvOptions &o) { return o.lookAhead == 64; }},
        {"/k30", [](const QuarvOptions &o) { return o.keyInterval == 30; }},
        {"/o", [](const QuarvOptions &o) { return o.overwrite; }},
        {"/i104", [](const QuarvOptions &o) { return o.scalingMode == 4 && o.grayscale; }},
        {"/i2", [](const QuarvOptions &o) { return o.scalingMode == 2 && !o.grayscale; }},
        {"/z1000", [](const QuarvOptions &o) { return o.keepAlpha && o.picture.scalingType == 0; }},
        {"/z1200",
         [](const QuarvOptions &o) { return o.keepAlpha && o.picture.scalingType == 200 && o.notes.size() == 1; }},
        {"/s5", [](const QuarvOptions &o) { return o.firstFrame == 5; }},
        {"/e9", [](const QuarvOptions &o) { return o.lastFrame == 9; }},
        {"/f29.97", [](const QuarvOptions &o) { return o.forceRate && o.rateNum == 29970 && o.rateDen == 1000; }},
        {"/f30000/1001", [](const QuarvOptions &o) { return o.rateNum == 30000 && o.rateDen == 1001; }},
        {"/f25:2", [](const QuarvOptions &o) { return o.rateNum == 25 && o.rateDen == 2; }},
        {"/@\"*C:\\temp\\hint 1.tmp\"",
         [](const QuarvOptions &o) { return o.hintIsTemporary && o.hintFile == "C:\\temp\\hint 1.tmp"; }},
        {"/@hints.txt", [](const QuarvOptions &o) { return !o.hintIsTemporary && o.hintFile == "hints.txt"; }},
        {"/l-1", [](const QuarvOptions &o) { return o.audioLevel == -1 && o.notes.empty(); }},
        {"/l0", [](const QuarvOptions &o) { return o.audioLevel == 0 && !o.audioSwitches; }},
        {"/l140", [](const QuarvOptions &o) { return o.audioLevel == 140; }},
        {"/r11025", [](const QuarvOptions &o) { return o.audioRate == 11025 && o.audioSwitches; }},
        {"/r65535", [](const QuarvOptions &o) { return o.audioRate == 65535; }},
        {"/b8", [](const QuarvOptions &o) { return o.audioBits == 8 && o.audioSwitches; }},
        {"/B16", [](const QuarvOptions &o) { return o.audioBits == 16; }},
        {"/c1", [](const QuarvOptions &o) { return o.audioChannels == 1 && o.audioSwitches; }},
        {"/c2", [](const QuarvOptions &o) { return o.audioChannels == 2; }},
        {"/#", [](const QuarvOptions &) { return true; }},
    };
    for (const Case &c : cases) {
        QuarvOptions o;
        std::string error;
        ASSERT_EQ(Parse({"a.bmp", "b.qvx", c.sw}, &o, &error), ParseOutcome::RUN) << c.sw << ": " << error;
        EXPECT_TRUE(c.check(o)) << c.sw;
    }
}

// Each failure must say why in words a user can act on. /l-1 is accepted above, yet /l-2 is
// refused, and /i200 is refused though /i104 is accepted.
TEST(QuarvSwitches, RefusalsSayWhy) {
    struct Case {
        std::vector<const char *> args;
        const char *says;
    } cases[] = {
        {{}, "input and an output"},
        {{"only-input.y4m"}, "input and an output"},
        {{"a", "b", "/g10"}, "/g10 is not supported"},
        {{"a", "b", "/x-10"}, "pixel count"},
        {{"a", "b", "/dfast"}, "/dfast needs a number"},
        {{"a", "b", "/d0"}, "needs a number above 0"},
        {{"a", "b", "/m-3"}, "needs a number above 0"},
        {{"a", "b", "/i6"}, "scaling mode 0 to 5"},
        {{"a", "b", "/i200"}, "scaling mode 0 to 5"},
        {{"a", "b", "/z50"}, "0, 100 or 200"},
        {{"a", "b", "/kten"}, "frame count"},
        {{"a", "b", "/f0"}, "frame rate"},
        {{"a", "b", "/f30/0"}, "frame rate"},
        {{"a", "b", "/oo"}, "takes no value"},
        {{"a", "b", "/@"}, "hint file"},
        {{"a", "b", "/s9", "/e3"}, "before the start"},
        {{"a", "b", "extra"}, "not a switch"},
        {{"a", "b", "/l200"}, "level 0 to 199"},
        {{"a", "b", "/l-2"}, "level 0 to 199"},
        {{"a", "b", "/r0"}, "1 to 65535 Hz"},
        {{"a", "b", "/r96000"}, "1 to 65535 Hz"},
        {{"a", "b", "/b12"}, "8 or 16"},
        {{"a", "b", "/c3"}, "1 or 2"},
    };
    for (const Case &c : cases) {
        QuarvOptions o;
        std::string error;
        EXPECT_EQ(Parse(c.args, &o, &error), ParseOutcome::FAILED) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(QuarvSwitches, HelpAndUsage) {
    // Help is given even without an input and an output.
    for (const char *ask : {"/?", "--help"}) {
        QuarvOptions o;
        std::string error;
        EXPECT_EQ(Parse({ask}, &o, &error), ParseOutcome::HELP);
    }
    std::string usage = QuarvUsage();
    for (const char *sw : {"/d", "/m", "/p", "/k", "/o", "/i", "/z", "/s", "/e", "/f", "/@", "/#"})
        EXPECT_NE(usage.find(std::string("  ") + sw), std::string::npos) << sw;
}
}  // namespace
