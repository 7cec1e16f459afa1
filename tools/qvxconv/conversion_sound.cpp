/*
 * Cuts the read sound to what the output keeps, converts it to the written format, and then hands
 * out each written frame's share of its samples. PrepareConvertedSound runs once, after
 * PlanConversion; SoundOfFrame is then called for each output frame on the prepared sound.
 */
#include "tools/qvxconv/conversion_sound.h"

#include <algorithm>

#include "tools/common/sound_timing.h"

bool PrepareConvertedSound(const ConverterOptions &o, const ConversionPlan &plan, uint32_t inputBits, PcmSound *sound,
                           uint32_t *outputBits, std::string *error) {
    // /j /k take precedence over the frame range; a sound-only output without them keeps the whole
    // track.
    if (o.soundRange) {
        CutRange(sound, o.soundStartMs, o.soundEndMs);
    } else if (plan.video) {
        // The sound of the frames written, at the rate they are shown.
        uint64_t end =
            SampleFrameOfVideoFrame(sound->rate, plan.first + plan.inputCount, plan.inputRateNum, plan.inputRateDen);
        CutFrames(sound, SampleFrameOfVideoFrame(sound->rate, plan.first, plan.inputRateNum, plan.inputRateDen), end);
    }
    *outputBits = o.soundBits ? o.soundBits : inputBits == 8 ? 8 : 16;
    if (!ConvertSound(sound, o.soundChannels, o.soundRate, *outputBits)) {
        *error = "the sound converted to " + std::to_string(o.soundRate ? o.soundRate : sound->rate) +
                 " Hz would pass 4 GB of samples; convert it to a lower rate with /r.";
        return false;
    }
    return true;
}

void SoundOfFrame(const PcmSound &sound, uint32_t k, uint32_t count, uint32_t rateNum, uint32_t rateDen,
                  uint64_t *first, uint64_t *end) {
    // With zero channels the total is 0, which avoids dividing by zero; the clamps give empty
    // ranges to frames beyond the sound's end.
    uint64_t total = sound.channels ? sound.samples.size() / sound.channels : 0;
    *first = std::min(total, SampleFrameOfVideoFrame(sound.rate, k, rateNum, rateDen));
    *end = k + 1 >= count ? total : std::min(total, SampleFrameOfVideoFrame(sound.rate, k + 1, rateNum, rateDen));
}
