// The sound a conversion writes: the input's track cut to /j /k's times, or
// else to the frames written, then converted as /r /b /c ask.
#pragma once

#include <cstdint>
#include <string>

#include "tools/common/pcm_convert.h"
#include "tools/qvxconv/conversion_plan.h"
#include "tools/qvxconv/converter_switches.h"

// sound: as read (16-bit samples); inputBits: 8 or 16 as the input holds
// them. outputBits: what the output file stores. False with a sentence when
// the converted sound would not fit a file.
bool PrepareConvertedSound(const ConverterOptions &o, const ConversionPlan &plan, uint32_t inputBits, PcmSound *sound,
                           uint32_t *outputBits, std::string *error);

// The sample frames (per channel) of the prepared sound that belong to
// output frame k of count at rateNum/rateDen: the last frame takes the rest.
void SoundOfFrame(const PcmSound &sound, uint32_t k, uint32_t count, uint32_t rateNum, uint32_t rateDen,
                  uint64_t *first, uint64_t *end);
