// The sound of quarv's input made ready for the library's audio tracks: cut
// to start with the first compressed frame, then converted as the /r, /b and
// /c switches ask. No input or output here.
#pragma once

#include <cstdint>
#include <string>

#include "tools/common/pcm_convert.h"
#include "tools/common/sound_timing.h"

struct SoundConversion {
    uint32_t rate;      // 0 keeps the sound's
    uint32_t bits;      // 8 or 16; 0 keeps the input's
    uint32_t channels;  // 0 keeps the sound's
};

// sound: as the input holds it (16-bit samples; inputBits as stored).
// Drops the sound before input frame firstFrame and converts it. Sets
// trackBits to the bits the track declares. False with a sentence in error
// when the result cannot be a track (a rate above 65535 Hz, or more sound
// than a track takes).
bool PrepareTrackSound(const SoundConversion &c, uint32_t inputBits, uint32_t firstFrame, uint32_t rateNum,
                       uint32_t rateDen, PcmSound *sound, uint32_t *trackBits, std::string *error);
