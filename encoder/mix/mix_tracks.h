// The output track list of a mix: every input track is kept, replaced or
// removed, and descriptors that match no input track add new tracks after
// the input's ones. Tracks that get new audio pull it through a wrapper
// that first delivers their leading silence.
#pragma once

#include <cstdint>

#include "encoder/audio/audio_track.h"
#include "quarvmake.h"

enum MixTrackRole : uint32_t {
    MIX_TRACK_KEEP,     // the input's blocks are copied
    MIX_TRACK_REPLACE,  // new audio under the input track's place and id
    MIX_TRACK_REMOVE,   // absent from the output
    MIX_TRACK_NEW,      // appended after the input's tracks
};

struct MixTrackPlan {
    uint32_t slots;        // input tracks + new tracks
    uint32_t outputCount;  // tracks the output has: all slots but the removed ones
    int32_t firstChanged;  // the first slot a descriptor touched, -1 for none
};

// roles and descriptorOf have room for inputCount + descriptorCount slots,
// used for descriptorCount entries. Slot i < inputCount is input track i;
// later slots are new tracks in descriptor order. descriptorOf names the
// descriptor of every replaced, removed or new slot.
MixTrackPlan PlanMixTracks(const TrackEntry *inputTracks, uint32_t inputCount, const AudioTrackDesc *descriptors,
                           uint32_t descriptorCount, MixTrackRole *roles, uint32_t *descriptorOf, uint8_t *used);

// Bytes of silence before the new audio: audioStart n > 0 means n - 1
// frames, n < 0 means -n milliseconds; whole 16-bit stereo sample pairs.
uint32_t LeadingSilenceBytes(int32_t audioStart, uint32_t bytesPerSecond, uint32_t rateNum, uint32_t rateDen);

// Makes s (initialised from desc) pull its PCM through the silence wrapper.
void WrapMixSource(AudioTrackState *s, const AudioTrackDesc &desc, uint32_t leadingSilence);
