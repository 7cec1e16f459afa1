#include "tools/common/wav_writer.h"

namespace {
constexpr uint32_t kHeaderBytes = 44;

void Put(std::vector<uint8_t> *out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutTag(std::vector<uint8_t> *out, const char *tag) { out->insert(out->end(), tag, tag + 4); }

uint32_t Saturated(uint64_t value) { return value > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(value); }
}  // namespace

std::vector<uint8_t> WavHeader(uint32_t sampleRate, uint32_t channels, uint32_t bitsPerSample, uint64_t dataBytes) {
    std::vector<uint8_t> h;
    uint32_t frameBytes = channels * bitsPerSample / 8;
    PutTag(&h, "RIFF");
    Put(&h, Saturated(dataBytes + kHeaderBytes - 8), 4);
    PutTag(&h, "WAVE");
    PutTag(&h, "fmt ");
    Put(&h, 16, 4);
    Put(&h, 1, 2);  // integer PCM
    Put(&h, channels, 2);
    Put(&h, sampleRate, 4);
    Put(&h, sampleRate * frameBytes, 4);
    Put(&h, frameBytes, 2);
    Put(&h, bitsPerSample, 2);
    PutTag(&h, "data");
    Put(&h, Saturated(dataBytes), 4);
    return h;
}

void AppendWavSamples(const uint8_t *pcm16, size_t bytes, uint32_t bitsPerSample, std::vector<uint8_t> *out) {
    if (bitsPerSample == 16) {
        out->insert(out->end(), pcm16, pcm16 + bytes);
        return;
    }
    for (size_t i = 0; i + 1 < bytes; i += 2) {
        int32_t sample = static_cast<int16_t>(static_cast<uint16_t>(pcm16[i] | pcm16[i + 1] << 8));
        int32_t step = (sample + 128) >> 8;  // -128 .. 128
        out->push_back(static_cast<uint8_t>((step > 127 ? 127 : step) + 128));
    }
}
