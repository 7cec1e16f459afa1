// Turning a source's samples into the sound a track stores: a range in
// milliseconds, the channel count, the sample rate and 8-bit precision.
// Samples are interleaved 16-bit values throughout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct PcmSound {
    std::vector<int16_t> samples;
    uint32_t rate;
    uint32_t channels;
};

// Keeps [startMs, endMs); endMs 0 means to the end.
void CutRange(PcmSound *sound, uint32_t startMs, uint32_t endMs);
// Keeps sample frames [first, last) (per channel), clipped to the sound.
void CutFrames(PcmSound *sound, size_t first, size_t last);
// Stereo to mono averages the two channels; mono to stereo doubles it.
void ConvertChannels(PcmSound *sound, uint32_t channels);
// Linear interpolation between neighbouring samples.
void Resample(PcmSound *sound, uint32_t rate);
// Rounds every sample to the 256 steps of an 8-bit sample.
void ReduceTo8Bits(PcmSound *sound);
// The toolkit's conversions in their order: channels, then rate, then 8-bit
// precision when bitsPerSample is 8. A channel count or rate of 0 keeps the
// sound's.
void ConvertSound(PcmSound *sound, uint32_t channels, uint32_t rate, uint32_t bitsPerSample);
