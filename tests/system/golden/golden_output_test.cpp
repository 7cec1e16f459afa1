// Encoded files pinned byte for byte (the table and its rules are in
// golden_cases.h). Speed work on the analysis, the transforms and the
// bit-plane coders must leave every output byte as it was.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <ostream>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/system/golden/golden_cases.h"

// Found by GoogleTest next to GoldenCase, so it names the case in messages.
void PrintTo(const GoldenCase &g, std::ostream *out) { *out << g.name; }

namespace {

class GoldenOutput : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenOutput, FileHashIsPinned) {
    const GoldenCase &g = GetParam();
    TempDir dir;
    std::vector<uint8_t> bytes = EncodeGoldenCase(g, dir.File("golden.qvx").c_str());
    ASSERT_FALSE(bytes.empty()) << g.name << ": the encode failed";
    uint64_t hash = Fnv1a64(bytes);
    EXPECT_EQ(hash, g.hash) << g.name << ": 0x" << std::hex << hash;
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenOutput, ::testing::ValuesIn(kGoldenCases),
                         [](const ::testing::TestParamInfo<GoldenCase> &param) {
                             return std::string(param.param.name);
                         });

}  // namespace
