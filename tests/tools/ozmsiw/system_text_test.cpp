// The system information text, with the system's facts put in by hand, and
// qvxinfo --system, which prints it with this machine's.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "quarvdec.h"
#include "quarvmake.h"
#include "support/shell_run.h"
#include "tools/ozmsiw/system_facts.h"
#include "tools/ozmsiw/system_text.h"

namespace {

// Whether part occurs anywhere in text.
bool Has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// Fixed facts. 16 GiB is 16384 MB. Available is 9 GiB plus 512 MiB plus 1000 bytes: 9 × 1024 + 512
// = 9728 MB, with the 1000 bytes dropped.
SystemFacts SomeFacts() {
    SystemFacts facts;
    facts.physicalBytes = 16ull << 30;
    facts.availableBytes = (9ull << 30) + (512ull << 20) + 1000;
    facts.folder = "C:\\Ozm Video Tools\\";
    return facts;
}

TEST(SystemText, StatesTheFactsGiven) {
    const std::string text = SystemText(SomeFacts());
    EXPECT_TRUE(Has(text, "\nFolder: C:\\Ozm Video Tools\\\n")) << text;
    // Whole megabytes: the part of one left over is dropped.
    EXPECT_TRUE(Has(text, "\nMemory: 16384 MB physical, 9728 MB available\n")) << text;
}

TEST(SystemText, StartsWithTheToolkitsVersion) {
    const std::string text = SystemText(SomeFacts());
    // rfind from position 0 succeeds only at the start, so this checks that the text begins with
    // the version line.
    EXPECT_EQ(text.rfind("Version " QUARV_TOOLS_VERSION " (Ozm Video Tools)\n", 0), 0u) << text;
    EXPECT_TRUE(Has(text, "\nquarvmake library " QUARVMAKE_VERSION "\n")) << text;
    EXPECT_TRUE(Has(text, "\nquarvdec library " QUARVDEC_VERSION "\n")) << text;
}

// Passing 0 is used here to read the current limit; the test puts that value back at the end so
// later tests see the same limit.
TEST(SystemText, CountsTheProcessorsTheEncodersAnalysisUses) {
    const int32_t limit = QuarvMakeSetMaxCPUs(0);
    EXPECT_GE(limit, 1);
    EXPECT_TRUE(Has(SystemText(SomeFacts()), "\nProcessors usable: " + std::to_string(limit) + "\n"));
    // A lowered limit is what the encoder would use, so the text follows it.
    QuarvMakeSetMaxCPUs(1);
    EXPECT_TRUE(Has(SystemText(SomeFacts()), "\nProcessors usable: 1\n"));
    QuarvMakeSetMaxCPUs(limit);
}

// Each line of the kernel report is "member level", split at the first blank. In the text it must
// appear on its own line, indented two spaces, with the member padded to 27 columns. The report is
// expected to have 18 lines.
TEST(SystemText, ListsEveryKernelWithItsInstructionSet) {
    const std::string text = SystemText(SomeFacts());
    const std::string report = QvxKernelReport();
    size_t lines = 0;
    for (size_t start = 0, end; (end = report.find('\n', start)) != std::string::npos; start = end + 1, ++lines) {
        const std::string line = report.substr(start, end - start);
        const std::string member = line.substr(0, line.find(' ')), level = line.substr(line.find(' ') + 1);
        char row[96];
        snprintf(row, sizeof row, "\n  %-27s %s\n", member.c_str(), level.c_str());
        EXPECT_TRUE(Has(text, row)) << row << " missing from\n" << text;
    }
    EXPECT_EQ(lines, 18u);
}

// Reads the real machine, so only bounds are checked: nonzero memory, available no larger than
// physical, and a folder ending in a path separator.
TEST(SystemFacts, ReadsThisMachinesMemoryAndFolder) {
    SystemFacts facts = ReadSystemFacts();
    EXPECT_GT(facts.physicalBytes, 0u);
    EXPECT_GT(facts.availableBytes, 0u);
    EXPECT_LE(facts.availableBytes, facts.physicalBytes);
    ASSERT_FALSE(facts.folder.empty());
    EXPECT_TRUE(facts.folder.back() == '/' || facts.folder.back() == '\\') << facts.folder;
}

// The tool's path is wrapped in single quotes for the shell and put after TOOL_RUNNER.
const std::string kQvxinfo = std::string(TOOL_RUNNER "'") + QVXINFO_TOOL + "'";

TEST(QvxinfoSystem, PrintsTheTextWithTheToolsFolder) {
    TempDir dir;
    ShellRun run = RunShell(kQvxinfo + " --system", dir);
    ASSERT_EQ(run.exitCode, 0) << "qvxinfo --system failed to run: " << QVXINFO_TOOL << "\n" << run.err;
    const std::string tool = QVXINFO_TOOL;
    // The folder printed is the tool's own directory, up to and including its last '/'.
    EXPECT_TRUE(Has(run.out, "\nFolder: " + tool.substr(0, tool.rfind('/') + 1) + "\n")) << run.out;
    EXPECT_EQ(run.out.rfind("Version " QUARV_TOOLS_VERSION, 0), 0u) << run.out;
    // From the kernels on, the text is the same in any process on this machine.
    const std::string ours = SystemText(SomeFacts());
    ASSERT_TRUE(Has(run.out, "\nKernels")) << run.out;
    // Memory and folder differ between this process and qvxinfo, so only the text from the kernel
    // list to the end is compared.
    EXPECT_EQ(run.out.substr(run.out.find("\nKernels")), ours.substr(ours.find("\nKernels")));
}

TEST(QvxinfoSystem, RefusesAFileBesideIt) {
    TempDir dir;
    // An extra file argument with --system makes qvxinfo exit with code 2.
    EXPECT_EQ(RunShell(kQvxinfo + " --system clip.qvx", dir).exitCode, 2);
}

}  // namespace
