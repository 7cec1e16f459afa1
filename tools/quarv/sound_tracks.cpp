/*
 * Trims the sound so it starts at the first compressed frame, chooses the track's sample width,
 * converts the sound, and then refuses any result that a track cannot hold.
 */
#include "tools/quarv/sound_tracks.h"

// A track's rate is added into a word whose upper bits are its flags.
constexpr uint32_t kMostTrackRate = 65535;

bool PrepareTrackSound(const SoundConversion &c, uint32_t inputBits, uint32_t firstFrame, uint32_t rateNum,
                       uint32_t rateDen, PcmSound *sound, uint32_t *trackBits, std::string *error) {
    CutFrames(sound, SampleFrameOfVideoFrame(sound->rate, firstFrame, rateNum, rateDen), UINT64_MAX);
    *trackBits = c.bits ? c.bits : inputBits == 8 ? 8 : 16;
    if (!ConvertSound(sound, c.channels, c.rate, *trackBits)) {
        *error = "the sound converted to " + std::to_string(c.rate ? c.rate : sound->rate) +
                 " Hz would be too long for a Quarv track (over 4 GB of samples); convert it to a lower rate with /r.";
        return false;
    }
    // The rate is checked after conversion because a c.rate of 0 keeps the input's rate, and that
    // rate may be above 65535.
    if (sound->rate > kMostTrackRate) {
        *error = "the sound's rate of " + std::to_string(sound->rate) +
                 " Hz is too high for a Quarv track; convert it with /r (at most 65535).";
        return false;
    }
    return true;
}
