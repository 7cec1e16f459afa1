// quarvmix's input sound as the input switches read it: a WAV file, a file
// of raw samples (/y) or a Quarv file's track (/i), skipped into (/k) and
// taken at another rate (/d), before the track's own conversions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/pcm_convert.h"
#include "tools/quarvmix/mix_input_settings.h"

// The sound in the bytes of a WAV or raw file named name (for messages),
// and the bits per sample it was stored with. Empty on success, otherwise
// the message to show.
std::string SoundFromFileBytes(const std::string &name, const std::vector<uint8_t> &bytes,
                               const MixInputSettings &settings, PcmSound *sound, uint32_t *bitsPerSample);

// The whole input: reads the file or track name, skips and sets the rate.
std::string LoadInputSound(const std::string &name, const MixInputSettings &settings, PcmSound *sound,
                           uint32_t *bitsPerSample);
