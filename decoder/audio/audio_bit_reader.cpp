#include "decoder/audio/audio_bit_reader.h"

#include "format/bits/byte_order.h"

namespace {

bool LoadWord(AudioBitReader *r) {
    if (r->size - r->position < 4) {
        r->error = true;
        return false;
    }
    const uint8_t *p = r->data + r->position;
    uint64_t word = LoadLe32(p);
    r->pending |= word << r->pendingBits;
    r->pendingBits += 32;
    r->position += 4;
    return true;
}

}  // namespace

void StartAudioBitReader(AudioBitReader *r, const uint8_t *data, uint32_t size) {
    *r = AudioBitReader{};
    r->data = data;
    r->size = data ? size : 0;
}

uint32_t GetAudioBits(AudioBitReader *r, uint32_t count) {
    if (r->error) return 0;
    if (r->pendingBits < count && !LoadWord(r)) return 0;
    uint64_t mask = (uint64_t{1} << count) - 1;
    uint32_t value = static_cast<uint32_t>(r->pending & mask);
    r->pending >>= count;
    r->pendingBits -= count;
    return value;
}

void AlignAudioBits(AudioBitReader *r) {
    r->pending = 0;
    r->pendingBits = 0;
}
