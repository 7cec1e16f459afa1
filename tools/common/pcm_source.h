// Hands a sound held in memory to the encoder library as a track's
// AudioSourceCallback.
#pragma once

#include <cstddef>
#include <cstdint>

#include "quarvmake.h"
#include "tools/common/pcm_convert.h"

struct PcmSoundSource {
    const PcmSound *sound;
    size_t position;    // in samples
    bool loop = false;  // the sound starts again after its end rather than running out
};

// Delivers the next whole samples as little-endian 16-bit PCM; fewer bytes
// than asked once the sound has run out (never, when it loops, unless it is
// empty).
uint32_t QUARV_CALL ReadPcmSound(void *status, void *userData, void *buffer, uint32_t bytes);
