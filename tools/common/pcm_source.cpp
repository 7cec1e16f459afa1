/*
 * Copies held samples to the encoder as two little-endian bytes each, stopping at the byte budget
 * or the sound's end, and rewinds to 0 when looping.
 */
#include "tools/common/pcm_source.h"

uint32_t QUARV_CALL ReadPcmSound(void *, void *userData, void *buffer, uint32_t bytes) {
    auto *source = static_cast<PcmSoundSource *>(userData);
    auto *out = static_cast<uint8_t *>(buffer);
    const std::vector<int16_t> &samples = source->sound->samples;
    uint32_t delivered = 0;
    // An odd byte count leaves its last byte unfilled: 5 bytes deliver 4.
    for (; delivered + 2 <= bytes && source->position < samples.size(); delivered += 2) {
        auto v = static_cast<uint16_t>(samples[source->position++]);
        out[delivered] = static_cast<uint8_t>(v);
        out[delivered + 1] = static_cast<uint8_t>(v >> 8);
        if (source->loop && source->position == samples.size()) source->position = 0;
    }
    return delivered;
}
