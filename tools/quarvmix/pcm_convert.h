// Turning a WAV file's samples into the sound a track stores: a range in
// milliseconds, the channel count, the sample rate and 8-bit precision.
// Samples are interleaved 16-bit values throughout.
#pragma once

#include <cstdint>
#include <vector>

struct PcmSound {
    std::vector<int16_t> samples;
    uint32_t rate;
    uint32_t channels;
};

// Keeps [startMs, endMs); endMs 0 means to the end.
void CutRange(PcmSound *sound, uint32_t startMs, uint32_t endMs);
// Stereo to mono averages the two channels; mono to stereo doubles it.
void ConvertChannels(PcmSound *sound, uint32_t channels);
// Linear interpolation between neighbouring samples.
void Resample(PcmSound *sound, uint32_t rate);
// Rounds every sample to the 256 steps of an 8-bit sample.
void ReduceTo8Bits(PcmSound *sound);
