// The picture switches through the built quarv: the sizes, counts and rates
// they give the file, key frames on a changed picture, and filters that
// reach the decoded picture.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "avi_test_file.h"
#include "quarvdec.h"
#include "support/temp_dir.h"

namespace {
// Runs the tool from inside the temp folder, so the relative names in the arguments resolve there,
// and sends both output streams to run.log for Log to read back. TOOL_RUNNER and QUARV_TOOL are
// string-literal macros joined to the literals around them at compile time. Returns the exit code,
// or -1 when the process did not exit normally.
int RunQuarv(const std::string &arguments, const TempDir &dir) {
    std::string line = "cd '" + dir.path + "' && " TOOL_RUNNER "'" QUARV_TOOL "' " + arguments + " > run.log 2>&1";
    int status = system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A non-zero exit is recorded as a test failure that names the file, but the captured text is
// still read and returned, so callers can print it beside their own check.
std::string QvxinfoSummary(const std::string &name, const TempDir &dir) {
    std::string line =
        "cd '" + dir.path + "' && " TOOL_RUNNER "'" QVXINFO_TOOL "' " + name + " --summary > info.log 2>&1";
    EXPECT_EQ(system(line.c_str()), 0) << name;
    std::vector<uint8_t> bytes = ReadWholeFile(dir.File("info.log"));
    return std::string(bytes.begin(), bytes.end());
}

// Only the latest run's output is there, because each RunQuarv call in the same folder overwrites
// run.log.
std::string Log(const TempDir &dir) {
    std::vector<uint8_t> bytes = ReadWholeFile(dir.File("run.log"));
    return std::string(bytes.begin(), bytes.end());
}

// A 4:2:0 clip at 25 frames per second; the luma of frame f, pixel i, is
// luma(f, i); chroma is neutral.
template <typename Luma>
void WriteY4m(const std::string &name, uint32_t w, uint32_t h, uint32_t frames, Luma luma) {
    // The header fixes 25 frames per second, progressive frames, square pixels and 4:2:0 chroma;
    // only the size varies.
    std::string text = "YUV4MPEG2 W" + std::to_string(w) + " H" + std::to_string(h) + " F25:1 Ip A1:1 C420jpeg\n";
    for (uint32_t f = 0; f < frames; ++f) {
        text += "FRAME\n";
        // Only the low byte of each luma value is kept, so the lambdas here stay inside 0..255:
        // the largest is 16 + 199 = 215 in the size test.
        for (uint32_t i = 0; i < w * h; ++i) text += static_cast<char>(luma(f, i));
        // Writes both chroma planes in one go. Each plane is ceil(w/2) by ceil(h/2); for 21 x 13
        // that is 11 x 7 = 77 bytes, so 154 bytes of 128.
        text += std::string(2 * ((w + 1) / 2) * ((h + 1) / 2), static_cast<char>(128));
    }
    WriteWholeFile(name, std::vector<uint8_t>(text.begin(), text.end()));
}

// Holds the header info and, for each frame that decoded, whether it was a key frame and its mean
// luma. The two vectors grow together, so they always have the same length.
struct Decoded {
    QvxInfo info{};
    std::vector<bool> keys;
    std::vector<double> meanLuma;
};

// If the file does not open, the failure is recorded and an empty result is returned, so the
// caller's size checks fail instead of reading through a null decoder. Decoding stops at the first
// status other than QVXD_OK, whether that is the end of the stream or an error.
Decoded Decode(const std::string &name) {
    Decoded d;
    int status = 0;
    QvxDecoder *decoder = QvxOpenFile(name.c_str(), &status);
    EXPECT_NE(decoder, nullptr) << name << ": " << QvxStatusText(status);
    if (!decoder) return d;
    QvxGetInfo(decoder, &d.info);
    QvxPicture picture;
    while (QvxDecodeNextFrame(decoder, &picture) == QVXD_OK) {
        d.keys.push_back(picture.key != 0);
        double sum = 0;
        for (uint32_t y = 0; y < picture.height[0]; ++y)
            for (uint32_t x = 0; x < picture.width[0]; ++x) sum += picture.planes[0][y * picture.stride[0] + x];
        // Divides by the visible pixel count, which gives the average of plane 0 alone.
        d.meanLuma.push_back(sum / (picture.width[0] * picture.height[0]));
    }
    QvxClose(decoder);
    return d;
}

TEST(QuarvInputChain, SwitchesGiveTheFileItsSizeCountAndRate) {
    TempDir dir;
    // Each frame shifts the pattern by 3, so no two frames are equal.
    WriteY4m(dir.File("c.y4m"), 21, 13, 6, [](uint32_t f, uint32_t i) { return 16 + (i + 3 * f) % 200; });
    struct Case {
        const char *switches;
        uint32_t width, height, frames, rateNum, rateDen;
    } cases[] = {
        {"/x2 /y1 /w16 /h10", 16, 10, 6, 25, 1},
        {"/x5 /y3", 16, 10, 6, 25, 1},
        {"'/(42'", 42, 26, 6, 25, 1},
        {"'/)26' /z100", 42, 26, 6, 25, 1},
        {"'/(10' '/)40' /z200 /i4", 5, 20, 6, 25, 1},
        {"/w20 '/(40' /i1", 40, 13, 6, 25, 1},
        {"/a50", 21, 13, 12, 50, 1},
        {"/a50 /s1 /e3", 21, 13, 6, 50, 1},
        {"/f50 /a25", 21, 13, 3, 25, 1},
        {"'/;9' /{20 /[90 /]1.2 /}10 /:50 /~4", 21, 13, 6, 25, 1},
    };
    // The cases are read together with their expected values. For example, /x5 /y3 with no /w or
    // /h crops to the edges, 21 - 5 = 16 by 13 - 3 = 10. /a50 doubles the 6 frames to 12 at 50 per
    // second, while /f50 /a25 reads the input as 50 per second and halves it to 3. The scale
    // switches are quoted so the shell passes the parentheses through.
    for (const Case &c : cases) {
        // The same output name serves every case; /o lets each run replace the file from the case
        // before.
        ASSERT_EQ(RunQuarv(std::string("c.y4m out.qvx /o ") + c.switches, dir), 0) << c.switches << "\n" << Log(dir);
        Decoded d = Decode(dir.File("out.qvx"));
        EXPECT_EQ(d.info.width, c.width) << c.switches;
        EXPECT_EQ(d.info.height, c.height) << c.switches;
        EXPECT_EQ(d.info.frameCount, c.frames) << c.switches;
        // The number of frames actually decoded must also match, not only the count the header
        // claims.
        EXPECT_EQ(d.keys.size(), c.frames) << c.switches;
        EXPECT_EQ(d.info.rateNum, c.rateNum) << c.switches;
        EXPECT_EQ(d.info.rateDen, c.rateDen) << c.switches;
    }
    // A crop starting at x 20 leaves one column of the 21-wide input, so a 2-wide crop does not
    // fit; the tool exits with 1.
    ASSERT_EQ(RunQuarv("c.y4m out.qvx /o /x20 /w2", dir), 1);
    EXPECT_NE(Log(dir).find("quarv: the crop (/x20 /y0 /w2 /h0) does not fit the input's 21 x 13 picture."),
              std::string::npos)
        << Log(dir);
    // The refused run must also leave no temporary output file behind.
    EXPECT_FALSE(FileExists(dir.File("out.qvx.tmp")));
}

TEST(QuarvInputChain, AChangedPictureBecomesAKeyFrame) {
    TempDir dir;
    // Four frames of one gradient drifting slowly, then four of another.
    WriteY4m(dir.File("cut.y4m"), 32, 32, 8,
             [](uint32_t f, uint32_t i) { return f < 4 ? 40 + (i % 32) * 4 + f : 220 - (i / 32) * 5; });
    ASSERT_EQ(RunQuarv("cut.y4m plain.qvx", dir), 0) << Log(dir);
    ASSERT_EQ(RunQuarv("cut.y4m cuts.qvx /j50", dir), 0) << Log(dir);
    // The same clip is coded twice, once by default and once with /j50, so the key frame at 4 can
    // be put down to /j50.
    std::vector<bool> plain = Decode(dir.File("plain.qvx")).keys, cuts = Decode(dir.File("cuts.qvx")).keys;
    ASSERT_EQ(plain.size(), 8u);
    ASSERT_EQ(cuts.size(), 8u);
    // Without /j the cut frame is not coded as a key frame.
    EXPECT_FALSE(plain[4]);
    // With /j50 only the first frame and the frame after the cut are keys.
    EXPECT_EQ(cuts, (std::vector<bool>{true, false, false, false, true, false, false, false}));
}

TEST(QuarvInputChain, FiltersReachTheDecodedPicture) {
    TempDir dir;
    // A flat grey of 120, so every filter has one known input level.
    WriteY4m(dir.File("grey.y4m"), 16, 16, 2, [](uint32_t, uint32_t) { return 120u; });
    struct Case {
        const char *switches;
        double luma;
    } cases[] = {
        {"", 120},
        {"/[50", 68},   // the RGB levels halved: 16 + (120 - 16) / 2
        {"/}255", 16},  // every level clamped to black
        {"/{127", 16},  // below mid-grey, full contrast is black
        {"/[100 /]1.0 /{0 /}0", 120},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(RunQuarv(std::string("grey.y4m out.qvx /o ") + c.switches, dir), 0) << c.switches;
        Decoded d = Decode(dir.File("out.qvx"));
        ASSERT_EQ(d.meanLuma.size(), 2u) << c.switches;
        // Only the second frame is compared, with a tolerance of 3 levels.
        EXPECT_NEAR(d.meanLuma[1], c.luma, 3) << c.switches;
    }
}

TEST(QuarvInputChain, HintColumnsChangeTheirRangeOnly) {
    TempDir dir;
    WriteY4m(dir.File("grey.y4m"), 16, 16, 6, [](uint32_t, uint32_t) { return 120u; });
    // The line is 2, 3, then six empty columns, then 50.
    WriteWholeFile(dir.File("hints.txt"), {'2', ',', '3', ',', ',', ',', ',', ',', ',', ',', '5', '0', '\n'});
    ASSERT_EQ(RunQuarv("grey.y4m out.qvx /@hints.txt", dir), 0) << Log(dir);
    Decoded d = Decode(dir.File("out.qvx"));
    ASSERT_EQ(d.meanLuma.size(), 6u);
    // Frames 2 and 3 come out at 68, the level that /[50 gives the whole clip in the filter test.
    // The four frames outside that range keep 120.
    for (uint32_t f = 0; f < 6; ++f) EXPECT_NEAR(d.meanLuma[f], f == 2 || f == 3 ? 68 : 120, 3) << f;
}
// /a changes the frames, not the sound: it starts with the first frame of
// the range at the input's rate and plays as long as before.
TEST(QuarvInputChain, RetimingKeepsTheSound) {
    TempDir dir;
    AviTestSpec avi;
    avi.width = 16;
    avi.height = 8;
    avi.frames = 10;
    AviTestSound sound;
    sound.rate = 22050;
    sound.channels = 2;
    // 22050 x 2 x 10 / 25 = 17640 interleaved values, which is 8820 stereo frames or 0.4 s, as
    // long as the 10 video frames at 25 per second.
    sound.samples.assign(size_t{22050} * 2 * 10 / 25, 1000);
    avi.sounds.push_back(sound);
    WriteWholeFile(dir.File("a.avi"), MakeAviFile(avi));
    ASSERT_EQ(RunQuarv("a.avi a.qvx /s2 /a50 /l0", dir), 0) << Log(dir);
    Decoded d = Decode(dir.File("a.qvx"));
    // Starting at frame 2 leaves 8 frames, and /a50 doubles them to 16.
    EXPECT_EQ(d.info.frameCount, 16u);
    // In bytes, 22050 Hz x 0.32 s = 7056 stereo frames, each of 4 bytes, which makes 28224.
    EXPECT_EQ(d.info.rateNum, 50u);
    // Eight frames at 25 per second: 0.32 s of 16-bit stereo at 22050 Hz.
    EXPECT_NE(QvxinfoSummary("a.qvx", dir).find("for 28224 PCM bytes (0.320 s)"), std::string::npos)
        << QvxinfoSummary("a.qvx", dir);
}
}  // namespace
