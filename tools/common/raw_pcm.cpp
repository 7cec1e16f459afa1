/*
 * Describes headerless samples, and skips into samples, as WAV sample data: lengths and skips are
 * cut to whole sample frames, and a skip stops at the end.
 */
#include "tools/common/raw_pcm.h"

namespace {
size_t FrameBytes(const WavFormat &format) { return format.channels * format.bitsPerSample / 8; }
}  // namespace

WavFormat RawPcmFormat(size_t fileBytes, uint32_t rate, uint32_t channels, uint32_t bitsPerSample) {
    WavFormat format{rate, channels, bitsPerSample, 0, 0};
    // For example, 1001 bytes of 16-bit stereo (4-byte frames) keep 1000.
    format.dataBytes = fileBytes - fileBytes % FrameBytes(format);
    return format;
}

void SkipIntoSampleData(WavFormat *format, uint64_t bytes) {
    uint64_t skipped = bytes - bytes % FrameBytes(*format);
    if (skipped > format->dataBytes) skipped = format->dataBytes;
    format->dataOffset += static_cast<size_t>(skipped);
    format->dataBytes -= static_cast<size_t>(skipped);
}
