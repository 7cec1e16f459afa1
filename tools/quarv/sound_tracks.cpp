#include "tools/quarv/sound_tracks.h"

// A track's rate is added into a word whose upper bits are its flags.
constexpr uint32_t kMostTrackRate = 65535;

uint64_t SampleFrameOfVideoFrame(uint32_t sampleRate, uint32_t frame, uint32_t rateNum, uint32_t rateDen) {
    // At most 2^32 frames x 2^32 Hz: the product could pass 64 bits only
    // with a denominator above 1, so divide in two steps.
    uint64_t seconds = uint64_t{frame} * rateDen / rateNum;
    uint64_t rest = uint64_t{frame} * rateDen % rateNum;
    return seconds * sampleRate + rest * sampleRate / rateNum;
}

bool PrepareTrackSound(const SoundConversion &c, uint32_t inputBits, uint32_t firstFrame, uint32_t rateNum,
                       uint32_t rateDen, PcmSound *sound, uint32_t *trackBits, std::string *error) {
    CutFrames(sound, static_cast<size_t>(SampleFrameOfVideoFrame(sound->rate, firstFrame, rateNum, rateDen)), SIZE_MAX);
    *trackBits = c.bits ? c.bits : inputBits == 8 ? 8 : 16;
    ConvertSound(sound, c.channels, c.rate, *trackBits);
    if (sound->rate > kMostTrackRate) {
        *error = "the sound's rate of " + std::to_string(sound->rate) +
                 " Hz is too high for a Quarv track; convert it with /r (at most 65535).";
        return false;
    }
    return true;
}
