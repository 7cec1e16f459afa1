// Our decoder against the encoder: every packet of a track parses to its
// exact end, and the rebuilt PCM keeps a stated signal-to-noise ratio per
// compression level. Damaged packets never make it read out of bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "decoder/audio/audio_synthesis.h"
#include "encoder/audio/audio_bit_writer.h"
#include "encoder/audio/audio_coder.h"
#include "encoder/audio/audio_packet.h"
#include "encoder/audio/audio_quantise.h"
#include "encoder/audio/audio_track.h"
#include "encoder/container/file_stream.h"
#include "support/audio_test_signals.h"
#include "support/temp_dir.h"

namespace {

// The result of EncodeTrack: the file as written, and how many frames it holds.
struct CodedTrack {
    std::vector<uint8_t> file;  // the audio blocks of every frame, back to back
    uint32_t frames;
};

// Encodes 16-bit PCM as one audio track through a temporary file and reads the bytes back; the
// track takes its samples from an in-memory BufferSource.
CodedTrack EncodeTrack(const std::vector<uint8_t> &pcm, uint32_t rate, uint32_t channels, uint32_t compression,
                       uint32_t fps) {
    TempDir dir;
    std::string name = dir.File("track.bin");
    BufferSource source{pcm.data(), static_cast<uint32_t>(pcm.size()), 0, 0};
    AudioTrackDesc desc{1, rate, 16, channels, compression, &source, ReadBufferSource};
    uint32_t bytesPerSecond = rate * channels * 2;
    // The frame count is the whole frames of audio in the PCM: bytes times fps over bytes per
    // second, computed in 64 bits. Two seconds of 44100 Hz stereo is 352800 bytes, and 352800 * 30
    // / 176400 gives 60 frames.
    CodedTrack coded{{}, static_cast<uint32_t>(uint64_t{pcm.size()} * fps / bytesPerSecond)};
    AudioTrackState state{};
    EXPECT_TRUE(InitAudioTrack(desc, &state, coded.frames, fps, 1));
    FileStream *stream = CreateFileStream(0x20000, name.c_str(), true);
    EXPECT_NE(stream, nullptr);
    // The EXPECT_NE above has already recorded the failure; an empty file comes back so that the
    // caller's checks fail instead of crashing.
    if (!stream) return coded;
    // One packet per frame is written in frame order, each directly after the last.
    for (uint32_t f = 0; f < coded.frames; ++f) WriteAudioPacket(stream, &state, f, fps, 1, nullptr);
    EXPECT_TRUE(CloseFileStream(stream));
    FreeAudioTrack(&state);
    coded.file = ReadWholeFile(name);
    return coded;
}

struct DecodedTrack {
    std::vector<int16_t> samples;
    bool everyPacketComplete;
    size_t bytesWalked;
};

// Decodes the packets back to back. Each call gets the rest of the file and reports how many bytes
// its packet used, which moves the read position on. The loop stops after the expected frame
// count, at the end of the file, or at the first packet that fails.
DecodedTrack DecodeTrack(const CodedTrack &coded, uint32_t rate, uint32_t channels, bool useDct) {
    auto decoder = std::make_unique<AudioTrackDecoder>();
    EXPECT_TRUE(InitAudioTrackDecoder(decoder.get(), rate, channels, useDct));
    DecodedTrack out{{}, true, 0};
    std::vector<uint8_t> pcm;
    // A 1 MiB scratch buffer takes each packet's PCM, and only d.pcmBytes of it are appended.
    std::vector<uint8_t> packetPcm(1 << 20);
    for (uint32_t f = 0; f < coded.frames && out.bytesWalked < coded.file.size(); ++f) {
        AudioPacketDecode d = DecodeAudioPacket(decoder.get(), coded.file.data() + out.bytesWalked,
                                                static_cast<uint32_t>(coded.file.size() - out.bytesWalked),
                                                packetPcm.data(), static_cast<uint32_t>(packetPcm.size()));
        out.everyPacketComplete &= d.ok;
        if (!d.ok) break;
        out.bytesWalked += d.packetBytes;
        pcm.insert(pcm.end(), packetPcm.begin(), packetPcm.begin() + d.pcmBytes);
    }
    out.samples.resize(pcm.size() / 2);
    for (size_t i = 0; i < out.samples.size(); ++i) {
        // Little-endian byte pairs are joined and read as signed 16-bit samples; an odd last byte
        // is dropped by the halving above.
        out.samples[i] = static_cast<int16_t>(static_cast<uint16_t>(pcm[2 * i] | pcm[2 * i + 1] << 8));
    }
    return out;
}

// One row of the quality table: the signal, its rate and channel count, the compression level, and
// the lowest accepted signal-to-noise ratio in decibels for each transform.
struct QualityCase {
    SignalKind signal;
    const char *name;
    uint32_t rate, channels;
    uint32_t level;
    double minimumDctDb, minimumRealDftDb;
};

// Two seconds of each signal at 30 fps. The minimums sit about a decibel
// below what was measured. The interleaved real DFT places the difference of
// two channels near the top of its spectrum, where the threshold of hearing
// (read at half the interleaved frequency) removes it at 44100 Hz: the tones,
// different in each channel, keep only their sum. Level 99 removes nearly
// everything above the eighth band.
const QualityCase kQualityCases[] = {
    {SIGNAL_TONES, "tones", 44100, 2, 0, 22, 2},
    {SIGNAL_TONES, "tones", 44100, 2, 10, 15, 2},
    {SIGNAL_TONES, "tones", 44100, 2, 40, 11, 1},
    {SIGNAL_TONES, "tones", 44100, 2, 99, 1, -1},
    {SIGNAL_CHIRP, "chirp", 44100, 1, 0, 19, 19},
    {SIGNAL_CHIRP, "chirp", 44100, 1, 10, 9, 9},
    {SIGNAL_CHIRP, "chirp", 44100, 1, 40, 7, 7},
    {SIGNAL_CHIRP, "chirp", 44100, 1, 99, -1, 0},
    {SIGNAL_SPEECHLIKE, "speech-like", 22050, 2, 0, 21, 33},
    {SIGNAL_SPEECHLIKE, "speech-like", 22050, 2, 10, 11, 19},
    {SIGNAL_SPEECHLIKE, "speech-like", 22050, 2, 40, 7, 5},
    {SIGNAL_SPEECHLIKE, "speech-like", 22050, 2, 99, -1, -1},
    {SIGNAL_SPEECHLIKE, "speech-like", 11025, 1, 0, 21, 21},
    {SIGNAL_SPEECHLIKE, "speech-like", 11025, 1, 40, 8, 8},
};

TEST(AudioDecode, EveryPacketParsesAndTheSoundSurvives) {
    for (const QualityCase &c : kQualityCases) {
        std::vector<int16_t> signal = MakeSignal(c.signal, c.rate, c.channels, 2.0, 17);
        std::vector<uint8_t> pcm = PcmBytes(signal);
        for (bool useDct : {true, false}) {
            // Adding 100 to the level selects the real DFT, and the decoder gets the matching
            // useDct, so each row is checked with both transforms.
            uint32_t compression = c.level + (useDct ? 0 : 100);
            CodedTrack coded = EncodeTrack(pcm, c.rate, c.channels, compression, 30);
            DecodedTrack decoded = DecodeTrack(coded, c.rate, c.channels, useDct);
            // A length mismatch gives -99 dB so the trace still prints; the ASSERT_EQ below
            // reports the mismatch itself.
            double snr = decoded.samples.size() == signal.size()
                             ? SignalToNoiseDb(signal.data(), decoded.samples.data(), signal.size())
                             : -99.0;
            // Raw PCM bytes over coded bytes, used only in the trace message.
            double ratio = static_cast<double>(pcm.size()) / static_cast<double>(coded.file.size());
            SCOPED_TRACE(testing::Message() << c.name << " " << c.rate << " Hz x" << c.channels << " setting "
                                            << compression << ": " << snr << " dB at " << ratio << ":1");
            ASSERT_TRUE(decoded.everyPacketComplete);
            // The decoded packet sizes must add up to the whole file, so no packet was read short
            // or long.
            EXPECT_EQ(decoded.bytesWalked, coded.file.size());
            ASSERT_EQ(decoded.samples.size(), signal.size());
            EXPECT_GE(snr, useDct ? c.minimumDctDb : c.minimumRealDftDb);
        }
    }
}

// With step 1 in every band the only loss is rounding each coefficient, so
// the rebuilt block must match its input closely: the decoder undoes the
// coder's transform and scaling exactly.
TEST(AudioDecode, FineQuantisationRebuildsTheBlock) {
    struct Case {
        uint32_t rate, channels;
        bool useDct;
    };
    for (Case k : {Case{44100, 1, true}, Case{22050, 1, false}, Case{44100, 2, false}, Case{8000, 2, false}}) {
        SCOPED_TRACE(testing::Message() << k.rate << " Hz x" << k.channels << " dct " << k.useDct);
        std::unique_ptr<AudioCoder, void (*)(AudioCoder *)> coder(CreateAudioCoder(k.rate, k.channels, k.useDct),
                                                                  FreeAudioCoder);
        ASSERT_TRUE(coder);
        const AudioLayout &l = coder->layout;
        std::mt19937 rng(k.rate);
        // One block of random samples from -1000 to 1000; blockBytes counts bytes, so the block
        // has half as many 16-bit samples.
        std::vector<int16_t> block(l.blockBytes / 2);
        for (int16_t &v : block) v = static_cast<int16_t>(static_cast<int>(rng() % 2001) - 1000);
        std::vector<uint8_t> pcm = PcmBytes(block);
        std::memcpy(AudioCoderInputSlot(coder.get()), pcm.data(), pcm.size());
        EncodeAudioBlock(coder.get(), static_cast<uint32_t>(pcm.size()), 0);
        auto values = std::make_unique<AudioBlockValues>();
        // The first two coefficients go through the 29-bit float word and back, so they carry that
        // format's rounding. The rest, from index 2 up to n, are rounded to whole levels.
        values->x0[0] = Float29Value(Float29Word(coder->coefficients[0]));
        values->x1[0] = Float29Value(Float29Word(coder->coefficients[1]));
        for (uint32_t j = 2; j < l.n; ++j) values->q[j] = RoundToLevel(coder->coefficients[j]);
        auto decoder = std::make_unique<AudioTrackDecoder>();
        ASSERT_TRUE(InitAudioTrackDecoder(decoder.get(), k.rate, k.channels, k.useDct));
        std::vector<float> rebuilt(l.blockBytes / 2);
        ReconstructAudioBlock(decoder.get(), *values, rebuilt.data());
        double worst = 0;
        for (size_t i = 0; i < block.size(); ++i)
            worst = std::max(worst, std::fabs(static_cast<double>(rebuilt[i]) - block[i]));
        // The worst error over the block must stay below 2.5 sample units for each case.
        EXPECT_LT(worst, 2.5);
    }
}

// Silence must decode to exact zeros at every setting: 0 and 50 with the DCT, 100 and 199 with the
// real DFT.
TEST(AudioDecode, SilenceDecodesToSilence) {
    for (uint32_t compression : {0u, 50u, 100u, 199u}) {
        std::vector<int16_t> signal = MakeSignal(SIGNAL_SILENCE, 44100, 2, 1.0, 1);
        CodedTrack coded = EncodeTrack(PcmBytes(signal), 44100, 2, compression, 25);
        DecodedTrack decoded = DecodeTrack(coded, 44100, 2, compression < 100);
        ASSERT_TRUE(decoded.everyPacketComplete);
        ASSERT_EQ(decoded.samples.size(), signal.size());
        for (size_t i = 0; i < signal.size(); ++i) ASSERT_EQ(decoded.samples[i], 0) << i;
    }
}

// Feeds randomly cut and bit-flipped copies of a coded file to the decoder. A trial passes when no
// call reports more PCM than the buffer holds and the walk ends, whatever d.ok says.
TEST(AudioDecode, DamagedPacketsStayInBounds) {
    std::vector<int16_t> signal = MakeSignal(SIGNAL_CHIRP, 22050, 2, 1.0, 4);
    for (uint32_t compression : {20u, 120u}) {
        CodedTrack coded = EncodeTrack(PcmBytes(signal), 22050, 2, compression, 30);
        std::mt19937 rng(compression);
        auto decoder = std::make_unique<AudioTrackDecoder>();
        std::vector<uint8_t> pcm(1 << 18);
        for (int trial = 0; trial < 200; ++trial) {
            // Each trial starts from a freshly initialised decoder.
            ASSERT_TRUE(InitAudioTrackDecoder(decoder.get(), 22050, 2, compression < 100));
            std::vector<uint8_t> damaged = coded.file;
            // Keeps a random length from 0 up to the full size.
            damaged.resize(rng() % (damaged.size() + 1));
            // trial % 8 makes 0 to 7 single-bit flips at random positions.
            for (int flips = trial % 8; flips > 0 && !damaged.empty(); --flips) {
                damaged[rng() % damaged.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
            }
            size_t at = 0;
            while (at < damaged.size()) {
                AudioPacketDecode d =
                    DecodeAudioPacket(decoder.get(), damaged.data() + at, static_cast<uint32_t>(damaged.size() - at),
                                      pcm.data(), static_cast<uint32_t>(pcm.size()));
                ASSERT_LE(d.pcmBytes, pcm.size());
                if (!d.ok) break;
                // The position moves on only after a good packet, and the first failure ends the
                // trial.
                at += d.packetBytes;
            }
        }
    }
}

}  // namespace
