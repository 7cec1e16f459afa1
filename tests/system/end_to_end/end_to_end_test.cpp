// Whole files: our decoder must reproduce the encoder's reconstruction of
// every frame, bit for bit.
#include <gtest/gtest.h>

#include "quarvdec.h"
#include "support/encode_clip.h"
#include "support/temp_dir.h"
#include "system/end_to_end/decodes_to_reconstruction.h"

namespace {
struct Format {
    const char *what;
    ClipSpec clip;
    uint32_t formatCode;
    uint32_t target;
};

TEST(EndToEnd, DecoderReproducesEveryFrame) {
    const Format formats[] = {
        {"colour 96x72 with a cut", {96, 72, 20, 11, false}, 0, 2500},
        {"odd size 77x45, low rate", {77, 45, 12, 0, false}, 0, 300},
        {"greyscale with alpha", {64, 40, 10, 5, true}, 1100, 2000},
        {"colour with alpha, high rate", {48, 48, 8, 0, true}, 1000, 15000},
        {"a single block, far more budget than pixels", {8, 8, 4, 0, false}, 0, 20000},
    };
    for (const Format &f : formats) {
        SCOPED_TRACE(f.what);
        TempDir dir;
        std::string name = dir.File("clip.qvx");
        EncodeOptions o;
        o.formatCode = f.formatCode;
        o.target = f.target;
        o.maximum = f.target * 4;
        EncodeResult r = EncodeClip(name, f.clip, o);
        ASSERT_GT(r.size, 0u);
        ExpectDecodesToReconstruction(name, r, f.clip.frames);
    }
}
}  // namespace

namespace {
// Frame budgets far beyond anything a frame can spend (2^30 bytes, the
// largest 32-bit value) code every frame as the largest useful budget does,
// instead of failing the frame for the scratch memory they would ask for.
TEST(EndToEnd, HugeFrameBudgetsCodeAsTheLargestUsefulBudget) {
    TempDir dir;
    ClipSpec clip{48, 32, 3, 0, false};
    EncodeOptions useful;
    useful.target = useful.maximum = 4u << 20;
    EncodeResult reference = EncodeClip(dir.File("useful.qvx"), clip, useful);
    ASSERT_GT(reference.size, 0u);
    for (uint32_t huge : {1u << 30, 0xFFFFFFFFu}) {
        EncodeOptions o;
        o.target = o.maximum = huge;
        std::string name = dir.File("huge.qvx");
        EXPECT_EQ(EncodeClip(name, clip, o).size, reference.size) << huge;
        EXPECT_EQ(ReadWholeFile(name), ReadWholeFile(dir.File("useful.qvx"))) << huge;
    }
}
}  // namespace
