// Truncated and damaged files: every failure is a status, never a read
// outside the bytes (run under AddressSanitizer too).
#include <gtest/gtest.h>

#include <random>

#include "decoder/file/quarvdec_internal.h"
#include "quarvdec.h"
#include "synthetic_qvx.h"

namespace {
// Opens size bytes copied into a buffer of exactly that size, decodes every
// frame and reads every frame's parts; returns the open status and the
// statuses seen.
struct Outcome {
    int open = QVXD_OK;
    std::vector<int> statuses;
};

Outcome DecodeAll(const std::vector<uint8_t> &bytes) {
    Outcome out;
    QvxDecoder *d = QvxOpenMemory(bytes.empty() ? nullptr : bytes.data(), bytes.size(), &out.open);
    if (!d) return out;
    QvxSetPlaneDecoder(d, FakePlaneDecode);
    QvxInfo info;
    QvxGetInfo(d, &info);
    for (uint32_t f = 0; f < info.frameCount; ++f) {
        QvxFrameParts parts;
        out.statuses.push_back(QvxGetFrameParts(d, f, &parts));
    }
    QvxPicture p;
    for (;;) {
        int status = QvxDecodeNextFrame(d, &p);
        if (status == QVXD_END) break;
        out.statuses.push_back(status);
    }
    if (info.frameCount > 1) out.statuses.push_back(QvxSeekFrame(d, info.frameCount - 1));
    QvxClose(d);
    return out;
}

bool Known(int status) { return status <= QVXD_END && status >= QVXD_ERR_NO_PLANE_DECODER; }

TEST(DamagedFile, TruncationAtEveryOffsetIsReported) {
    for (uint32_t flags : {0u, QVXD_FLAG_ALPHA, QVXD_FLAG_GRAYSCALE}) {
        std::vector<uint8_t> whole = BuildQvx(SmallClip(flags));
        for (size_t size = 0; size < whole.size(); ++size) {
            std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(size));
            Outcome o = DecodeAll(cut);
            if (o.open != QVXD_OK) {
                int expected = size == 0 ? QVXD_ERR_NOT_QUARV : QVXD_ERR_TRUNCATED;
                EXPECT_EQ(o.open, expected) << "size " << size;
                continue;
            }
            // The fixed part is whole: some frame must be reported missing.
            bool truncated = false;
            for (int s : o.statuses) {
                EXPECT_TRUE(s == QVXD_OK || s == QVXD_ERR_TRUNCATED) << "size " << size << " status " << s;
                truncated |= s == QVXD_ERR_TRUNCATED;
            }
            EXPECT_TRUE(truncated) << "size " << size;
        }
    }
}

TEST(DamagedFile, RandomByteFlipsGiveStatusesOnly) {
    std::mt19937 random(20240611);
    for (uint32_t flags : {0u, QVXD_FLAG_ALPHA, QVXD_FLAG_GRAYSCALE | QVXD_FLAG_ALPHA}) {
        std::vector<uint8_t> whole = BuildQvx(SmallClip(flags));
        for (int trial = 0; trial < 800; ++trial) {
            std::vector<uint8_t> bytes = whole;
            int flips = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < flips; ++i) {
                size_t at = random() % bytes.size();
                bytes[at] = static_cast<uint8_t>(random() % 3 == 0 ? 0xFF : bytes[at] ^ (1u << (random() % 8)));
            }
            Outcome o = DecodeAll(bytes);
            EXPECT_TRUE(Known(o.open)) << o.open;
            for (int s : o.statuses) EXPECT_TRUE(Known(s)) << s;
        }
    }
}
}  // namespace
