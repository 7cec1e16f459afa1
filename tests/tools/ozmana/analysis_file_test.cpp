// The frame walk over a file of the real encoder: any frame, in any order,
// is the frame a decoder going straight to it gives, with its block map and
// its size among the file's frames.
#include "tools/ozmana/core/analysis_file.h"

#include <gtest/gtest.h>

#include "support/encode_clip.h"
#include "support/temp_dir.h"

namespace {
const ClipSpec kClip{48, 40, 7, 4, true};

// Frame f's picture and luma map as a fresh decoder gives them.
AnalysedFrame Straight(const std::string &name, uint32_t f) {
    // Opens a new decoder and decodes frames 0 to f in sequence, so the reference frame does not
    // depend on the order AnalyseFrame was called in.
    AnalysedFrame out;
    int status = 0;
    QvxDecoder *d = QvxOpenFile(name.c_str(), &status);
    EXPECT_NE(d, nullptr);
    QvxPicture picture;
    for (uint32_t i = 0; i <= f; ++i) EXPECT_EQ(QvxDecodeNextFrame(d, &picture), QVXD_OK);
    QvxBlockMap map;
    EXPECT_EQ(QvxGetBlockMap(d, &map), QVXD_OK);
    out.bgra.resize(size_t{kClip.width} * kClip.height * 4);
    // BGRA uses 4 bytes per pixel, so the stride is width * 4.
    QvxPictureToBgra(&picture, out.bgra.data(), static_cast<int32_t>(kClip.width * 4));
    // Only the luma plane's block map is copied, and only its types are compared.
    out.planes[QVXD_PLANE_Y] = CopyPlaneBlocks(map.planes[QVXD_PLANE_Y]);
    QvxClose(d);
    return out;
}

TEST(AnalysisFile, AnyFrameInAnyOrderIsTheDecodersFrame) {
    TempDir dir;
    const std::string name = dir.File("clip.qvx");
    EncodeOptions options;
    options.formatCode = 1000;
    ASSERT_GT(EncodeClip(name, kClip, options).size, 0u);
    AnalysisFile file;
    ASSERT_EQ(OpenAnalysisFile(name.c_str(), 0, &file), QVXD_OK);
    ASSERT_EQ(AnalysisFrameCount(file), kClip.frames);
    // Frame 6 is followed by 3, and 0 is visited again at the end, so the walk has to go backward
    // as well as forward.
    for (uint32_t f : {0u, 1u, 2u, 6u, 3u, 4u, 5u, 0u}) {
        AnalysedFrame frame;
        ASSERT_EQ(AnalyseFrame(&file, f, &frame), QVXD_OK) << f;
        const AnalysedFrame straight = Straight(name, f);
        EXPECT_EQ(frame.frame, f);
        EXPECT_EQ(frame.frameCount, kClip.frames);
        EXPECT_EQ(frame.width, kClip.width);
        EXPECT_TRUE(frame.bgra == straight.bgra) << "frame " << f;
        EXPECT_TRUE(frame.planes[QVXD_PLANE_Y].types == straight.planes[QVXD_PLANE_Y].types) << "frame " << f;
        EXPECT_TRUE(frame.planes[QVXD_PLANE_ALPHA].present);
        // The frame's byte count, key flag, budget and largest frame must match the figures in the
        // file's own description.
        EXPECT_EQ(frame.bytes, file.description.frames[f].bytes);
        EXPECT_EQ(frame.key, file.description.frames[f].key);
        EXPECT_EQ(frame.budgetBytes, file.sizes.budgetBytes);
        EXPECT_EQ(frame.largestField, file.description.info.largestFrame);
    }
    AnalysedFrame beyond;
    // kClip.frames is one past the last frame, so it is rejected as an argument error.
    EXPECT_EQ(AnalyseFrame(&file, kClip.frames, &beyond), QVXD_ERR_ARGUMENT);
    CloseAnalysisFile(&file);
}

TEST(AnalysisFile, ANonVideoIsRefusedWithTheDecodersReason) {
    TempDir dir;
    // 64 bytes of 'x' exist as a file but are not a Quarv video, which is a different failure from
    // a file that cannot be opened.
    WriteWholeFile(dir.File("text.qvx"), std::vector<uint8_t>(64, 'x'));
    AnalysisFile file;
    EXPECT_EQ(OpenAnalysisFile(dir.File("text.qvx").c_str(), 0, &file), QVXD_ERR_NOT_QUARV);
    EXPECT_EQ(OpenAnalysisFile(dir.File("missing.qvx").c_str(), 0, &file), QVXD_ERR_OPEN);
}
}  // namespace
