// The converter's command line: what each switch sets, what it refuses, and
// the letters that differ from the compressor's.
#include <gtest/gtest.h>

#include <functional>

#include "tools/common/picture_scaling.h"
#include "tools/qvxconv/converter_switches.h"

namespace {
// The switch list is taken by value, so the input and output names are put in front of the copy
// only. Each case then lists just its switches and still passes the two names that a successful
// parse needs.
ConverterParse Parse(std::vector<std::string> switches, ConverterOptions *o, std::string *error) {
    switches.insert(switches.begin(), {"in.qvx", "out.avi"});
    return ParseConverterCommandLine(switches, o, error);
}

// Each case parses one switch into fresh options and checks only the field it should set. The
// number forms show how values are read: "/f12.5" is kept as 12500/1000, while "/a30000/1001"
// keeps its numerator and denominator as given.
TEST(ConverterSwitches, EachSwitchSetsItsField) {
    struct Case {
        const char *word;
        std::function<bool(const ConverterOptions &)> holds;
    };
    const Case cases[] = {
        {"/o", [](const ConverterOptions &o) { return o.overwrite; }},
        {"/V", [](const ConverterOptions &o) { return !o.video; }},
        {"/f12.5", [](const ConverterOptions &o) { return o.forceRate && o.forceNum == 12500 && o.forceDen == 1000; }},
        {"/a30000/1001",
         [](const ConverterOptions &o) { return o.adjustRate && o.adjustNum == 30000 && o.adjustDen == 1001; }},
        {"/s3", [](const ConverterOptions &o) { return o.firstFrame == 3; }},
        {"/e9", [](const ConverterOptions &o) { return o.lastFrame == 9; }},
        {"/x8", [](const ConverterOptions &o) { return o.picture.cropping && o.picture.crop.x == 8; }},
        {"/(320", [](const ConverterOptions &o) { return o.picture.scaledWidth == 320; }},
        {"/{20", [](const ConverterOptions &o) { return o.picture.filters.levels.contrast == 20; }},
        {"/~1", [](const ConverterOptions &o) { return o.picture.filters.denoise == 1; }},
        {"/;9", [](const ConverterOptions &o) { return o.picture.lineKeeping == 9; }},
        // /z: the palette mode plus the scaling type, unlike the compressor's alpha and type.
        {"/z201",
         [](const ConverterOptions &o) {
             // In these cases the digits after /z split into a leading scaling type and a last
             // palette mode: 201 gives nearest scaling with mode 1, and 103 gives bilinear with
             // mode 3. Mode 0 (/z100) turns reduction off and adds one note, and a bare /z leaves
             // the bicubic scaling with no reduction.
             return o.reduceColours && o.palette.mode == 1 && o.picture.scalingType == SCALING_NEAREST;
         }},
        {"/z103",
         [](const ConverterOptions &o) {
             return o.reduceColours && o.palette.mode == 3 && o.picture.scalingType == SCALING_BILINEAR;
         }},
        {"/z100", [](const ConverterOptions &o) { return !o.reduceColours && o.notes.size() == 1; }},
        {"/z", [](const ConverterOptions &o) { return !o.reduceColours && o.picture.scalingType == SCALING_BICUBIC; }},
        {"/&\"my pal.bmp\"", [](const ConverterOptions &o) { return o.palette.paletteFile == "my pal.bmp"; }},
        {"/u10", [](const ConverterOptions &o) { return o.palette.newEvery == 10; }},
        {"/q200", [](const ConverterOptions &o) { return o.palette.entries == 200; }},
        {"/i10", [](const ConverterOptions &o) { return o.palette.firstEntry == 10; }},
        {"/$16", [](const ConverterOptions &o) { return o.palette.rotate == 16; }},
        {"/d2", [](const ConverterOptions &o) { return o.palette.systemColours == 2; }},
        {"/t1", [](const ConverterOptions &o) { return o.palette.halftoning == 1; }},
        {"/n-1", [](const ConverterOptions &o) { return o.track == -1; }},
        {"/n2", [](const ConverterOptions &o) { return o.track == 2; }},
        {"/j500", [](const ConverterOptions &o) { return o.soundRange && o.soundStartMs == 500; }},
        {"/k2500", [](const ConverterOptions &o) { return o.soundRange && o.soundEndMs == 2500; }},
        {"/m44", [](const ConverterOptions &o) { return o.skipBytes == 44; }},
        {"/r11025", [](const ConverterOptions &o) { return o.soundRate == 11025; }},
        {"/b8", [](const ConverterOptions &o) { return o.soundBits == 8; }},
        {"/c1", [](const ConverterOptions &o) { return o.soundChannels == 1; }},
        {"/g8000", [](const ConverterOptions &o) { return o.inputRate == 8000; }},
        {"/l4", [](const ConverterOptions &o) { return o.inputLayout == 4; }},
        {"/#1234", [](const ConverterOptions &) { return true; }},
    };
    // ASSERT stops the test at the first switch that fails to parse. The word and the parser's
    // error are streamed out, so the failing case is named.
    for (const Case &c : cases) {
        ConverterOptions o;
        std::string error;
        ASSERT_EQ(Parse({c.word}, &o, &error), ConverterParse::RUN) << c.word << ": " << error;
        EXPECT_TRUE(c.holds(o)) << c.word;
    }
}

// With no switches, the two names are the only words, and they must land in input and output in
// that order. Everything else must stay at its default.
TEST(ConverterSwitches, DefaultsConvertEverythingAsItIs) {
    ConverterOptions o;
    std::string error;
    ASSERT_EQ(Parse({}, &o, &error), ConverterParse::RUN) << error;
    EXPECT_EQ(o.input, "in.qvx");
    EXPECT_EQ(o.output, "out.avi");
    EXPECT_TRUE(o.video);
    EXPECT_FALSE(o.overwrite || o.reduceColours || o.forceRate || o.adjustRate || o.soundRange);
    EXPECT_EQ(o.track, 0);
    EXPECT_TRUE(o.notes.empty());
}

// Each refusal must return FAILED, and its error must contain the fragment, matched as a substring
// so the wording around it may vary. The two-switch cases test rules between switches, such as an
// end before its start, which no single switch can trip.
TEST(ConverterSwitches, RefusalsSayWhatIsWanted) {
    const std::pair<std::vector<std::string>, const char *> cases[] = {
        {{"/z4"}, "palette mode 0 to 3"},
        {{"/z300"}, "palette mode 0 to 3"},
        {{"/q0"}, "1 to 256"},
        {{"/q257"}, "1 to 256"},
        {{"/d3"}, "0 (on new palettes)"},
        {{"/t3"}, "1 (always)"},
        {{"/n-2"}, "-1 for no sound"},
        {{"/b12"}, "8 or 16"},
        {{"/l5"}, "1 to 4"},
        {{"/f0"}, "frame rate"},
        {{"/ofoo"}, "takes no value"},
        {{"/s5", "/e4"}, "before the start frame"},
        {{"/j900", "/k500"}, "does not lie after its start"},
        {{"/p3"}, "not supported by this qvxconv"},
        {{"loose"}, "is not a switch"},
        {{"/&"}, "palette file"},
    };
    for (const auto &[words, expected] : cases) {
        ConverterOptions o;
        std::string error;
        EXPECT_EQ(Parse(words, &o, &error), ConverterParse::FAILED) << words[0];
        EXPECT_NE(error.find(expected), std::string::npos) << words[0] << ": " << error;
    }
    // These calls bypass Parse, so no names are added. A lone input name fails, while "/?" alone
    // gives HELP rather than a failure even though both names are missing.
    ConverterOptions o;
    std::string error;
    EXPECT_EQ(ParseConverterCommandLine({"only.qvx"}, &o, &error), ConverterParse::FAILED);
    EXPECT_EQ(ParseConverterCommandLine({"/?"}, &o, &error), ConverterParse::HELP);
}

// The dialog's whole save order, as the shell writes it, reads back.
TEST(ConverterSwitches, TheShellsSwitchStringReads) {
    ConverterOptions o;
    std::string error;
    // Every switch appears in the order the shell saves them, and the whole string must still
    // parse.
    ASSERT_EQ(Parse({"/o",    "/f25",  "/a12", "/s1",       "/e20", "/x2",   "/y4",     "/w64", "/h48",
                     "/(32",  "/)24",  "/{10", "/}8",       "/[90", "/]1.2", "/:20",    "/~1",  "/;1",
                     "/j100", "/k900", "/m0",  "/r11025",   "/b8",  "/c1",   "/g22050", "/n1",  "/q128",
                     "/i16",  "/$8",   "/u5",  "/&pal.bmp", "/d1",  "/t2",   "/z102"},
                    &o, &error),
              ConverterParse::RUN)
        << error;
    // Spot checks on the result: /z102 gives palette mode 2 with bilinear scaling, /w64 sets the
    // crop width, and /n1 the track.
    EXPECT_EQ(o.palette.mode, 2u);
    EXPECT_EQ(o.picture.scalingType, uint32_t{SCALING_BILINEAR});
    EXPECT_EQ(o.picture.crop.width, 64u);
    EXPECT_EQ(o.track, 1);
}
}  // namespace
