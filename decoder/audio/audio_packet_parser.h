// Walks the audio block of one track in a frame record: word L (bytes that
// follow, 0 for no audio), then word D (PCM bytes the packet stands for) and
// coded blocks back to back up to exactly L bytes after the first word.
#pragma once

#include <cstdint>

#include "decoder/audio/audio_bit_reader.h"
#include "format/audio/audio_block_values.h"
#include "format/audio/audio_layout.h"

struct AudioPacketReader {
    AudioBitReader bits;  // over the coded blocks only
    uint32_t totalBytes;  // of the whole audio block, first word included
    uint32_t pcmBytes;    // D; 0 for a frame without audio
    uint32_t blocksRead;
    bool error;  // framing or a block did not fit its packet
};

// data/size: the bytes from the audio block's first word to at most the end
// of the frame record. Returns false (and sets error) when the framing does
// not fit: fewer than 4 bytes, L not a multiple of 4, L of 1..3, or L running
// past size.
bool OpenAudioPacket(AudioPacketReader *p, const uint8_t *data, uint32_t size);

// The next coded block; false at the packet's end or on damage (then error is
// set). values is filled either way.
bool NextAudioBlock(AudioPacketReader *p, const AudioLayout &layout, AudioBlockValues *values);

// True once every byte of the packet has been parsed without error.
bool AudioPacketComplete(const AudioPacketReader &p);
