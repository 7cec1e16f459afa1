// The bit layout of coded audio blocks: float29, coefficient runs, and
// parse(write(values)) recovering every value, also on damaged input.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "decoder/audio/audio_block_parser.h"
#include "decoder/audio/audio_packet_parser.h"
#include "encoder/audio/audio_bit_writer.h"
#include "encoder/audio/audio_coder.h"

namespace {

// One pinned encoding: the 5-bit exponent, the 23-bit mantissa and the sign expected from
// Float29Word for a given float.
struct Float29Case {
    float value;
    uint32_t exponent, mantissa;
    bool negative;
};

// The word holds the exponent in bits 0 to 4, the mantissa in bits 5 to 27 and the sign in bit 28,
// and the bits above stay zero. The mantissa is the magnitude times 2^(23 - exponent). For
// example, 1000 has exponent 10, giving 1000 * 2^13 = 8192000; 0.25 has exponent 0, giving 2^21;
// 40000 has exponent 16, giving 40000 * 2^7 = 5120000. Each case must also decode back exactly.
TEST(AudioFloat29, PinnedValues) {
    const Float29Case cases[] = {
        {1000.0f, 10, 8192000, false},
        {-0.25f, 0, 2097152, true},
        // 40000 >= 32768: bit length of 40000 >> 15 plus 15.
        {40000.0f, 16, 5120000, false},
        {0.0f, 0, 0, false},
        {1.0f, 1, 4194304, false},
    };
    for (const Float29Case &c : cases) {
        uint32_t word = Float29Word(c.value);
        EXPECT_EQ(word & 31u, c.exponent) << c.value;
        EXPECT_EQ((word >> 5) & 0x7FFFFFu, c.mantissa) << c.value;
        EXPECT_EQ((word >> 28) & 1u, c.negative ? 1u : 0u) << c.value;
        EXPECT_EQ(word >> 29, 0u) << c.value;
        EXPECT_EQ(Float29Value(word), c.value);
    }
}

// This checks 20000 magnitudes from 2^-6 to 2^21, alternating in sign. Above 0.5 the round trip
// must stay within a relative 2^-21; below 0.5 it must stay within an absolute 2^-23.
TEST(AudioFloat29, KeepsAbout23SignificantBits) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> logMagnitude(-6.0f, 21.0f);
    for (int i = 0; i < 20000; ++i) {
        float x = std::exp2(logMagnitude(rng)) * (i & 1 ? -1.0f : 1.0f);
        float back = Float29Value(Float29Word(x));
        // Values below 0.5 get exponent 0 and lose their low bits.
        float tolerance = std::fabs(x) < 0.5f ? std::ldexp(1.0f, -23) : std::fabs(x) * std::ldexp(1.0f, -21);
        ASSERT_NEAR(back, x, tolerance) << x;
    }
}

// The inputs reach from just under 2^24 up to infinity. Whatever exponent or mantissa such an
// input gets, it must never set the sign bit or any bit above it.
TEST(AudioFloat29, HugeValuesSaturateInsteadOfSpillingIntoTheSign) {
    for (float x : {1.6777215e7f, 3.0e9f, INFINITY}) {
        uint32_t word = Float29Word(x);
        EXPECT_EQ((word >> 28) & 1u, 0u) << x;
        EXPECT_EQ(word >> 29, 0u) << x;
    }
}

// Reads fields back one by one, independently of the block parser.
struct FieldReader {
    AudioBitReader r;
    explicit FieldReader(const std::vector<uint8_t> &bytes) {
        StartAudioBitReader(&r, bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    uint32_t Get(uint32_t count) { return GetAudioBits(&r, count); }
};

// There are 168 values, which make 21 groups of 8. The first 20 groups repeat -5, 0, 4, whose
// largest magnitude, 5, needs 3 bits. The last group is zero apart from 17, which needs 5 bits.
TEST(AudioCoefficientRuns, TwentyGroupsOfOneWidthThenAWiderOne) {
    // 20 groups whose largest magnitude has 3 bits, then one with 5 bits.
    std::vector<int16_t> q(21 * 8, 0);
    for (size_t i = 0; i < 160; ++i) q[i] = static_cast<int16_t>(i % 3 == 0 ? -5 : i % 3 == 1 ? 0 : 4);
    q[165] = 17;
    std::vector<uint8_t> bytes(1024);
    BitWriter w;
    BitWriterInit(&w, bytes.data(), bytes.size());
    PutCoefficientRuns(&w, q.data(), static_cast<uint32_t>(q.size()));
    BitWriterFinish(&w);
    FieldReader in(bytes);
    size_t index = 0;
    // Each coefficient is its magnitude in width bits, followed by one sign bit (1 when negative)
    // only when the magnitude is non-zero.
    auto expectCoefficients = [&](size_t count, uint32_t width) {
        for (size_t i = 0; i < count; ++i, ++index) {
            uint32_t magnitude = in.Get(width);
            ASSERT_EQ(magnitude, static_cast<uint32_t>(std::abs(q[index]))) << index;
            if (magnitude != 0) {
                ASSERT_EQ(in.Get(1), q[index] < 0 ? 1u : 0u) << index;
            }
        }
    };
    // r = 13: 16 groups.
    EXPECT_EQ(in.Get(1), 1u);
    EXPECT_EQ(in.Get(4), 13u);
    EXPECT_EQ(in.Get(4), 3u);
    expectCoefficients(128, 3);
    // r = 2: the remaining 4 groups of width 3.
    EXPECT_EQ(in.Get(1), 1u);
    EXPECT_EQ(in.Get(4), 2u);
    EXPECT_EQ(in.Get(4), 3u);
    expectCoefficients(32, 3);
    // The wider group alone.
    EXPECT_EQ(in.Get(1), 0u);
    EXPECT_EQ(in.Get(4), 5u);
    expectCoefficients(8, 5);
    EXPECT_FALSE(in.r.error);
}

TEST(AudioCoefficientRuns, AllZeroGroupsCarryNoCoefficientBits) {
    // 2046 zeros: runs of 64, 64, 64, 64 groups then the rest (255 + 1 groups).
    std::vector<int16_t> q(2046, 0);
    // The buffer is never finished, because only the writer's bit position is checked. Each
    // all-zero run costs just its 9-bit header, because a width of 0 writes no coefficient bits.
    std::vector<uint8_t> bytes(64);
    BitWriter w;
    BitWriterInit(&w, bytes.data(), bytes.size());
    PutCoefficientRuns(&w, q.data(), static_cast<uint32_t>(q.size()));
    // 4 runs of 64 groups (9 bits each) cover all 256 groups.
    EXPECT_EQ(BitWriterPosition(&w), 36u);
}

struct RoundTripCase {
    uint32_t rate, channels;
    bool useDct;
};
// The cases cover the DCT and non-DCT layouts at several rates, in mono and in stereo.
const RoundTripCase kRoundTripCases[] = {
    {44100, 2, true}, {44100, 2, false}, {22050, 1, true}, {11025, 2, false}, {8000, 1, false}, {32000, 2, true},
};

// Random values with the structure real blocks have: stretches of equal
// widths, silent stretches, the extremes.
void RandomValues(const AudioLayout &l, std::mt19937 &rng, AudioBlockValues *v) {
    *v = AudioBlockValues{};
    // Stretches run from 1 to 700 coefficients, and a quarter of them are silent. Widths go up to
    // 15 bits, and a stretch of width 15 sometimes holds the extreme 32767.
    std::uniform_int_distribution<int> width(0, 15), stretch(1, 700), coin(0, 3);
    std::uniform_real_distribution<float> value(-2.0e6f, 2.0e6f);
    for (uint32_t t = 0; t < l.transforms; ++t) {
        v->x0[t] = value(rng);
        v->x1[t] = value(rng) * 1e-6f;
        for (uint32_t i = 0; i < l.bands; ++i) v->bandIndex[t][i] = static_cast<uint8_t>(rng());
        // Filling starts at index 2 of each transform, and ExpectSameValues compares from index 2
        // as well.
        for (uint32_t j = 2; j < l.n;) {
            int w = coin(rng) == 0 ? 0 : width(rng);
            uint32_t end = std::min(l.n, j + static_cast<uint32_t>(stretch(rng)));
            for (; j < end; ++j) {
                int magnitude = w == 0 ? 0 : static_cast<int>(rng() % (1u << w));
                if (w == 15 && coin(rng) == 0) magnitude = 32767;
                v->q[t * l.n + j] = static_cast<int16_t>(rng() & 1 ? -magnitude : magnitude);
            }
        }
    }
}

void ExpectSameValues(const AudioLayout &l, const AudioBlockValues &written, const AudioBlockValues &parsed) {
    for (uint32_t t = 0; t < l.transforms; ++t) {
        // x0 and x1 travel as float29 words, so the parsed values are compared exactly with the
        // written values after their own float29 round trip.
        EXPECT_EQ(parsed.x0[t], Float29Value(Float29Word(written.x0[t])));
        EXPECT_EQ(parsed.x1[t], Float29Value(Float29Word(written.x1[t])));
        for (uint32_t i = 0; i < l.bands; ++i)
            ASSERT_EQ(parsed.bandIndex[t][i], written.bandIndex[t][i]) << "band " << i;
        for (uint32_t j = 2; j < l.n; ++j)
            ASSERT_EQ(parsed.q[t * l.n + j], written.q[t * l.n + j]) << "t " << t << " j " << j;
    }
}

TEST(AudioBlockBits, ParseRecoversEveryWrittenValue) {
    std::mt19937 rng(77);
    auto written = std::make_unique<AudioBlockValues>();
    auto parsed = std::make_unique<AudioBlockValues>();
    for (const RoundTripCase &c : kRoundTripCases) {
        AudioLayout l;
        ASSERT_TRUE(ComputeAudioLayout(c.rate, c.channels, c.useDct, &l));
        for (int trial = 0; trial < 20; ++trial) {
            SCOPED_TRACE(testing::Message() << c.rate << " Hz dct " << c.useDct << " trial " << trial);
            RandomValues(l, rng, written.get());
            std::vector<uint8_t> bytes(MaxAudioBlockBytes(l));
            uint32_t length = WriteAudioBlockBits(l, *written, bytes.data(), static_cast<uint32_t>(bytes.size()));
            // A block is always a whole number of 32-bit words. The parser must consume exactly
            // that length, neither stopping short nor reading on.
            ASSERT_EQ(length % 4, 0u);
            bytes.resize(length);
            AudioBitReader r;
            StartAudioBitReader(&r, bytes.data(), length);
            ASSERT_TRUE(ParseAudioBlock(&r, l, parsed.get()));
            EXPECT_EQ(r.position, length) << "parse stops at the block's last word";
            ExpectSameValues(l, *written, *parsed);
        }
    }
}

TEST(AudioBlockBits, WorstCaseFitsTheBoundAndTheCodersOutputBuffer) {
    auto v = std::make_unique<AudioBlockValues>();
    for (const RoundTripCase &c : kRoundTripCases) {
        AudioLayout l;
        ASSERT_TRUE(ComputeAudioLayout(c.rate, c.channels, c.useDct, &l));
        // Largest magnitudes, once in long runs and once with every group of
        // its own width (a run header per group).
        for (bool alternate : {false, true}) {
            for (uint32_t j = 0; j < kMaxAudioTransform; ++j) {
                // With alternate set, every other group of 8 (counted from index 2) holds 16383
                // instead of 32767. Neighbouring groups then need 14 and 15 bits, which forces a
                // run header for each group.
                int magnitude = alternate && ((j - 2) / 8) % 2 ? 16383 : 32767;
                v->q[j] = static_cast<int16_t>(j & 1 ? -magnitude : magnitude);
            }
            std::vector<uint8_t> bytes(MaxAudioBlockBytes(l));
            uint32_t length = WriteAudioBlockBits(l, *v, bytes.data(), static_cast<uint32_t>(bytes.size()));
            EXPECT_LE(length, MaxAudioBlockBytes(l));
            if (alternate) {
                // length * 33 / 32 >= bound means the alternating worst case comes within about
                // 1/32 of MaxAudioBlockBytes, so the bound is not loose.
                EXPECT_GE(length * 33 / 32, MaxAudioBlockBytes(l)) << "the bound is close";
            }
        }
        EXPECT_LE(MaxAudioBlockBytes(l), sizeof(AudioCoder::output));
    }
}

TEST(AudioBlockBits, DamagedBlocksNeverReadPastTheirBuffer) {
    std::mt19937 rng(91);
    auto written = std::make_unique<AudioBlockValues>();
    auto parsed = std::make_unique<AudioBlockValues>();
    AudioLayout l;
    ASSERT_TRUE(ComputeAudioLayout(44100, 2, true, &l));
    RandomValues(l, rng, written.get());
    std::vector<uint8_t> whole(MaxAudioBlockBytes(l));
    whole.resize(WriteAudioBlockBits(l, *written, whole.data(), static_cast<uint32_t>(whole.size())));
    // Every truncation to whole words is detected; each copy is exactly
    // sized so that the address sanitizer sees any read past it.
    for (size_t size = 0; size < whole.size(); size += 4) {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        AudioBitReader r;
        StartAudioBitReader(&r, cut.data(), static_cast<uint32_t>(cut.size()));
        // Every prefix shorter than the full block, including the empty one, must fail to parse
        // and leave the reader's position within the prefix.
        ASSERT_FALSE(ParseAudioBlock(&r, l, parsed.get())) << size;
        ASSERT_LE(r.position, size);
    }
    // For random noise the parse result is ignored. Only the reader staying inside its buffer is
    // checked.
    for (int trial = 0; trial < 300; ++trial) {
        std::vector<uint8_t> noise(rng() % 9000);
        for (uint8_t &b : noise) b = static_cast<uint8_t>(rng());
        AudioBitReader r;
        StartAudioBitReader(&r, noise.data(), static_cast<uint32_t>(noise.size()));
        ParseAudioBlock(&r, l, parsed.get());
        ASSERT_LE(r.position, noise.size());
    }
}

// A packet record, whether OpenAudioPacket should accept it, and the totalBytes it should then
// report.
struct FramingCase {
    const char *what;
    std::vector<uint8_t> bytes;
    bool opens;
    uint32_t totalBytes;
};

// The first four bytes are a little-endian length. It must be a multiple of 4 and fit in the
// record after itself, and totalBytes is then 4 + length. For example, {4, 0, 0, 0, ...} of 8
// bytes gives 8, and length 0 gives 4 even with two bytes left over. 12 in an 8-byte record and
// 0xFFFFFFFC are both refused.
TEST(AudioPacketFraming, LengthWordsThatDoNotFitAreRefused) {
    const FramingCase cases[] = {
        {"empty", {}, false, 0},
        {"three bytes", {0, 0, 0}, false, 0},
        {"no audio", {0, 0, 0, 0, 9, 9}, true, 4},
        {"length not a multiple of 4", {6, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, 0},
        {"length past the record", {12, 0, 0, 0, 1, 0, 0, 0}, false, 0},
        {"length near 2^32", {0xFC, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0}, false, 0},
        {"count only, no blocks", {4, 0, 0, 0, 0, 1, 0, 0}, true, 8},
    };
    for (const FramingCase &c : cases) {
        AudioPacketReader p;
        EXPECT_EQ(OpenAudioPacket(&p, c.bytes.data(), static_cast<uint32_t>(c.bytes.size())), c.opens) << c.what;
        if (c.opens) {
            EXPECT_EQ(p.totalBytes, c.totalBytes) << c.what;
            EXPECT_TRUE(AudioPacketComplete(p)) << c.what;
        }
    }
}

}  // namespace
