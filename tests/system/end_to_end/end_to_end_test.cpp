// Whole files: our decoder must reproduce the encoder's reconstruction of
// every frame, bit for bit.
#include <gtest/gtest.h>

#include "quarvdec.h"
#include "support/encode_clip.h"
#include "support/temp_dir.h"

namespace {
void ExpectDecodesToReconstruction(const std::string &name, const EncodeResult &encoded, uint32_t frames) {
    int status = 0;
    QvxDecoder *d = QvxOpenFile(name.c_str(), &status);
    ASSERT_NE(d, nullptr) << QvxStatusText(status);
    ASSERT_EQ(encoded.frames.size(), frames);
    for (uint32_t f = 0; f < frames; ++f) {
        QvxPicture picture;
        ASSERT_EQ(QvxDecodeNextFrame(d, &picture), QVXD_OK) << "frame " << f;
        for (int kind = 0; kind < 4; ++kind) {
            const std::vector<uint8_t> &expected = encoded.frames[f].planes[kind];
            if (expected.empty()) {
                EXPECT_EQ(picture.planes[kind], nullptr);
                continue;
            }
            ASSERT_NE(picture.planes[kind], nullptr);
            size_t rows = expected.size() / picture.stride[kind];
            ASSERT_EQ(rows * picture.stride[kind], expected.size());
            EXPECT_EQ(0, memcmp(picture.planes[kind], expected.data(), expected.size()))
                << "frame " << f << " plane " << kind;
        }
    }
    QvxPicture past;
    EXPECT_EQ(QvxDecodeNextFrame(d, &past), QVXD_END);
    QvxClose(d);
}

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
