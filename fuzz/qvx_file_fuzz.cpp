// libFuzzer target of the file reader and the frame decoder: any bytes as a
// Quarv file in memory; every query, every frame's parts, picture and audio
// of every track, and the picture conversion of small frames.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "quarvdec.h"

namespace {
constexpr uint32_t kMostFrames = 64;  // enough for the seeds, bounded for speed
constexpr uint64_t kMostConvertedPixels = 1 << 16;

void ConvertPicture(const QvxPicture &picture) {
    uint64_t pixels = uint64_t{picture.width[QVXD_PLANE_Y]} * picture.height[QVXD_PLANE_Y];
    if (pixels == 0 || pixels > kMostConvertedPixels) return;
    std::vector<uint32_t> bgra(pixels);
    QvxPictureToBgra(&picture, bgra.data(), static_cast<int32_t>(picture.width[QVXD_PLANE_Y] * 4));
}

void DecodeFrames(QvxDecoder *d, const QvxInfo &info) {
    QvxPicture picture;
    for (uint32_t f = 0; f < kMostFrames; ++f) {
        int status = QvxDecodeNextFrame(d, &picture);
        if (status == QVXD_END) break;
        if (status == QVXD_OK && f == 0) ConvertPicture(picture);
        for (uint32_t t = 0; t < info.trackCount && t < 4; ++t) {
            QvxAudio audio;
            QvxDecodeAudio(d, f, t, &audio);
        }
    }
    // Seeking decodes from the key frame before the target.
    if (info.frameCount > 1) {
        QvxSeekFrame(d, info.frameCount / 2 < kMostFrames ? info.frameCount / 2 : kMostFrames);
        QvxDecodeNextFrame(d, &picture);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    int status = 0;
    QvxDecoder *d = QvxOpenMemory(data, size, &status);
    if (!d) {
        if (!QvxStatusText(status)) abort();
        return 0;
    }
    QvxInfo info;
    if (QvxGetInfo(d, &info) != QVXD_OK) abort();
    if (info.framesPresent > info.frameCount) abort();
    for (uint32_t t = 0; t < info.trackCount; ++t) {
        QvxTrack track;
        QvxGetTrack(d, t, &track);
    }
    for (uint32_t f = 0; f < info.frameCount && f < kMostFrames; ++f) {
        QvxFrame frame;
        QvxFrameParts parts;
        QvxGetFrame(d, f, &frame);
        QvxGetFrameParts(d, f, &parts);
        for (uint32_t t = 0; t < info.trackCount && t < 4; ++t) {
            QvxAudioPacket packet;
            if (QvxGetAudioPacket(d, f, t, &packet) == QVXD_OK && packet.bytes && !packet.data) abort();
        }
    }
    DecodeFrames(d, info);
    QvxClose(d);
    return 0;
}
