#include "tools/common/pcm_convert.h"

#include <algorithm>
#include <cstdint>

namespace {
// The largest sound held at once: what a track takes, within what a vector
// of samples can address.
constexpr uint64_t kMostSamples = std::min<uint64_t>(kMostTrackPcmBytes / 2, PTRDIFF_MAX / sizeof(int16_t));

uint64_t FrameAt(const PcmSound &s, uint32_t ms) { return uint64_t{ms} * s.rate / 1000; }

// frames * to / from, rounded down, in 64 bits for any frame count; past
// them it stays at UINT64_MAX.
uint64_t ScaledFrames(uint64_t frames, uint32_t to, uint32_t from) {
    uint64_t whole = frames / from, rest = frames % from;
    if (to != 0 && whole > (UINT64_MAX - to) / to) return UINT64_MAX;
    return whole * to + rest * to / from;
}

uint64_t SaturatedProduct(uint64_t a, uint64_t b) { return b != 0 && a > UINT64_MAX / b ? UINT64_MAX : a * b; }

// A conversion may lengthen a sound up to what a track takes; one that
// shortens it allocates less than is held already.
bool MayHold(uint64_t heldSamples, uint64_t convertedSamples) {
    return convertedSamples <= std::max(kMostSamples, heldSamples);
}
}  // namespace

void CutRange(PcmSound *sound, uint32_t startMs, uint32_t endMs) {
    CutFrames(sound, FrameAt(*sound, startMs), endMs ? FrameAt(*sound, endMs) : UINT64_MAX);
}

void CutFrames(PcmSound *sound, uint64_t first, uint64_t last) {
    size_t frames = sound->samples.size() / sound->channels;
    size_t from = static_cast<size_t>(std::min<uint64_t>(first, frames));
    size_t to = static_cast<size_t>(std::min<uint64_t>(std::max(first, last), frames));
    std::vector<int16_t> kept(sound->samples.begin() + static_cast<long>(from * sound->channels),
                              sound->samples.begin() + static_cast<long>(to * sound->channels));
    sound->samples.swap(kept);
}

void ConvertChannels(PcmSound *sound, uint32_t channels) {
    if (channels == sound->channels) return;
    std::vector<int16_t> &in = sound->samples;
    std::vector<int16_t> out;
    if (channels == 1) {
        out.resize(in.size() / 2);
        for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<int16_t>((in[2 * i] + in[2 * i + 1]) / 2);
    } else {
        out.resize(in.size() * 2);
        for (size_t i = 0; i < in.size(); ++i) out[2 * i] = out[2 * i + 1] = in[i];
    }
    in.swap(out);
    sound->channels = channels;
}

bool Resample(PcmSound *sound, uint32_t rate) {
    if (rate == sound->rate || sound->samples.empty()) {
        sound->rate = rate;
        return true;
    }
    const uint32_t c = sound->channels;
    size_t frames = sound->samples.size() / c;
    uint64_t newFrames = ScaledFrames(frames, rate, sound->rate);
    if (!MayHold(sound->samples.size(), SaturatedProduct(newFrames, c))) return false;
    auto outFrames = static_cast<size_t>(newFrames);
    std::vector<int16_t> out(outFrames * c);
    for (size_t j = 0; j < outFrames; ++j) {
        // Position j * inRate / outRate in input frames, as a whole and a
        // fraction in 1/outRate steps.
        uint64_t scaled = uint64_t{j} * sound->rate;
        size_t i = static_cast<size_t>(scaled / rate);
        int64_t fraction = static_cast<int64_t>(scaled % rate);
        size_t next = std::min(i + 1, frames - 1);
        for (uint32_t ch = 0; ch < c; ++ch) {
            int64_t a = sound->samples[i * c + ch], b = sound->samples[next * c + ch];
            out[j * c + ch] = static_cast<int16_t>(a + (b - a) * fraction / static_cast<int64_t>(rate));
        }
    }
    sound->samples.swap(out);
    sound->rate = rate;
    return true;
}

void ReduceTo8Bits(PcmSound *sound) {
    for (int16_t &v : sound->samples) {
        int32_t rounded = (v + 128) & ~0xFF;
        v = static_cast<int16_t>(std::min(rounded, 0x7F00));
    }
}

bool ConvertSound(PcmSound *sound, uint32_t channels, uint32_t rate, uint32_t bitsPerSample) {
    // Checked before converting: a sound declared at 1 Hz and resampled up
    // would otherwise ask for far more memory than there is.
    if (!MayHold(sound->samples.size(), ConvertedPcmBytes(*sound, channels, rate) / 2)) return false;
    ConvertChannels(sound, channels ? channels : sound->channels);
    Resample(sound, rate ? rate : sound->rate);
    if (bitsPerSample == 8) ReduceTo8Bits(sound);
    return true;
}

uint64_t ConvertedPcmBytes(const PcmSound &sound, uint32_t channels, uint32_t rate) {
    uint64_t frames = sound.samples.size() / sound.channels;
    if (rate != 0 && !sound.samples.empty()) frames = ScaledFrames(frames, rate, sound.rate);
    return SaturatedProduct(frames, uint64_t{channels ? channels : sound.channels} * 2);
}
