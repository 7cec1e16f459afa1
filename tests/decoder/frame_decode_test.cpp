// Frame decoding through the C interface with the test plane format: every
// plane kind keeps its own reference from frame to frame, failed frames are
// passed over, seeking restarts at the key frame before.
#include <gtest/gtest.h>

#include <cstring>

#include "decoder/file/quarvdec_internal.h"
#include "quarvdec.h"
#include "synthetic_qvx.h"

namespace {
QvxDecoder *OpenClip(const std::vector<uint8_t> &bytes) {
    // Starts at -100 so a failed open that leaves the status unset still shows in the message.
    int status = -100;
    QvxDecoder *d = QvxOpenMemory(bytes.data(), bytes.size(), &status);
    EXPECT_NE(d, nullptr) << QvxStatusText(status);
    // Payloads are read by the test plane format, whose decoded samples ReadsWhatTheEncoderWrites
    // does not use.
    if (d) QvxSetPlaneDecoder(d, FakePlaneDecode);
    return d;
}

// The value every sample of a plane has after frames 0..f: the sum of the
// deltas, since the references start at zero.
uint8_t Accumulated(const SyntheticClip &clip, int kind, uint32_t f) {
    uint32_t sum = 0;
    for (uint32_t g = 0; g <= f; ++g) sum += clip.frames[g].delta[kind];
    // The cast wraps the sum modulo 256. Deltas 200 and 100 give 300, which becomes 44.
    return static_cast<uint8_t>(sum);
}

bool PlaneIs(const QvxPicture &p, int kind, uint8_t value) {
    // Only the visible width x height samples are checked. Stride padding may hold anything.
    for (uint32_t r = 0; r < p.height[kind]; ++r)
        for (uint32_t c = 0; c < p.width[kind]; ++c)
            if (p.planes[kind][r * p.stride[kind] + c] != value) return false;
    return true;
}

TEST(FrameDecode, EachPlaneKindKeepsItsReference) {
    const uint32_t formats[] = {0, QVXD_FLAG_ALPHA, QVXD_FLAG_GRAYSCALE, QVXD_FLAG_GRAYSCALE | QVXD_FLAG_ALPHA};
    for (uint32_t flags : formats) {
        SyntheticClip clip = SmallClip(flags);
        std::vector<uint8_t> bytes = BuildQvx(clip);
        QvxDecoder *d = OpenClip(bytes);
        ASSERT_NE(d, nullptr);
        for (uint32_t f = 0; f < clip.frames.size(); ++f) {
            QvxPicture p;
            ASSERT_EQ(QvxDecodeNextFrame(d, &p), QVXD_OK) << flags << " frame " << f;
            EXPECT_EQ(p.frame, f);
            EXPECT_EQ(p.key != 0, clip.frames[f].key);
            EXPECT_EQ(p.width[QVXD_PLANE_Y], 21u);
            EXPECT_EQ(p.height[QVXD_PLANE_Y], 11u);
            // Luma 21 x 11 with stride 24, and chroma 11 x 6 with stride 16. Both strides are the
            // width rounded up to a multiple of 8.
            EXPECT_EQ(p.stride[QVXD_PLANE_Y], 24u);
            for (int kind = 0; kind < 4; ++kind) {
                // Luma is always present, alpha only with QVXD_FLAG_ALPHA, and both chroma planes
                // only without QVXD_FLAG_GRAYSCALE.
                bool present = kind == QVXD_PLANE_Y || (kind == QVXD_PLANE_ALPHA ? (flags & QVXD_FLAG_ALPHA) != 0
                                                                                 : !(flags & QVXD_FLAG_GRAYSCALE));
                ASSERT_EQ(p.planes[kind] != nullptr, present) << flags << " kind " << kind;
                if (!present) continue;
                if (kind == QVXD_PLANE_CR || kind == QVXD_PLANE_CB) {
                    EXPECT_EQ(p.width[kind], 11u);
                    EXPECT_EQ(p.height[kind], 6u);
                    EXPECT_EQ(p.stride[kind], 16u);
                }
                EXPECT_TRUE(PlaneIs(p, kind, Accumulated(clip, kind, f)))
                    << flags << " frame " << f << " kind " << kind;
            }
        }
        QvxPicture p;
        // After the last frame, decoding reports QVXD_END.
        EXPECT_EQ(QvxDecodeNextFrame(d, &p), QVXD_END);
        QvxClose(d);
    }
}

TEST(FrameDecode, SeekDecodesFromTheKeyFrameBefore) {
    SyntheticClip clip = SmallClip(QVXD_FLAG_ALPHA);
    std::vector<uint8_t> bytes = BuildQvx(clip);
    QvxDecoder *d = OpenClip(bytes);
    ASSERT_NE(d, nullptr);
    QvxPicture p;
    for (int i = 0; i < 5; ++i) ASSERT_EQ(QvxDecodeNextFrame(d, &p), QVXD_OK);
    // Five frames have been decoded. Seeking back to frame 2 must make the next picture frame 2,
    // decoded up from the key frame before it.
    ASSERT_EQ(QvxSeekFrame(d, 2), QVXD_OK);
    ASSERT_EQ(QvxDecodeNextFrame(d, &p), QVXD_OK);
    EXPECT_EQ(p.frame, 2u);
    // With five frames, 5 is the largest seek target. The next decode from there is QVXD_END.
    EXPECT_EQ(QvxSeekFrame(d, 6), QVXD_ERR_ARGUMENT);
    EXPECT_EQ(QvxSeekFrame(d, 5), QVXD_OK);
    EXPECT_EQ(QvxDecodeNextFrame(d, &p), QVXD_END);
    QvxClose(d);
}

TEST(FrameDecode, DamagedPlaneIsReportedAndPassedOver) {
    SyntheticClip clip = SmallClip(0);
    std::vector<uint8_t> bytes = BuildQvx(clip);
    QvxDecoder *d = OpenClip(bytes);
    ASSERT_NE(d, nullptr);
    QvxFrame frame1;
    ASSERT_EQ(QvxGetFrame(d, 1, &frame1), QVXD_OK);
    // The high byte of frame 1's luma delta word (after two empty audio blocks,
    // the length word and the payload's length): above 255 the test format refuses it.
    bytes[frame1.offset + 19] = 1;
    QvxPicture p;
    ASSERT_EQ(QvxDecodeNextFrame(d, &p), QVXD_OK);
    // Frame 1 fails with the plane error, and the next call moves on to frame 2 rather than
    // retrying frame 1.
    EXPECT_EQ(QvxDecodeNextFrame(d, &p), QVXD_ERR_PLANE);
    ASSERT_EQ(QvxDecodeNextFrame(d, &p), QVXD_OK);
    EXPECT_EQ(p.frame, 2u);
    QvxClose(d);
}

TEST(FrameDecode, WithoutAPlaneDecoderFramesSaySo) {
    std::vector<uint8_t> bytes = BuildQvx(SmallClip(0));
    QvxDecoder *d = OpenClip(bytes);
    ASSERT_NE(d, nullptr);
    // Clears the fake decoder that OpenClip installed.
    QvxSetPlaneDecoder(d, nullptr);
    QvxPicture p;
    EXPECT_EQ(QvxDecodeNextFrame(d, &p), QVXD_ERR_NO_PLANE_DECODER);
    QvxClose(d);
}

TEST(FrameDecode, NullArgumentsAreRefused) {
    QvxPicture p;
    QvxInfo info;
    EXPECT_EQ(QvxDecodeNextFrame(nullptr, &p), QVXD_ERR_ARGUMENT);
    EXPECT_EQ(QvxGetInfo(nullptr, &info), QVXD_ERR_ARGUMENT);
    EXPECT_EQ(QvxSeekFrame(nullptr, 0), QVXD_ERR_ARGUMENT);
    int status = 0;
    // A null buffer with a nonzero size is not read as a file, and a null file name fails to open.
    EXPECT_EQ(QvxOpenMemory(nullptr, 100, &status), nullptr);
    EXPECT_EQ(status, QVXD_ERR_NOT_QUARV);
    EXPECT_EQ(QvxOpenFile(nullptr, &status), nullptr);
    EXPECT_EQ(status, QVXD_ERR_OPEN);
    QvxClose(nullptr);
    // Every status from -12 to 1 must have some text.
    for (int s = -12; s <= 1; ++s) EXPECT_NE(QvxStatusText(s), nullptr);
}
}  // namespace
