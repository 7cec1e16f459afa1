// Speed of the audio transform coder in seconds of audio coded per second,
// per transform (DCT per channel, or one real DFT of the interleaved
// channels) and per block size, and of our decoder rebuilding the PCM.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "decoder/audio/audio_bit_reader.h"
#include "decoder/audio/audio_block_parser.h"
#include "decoder/audio/audio_synthesis.h"
#include "encoder/audio/audio_coder.h"

namespace {

// Two tones and some noise: every band has something in it, as in music.
std::vector<uint8_t> SoundBytes(uint32_t rate, uint32_t channels, uint32_t frames) {
    // The seed depends only on rate and channels, so both benchmarks of a mode code the same sound
    // on every run.
    std::mt19937 rng(rate + channels);
    std::normal_distribution<double> noise(0.0, 600.0);
    std::vector<uint8_t> bytes;
    for (uint32_t i = 0; i < frames; ++i)
        for (uint32_t c = 0; c < channels; ++c) {
            // Channel c carries a tone at 440 + 110c Hz (440 Hz left, 550 Hz right in stereo), and
            // every channel shares the 3300 Hz tone and its own noise draw.
            double t = static_cast<double>(i) / rate;
            double v = 7000 * std::sin(2 * 3.14159265 * (440 + 110 * c) * t) +
                       3000 * std::sin(2 * 3.14159265 * 3300 * t) + noise(rng);
            // The rounded sample is taken as int16_t, then as uint16_t so its two's-complement
            // bits can be split low byte first, giving interleaved 16-bit little-endian PCM.
            auto s = static_cast<uint16_t>(static_cast<int16_t>(std::lround(v)));
            bytes.push_back(static_cast<uint8_t>(s));
            bytes.push_back(static_cast<uint8_t>(s >> 8));
        }
    return bytes;
}

using CoderPtr = std::unique_ptr<AudioCoder, void (*)(AudioCoder *)>;

// Codes one second of sound block after block, as the packet writer does.
void CodeOneSecond(AudioCoder *coder, const std::vector<uint8_t> &pcm, uint32_t level,
                   std::vector<std::vector<uint8_t>> *blocks) {
    size_t at = 0;
    // The coder hands out its own input slot each time, so the copy is limited to the room it
    // reports; the last block may be shorter.
    while (at < pcm.size()) {
        uint8_t *slot = AudioCoderInputSlot(coder);
        size_t room = AudioCoderInputRoom(coder);
        size_t got = std::min(room, pcm.size() - at);
        std::memcpy(slot, pcm.data() + at, got);
        // The byte count actually copied is passed, not the room, so a short final block is coded
        // as short.
        AudioBlockOutput out = EncodeAudioBlock(coder, static_cast<uint32_t>(got), level);
        // Only the decoding benchmark keeps the coded blocks; the coding benchmark passes null and
        // times coding alone.
        if (blocks) blocks->emplace_back(out.bytes, out.bytes + out.length);
        benchmark::DoNotOptimize(out.bytes);
        at += got;
    }
}

// Arguments: sample rate, channels, 1 for the DCT, level.
void BM_AudioCoding(benchmark::State &state) {
    auto rate = static_cast<uint32_t>(state.range(0)), channels = static_cast<uint32_t>(state.range(1));
    bool dct = state.range(2) != 0;
    auto level = static_cast<uint32_t>(state.range(3));
    // A frame count equal to the rate gives exactly one second; at 44100 Hz stereo that is 44100 ×
    // 2 × 2 = 176400 bytes.
    std::vector<uint8_t> pcm = SoundBytes(rate, channels, rate);
    for (auto _ : state) {
        // Creating the coder is left out of the timing, while each iteration still starts from a
        // newly created coder.
        state.PauseTiming();
        CoderPtr coder(CreateAudioCoder(rate, channels, dct), FreeAudioCoder);
        state.ResumeTiming();
        CodeOneSecond(coder.get(), pcm, level, nullptr);
    }
    // Each iteration codes one second of audio, so iterations divided by elapsed time reads as
    // seconds of audio per second.
    state.counters["audio_s_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(dct ? "DCT" : "real DFT");
}

void BM_AudioDecoding(benchmark::State &state) {
    auto rate = static_cast<uint32_t>(state.range(0)), channels = static_cast<uint32_t>(state.range(1));
    bool dct = state.range(2) != 0;
    std::vector<uint8_t> pcm = SoundBytes(rate, channels, rate);
    CoderPtr coder(CreateAudioCoder(rate, channels, dct), FreeAudioCoder);
    std::vector<std::vector<uint8_t>> blocks;
    // Coding happens once, before the timed loop, so only parsing and synthesis are measured.
    CodeOneSecond(coder.get(), pcm, static_cast<uint32_t>(state.range(3)), &blocks);
    auto decoder = std::make_unique<AudioTrackDecoder>();
    InitAudioTrackDecoder(decoder.get(), rate, channels, dct);
    auto values = std::make_unique<AudioBlockValues>();
    std::vector<uint8_t> out(kMaxAudioBlockBytes);
    for (auto _ : state) {
        // haveTail is cleared before every pass, since each pass replays the blocks from the
        // first.
        decoder->haveTail = false;
        for (const std::vector<uint8_t> &block : blocks) {
            AudioBitReader reader;
            StartAudioBitReader(&reader, block.data(), static_cast<uint32_t>(block.size()));
            ParseAudioBlock(&reader, decoder->layout, values.get());
            benchmark::DoNotOptimize(SynthesiseAudioBlock(decoder.get(), *values, out.data(), kMaxAudioBlockBytes));
        }
    }
    state.counters["audio_s_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(dct ? "DCT" : "real DFT");
}

void Modes(benchmark::internal::Benchmark *b) {
    b->ArgNames({"rate", "ch", "dct", "level"});
    // Both transforms run at three rate and channel shapes at level 4, then 44100 Hz stereo is
    // repeated at level 40 for each transform: eight argument sets in all.
    for (int dct : {1, 0}) {
        b->Args({44100, 2, dct, 4});
        b->Args({22050, 1, dct, 4});
        b->Args({11025, 1, dct, 4});
    }
    b->Args({44100, 2, 1, 40});
    b->Args({44100, 2, 0, 40});
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_AudioCoding)->Apply(Modes);
BENCHMARK(BM_AudioDecoding)->Apply(Modes);
