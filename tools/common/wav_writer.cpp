/*
 * Builds the 44-byte header of a plain PCM WAV file and turns 16-bit samples into the file's 8- or
 * 16-bit sample bytes. The header needs the total data size, so it is built for the whole data.
 */
#include "tools/common/wav_writer.h"

namespace {
constexpr uint32_t kHeaderBytes = 44;

// The header is built in a fixed array: growing an empty vector tag by tag
// trips a false out-of-bounds warning of GCC 12 in optimised Windows builds.
struct HeaderBytes {
    uint8_t bytes[kHeaderBytes];
    // Bytes filled so far; WavHeader fills exactly kHeaderBytes.
    uint32_t used;
    void Put(uint32_t value, int count) {
        for (int i = 0; i < count; ++i) bytes[used++] = static_cast<uint8_t>(value >> (8 * i));
    }
    void Tag(const char *tag) {
        for (int i = 0; i < 4; ++i) bytes[used++] = static_cast<uint8_t>(tag[i]);
    }
};

// Sizes past 4 GB become UINT32_MAX rather than wrapping.
uint32_t Saturated(uint64_t value) { return value > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(value); }
}  // namespace

std::vector<uint8_t> WavHeader(uint32_t sampleRate, uint32_t channels, uint32_t bitsPerSample, uint64_t dataBytes) {
    HeaderBytes h{};
    uint32_t frameBytes = channels * bitsPerSample / 8;
    h.Tag("RIFF");
    // The RIFF size counts all bytes after its first 8: 36 plus the data.
    h.Put(Saturated(dataBytes + kHeaderBytes - 8), 4);
    h.Tag("WAVE");
    h.Tag("fmt ");
    h.Put(16, 4);
    h.Put(1, 2);  // integer PCM
    h.Put(channels, 2);
    h.Put(sampleRate, 4);
    // Bytes per second, for example 44100 x 4 = 176400 for 16-bit stereo.
    h.Put(sampleRate * frameBytes, 4);
    // Block alignment: the bytes of one sample frame.
    h.Put(frameBytes, 2);
    h.Put(bitsPerSample, 2);
    h.Tag("data");
    h.Put(Saturated(dataBytes), 4);
    return std::vector<uint8_t>(h.bytes, h.bytes + kHeaderBytes);
}

void AppendWavSamples(const uint8_t *pcm16, size_t bytes, uint32_t bitsPerSample, std::vector<uint8_t> *out) {
    if (bitsPerSample == 16) {
        out->insert(out->end(), pcm16, pcm16 + bytes);
        return;
    }
    // A trailing odd byte is left out.
    for (size_t i = 0; i + 1 < bytes; i += 2) {
        int32_t sample = static_cast<int16_t>(static_cast<uint16_t>(pcm16[i] | pcm16[i + 1] << 8));
        // Rounds to the nearest 256-step: 0 gives 0 (byte 128), -32768 gives -128 (byte 0), and
        // 32767 gives 128, which is clamped to 127 (byte 255).
        int32_t step = (sample + 128) >> 8;  // -128 .. 128
        out->push_back(static_cast<uint8_t>((step > 127 ? 127 : step) + 128));
    }
}
