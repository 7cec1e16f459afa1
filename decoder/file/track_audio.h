// Rebuilds the PCM of a file's audio tracks packet by packet. A track's
// blocks overlap their neighbours, so each track remembers the frame its next
// packet should come from: a packet taken out of order starts the track's
// sound afresh instead of cross-fading with unrelated samples.
#pragma once

#include <cstdint>

#include "decoder/audio/audio_synthesis.h"

// What a track table entry says about decoding the track.
struct TrackCoding {
    uint32_t sampleRate;
    uint32_t channels;       // 1 or 2
    uint32_t bitsPerSample;  // as declared; the packets always hold 16-bit samples
    bool useDct;
};

// False when the word names no coder (neither or both coder bits) or a rate
// no coder has.
bool TrackCodingOf(uint32_t rateAndFlags, TrackCoding *out);

struct TrackAudioState {
    AudioTrackDecoder *decoder;  // owned; made at the track's first packet
    uint32_t nextFrame;          // the frame whose packet continues the sound
};

struct AudioTracks {
    TrackAudioState *tracks;  // owned, count entries
    uint32_t count;
    AudioBlockValues *values;  // owned scratch for one block
    uint8_t *pcm;              // owned output of the last packet
    uint32_t pcmCapacity;
};

// Returns QVXD_OK or QVXD_ERR_MEMORY (then nothing is held).
int InitAudioTracks(AudioTracks *a, uint32_t count);
void FreeAudioTracks(AudioTracks *a);

struct TrackPacketPcm {
    uint32_t pcmBytes;  // written to AudioTracks::pcm
    uint32_t blocks;
};

// Decodes the audio block (size bytes at block, its length word first) that
// track t carries in frame. Returns QVXD_OK when the packet parsed to its
// exact end and gave the PCM its D announces; QVXD_ERR_AUDIO on damage or
// an undecodable track (out then holds the PCM of the blocks before the
// damage); QVXD_ERR_MEMORY.
int DecodeTrackPacket(AudioTracks *a, uint32_t t, uint32_t rateAndFlags, uint32_t frame, const uint8_t *block,
                      uint32_t size, TrackPacketPcm *out);
