/*
 * Derives sample width and channel count from a /y layout and rejects input switches that cannot
 * be combined.
 */
#include "tools/quarvmix/mix_input_settings.h"

// Layouts 1 and 2 are 8-bit and 3 and 4 are 16-bit; odd layouts are mono and even ones stereo.
uint32_t RawLayoutBits(uint32_t rawLayout) { return rawLayout >= 3 ? 16 : 8; }

uint32_t RawLayoutChannels(uint32_t rawLayout) { return rawLayout % 2 == 0 ? 2 : 1; }

std::string CheckInputSettings(const MixInputSettings &settings) {
    if (settings.rawLayout && !settings.rate)
        return "the switch /y" + std::to_string(settings.rawLayout) +
               " needs the rate of the raw samples with /d (such as /d22050).";
    if (settings.rawLayout && settings.track)
        return "the switches /i and /y do not go together: a Quarv track is not raw samples.";
    return "";
}
