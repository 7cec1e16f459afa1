// Whole files where half-resolution areas win: our decoder must reproduce
// the encoder's reconstruction of every frame bit for bit, and it must
// actually meet scaled areas in every plane kind.
#include <gtest/gtest.h>

#include <cstring>

#include "support/smooth_clip.h"
#include "support/temp_dir.h"

namespace {

struct ScaledAreas {
    uint64_t luma = 0, chroma = 0, alpha = 0;
};

// Decodes the file through the counting decoder, compares every plane with
// the encoder's reconstruction, and returns the scaled areas met.
ScaledAreas DecodeAndCompare(const std::string &name, const EncodeResult &encoded, uint32_t frames, uint32_t flags) {
    ScaledAreas met;
    int status = 0;
    QvxDecoder *d = QvxOpenFile(name.c_str(), &status);
    EXPECT_NE(d, nullptr) << QvxStatusText(status);
    if (!d) return met;
    QvxSetPlaneDecoder(d, DecodeCountingScaledAreas);
    EXPECT_EQ(encoded.frames.size(), frames);
    const bool gray = flags & FLAG_GRAYSCALE;
    const bool alpha = flags & FLAG_ALPHA;
    for (uint32_t f = 0; f < frames && f < encoded.frames.size(); ++f) {
        ScaledAreasPerCall().clear();
        QvxPicture picture;
        EXPECT_EQ(QvxDecodeNextFrame(d, &picture), QVXD_OK) << "frame " << f;
        const std::vector<uint32_t> calls = ScaledAreasPerCall();
        EXPECT_EQ(calls.size(), size_t{1} + (gray ? 0 : 2) + (alpha ? 1 : 0));
        size_t next = 0;
        if (alpha && next < calls.size()) met.alpha += calls[next++];
        if (next < calls.size()) met.luma += calls[next++];
        while (next < calls.size()) met.chroma += calls[next++];
        for (int kind = 0; kind < PLANE_KINDS; ++kind) {
            const std::vector<uint8_t> &expected = encoded.frames[f].planes[kind];
            if (expected.empty()) {
                EXPECT_EQ(picture.planes[kind], nullptr);
                continue;
            }
            EXPECT_NE(picture.planes[kind], nullptr);
            if (!picture.planes[kind]) continue;
            EXPECT_EQ(0, memcmp(picture.planes[kind], expected.data(), expected.size()))
                << "frame " << f << " plane " << kind;
        }
    }
    QvxPicture past;
    EXPECT_EQ(QvxDecodeNextFrame(d, &past), QVXD_END);
    QvxClose(d);
    return met;
}

struct FileCase {
    const char *what;
    uint32_t width, height, frames, formatCode, flags, target;
};

TEST(ScaledFiles, DecoderReproducesFilesWithScaledAreas) {
    const FileCase cases[] = {
        // Luma 104x72 and chroma 56x40: a trailing block column and row in
        // every plane.
        {"colour 104x72, low rate", 104, 72, 10, 0, 0, 150},
        {"greyscale with alpha 88x40", 88, 40, 8, 1100, FLAG_GRAYSCALE | FLAG_ALPHA, 120},
        {"colour with alpha 120x56", 120, 56, 8, 1000, FLAG_ALPHA, 200},
        {"odd size 77x45", 77, 45, 8, 0, 0, 100},
        {"width 24", 24, 48, 6, 1100, FLAG_GRAYSCALE | FLAG_ALPHA, 30},
    };
    for (const FileCase &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string name = dir.File("smooth.qvx");
        EncodeOptions o;
        o.formatCode = c.formatCode;
        o.target = c.target;
        o.maximum = c.target * 4;
        o.keyRequests = {c.frames / 2};
        const EncodeResult r = EncodeSmoothClip(name, c.width, c.height, c.frames, o);
        ASSERT_GT(r.size, 0u);
        const ScaledAreas met = DecodeAndCompare(name, r, c.frames, c.flags);
        EXPECT_GT(met.luma, 0u);
        EXPECT_TRUE((c.flags & FLAG_GRAYSCALE) || met.chroma > 0);
        EXPECT_TRUE(!(c.flags & FLAG_ALPHA) || met.alpha > 0);
    }
}

// The faster levels offer areas only as fill, intra and raw, with the fill
// taken from the half-resolution image: such areas still win on smooth
// pictures, in every plane kind, and decode exactly.
TEST(ScaledFiles, EveryLevelStillCodesScaledAreas) {
    for (int level = 1; level <= QUARVMAKE_FASTEST_SPEED; ++level) {
        SCOPED_TRACE(level);
        TempDir dir;
        const std::string name = dir.File("smooth.qvx");
        EncodeOptions o;
        o.formatCode = 1000;
        o.target = 200;
        o.maximum = 800;
        o.speed = level;
        const EncodeResult r = EncodeSmoothClip(name, 120, 56, 8, o);
        ASSERT_GT(r.size, 0u);
        const ScaledAreas met = DecodeAndCompare(name, r, 8, FLAG_ALPHA);
        EXPECT_GT(met.luma, 0u);
        EXPECT_GT(met.chroma, 0u);
        EXPECT_GT(met.alpha, 0u);
    }
}

std::vector<std::string> &StageTexts() {
    static std::vector<std::string> texts;
    return texts;
}

int QUARV_CALL KeepStageText(int code, void *, const char *text) {
    if (code == MSG_PROGRESS) StageTexts().push_back(text);
    return 0;
}

// The high-plane stages come after the block analysis of every plane (Cb
// under the Cr text), the merge between allocation and encoding.
TEST(ScaledFiles, StagesAreReportedInPipelineOrder) {
    TempDir dir;
    EncodeOptions o;
    o.formatCode = 1000;
    o.lookAhead = 1;
    o.progress = KeepStageText;
    StageTexts().clear();
    ASSERT_GT(EncodeSmoothClip(dir.File("stages.qvx"), 48, 32, 1, o).size, 0u);
    const std::vector<std::string> expected = {"Compressing Y plane",
                                               "Compressing Cr plane",
                                               "Compressing Cb plane",
                                               "Compressing alpha plane",
                                               "Compressing Y high-plane",
                                               "Compressing Cr high-plane",
                                               "Compressing alpha high-plane",
                                               "Allocating bandwidth",
                                               "Merging multi-resolution planes",
                                               "Encoding Y plane",
                                               "Encoding Cr plane",
                                               "Encoding Cb plane",
                                               "Encoding alpha plane"};
    std::vector<std::string> stages;
    for (const std::string &t : StageTexts()) {
        if (t.find(" plane") != std::string::npos || t.find("high-plane") != std::string::npos ||
            t == "Allocating bandwidth" || t == "Merging multi-resolution planes") {
            stages.push_back(t);
        }
    }
    EXPECT_EQ(stages, expected);
}

}  // namespace
