#include "tools/common/sound_timing.h"

uint64_t SampleFrameOfVideoFrame(uint32_t sampleRate, uint32_t frame, uint32_t rateNum, uint32_t rateDen) {
    // At most 2^32 frames x 2^32 Hz: the product could pass 64 bits only
    // with a denominator above 1, so divide in two steps.
    uint64_t seconds = uint64_t{frame} * rateDen / rateNum;
    uint64_t rest = uint64_t{frame} * rateDen % rateNum;
    uint64_t part = rest * sampleRate / rateNum;
    // An AVI file may declare frames of years: such a frame comes after
    // any sound there is.
    if (sampleRate != 0 && seconds > (UINT64_MAX - part) / sampleRate) return UINT64_MAX;
    return seconds * sampleRate + part;
}
