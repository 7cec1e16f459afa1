// qvxinfo --chart on a real file: the PNG it writes, read back through
// libpng, holds exactly the pixels of the rasteriser OzmInfo shows, and the
// text it prints is the shared description.
#include <gtest/gtest.h>

#include "support/opaque_qvx.h"
#include "support/shell_run.h"
#include "support/temp_dir.h"
#include "tools/qvxinfo/chart_pixels.h"
#include "tools/qvxinfo/file_description.h"

#if QVXINFO_TEST_HAS_PNG
#include "tools/qvxinfo/png_reading.h"

namespace {

// Describes the file as qvxinfo does, passing the name clip.qvx so the text matches what qvxinfo
// prints when run from the directory; a failed open is reported and yields an empty description.
FileDescription DescribeFile(const std::string &path, bool listEachFrame) {
    int status = 0;
    QvxDecoder *d = QvxOpenFile(path.c_str(), &status);
    EXPECT_NE(d, nullptr) << QvxStatusText(status);
    if (!d) return FileDescription{};
    FileDescription description = DescribeQuarvFile(d, "clip.qvx", listEachFrame);
    QvxClose(d);
    return description;
}
}  // namespace

TEST(QvxinfoChart, PngHoldsTheRasterisedChart) {
    TempDir dir;
    // Forty frames, as the printed summary expects.
    TestQvx clip = MakeTestQvx(40, {1}, 7);
    // Every twelfth frame is a key frame, giving the key frames 0, 12, 24 and 36 that the summary
    // lists.
    for (size_t f = 0; f < clip.frames.size(); ++f) clip.frames[f].key = f % 12 == 0;
    WriteWholeFile(dir.File("clip.qvx"), BuildQvx(clip));
    ShellRun run = RunShell(std::string(TOOL_RUNNER) + "'" QVXINFO_TOOL "' clip.qvx --summary --chart chart.png", dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    FileDescription description = DescribeFile(dir.File("clip.qvx"), false);
    // The whole printed text must equal the shared description, not merely contain it.
    EXPECT_EQ(run.out, description.text);
    EXPECT_NE(run.out.find("  frames       40 of 40 promised, 40 present\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  key frames   4: 0 12 24 36\n"), std::string::npos) << run.out;

    // The expected chart is rasterised from the same description's frame sizes at the fixed chart
    // size, so the PNG and the rasteriser must agree pixel for pixel.
    ChartPixels expected = RasteriseChart(ChartFrameSizes(description.frames), kChartWidth, kChartHeight);
    ChartPixels written = ReadPng(dir.File("chart.png"));
    ASSERT_EQ(written.width, kChartWidth) << "chart.png unreadable or of another size";
    ASSERT_EQ(written.height, kChartHeight);
    EXPECT_TRUE(written.rgb == expected.rgb);
}

TEST(QvxinfoChart, RefusesAChartWithoutANameOrWithCheck) {
    TempDir dir;
    WriteWholeFile(dir.File("clip.qvx"), BuildQvx(MakeTestQvx(3, {}, 1)));
    // Both are command-line errors with exit code 2, and neither may create chart.png.
    const struct {
        const char *arguments, *message;
    } cases[] = {
        {"clip.qvx --chart", "--chart needs the name of the PNG file"},
        {"--check clip.qvx --chart chart.png", "usage: qvxinfo"},
    };
    for (const auto &c : cases) {
        ShellRun run = RunShell(std::string(TOOL_RUNNER) + "'" QVXINFO_TOOL "' " + c.arguments, dir);
        EXPECT_EQ(run.exitCode, 2) << c.arguments;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << ": " << run.err;
        EXPECT_FALSE(FileExists(dir.File("chart.png"))) << c.arguments;
    }
}

TEST(QvxinfoChart, UnwritableChartFails) {
    TempDir dir;
    WriteWholeFile(dir.File("clip.qvx"), BuildQvx(MakeTestQvx(3, {}, 1)));
    // no/such does not exist in the fresh temporary directory, so writing fails and qvxinfo exits
    // with 1.
    ShellRun run = RunShell(std::string(TOOL_RUNNER) + "'" QVXINFO_TOOL "' clip.qvx --chart no/such/chart.png", dir);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("cannot write no/such/chart.png"), std::string::npos) << run.err;
}
#elif QVXINFO_TEST_CROSS_BUILD
TEST(QvxinfoChart, ABuildWithoutLibpngRefusesChartsAndSaysWhy) {
    TempDir dir;
    WriteWholeFile(dir.File("clip.qvx"), BuildQvx(MakeTestQvx(3, {}, 1)));
    ShellRun run = RunShell(std::string(TOOL_RUNNER) + "'" QVXINFO_TOOL "' clip.qvx --chart chart.png", dir);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find("built without libpng"), std::string::npos) << run.err;
    EXPECT_FALSE(FileExists(dir.File("chart.png")));
}
#else
// On a native build without libpng, the test fails outright instead of being skipped.
TEST(QvxinfoChart, NeedsLibpng) {
    FAIL() << "libpng was not found (Debian's libpng-dev): qvxinfo --chart cannot be built or tested";
}
#endif
