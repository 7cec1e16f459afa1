#include "tools/common/pcm_convert.h"

#include <algorithm>
#include <cstdint>

namespace {
size_t FrameAt(const PcmSound &s, uint32_t ms) { return static_cast<size_t>(uint64_t{ms} * s.rate / 1000); }
}  // namespace

void CutRange(PcmSound *sound, uint32_t startMs, uint32_t endMs) {
    CutFrames(sound, FrameAt(*sound, startMs), endMs ? FrameAt(*sound, endMs) : SIZE_MAX);
}

void CutFrames(PcmSound *sound, size_t first, size_t last) {
    size_t frames = sound->samples.size() / sound->channels;
    first = std::min(first, frames);
    last = std::min(last, frames);
    if (last < first) last = first;
    std::vector<int16_t> kept(sound->samples.begin() + static_cast<long>(first * sound->channels),
                              sound->samples.begin() + static_cast<long>(last * sound->channels));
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

void Resample(PcmSound *sound, uint32_t rate) {
    if (rate == sound->rate || sound->samples.empty()) {
        sound->rate = rate;
        return;
    }
    const uint32_t c = sound->channels;
    size_t frames = sound->samples.size() / c;
    size_t outFrames = static_cast<size_t>(uint64_t{frames} * rate / sound->rate);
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
}

void ReduceTo8Bits(PcmSound *sound) {
    for (int16_t &v : sound->samples) {
        int32_t rounded = (v + 128) & ~0xFF;
        v = static_cast<int16_t>(std::min(rounded, 0x7F00));
    }
}

void ConvertSound(PcmSound *sound, uint32_t channels, uint32_t rate, uint32_t bitsPerSample) {
    ConvertChannels(sound, channels ? channels : sound->channels);
    Resample(sound, rate ? rate : sound->rate);
    if (bitsPerSample == 8) ReduceTo8Bits(sound);
}
