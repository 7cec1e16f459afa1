// Files whose planes are real bit streams of the plane encoder: the decoder
// must reproduce the encoder's reconstruction of every plane of every frame
// bit for bit, the references chaining from frame to frame, and damage must
// stay a status.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "quarvdec.h"
#include "support/plane_test_support.h"
#include "synthetic_qvx.h"

namespace {
constexpr int kWidth = 40, kHeight = 24;  // luma; chroma 20 x 12 padded to 24 x 16

struct EncodedClip {
    SyntheticClip clip;
    std::vector<std::vector<std::vector<uint8_t>>> payloads;  // [frame][kind]
    std::vector<std::vector<TestPlane>> reconstructions;      // [frame][kind]
};

// Frames of mixed content coded with random valid records (motion and scaled
// blocks included), each plane predicted from the previous reconstruction.
EncodedClip EncodeClip(uint32_t flags, int frames) {
    std::mt19937 rng(77 + flags);
    EncodedClip e;
    e.clip.width = kWidth;
    e.clip.height = kHeight;
    e.clip.videoFlags = flags;
    const int widths[4] = {40, 24, 24, 40}, heights[4] = {24, 16, 16, 24};
    std::vector<TestPlane> previous;
    for (int k = 0; k < 4; ++k) previous.emplace_back(widths[k], heights[k]);
    for (int f = 0; f < frames; ++f) {
        e.clip.frames.push_back(SyntheticFrame{f == 0, {0, 0, 0, 0}, {}});
        e.payloads.emplace_back();
        e.reconstructions.emplace_back();
        for (int k = 0; k < 4; ++k) {
            TestPlane source = MixedContentPlane(widths[k], heights[k], rng);
            EncodedPlane coded =
                Encode(RandomValidRecords(widths[k], heights[k], rng, true, f > 0), previous[k], source);
            e.payloads.back().push_back(coded.payload);
            e.reconstructions.back().push_back(coded.reconstruction);
            previous[k] = coded.reconstruction;
        }
    }
    return e;
}

bool PlaneMatches(const QvxPicture &p, int kind, const TestPlane &expected) {
    return p.stride[kind] == static_cast<uint32_t>(expected.width) &&
           memcmp(p.planes[kind], expected.samples.data(), expected.samples.size()) == 0;
}

TEST(RealPlanes, DecoderReproducesTheEncodersReconstruction) {
    for (uint32_t flags : {0u, QVXD_FLAG_ALPHA, QVXD_FLAG_GRAYSCALE}) {
        EncodedClip e = EncodeClip(flags, 4);
        std::vector<uint8_t> bytes = BuildQvxWithPayloads(e.clip, e.payloads);
        int status = 0;
        QvxDecoder *d = QvxOpenMemory(bytes.data(), bytes.size(), &status);
        ASSERT_NE(d, nullptr) << QvxStatusText(status);
        for (size_t f = 0; f < e.payloads.size(); ++f) {
            QvxPicture p;
            ASSERT_EQ(QvxDecodeNextFrame(d, &p), QVXD_OK) << "flags " << flags << " frame " << f;
            for (int k = 0; k < 4; ++k) {
                if (!p.planes[k]) continue;
                EXPECT_TRUE(PlaneMatches(p, k, e.reconstructions[f][k]))
                    << "flags " << flags << " frame " << f << " kind " << k;
            }
        }
        QvxClose(d);
    }
}

TEST(RealPlanes, DamageStaysAStatus) {
    EncodedClip e = EncodeClip(QVXD_FLAG_ALPHA, 3);
    std::vector<uint8_t> whole = BuildQvxWithPayloads(e.clip, e.payloads);
    std::mt19937 rng(99);
    auto decodeAll = [](const std::vector<uint8_t> &bytes) {
        int status = 0;
        QvxDecoder *d = QvxOpenMemory(bytes.data(), bytes.size(), &status);
        if (!d) return status;
        QvxPicture p;
        int worst = QVXD_OK;
        for (int i = 0; i < 3; ++i) {
            int s = QvxDecodeNextFrame(d, &p);
            if (s < worst) worst = s;
        }
        QvxClose(d);
        return worst;
    };
    // Cuts across the whole file at a stride, flips anywhere.
    for (size_t size = 0; size < whole.size(); size += 7) {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(size));
        int s = decodeAll(cut);
        EXPECT_TRUE(s == QVXD_ERR_TRUNCATED || s == QVXD_ERR_NOT_QUARV) << size << " " << s;
    }
    for (int trial = 0; trial < 300; ++trial) {
        std::vector<uint8_t> bytes = whole;
        bytes[rng() % bytes.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
        int s = decodeAll(bytes);
        EXPECT_TRUE(s <= QVXD_OK && s >= QVXD_ERR_NO_PLANE_DECODER) << s;
    }
}
}  // namespace
