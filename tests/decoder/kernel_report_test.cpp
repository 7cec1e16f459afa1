// The decoder's report of the kernels' instruction sets. The suite also runs
// under QUARV_CPU=plain (tests/decoder/CMakeLists.txt), where every kernel
// must report the plain form.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "dsp/dsp_kernel_levels.h"
#include "quarvdec.h"

namespace {

// The order the report must list the kernels in, one per line.
const char *const kMembers[] = {"quantiseRow",
                                "inverseTransform",
                                "transformRowsAndColumns",
                                "gatherCoefficientGroups",
                                "coefficientBitsFromGroups",
                                "sad8x8",
                                "sad8x8Bounded",
                                "sad8x8Value",
                                "reconstructionSad",
                                "upscaleError",
                                "rowSumBounds",
                                "searchMotionRow",
                                "chooseRunPattern",
                                "runCostOfRepeats",
                                "startRunThresholdWalk",
                                "stepRunThresholdWalk",
                                "upscale8To16",
                                "translateBytes"};

struct ReportLine {
    std::string member, level;
};

// Each line splits at its first space. A line without a space gets an empty level, which
// LevelNamed turns into -1 so the level check fails.
std::vector<ReportLine> ReadReport(const char *report) {
    std::vector<ReportLine> lines;
    std::istringstream in(report);
    std::string line;
    while (std::getline(in, line)) {
        size_t space = line.find(' ');
        lines.push_back({line.substr(0, space), space == std::string::npos ? "" : line.substr(space + 1)});
    }
    return lines;
}

// Returns the level whose DspLevelName equals name, or -1 if none does.
int LevelNamed(const std::string &name) {
    for (int level = DSP_PLAIN; level < kDspLevelCount; ++level)
        if (name == DspLevelName(static_cast<DspLevel>(level))) return level;
    return -1;
}

TEST(KernelReport, NamesEveryMemberOfTheTableInItsOrder) {
    const char *report = QvxKernelReport();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report[strlen(report) - 1], '\n');
    std::vector<ReportLine> lines = ReadReport(report);
    // One line per table member, no more and no fewer.
    ASSERT_EQ(lines.size(), std::size(kMembers)) << report;
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].member, kMembers[i]);
}

TEST(KernelReport, NamesOnlyLevelsTheProcessorRunsAndQuarvCpuAllows) {
    const char *wanted = getenv("QUARV_CPU");
    // Only the exact value "plain" caps the allowed level at DSP_PLAIN. Otherwise the cap is what
    // HighestDspLevel reports.
    const bool plainOnly = wanted && strcmp(wanted, "plain") == 0;
    for (const ReportLine &line : ReadReport(QvxKernelReport())) {
        int level = LevelNamed(line.level);
        EXPECT_GE(level, DSP_PLAIN) << line.member << " names no level: \"" << line.level << "\"";
        EXPECT_LE(level, plainOnly ? DSP_PLAIN : HighestDspLevel()) << line.member << " " << line.level;
    }
}

// Compares the pointers, so every call must return the very same buffer, not merely equal text.
TEST(KernelReport, IsTheSameTextOnEveryCall) { EXPECT_EQ(QvxKernelReport(), QvxKernelReport()); }

// Each level's table holds some form of that very level, and none above it.
TEST(KernelLevels, FollowTheLevelTheTableIsBuiltFor) {
    for (int chosen = DSP_PLAIN; chosen <= HighestDspLevel(); ++chosen) {
        DspKernelLevel levels[kDspKernelCount];
        // Fills one entry per kernel with the level each uses in the table built for chosen.
        FindDspKernelLevels(static_cast<DspLevel>(chosen), levels);
        int highestFound = DSP_PLAIN;
        for (const DspKernelLevel &kernel : levels) {
            EXPECT_LE(kernel.level, chosen) << kernel.member;
            if (kernel.level > highestFound) highestFound = kernel.level;
        }
        // At least one kernel must run at the chosen level itself, or that table would be the same
        // as a lower one.
        EXPECT_EQ(highestFound, chosen) << "no form of level " << DspLevelName(static_cast<DspLevel>(chosen));
    }
}

}  // namespace
