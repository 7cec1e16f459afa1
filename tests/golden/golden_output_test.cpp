// Encoded files pinned byte for byte. Speed work on the analysis, the
// transforms and the bit-plane coders must leave every output byte as it
// was: each case encodes a small generated clip through the public
// interface and compares a hash of the whole file with the value recorded
// when the case was added. A changed hash means the coded stream changed;
// only a deliberate change of the format or of the encoder's choices may
// update a value here, and the commit must say why.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "quarvmake.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_clips.h"

namespace {

uint64_t Fnv1a64(const std::vector<uint8_t> &bytes) {
    uint64_t hash = 0xCBF29CE484222325ull;
    for (uint8_t b : bytes) {
        hash ^= b;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

// A deterministic stereo tone with a little noise, so the audio coder has
// both tonal and broadband content to code.
uint32_t QUARV_CALL ToneSource(void *, void *userData, void *buffer, uint32_t bytes) {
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

struct GoldenCase {
    const char *name;  // the coding path the case pins
    ClipSpec clip;
    uint32_t formatCode;
    uint32_t bytesPerFrame;
    int32_t keyInterval;
    bool audio;
    int32_t threads;
    uint64_t hash;
};

uint64_t EncodeAndHash(const GoldenCase &g, const std::string &name) {
    const ClipSpec &c = g.clip;
    uint32_t phase = 0;
    AudioTrackDesc track{3, 22050, 16, 2, 20, &phase, ToneSource};
    int32_t before = QuarvMakeSetMaxCPUs(g.threads);
    EncoderInstance *e = QuarvMake(name.c_str(), static_cast<int32_t>(c.width * 4), c.width, c.height, c.frames,
                                   g.keyInterval, g.formatCode, 30, 1, g.audio ? 1 : 0, g.audio ? &track : nullptr, 4,
                                   nullptr);
    EXPECT_NE(e, nullptr);
    for (uint32_t f = 0; f < c.frames; ++f) {
        std::vector<uint32_t> pixels = RenderClipFrame(c, f);
        QuarvMakePutVideo(e, g.bytesPerFrame, g.bytesPerFrame * 4, 0, pixels.data());
    }
    uint64_t size = QuarvMakeClose(e, 0);
    QuarvMakeSetMaxCPUs(before);
    EXPECT_GT(size, 0u);
    return Fnv1a64(ReadWholeFile(name));
}

void PrintTo(const GoldenCase &g, std::ostream *out) { *out << g.name; }

class GoldenOutput : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenOutput, FileHashIsPinned) {
    const GoldenCase &g = GetParam();
    TempDir dir;
    uint64_t hash = EncodeAndHash(g, dir.File("golden.qvx"));
    EXPECT_EQ(hash, g.hash) << g.name << ": 0x" << std::hex << hash;
}

// Format codes: 0 colour, 100 greyscale (no chroma), 1000 colour with alpha.
const GoldenCase kCases[] = {
    // Colour at a mid rate: motion, run and residue candidates on all three
    // planes, a cut that forces intra blocks, one analysis thread.
    {"colour_mid_rate", {160, 120, 10, 6, false}, 0, 160 * 120 / 8, 0, false, 1, 0x8a6cef61e62e41d7ull},
    // The same clip at a starved rate: the allocation drops most blocks to
    // skips and coarse quantisers, and the high-plane merge decides more.
    {"colour_low_rate", {160, 120, 10, 6, false}, 0, 160 * 120 / 64, 0, false, 1, 0xbacc12dfb5bac443ull},
    // Two analysis threads must give the very bytes of one.
    {"colour_mid_rate_two_threads", {160, 120, 10, 6, false}, 0, 160 * 120 / 8, 0, false, 2, 0x8a6cef61e62e41d7ull},
    // Greyscale: luma only, odd size padded to whole blocks, key frames
    // every third frame.
    {"greyscale_key_interval", {72, 56, 7, 0, false}, 100, 72 * 56 / 6, 3, false, 1, 0x4430fd437a8cd202ull},
    // Alpha plane with shapes, at a generous rate (fine quantisers, raw and
    // pattern blocks).
    {"alpha_high_rate", {64, 48, 6, 0, true}, 1000, 64 * 48, 0, false, 1, 0xcb5355d730bd9487ull},
    // An audio track beside colour video: audio packets inside the frame
    // records and their budget taken from the frame target.
    {"colour_with_audio", {80, 48, 6, 0, false}, 0, 80 * 48 / 4, 0, true, 1, 0x66182a0dc7414bb2ull},
};

INSTANTIATE_TEST_SUITE_P(Cases, GoldenOutput, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GoldenCase> &param) { return std::string(param.param.name); });

}  // namespace
