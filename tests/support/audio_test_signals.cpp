/*
 * Makes the audio coder tests' material. MakeSignal builds interleaved 16-bit signals of four
 * kinds, rounded and clamped per sample. The random generator is seeded, so one seed always gives
 * the same speech-like noise. PcmBytes turns samples into little-endian bytes, and
 * ReadBufferSource hands a BufferSource's bytes out in order. SignalToNoiseDb compares a decoded
 * signal with its reference.
 */
#include "support/audio_test_signals.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Channel 0 gets 440 Hz and every other channel 660 Hz, plus the third harmonic. The peak is at
// most 13000, so the clamp never touches it.
double Tones(double t, uint32_t channel) {
    double base = channel == 0 ? 440.0 : 660.0;
    return 9000.0 * std::sin(2 * kPi * base * t) + 4000.0 * std::sin(2 * kPi * 3.0 * base * t + 0.3);
}

// A sweep from 100 Hz up to 8 kHz in a second, and down again.
double Chirp(double t, uint32_t channel) {
    // The pattern repeats every two seconds: sweep rises from 0 to 1 in the first second, then
    // falls back. The frequency is the phase's slope over 2 pi, 100 + 7900 * sweep Hz, so 100 Hz
    // at sweep 0 and 8000 Hz at sweep 1.
    double phaseTime = std::fmod(t, 2.0);
    double sweep = phaseTime < 1.0 ? phaseTime : 2.0 - phaseTime;
    double phase = 2 * kPi * (100.0 * sweep + 3950.0 * sweep * sweep);
    return 12000.0 * std::sin(phase + channel * 0.5);
}

}  // namespace

std::vector<int16_t> MakeSignal(SignalKind kind, uint32_t rate, uint32_t channels, double seconds, uint32_t seed) {
    // The frame count is truncated: at 8000 Hz, 0.3333 seconds gives 2666 frames.
    size_t frames = static_cast<size_t>(rate * seconds);
    std::vector<int16_t> out(frames * channels);
    std::mt19937 rng(seed);
    std::normal_distribution<double> noise(0.0, 1.0);
    // Speech-like: noise through a resonance that moves, under a syllable
    // envelope of about four beats a second.
    double low[2] = {0, 0}, band[2] = {0, 0};
    for (size_t f = 0; f < frames; ++f) {
        double t = static_cast<double>(f) / rate;
        for (uint32_t c = 0; c < channels; ++c) {
            double v = 0;
            switch (kind) {
            case SIGNAL_TONES: v = Tones(t, c); break;
            case SIGNAL_CHIRP: v = Chirp(t, c); break;
            case SIGNAL_SPEECHLIKE: {
                // The resonance moves between 500 and 2000 Hz at 1.3 Hz. Capping it at rate / 4
                // keeps g at most 2 sin(pi/4), about 1.41: at 8000 Hz a centre of 2000 Hz reaches
                // exactly that.
                double centre = 500.0 + 1500.0 * (0.5 + 0.5 * std::sin(2 * kPi * 1.3 * t));
                double g = 2.0 * std::sin(kPi * std::min(centre, rate / 4.0) / rate);
                // This is a state-variable filter with damping 0.3. band is the band-pass output
                // fed by the scaled noise, and low is its low-pass partner.
                low[c] += g * band[c];
                band[c] += g * (noise(rng) * 3000.0 - low[c] - 0.3 * band[c]);
                double envelope = 0.5 + 0.5 * std::sin(2 * kPi * 4.0 * t);
                v = band[c] * envelope;
                break;
            }
            case SIGNAL_SILENCE: v = 0; break;
            }
            // Clamping before rounding makes loud values saturate at the 16-bit limits instead of
            // wrapping.
            out[f * channels + c] = static_cast<int16_t>(std::lround(std::clamp(v, -32768.0, 32767.0)));
        }
    }
    return out;
}

std::vector<uint8_t> PcmBytes(const std::vector<int16_t> &samples) {
    std::vector<uint8_t> bytes(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        // The unsigned cast keeps the two's-complement bits, so -2 becomes 0xFFFE and is stored as
        // FE then FF.
        uint16_t bits = static_cast<uint16_t>(samples[i]);
        bytes[2 * i] = static_cast<uint8_t>(bits);
        bytes[2 * i + 1] = static_cast<uint8_t>(bits >> 8);
    }
    return bytes;
}

uint32_t QUARV_CALL ReadBufferSource(void *status, void *userData, void *buffer, uint32_t bytes) {
    auto *source = static_cast<BufferSource *>(userData);
    ++source->calls;
    // Each call gives the smaller of the request and what is left, then 0 once the buffer is used
    // up. status is not read.
    uint32_t give = std::min(bytes, source->size - source->position);
    if (give > 0) std::memcpy(buffer, source->data + source->position, give);
    source->position += give;
    return give;
}

double SignalToNoiseDb(const int16_t *reference, const int16_t *decoded, size_t count) {
    double signal = 0, error = 0;
    for (size_t i = 0; i < count; ++i) {
        double d = static_cast<double>(reference[i]) - decoded[i];
        signal += static_cast<double>(reference[i]) * reference[i];
        error += d * d;
    }
    // Identical inputs give +infinity. A silent reference with any error gives log10(0), that is
    // -infinity.
    if (error == 0) return std::numeric_limits<double>::infinity();
    return 10.0 * std::log10(signal / error);
}
