/*
 * Keeps a BitReader to the buffer's whole 32-bit words, checks each read against its limit before
 * taking it, makes any failure sticky, and after each read sets position to the bytes of the words
 * started so far.
 */
#include "decoder/audio/audio_bit_reader.h"

void StartAudioBitReader(AudioBitReader *r, const uint8_t *data, uint32_t size) {
    *r = AudioBitReader{};
    r->size = data ? size : 0;
    BitReaderInit(&r->bits, data, r->size / 4 * 4);
}

uint32_t GetAudioBits(AudioBitReader *r, uint32_t count) {
    if (r->error) return 0;
    if (BitReaderPosition(&r->bits) + count > r->bits.limit) {
        r->error = true;
        return 0;
    }
    uint32_t value = GetBits(&r->bits, static_cast<int>(count));
    r->position = r->size / 4 * 4 - static_cast<uint32_t>(r->bits.end - r->bits.next);
    return value;
}

void AlignAudioBits(AudioBitReader *r) { BitReaderDropToWord(&r->bits); }
