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

// The most PCM bytes a track takes in: its count of them is a 32-bit word.
constexpr uint64_t kMostTrackPcmBytes = 0xFFFFFFFC;

// Keeps [startMs, endMs); endMs 0 means to the end.
void CutRange(PcmSound *sound, uint32_t startMs, uint32_t endMs);
// Keeps sample frames [first, last) (per channel), clipped to the sound.
void CutFrames(PcmSound *sound, uint64_t first, uint64_t last);
// Stereo to mono averages the two channels; mono to stereo doubles it.
void ConvertChannels(PcmSound *sound, uint32_t channels);
// Linear interpolation between neighbouring samples. False, leaving the
// sound as it was, when it would grow past kMostTrackPcmBytes.
bool Resample(PcmSound *sound, uint32_t rate);
// Rounds every sample to the 256 steps of an 8-bit sample.
void ReduceTo8Bits(PcmSound *sound);
// The toolkit's conversions in their order: channels, then rate, then 8-bit
// precision when bitsPerSample is 8. A channel count or rate of 0 keeps the
// sound's. False, leaving the sound as it was, when it would grow past
// kMostTrackPcmBytes.
bool ConvertSound(PcmSound *sound, uint32_t channels, uint32_t rate, uint32_t bitsPerSample);
// The bytes of 16-bit PCM ConvertSound would make, worked out without
// converting; past 64 bits it stays at UINT64_MAX.
uint64_t ConvertedPcmBytes(const PcmSound &sound, uint32_t channels, uint32_t rate);
