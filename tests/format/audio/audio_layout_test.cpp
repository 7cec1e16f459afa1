// Block geometry and bands per rate and transform kind, and the telling
// values of the coder's tables.
#include <gtest/gtest.h>

#include "format/audio/audio_layout.h"
#include "format/audio/audio_tables.h"

namespace {

// One row of expected layout values for a given rate, channel count and transform kind.
struct LayoutCase {
    uint32_t rate, channels;
    bool useDct;
    uint32_t n, transforms, blockBytes, overlapBytes, nyquist, bands;
};

// In every row blockBytes is n × transforms × 2 and overlapBytes is a sixteenth of it, as in 2048
// × 2 × 2 = 8192 and 512. With DCT, transforms equals channels and nyquist is rate/2 rounded up
// (11025 gives 5513). Without DCT, n doubles for stereo and nyquist is rate × channels / 2 (44100
// stereo gives 44100).
const LayoutCase kLayoutCases[] = {
    {44100, 2, true, 2048, 2, 8192, 512, 22050, 25},
    {44100, 2, false, 4096, 1, 8192, 512, 44100, 25},
    {44100, 1, true, 2048, 1, 4096, 256, 22050, 25},
    {48000, 2, true, 2048, 2, 8192, 512, 24000, 25},
    {32000, 1, true, 1024, 1, 2048, 128, 16000, 25},
    // The first band start at or above 11025 Hz is 12000, entry 23.
    {22050, 1, true, 1024, 1, 2048, 128, 11025, 23},
    {22050, 1, false, 1024, 1, 2048, 128, 11025, 23},
    {11025, 2, false, 1024, 1, 2048, 128, 11025, 23},
    {11025, 2, true, 512, 2, 2048, 128, 5513, 20},
    {8000, 1, true, 512, 1, 1024, 64, 4000, 18},
    {65535, 2, false, 4096, 1, 8192, 512, 65535, 25},
    {1, 1, true, 512, 1, 1024, 64, 1, 1},
};

TEST(AudioLayout, BlockSizesAndBandsPerRate) {
    for (const LayoutCase &c : kLayoutCases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " channels, dct " << c.useDct);
        AudioLayout l;
        ASSERT_TRUE(ComputeAudioLayout(c.rate, c.channels, c.useDct, &l));
        EXPECT_EQ(l.n, c.n);
        EXPECT_EQ(l.transforms, c.transforms);
        EXPECT_EQ(l.blockBytes, c.blockBytes);
        EXPECT_EQ(l.overlapBytes, c.overlapBytes);
        EXPECT_EQ(l.nyquist, c.nyquist);
        EXPECT_EQ(l.bands, c.bands);
        // The edges must run from bin 0 to n/2 and strictly rise, so every band holds at least one
        // bin.
        EXPECT_EQ(l.edge[0], 0u);
        EXPECT_EQ(l.edge[l.bands], l.n / 2);
        for (uint32_t i = 0; i < l.bands; ++i) EXPECT_LT(l.edge[i], l.edge[i + 1]) << "band " << i << " is empty";
    }
}

TEST(AudioLayout, EdgesOf44100StereoDct) {
    AudioLayout l;
    ASSERT_TRUE(ComputeAudioLayout(44100, 2, true, &l));
    // 100 Hz * 1024 / 22050 and 15500 Hz * 1024 / 22050, rounded down.
    EXPECT_EQ(l.edge[1], 4u);
    EXPECT_EQ(l.edge[24], 719u);
    EXPECT_FLOAT_EQ(l.frequencyFactor, 1.0f);
    // The factor is 1 for 44100 stereo DCT and 0.5 for 11025 stereo without DCT.
    ASSERT_TRUE(ComputeAudioLayout(11025, 2, false, &l));
    EXPECT_FLOAT_EQ(l.frequencyFactor, 0.5f);
}

TEST(AudioLayout, CoefficientIndicesFollowTheBinsOfTheirBand) {
    AudioLayout l;
    ASSERT_TRUE(ComputeAudioLayout(44100, 2, true, &l));
    // Coefficients count two per bin. Coefficient 7 is bin 3, below edge[1] = 4, while 8 is bin 4
    // and opens band 1; 2 × 719 is the first coefficient of band 24, which reaches 2047.
    EXPECT_EQ(BandOfCoefficient(l, 0), 0u);
    EXPECT_EQ(BandOfCoefficient(l, 7), 0u);
    EXPECT_EQ(BandOfCoefficient(l, 8), 1u);
    EXPECT_EQ(BandOfCoefficient(l, 2 * 719 - 1), 23u);
    EXPECT_EQ(BandOfCoefficient(l, 2 * 719), 24u);
    EXPECT_EQ(BandOfCoefficient(l, 2047), 24u);
}

// Rates outside 1 to 65535 and channel counts other than 1 or 2 are refused.
TEST(AudioLayout, RefusesTracksTheFileCannotDescribe) {
    AudioLayout l;
    EXPECT_FALSE(ComputeAudioLayout(0, 1, true, &l));
    EXPECT_FALSE(ComputeAudioLayout(65536, 1, true, &l));
    EXPECT_FALSE(ComputeAudioLayout(44100, 0, true, &l));
    EXPECT_FALSE(ComputeAudioLayout(44100, 3, false, &l));
}

TEST(AudioTables, TellingValues) {
    EXPECT_EQ(kCriticalBandHz[0], 0u);
    EXPECT_EQ(kCriticalBandHz[5], 510u);
    EXPECT_EQ(kCriticalBandHz[23], 12000u);
    EXPECT_EQ(kCriticalBandHz[24], 15500u);
    for (uint32_t i = 1; i < kCriticalBandCount; ++i) EXPECT_LT(kCriticalBandHz[i - 1], kCriticalBandHz[i]);
    // Spreading is 1 at distance 0 and 0 at -4 and 8, just past the checked -3 and 7.
    EXPECT_FLOAT_EQ(Spreading(-3), 3.8e-6f);
    EXPECT_FLOAT_EQ(Spreading(-1), 0.13477009f);
    EXPECT_FLOAT_EQ(Spreading(0), 1.0f);
    EXPECT_FLOAT_EQ(Spreading(1), 0.07875f);
    EXPECT_FLOAT_EQ(Spreading(7), 0.0000004f);
    EXPECT_EQ(Spreading(-4), 0.0f);
    EXPECT_EQ(Spreading(8), 0.0f);
    EXPECT_EQ(kRunGroups[0], 2);
    EXPECT_EQ(kRunGroups[5], 8);
    EXPECT_EQ(kRunGroups[13], 16);
    EXPECT_EQ(kRunGroups[14], 32);
    EXPECT_EQ(kRunGroups[15], 64);
}

}  // namespace
