// SOUND given as a Quarv file (/i): one of its audio tracks decoded through
// quarvdec, the PCM of its packets end to end.
#pragma once

#include <cstdint>
#include <string>

#include "tools/common/pcm_convert.h"

// The sound of track number (from 1, in the file's track table) of the Quarv
// file name, and the bits per sample its table gives. Empty on success,
// otherwise the message to show.
std::string ReadTrackSound(const std::string &name, uint32_t number, PcmSound *sound, uint32_t *bitsPerSample);
