/*
 * Checks a track's audio block framing, then hands the coded blocks after the two header words to
 * a bit reader. NextAudioBlock parses blocks from it until the end or damage, and
 * AudioPacketComplete tells whether parsing stopped exactly at the end.
 */
#include "decoder/audio/audio_packet_parser.h"

#include "decoder/audio/audio_block_parser.h"
#include "format/bits/byte_order.h"

bool OpenAudioPacket(AudioPacketReader *p, const uint8_t *data, uint32_t size) {
    *p = AudioPacketReader{};
    StartAudioBitReader(&p->bits, nullptr, 0);
    if (data == nullptr || size < 4) {
        p->error = true;
        return false;
    }
    uint32_t following = LoadLe32(data);
    // With L of 0 the empty reader started above makes NextAudioBlock stop at once and
    // AudioPacketComplete return true, with no blocks.
    if (following == 0) {
        p->totalBytes = 4;
        return true;
    }
    if (following % 4 != 0 || following < 4 || following > size - 4) {
        p->error = true;
        return false;
    }
    p->totalBytes = following + 4;
    p->pcmBytes = LoadLe32(data + 4);
    StartAudioBitReader(&p->bits, data + 8, following - 4);
    return true;
}

bool NextAudioBlock(AudioPacketReader *p, const AudioLayout &layout, AudioBlockValues *values) {
    if (p->error || p->bits.position >= p->bits.size) {
        *values = AudioBlockValues{};
        return false;
    }
    if (!ParseAudioBlock(&p->bits, layout, values)) {
        p->error = true;
        return false;
    }
    ++p->blocksRead;
    return true;
}

bool AudioPacketComplete(const AudioPacketReader &p) { return !p.error && p.bits.position == p.bits.size; }
