// Per-track state of the audio packet writer. Its words also fill the
// file's track table.
#pragma once

#include <cstdint>

#include "format/audio/audio_track_flags.h"
#include "format/container/track_table.h"
#include "quarvmake.h"

struct AudioCoder;

// Nineteen 32-bit fields (76 bytes) on 32-bit targets.
struct AudioTrackState {
    uint32_t trackId;
    uint32_t sampleRate;
    uint32_t bitsPerSample;
    uint32_t channels;
    uint32_t pcmBytesSeen;       // halved for 8-bit tracks; starts at 45
    uint32_t packedBytes;        // coded bytes produced; starts at 10
    uint32_t rateAndFlags;       // track-table word 2
    uint32_t maxPacketPcmBytes;  // track-table word 1
    uint32_t leadBytes;          // 0.75 s of PCM ahead of the video
    uint32_t bytesPerSecond;
    uint32_t remainingBytes;
    uint32_t consumedBytes;
    uint32_t compressionLevel;
    AudioCoder *coder;
    uint32_t leadingSilence;
    void *userData;
    void *sourceUserData;
    AudioSourceCallback source;
    AudioSourceCallback callerSource;
};
static_assert(sizeof(void *) != 4 || sizeof(AudioTrackState) == 76, "nineteen 32-bit fields on 32-bit targets");

// The track's entry in the file's track table.
inline TrackEntry TrackEntryOf(const AudioTrackState &s) {
    return TrackEntry{s.maxPacketPcmBytes, s.rateAndFlags, s.trackId};
}

// Whether the audio coder can encode a track of this sample rate, sample size
// and channel count.
bool TrackIsEncodable(const AudioTrackDesc &t);

// Fills s from the descriptor for a file of totalFrames at rateNum/rateDen
// frames per second and creates its coder. Returns false when the coder
// could not be allocated.
bool InitAudioTrack(const AudioTrackDesc &desc, AudioTrackState *s, uint32_t totalFrames, uint32_t rateNum,
                    uint32_t rateDen);
// Frees the track's coder (if any).
void FreeAudioTrack(AudioTrackState *s);
