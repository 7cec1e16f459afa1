// The pinned encodes: each case encodes a small generated clip through the
// public interface, and a hash of the whole file must equal the value
// recorded when the case was added. Every build runs the same table (the
// native and 32-bit Linux builds under GoogleTest, the Windows builds as a
// plain program under Wine), so a file never depends on which build wrote
// it. A changed hash means the coded stream changed; only a deliberate
// change of the format or of the encoder's choices may update a value here,
// and the commit must say why.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "quarvmake.h"
#include "tests/support/test_clips.h"

struct GoldenCase {
    const char *name;  // the coding path the case pins
    ClipSpec clip;
    uint32_t formatCode;
    uint32_t bytesPerFrame;
    int32_t keyInterval;
    uint32_t audioSetting;  // 0: no sound; else the track's compression setting
    int32_t threads;
    uint64_t hash;
};

// Format codes: 0 colour, 100 greyscale (no chroma), 1000 colour with alpha.
// Audio settings below 100 choose the transform coder, from 100 the real-FFT one.
inline constexpr GoldenCase kGoldenCases[] = {
    // Colour at a mid rate: motion, run and residue candidates on all three
    // planes, a cut that forces intra blocks, one analysis thread.
    {"colour_mid_rate", {160, 120, 10, 6, false}, 0, 160 * 120 / 8, 0, 0, 1, 0x8a6cef61e62e41d7ull},
    // The same clip at a starved rate: the allocation drops most blocks to
    // skips and coarse quantisers, and the high-plane merge decides more.
    {"colour_low_rate", {160, 120, 10, 6, false}, 0, 160 * 120 / 64, 0, 0, 1, 0xbacc12dfb5bac443ull},
    // Two analysis threads must give the very bytes of one.
    {"colour_mid_rate_two_threads", {160, 120, 10, 6, false}, 0, 160 * 120 / 8, 0, 0, 2, 0x8a6cef61e62e41d7ull},
    // Greyscale: luma only, odd size padded to whole blocks, key frames
    // every third frame.
    {"greyscale_key_interval", {72, 56, 7, 0, false}, 100, 72 * 56 / 6, 3, 0, 1, 0x4430fd437a8cd202ull},
    // Alpha plane with shapes, at a generous rate (fine quantisers, raw and
    // pattern blocks).
    {"alpha_high_rate", {64, 48, 6, 0, true}, 1000, 64 * 48, 0, 0, 1, 0xcb5355d730bd9487ull},
    // An audio track beside colour video: audio packets inside the frame
    // records and their budget taken from the frame target; the transform
    // coder with its masking model and hearing threshold.
    {"colour_with_audio", {80, 48, 6, 0, false}, 0, 80 * 48 / 4, 0, 20, 1, 0x66182a0dc7414bb2ull},
    // The same with the real-FFT coder, whose tables come from sines and cosines.
    {"colour_with_fft_audio", {80, 48, 6, 0, false}, 0, 80 * 48 / 4, 0, 120, 1, 0x8a5ac237aeb7d81aull},
    // Four seconds of sound beside a tiny picture, at higher compression
    // levels: many blocks through the masking model of each coder, whose
    // logarithms and powers must round alike on every build.
    {"long_sound_transform_coder", {32, 16, 120, 0, false}, 0, 2000, 0, 50, 1, 0xfaec389be12f57e5ull},
    {"long_sound_fft_coder", {32, 16, 120, 0, false}, 0, 2000, 0, 170, 1, 0xa47958fe8823fc66ull},
};

inline uint64_t Fnv1a64(const std::vector<uint8_t> &bytes) {
    uint64_t hash = 0xCBF29CE484222325ull;
    for (uint8_t b : bytes) {
        hash ^= b;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

// A deterministic stereo tone with a little noise, so the audio coder has
// both tonal and broadband content to code.
inline uint32_t QUARV_CALL GoldenToneSource(void *, void *userData, void *buffer, uint32_t bytes) {
    uint32_t *phase = static_cast<uint32_t *>(userData);
    int16_t *samples = static_cast<int16_t *>(buffer);
    uint32_t seed = 777;
    for (uint32_t i = 0; i < bytes / 2; ++i, ++*phase) {
        seed = seed * 1103515245 + 12345;
        int32_t saw = static_cast<int32_t>((*phase * 37) % 2000) - 1000;
        int32_t noise = static_cast<int32_t>((seed >> 16) & 0xFF) - 128;
        samples[i] = static_cast<int16_t>(saw * 8 + noise);
    }
    return bytes;
}

// Encodes the case to path and returns the file's bytes (empty on failure).
inline std::vector<uint8_t> EncodeGoldenCase(const GoldenCase &g, const char *path) {
    const ClipSpec &c = g.clip;
    uint32_t phase = 0;
    AudioTrackDesc track{3, 22050, 16, 2, g.audioSetting, &phase, GoldenToneSource};
    bool audio = g.audioSetting != 0;
    int32_t before = QuarvMakeSetMaxCPUs(g.threads);
    EncoderInstance *e = QuarvMake(path, static_cast<int32_t>(c.width * 4), c.width, c.height, c.frames, g.keyInterval,
                                   g.formatCode, 30, 1, audio ? 1 : 0, audio ? &track : nullptr, 4, nullptr);
    std::vector<uint8_t> bytes;
    if (e) {
        for (uint32_t f = 0; f < c.frames; ++f) {
            std::vector<uint32_t> pixels = RenderClipFrame(c, f);
            QuarvMakePutVideo(e, g.bytesPerFrame, g.bytesPerFrame * 4, 0, pixels.data());
        }
        if (QuarvMakeClose(e, 0) > 0) {
            if (FILE *f = fopen(path, "rb")) {
                uint8_t chunk[65536];
                size_t n;
                while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
                fclose(f);
            }
        }
    }
    QuarvMakeSetMaxCPUs(before);
    return bytes;
}
