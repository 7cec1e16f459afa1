// qvxinfo --blocks on a file of the real encoder: the PNG it writes, read
// back through libpng, holds exactly the analyser's view of the frame that
// OzmAna shows; a frame out of range, a damaged frame and a command line
// without the frame or the name are refused, and nothing is written.
#include <gtest/gtest.h>

#include "support/encode_clip.h"
#include "support/shell_run.h"
#include "support/temp_dir.h"
#include "tools/ozmana/core/analysis_file.h"
#include "tools/ozmana/core/analysis_view.h"

namespace {
// The clip has seven frames, as the out-of-range case below expects.
const ClipSpec kClip{48, 32, 7, 0, false};

// QVXINFO_TOOL must be a string literal so it joins the quotes at compile time; the single quotes
// keep a path containing spaces as one shell word.
std::string Qvxinfo(const std::string &arguments) {
    return std::string(TOOL_RUNNER) + "'" QVXINFO_TOOL "' " + arguments;
}

// Fails the test when the encoder writes an empty file.
void EncodeTestClip(const TempDir &dir) {
    ASSERT_GT(EncodeClip(dir.File("clip.qvx"), kClip, EncodeOptions{}).size, 0u);
}
}  // namespace

#if QVXINFO_TEST_HAS_PNG
#include "tools/qvxinfo/png_reading.h"

TEST(QvxinfoBlocks, PngHoldsTheAnalysersView) {
    TempDir dir;
    EncodeTestClip(dir);
    // Frames 0 and 3, each compared against the analyser opened afresh on the same file.
    for (uint32_t frame : {0u, 3u}) {
        ShellRun run = RunShell(Qvxinfo("clip.qvx --summary --blocks " + std::to_string(frame) + " map.png"), dir);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        AnalysisFile file;
        ASSERT_EQ(OpenAnalysisFile(dir.File("clip.qvx").c_str(), 0, &file), QVXD_OK);
        AnalysedFrame analysed;
        ASSERT_EQ(AnalyseFrame(&file, frame, &analysed), QVXD_OK);
        CloseAnalysisFile(&file);
        const ChartPixels expected = RasteriseAnalysisView(analysed);
        const ChartPixels written = ReadPng(dir.File("map.png"));
        // ReadPng gives width 0 when the file is missing or not 8-bit RGB, so this size check also
        // catches an unreadable PNG.
        ASSERT_EQ(written.width, expected.width) << "map.png unreadable or of another size";
        ASSERT_EQ(written.height, expected.height);
        // Exact equality of the RGB rows, so a single differing pixel fails.
        EXPECT_TRUE(written.rgb == expected.rgb) << "frame " << frame;
        // Kept for people to look at (scripts/test.sh gathers the samples).
        WriteWholeFile(std::string(QVXINFO_SAMPLES) + "/qvxinfo_blocks_frame" + std::to_string(frame) + ".png",
                       ReadWholeFile(dir.File("map.png")));
    }
}

TEST(QvxinfoBlocks, RefusesWhatItCannotDraw) {
    TempDir dir;
    EncodeTestClip(dir);
    // Frame 1's luma plane spoilt in its middle.
    std::vector<uint8_t> bytes = ReadWholeFile(dir.File("clip.qvx"));
    int status = 0;
    QvxDecoder *d = QvxOpenMemory(bytes.data(), bytes.size(), &status);
    ASSERT_NE(d, nullptr);
    QvxFrame second;
    QvxFrameParts parts;
    ASSERT_EQ(QvxGetFrame(d, 1, &second), QVXD_OK);
    ASSERT_EQ(QvxGetFrameParts(d, 1, &parts), QVXD_OK);
    QvxClose(d);
    // Skips the frame's audio bytes and the first four luma bytes, then lands halfway through the
    // rest, so the damage falls inside the luma data rather than at its start.
    const size_t middle = second.offset + parts.audioBytes + 4 + (parts.lumaBytes - 4) / 2;
    // Eight bytes are flipped; the frame's offset and part sizes were read from the bytes before
    // this change.
    for (size_t i = middle; i < middle + 8; ++i) bytes[i] ^= 0x5a;
    WriteWholeFile(dir.File("damaged.qvx"), bytes);
    const struct {
        const char *arguments;
        int exitCode;
        const char *message;
    } cases[] = {
        {"clip.qvx --blocks", 2, "--blocks needs a frame number and the name of the PNG file"},
        {"clip.qvx --blocks 1", 2, "--blocks needs a frame number and the name of the PNG file"},
        {"clip.qvx --blocks one map.png", 2, "--blocks one: not a frame number"},
        {"clip.qvx --blocks -1 map.png", 2, "--blocks -1: not a frame number"},
        {"--check clip.qvx --blocks 0 map.png", 2, "usage: qvxinfo"},
        {"clip.qvx --blocks 7 map.png", 1, "--blocks 7: clip.qvx has 7 frames, counted from 0"},
        {"damaged.qvx --blocks 1 map.png", 1, "damaged.qvx: frame 1: "},
    };
    // Exit code 2 marks a bad command line and 1 a file that cannot be drawn from; each case must
    // print its message and leave no map.png behind.
    for (const auto &c : cases) {
        ShellRun run = RunShell(Qvxinfo(c.arguments), dir);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << ": " << run.err;
        EXPECT_FALSE(FileExists(dir.File("map.png"))) << c.arguments;
    }
    // The frames before the damage still draw.
    EXPECT_EQ(RunShell(Qvxinfo("damaged.qvx --summary --blocks 0 map.png"), dir).exitCode, 0);
    EXPECT_TRUE(FileExists(dir.File("map.png")));
}
#elif QVXINFO_TEST_CROSS_BUILD
TEST(QvxinfoBlocks, ABuildWithoutLibpngRefusesBlockMapsAndSaysWhy) {
    TempDir dir;
    EncodeTestClip(dir);
    ShellRun run = RunShell(Qvxinfo("clip.qvx --blocks 0 map.png"), dir);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find("built without libpng and cannot write block maps"), std::string::npos) << run.err;
    EXPECT_FALSE(FileExists(dir.File("map.png")));
}
#else
// On a native build without libpng, the test fails outright instead of being skipped.
TEST(QvxinfoBlocks, NeedsLibpng) {
    FAIL() << "libpng was not found (Debian's libpng-dev): qvxinfo --blocks cannot be built or tested";
}
#endif
