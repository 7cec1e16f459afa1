// The transform coder: its set-up per track, the level allowance, the
// accounting of PCM bytes, silent and short blocks, and that its output
// parses back to exactly the values it chose.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "decoder/audio/audio_block_parser.h"
#include "encoder/audio/audio_bit_writer.h"
#include "encoder/audio/audio_coder.h"
#include "encoder/audio/audio_track.h"
#include "encoder/platform/platform.h"
#include "support/audio_test_signals.h"

namespace {

// Frees through FreeAudioCoder when a CoderPtr goes out of scope, so each coder is released even
// when an ASSERT ends a test early.
struct CoderDeleter {
    void operator()(AudioCoder *c) const { FreeAudioCoder(c); }
};
using CoderPtr = std::unique_ptr<AudioCoder, CoderDeleter>;

// Returns an empty pointer when creation fails, which the tests catch with ASSERT_TRUE.
CoderPtr MakeCoder(uint32_t rate, uint32_t channels, bool useDct) {
    return CoderPtr(CreateAudioCoder(rate, channels, useDct));
}

// Puts bytes into the coder's input slot and codes the block.
AudioBlockOutput Feed(AudioCoder *c, const uint8_t *pcm, uint32_t bytes, uint32_t level) {
    std::memcpy(AudioCoderInputSlot(c), pcm, bytes);
    return EncodeAudioBlock(c, bytes, level);
}

// Gives the threshold in dB for a frequency given in kHz. It is the reference that the coder's ath
// table is checked against.
double ThresholdOfHearingDb(double kHz) {
    return 3.64 * std::pow(kHz, -0.8) - 6.5 * std::exp(-0.6 * (kHz - 3.3) * (kHz - 3.3)) + 0.001 * std::pow(kHz, 4);
}

// The allowance rises 9 dB per level up to level 4 (36 dB), then linearly by 60/95 dB per level,
// reaching 96 dB at level 99.
TEST(AudioCoder, LevelAllowanceRunsFrom0To96Db) {
    EXPECT_EQ(LevelMaskingDb(0), 0.0f);
    EXPECT_EQ(LevelMaskingDb(1), 9.0f);
    EXPECT_EQ(LevelMaskingDb(4), 36.0f);
    EXPECT_NEAR(LevelMaskingDb(5), 36.0 + 60.0 / 95.0, 1e-4);
    EXPECT_NEAR(LevelMaskingDb(99), 96.0, 1e-4);
}

TEST(AudioCoder, SetUpPerTrack) {
    CoderPtr dct = MakeCoder(44100, 2, true);
    ASSERT_TRUE(dct);
    // At 44100 Hz stereo with the DCT, 2048 samples per channel times 2 channels times 2 bytes
    // make the 8192-byte block, 512 bytes of which overlap into the next block.
    EXPECT_EQ(dct->layout.n, 2048u);
    EXPECT_EQ(dct->layout.blockBytes, 8192u);
    EXPECT_EQ(dct->layout.overlapBytes, 512u);
    EXPECT_EQ(dct->layout.bands, 25u);
    EXPECT_FLOAT_EQ(dct->scale, 1.0f / std::sqrt(2048.0f));
    EXPECT_EQ(dct->maskBase, 12.0f);
    EXPECT_TRUE(dct->firstBlock);
    EXPECT_TRUE(std::isinf(dct->ath[0]));
    // Coefficient 93 of 2048 at 22050 Hz nyquist is 1001 Hz.
    EXPECT_NEAR(dct->ath[93], ThresholdOfHearingDb(1.001), 1e-3);
    // Interleaved stereo: the same index is 1001 Hz of the 88200 Hz
    // interleaved signal, scaled back by the channel count.
    CoderPtr rdft = MakeCoder(11025, 2, false);
    ASSERT_TRUE(rdft);
    EXPECT_EQ(rdft->layout.n, 1024u);
    EXPECT_EQ(rdft->layout.bands, 23u);
    // The cases show a mask base of 12 dB with the DCT and 24 dB with the real DFT.
    EXPECT_EQ(rdft->maskBase, 24.0f);
    EXPECT_NEAR(rdft->ath[93], ThresholdOfHearingDb(93 * 11025 / 1024 * 0.001 * 0.5), 1e-3);
    // With the real DFT, each band's athMin must be the smallest ath value over the bins 2 *
    // edge[i] up to 2 * edge[i + 1].
    for (uint32_t i = 0; i < rdft->layout.bands; ++i) {
        float lowest = 1000.0f;
        for (uint32_t j = 2 * rdft->layout.edge[i]; j < 2 * rdft->layout.edge[i + 1]; ++j)
            lowest = std::min(lowest, rdft->ath[j]);
        EXPECT_EQ(rdft->athMin[i], lowest) << i;
    }
    // Spreading a flat energy leaves it flat: w[k] times the spread sum is 1.
    for (uint32_t k = 0; k < dct->layout.bands; ++k) {
        float sum = 0;
        for (uint32_t j = 0; j < dct->layout.bands; ++j) sum += Spreading(static_cast<int>(k) - static_cast<int>(j));
        EXPECT_FLOAT_EQ(dct->bandWeight[k] * sum, 1.0f) << k;
    }
}

TEST(AudioCoder, EachBlockAccountsForABlockLessTheOverlap) {
    CoderPtr c = MakeCoder(44100, 2, true);
    ASSERT_TRUE(c);
    std::vector<uint8_t> pcm = PcmBytes(MakeSignal(SIGNAL_TONES, 44100, 2, 0.5, 1));
    uint32_t offset = 0;
    for (int block = 0; block < 4; ++block) {
        uint32_t room = AudioCoderInputRoom(c.get());
        // The first block takes a full 8192 bytes. Each later block takes 8192 - 512 = 7680,
        // because 512 bytes of the previous input stay at the front as overlap. Every block
        // accounts for 7680 bytes.
        EXPECT_EQ(room, block == 0 ? 8192u : 7680u);
        AudioBlockOutput out = Feed(c.get(), pcm.data() + offset, room, 4);
        offset += room;
        EXPECT_EQ(out.accounted, 7680u);
        EXPECT_EQ(out.length % 4, 0u);
        EXPECT_GT(out.length, 0u);
    }
    // The overlap that carries over is the end of the last block's input.
    EXPECT_EQ(std::memcmp(c->input, pcm.data() + offset - 512, 512), 0);
}

TEST(AudioCoder, ShortLastBlockAccountsForWhatItGot) {
    CoderPtr c = MakeCoder(22050, 1, true);
    ASSERT_TRUE(c);
    std::vector<uint8_t> pcm = PcmBytes(MakeSignal(SIGNAL_CHIRP, 22050, 1, 0.2, 1));
    // 22050 Hz mono with the DCT: 2048 bytes in, less 128 bytes held back as overlap, accounts for
    // 1920.
    EXPECT_EQ(Feed(c.get(), pcm.data(), 2048, 0).accounted, 1920u);
    // 128 overlap bytes were received but not yet accounted, plus 300 new.
    EXPECT_EQ(Feed(c.get(), pcm.data() + 2048, 300, 0).accounted, 428u);
    // Once the short block has accounted for its overlap, a block of zero new bytes accounts for
    // nothing.
    EXPECT_EQ(Feed(c.get(), pcm.data(), 0, 0).accounted, 0u);
}

TEST(AudioCoder, ShortBlockIsFilledWithItsLastSample) {
    for (bool useDct : {true, false}) {
        CoderPtr c = MakeCoder(11025, 2, useDct);
        ASSERT_TRUE(c);
        std::vector<int16_t> ramp(200);
        for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i * 10 + 1);
        std::vector<uint8_t> pcm = PcmBytes(ramp);
        Feed(c.get(), pcm.data(), static_cast<uint32_t>(pcm.size()), 10);
        // The samples of the last transform coded: the right channel with
        // the DCT, all interleaved samples with the real DFT.
        uint32_t count = useDct ? 100 : 200;
        // Sample 199 is the right channel's last, and the last of all.
        float last = ramp[199];
        for (uint32_t i = 0; i < count; ++i) ASSERT_EQ(c->samples[i], useDct ? ramp[2 * i + 1] : ramp[i]) << i;
        // The rest of the transform up to n repeats the final sample, ramp[199] = 1991.
        for (uint32_t i = count; i < c->layout.n; ++i) ASSERT_EQ(c->samples[i], last) << i;
    }
}

TEST(AudioCoder, SilentBlockSendsNothingButItsFirstBand) {
    struct Case {
        uint32_t rate, channels;
        bool useDct;
    };
    for (Case k : {Case{44100, 2, true}, Case{44100, 2, false}, Case{22050, 1, true}, Case{11025, 2, false}}) {
        SCOPED_TRACE(testing::Message() << k.rate << " Hz dct " << k.useDct);
        CoderPtr c = MakeCoder(k.rate, k.channels, k.useDct);
        ASSERT_TRUE(c);
        std::vector<uint8_t> silence(c->layout.blockBytes, 0);
        // Three blocks are coded so that both the first block, with its own input room, and the
        // later steady blocks are checked for silence.
        for (int block = 0; block < 3; ++block) {
            Feed(c.get(), silence.data(), AudioCoderInputRoom(c.get()), 50);
            const AudioBlockValues &v = c->values;
            for (uint32_t t = 0; t < c->layout.transforms; ++t) {
                EXPECT_EQ(v.x0[t], 0.0f);
                EXPECT_EQ(v.x1[t], 0.0f);
                // The masking model put 1.0 into the first bin of the spectrum.
                EXPECT_LT(v.bandIndex[t][0], 255);
                // Band 0 is the one band below 255, because of the single 1.0 the model puts into
                // bin 0. Every other band index is 255, and every coefficient is zero.
                for (uint32_t i = 1; i < c->layout.bands; ++i) EXPECT_EQ(v.bandIndex[t][i], 255) << "band " << i;
                for (uint32_t j = 0; j < c->layout.n; ++j) ASSERT_EQ(v.q[t * c->layout.n + j], 0) << j;
            }
        }
    }
}

TEST(AudioCoder, OutputParsesBackToTheChosenValues) {
    struct Case {
        uint32_t rate, channels;
        bool useDct;
        SignalKind signal;
        uint32_t level;
    };
    const Case cases[] = {
        {44100, 2, true, SIGNAL_TONES, 0},   {44100, 2, false, SIGNAL_SPEECHLIKE, 30},
        {22050, 1, true, SIGNAL_CHIRP, 4},   {11025, 2, false, SIGNAL_CHIRP, 99},
        {48000, 1, false, SIGNAL_TONES, 10}, {8000, 2, true, SIGNAL_SPEECHLIKE, 60},
    };
    auto parsed = std::make_unique<AudioBlockValues>();
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << k.rate << " Hz dct " << k.useDct << " level " << k.level);
        CoderPtr c = MakeCoder(k.rate, k.channels, k.useDct);
        ASSERT_TRUE(c);
        std::vector<uint8_t> pcm = PcmBytes(MakeSignal(k.signal, k.rate, k.channels, 0.5, 3));
        uint32_t offset = 0;
        bool someNonZero = false;
        // Only whole input rooms are fed, so the partial tail of the signal is never coded.
        while (offset + AudioCoderInputRoom(c.get()) <= pcm.size()) {
            uint32_t room = AudioCoderInputRoom(c.get());
            AudioBlockOutput out = Feed(c.get(), pcm.data() + offset, room, k.level);
            offset += room;
            AudioBitReader r;
            StartAudioBitReader(&r, out.bytes, out.length);
            ASSERT_TRUE(ParseAudioBlock(&r, c->layout, parsed.get()));
            ASSERT_EQ(r.position, out.length);
            for (uint32_t t = 0; t < c->layout.transforms; ++t) {
                EXPECT_EQ(parsed->x0[t], Float29Value(Float29Word(c->values.x0[t])));
                EXPECT_EQ(parsed->x1[t], Float29Value(Float29Word(c->values.x1[t])));
                for (uint32_t i = 0; i < c->layout.bands; ++i)
                    ASSERT_EQ(parsed->bandIndex[t][i], c->values.bandIndex[t][i]);
                for (uint32_t j = 2; j < c->layout.n; ++j) {
                    ASSERT_EQ(parsed->q[t * c->layout.n + j], c->values.q[t * c->layout.n + j]) << j;
                    someNonZero |= parsed->q[t * c->layout.n + j] != 0;
                }
            }
        }
        // Level 99 may quantise every coefficient to zero, so the check that something was coded
        // is skipped there.
        if (k.level < 99) {
            EXPECT_TRUE(someNonZero) << "the signal was coded at all";
        }
    }
}

TEST(AudioCoder, HigherLevelsGiveFewerBytes) {
    std::vector<uint8_t> pcm = PcmBytes(MakeSignal(SIGNAL_SPEECHLIKE, 44100, 2, 1.0, 9));
    uint32_t previous = UINT32_MAX;
    for (uint32_t level : {0u, 4u, 20u, 50u, 99u}) {
        // A new coder for each level keeps the overlap and the first-block state from one run out
        // of the next.
        CoderPtr c = MakeCoder(44100, 2, true);
        ASSERT_TRUE(c);
        uint32_t total = 0, offset = 0;
        while (offset + AudioCoderInputRoom(c.get()) <= pcm.size()) {
            uint32_t room = AudioCoderInputRoom(c.get());
            total += Feed(c.get(), pcm.data() + offset, room, level).length;
            offset += room;
        }
        EXPECT_LE(total, previous) << "level " << level;
        previous = total;
    }
}

TEST(AudioCoder, CreationFailsCleanlyWithoutMemory) {
    // A third field of 1 in the fault plan makes the next allocation fail. The plan is armed again
    // before InitAudioTrack, so that call meets the same failure. FreeAudioTrack on the failed
    // state, whose coder is still null, must do nothing harmful.
    OsSetFaultPlan(OsFaultPlan{0, 0, 1, 0});
    AudioCoder *c = CreateAudioCoder(44100, 2, true);
    AudioTrackDesc desc{7, 44100, 16, 2, 40, nullptr, nullptr};
    AudioTrackState state{};
    OsSetFaultPlan(OsFaultPlan{0, 0, 1, 0});
    bool initialised = InitAudioTrack(desc, &state, 10, 30, 1);
    OsSetFaultPlan(OsFaultPlan{});
    EXPECT_EQ(c, nullptr);
    EXPECT_FALSE(initialised);
    EXPECT_EQ(state.coder, nullptr);
    FreeAudioTrack(&state);
}

TEST(AudioTrack, InitialisationFillsTheTrackTableWords) {
    struct Case {
        uint32_t rate, bits, channels, compression;
        uint32_t rateAndFlags, level;
    };
    // The level is the compression code modulo 100, so 140 gives level 40 and 199 gives level 99.
    // Codes below 100 select the DCT, and 40 and 140 give different rate-and-flags words.
    const Case cases[] = {
        {22050, 16, 2, 40, 0x70005622, 40},
        {22050, 16, 2, 140, 0xE0005622, 40},
        {11025, 8, 1, 199, 0x80002B11, 99},
    };
    for (const Case &k : cases) {
        AudioTrackDesc desc{3, k.rate, k.bits, k.channels, k.compression, nullptr, nullptr};
        AudioTrackState s{};
        ASSERT_TRUE(InitAudioTrack(desc, &s, 100, 30, 1));
        EXPECT_EQ(s.rateAndFlags, k.rateAndFlags);
        EXPECT_EQ(s.compressionLevel, k.level);
        EXPECT_EQ(s.pcmBytesSeen, 45u);
        EXPECT_EQ(s.packedBytes, 10u);
        ASSERT_NE(s.coder, nullptr);
        EXPECT_EQ(s.coder->layout.useDct, k.compression < 100);
        FreeAudioTrack(&s);
        EXPECT_EQ(s.coder, nullptr);
    }
}

TEST(AudioTrack, ExpectedBytesAreWholeWordsAndSaturate) {
    AudioTrackDesc desc{1, 44100, 16, 2, 0, nullptr, nullptr};
    AudioTrackState s{};
    // 100 frames at 30 fps of 176400 bytes a second.
    ASSERT_TRUE(InitAudioTrack(desc, &s, 100, 30, 1));
    // 100 frames at 30 fps last 10/3 seconds, and 10/3 times 176400 bytes is 588000. The lead of
    // 132300 bytes is three quarters of a second of this track.
    EXPECT_EQ(s.remainingBytes, 588000u);
    EXPECT_EQ(s.leadBytes, 132300u);
    FreeAudioTrack(&s);
    // 7 frames at 30000/1001 fps: 41201.2 bytes, rounded up to a whole word.
    ASSERT_TRUE(InitAudioTrack(desc, &s, 7, 30000, 1001));
    // 7 * 1001 / 30000 seconds times 176400 is 41201.16 bytes, which rounds up to the next
    // multiple of 4, 41204.
    EXPECT_EQ(s.remainingBytes, 41204u);
    FreeAudioTrack(&s);
    // Ten hours at one frame per second would wrap 32 bits.
    ASSERT_TRUE(InitAudioTrack(desc, &s, 36000, 1, 1));
    // 36000 times 176400 is 6350400000, which exceeds 2^32. The count saturates at 0xFFFFFFFC, the
    // largest multiple of 4 that fits in 32 bits.
    EXPECT_EQ(s.remainingBytes, 0xFFFFFFFCu);
    FreeAudioTrack(&s);
}

}  // namespace
