// Whole files with audio: every packet the encoder writes parses to its
// exact end and brings back the PCM its D announces; the decoded sound keeps
// a measured signal-to-noise ratio per level; and audio tracks leave the
// video bits as they are.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "quarvdec.h"
#include "sound_file_support.h"
#include "support/temp_dir.h"

namespace {

EncodeOptions SmallOptions() {
    EncodeOptions o;
    o.target = 1500;
    o.maximum = 6000;
    return o;
}

// Both coders, 8 and 16 bits, mono and stereo, at every block size (2048
// from 44100 Hz, 1024 from 22050 Hz, 512 below), all in one file.
TEST(AudioFile, EveryPacketParsesToItsExactEnd) {
    const std::vector<SoundTrackSpec> tracks = {
        {SIGNAL_TONES, 44100, 2, 16, 4},    {SIGNAL_CHIRP, 44100, 1, 8, 104},       {SIGNAL_SPEECHLIKE, 22050, 2, 8, 0},
        {SIGNAL_TONES, 22050, 1, 16, 140},  {SIGNAL_CHIRP, 11025, 2, 16, 199},      {SIGNAL_SPEECHLIKE, 8000, 1, 8, 99},
        {SIGNAL_SILENCE, 32000, 2, 16, 10}, {SIGNAL_SPEECHLIKE, 48000, 2, 16, 120},
    };
    TempDir dir;
    std::string name = dir.File("tracks.qvx");
    ClipSpec clip{24, 16, 40, 0, false};
    SoundClip encoded = EncodeClipWithSound(name, clip, SmallOptions(), tracks);
    ASSERT_GT(encoded.video.size, 0u);
    DecodedSound sound = DecodeSound(name);
    ASSERT_TRUE(sound.everyPacketWhole) << sound.firstProblem;
    EXPECT_TRUE(sound.packetsFillTheAudio) << sound.firstProblem;
    std::unique_ptr<QvxDecoder, void (*)(QvxDecoder *)> d(QvxOpenFile(name.c_str(), nullptr), QvxClose);
    ASSERT_TRUE(d);
    ASSERT_EQ(sound.tracks.size(), tracks.size());
    for (size_t t = 0; t < tracks.size(); ++t) {
        const SoundTrackSpec &s = tracks[t];
        SCOPED_TRACE(testing::Message() << "track " << t << ": " << s.rate << " Hz x" << s.channels << ", " << s.bits
                                        << " bits, setting " << s.compression);
        EXPECT_EQ(sound.tracks[t].size() * 2, ExpectedPcmBytes(clip.frames, s.rate, s.channels));
        QvxTrack track;
        ASSERT_EQ(QvxGetTrack(d.get(), static_cast<uint32_t>(t), &track), QVXD_OK);
        EXPECT_EQ(track.trackId, t + 1);
        EXPECT_EQ(track.sampleRate, s.rate);
        EXPECT_EQ(track.channels, s.channels);
        EXPECT_EQ(track.bitsPerSample, s.bits);
        EXPECT_EQ((track.rateAndFlags & QVXD_AUDIO_DCT) != 0, s.compression < 100);
        EXPECT_EQ(track.maxPacketPcmBytes, sound.largestPacket[t]);
        // The source is 1.6 s of the 1.6 s the clip lasts; the decoded sound
        // follows it, so the level is sane wherever the source is not silent.
        if (s.signal == SIGNAL_SILENCE) {
            for (int16_t v : sound.tracks[t]) ASSERT_EQ(v, 0);
        } else {
            size_t count = std::min(encoded.sources[t].size(), sound.tracks[t].size());
            EXPECT_GT(SignalToNoiseDb(encoded.sources[t].data(), sound.tracks[t].data(), count), -1.0);
        }
    }
}

// Packets taken out of order still decode whole; the sound of a track that
// restarts only lacks the cross-fade at the restart.
TEST(AudioFile, PacketsDecodeInAnyOrder) {
    TempDir dir;
    std::string name = dir.File("order.qvx");
    ClipSpec clip{16, 16, 30, 0, false};
    EncodeClipWithSound(name, clip, SmallOptions(), {{SIGNAL_TONES, 22050, 2, 16, 0}});
    std::unique_ptr<QvxDecoder, void (*)(QvxDecoder *)> d(QvxOpenFile(name.c_str(), nullptr), QvxClose);
    ASSERT_TRUE(d);
    for (uint32_t f : {29u, 3u, 0u, 17u, 18u}) {
        QvxAudioPacket packet;
        QvxAudio audio;
        ASSERT_EQ(QvxGetAudioPacket(d.get(), f, 0, &packet), QVXD_OK);
        ASSERT_EQ(QvxDecodeAudio(d.get(), f, 0, &audio), QVXD_OK) << f;
        EXPECT_EQ(audio.bytes, packet.pcmBytes);
    }
    QvxAudio audio;
    EXPECT_EQ(QvxDecodeAudio(d.get(), 30, 0, &audio), QVXD_ERR_ARGUMENT);
    EXPECT_EQ(QvxDecodeAudio(d.get(), 0, 1, &audio), QVXD_ERR_ARGUMENT);
    EXPECT_EQ(QvxDecodeAudio(nullptr, 0, 0, &audio), QVXD_ERR_ARGUMENT);
}

// A packet with a flipped word is caught: the decoder reports the damage
// instead of passing the packet off as whole, and reads nothing outside it.
TEST(AudioFile, DamagedPacketsAreReported) {
    TempDir dir;
    std::string name = dir.File("damage.qvx");
    ClipSpec clip{16, 16, 10, 0, false};
    EncodeClipWithSound(name, clip, SmallOptions(), {{SIGNAL_CHIRP, 44100, 1, 16, 4}});
    std::vector<uint8_t> bytes = ReadWholeFile(name);
    std::unique_ptr<QvxDecoder, void (*)(QvxDecoder *)> whole(QvxOpenMemory(bytes.data(), bytes.size(), nullptr),
                                                              QvxClose);
    ASSERT_TRUE(whole);
    QvxFrame frame;
    QvxAudioPacket packet;
    ASSERT_EQ(QvxGetFrame(whole.get(), 0, &frame), QVXD_OK);
    ASSERT_EQ(QvxGetAudioPacket(whole.get(), 0, 0, &packet), QVXD_OK);
    ASSERT_GT(packet.bytes, 64u);
    int reported = 0, trials = 0;
    // Claiming more PCM than the blocks can hold (D only limits the last
    // block, so a claim within one block of the truth cannot be told from
    // it), or less, and cutting the packet's length word short by one word.
    for (uint32_t change : {1u, 2u, 3u}) {
        std::vector<uint8_t> damaged = bytes;
        uint8_t *at = damaged.data() + frame.offset;
        auto put = [](uint8_t *p, uint32_t v) {
            for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
        };
        uint32_t length = packet.bytes - 4, claimed = packet.pcmBytes;
        if (change == 1) claimed += 8192;
        if (change == 2) claimed -= 7680;
        put(at + 4, claimed);
        if (change == 3) {
            // The video behind it then no longer fits its length words.
            put(at, length - 4);
        }
        std::unique_ptr<QvxDecoder, void (*)(QvxDecoder *)> dec(QvxOpenMemory(damaged.data(), damaged.size(), nullptr),
                                                                QvxClose);
        ASSERT_TRUE(dec);
        QvxAudio audio;
        ++trials;
        if (QvxDecodeAudio(dec.get(), 0, 0, &audio) != QVXD_OK) ++reported;
        EXPECT_LE(audio.bytes, claimed);
    }
    EXPECT_EQ(reported, trials);
}

struct QualityRow {
    SignalKind signal;
    const char *name;
    uint32_t rate, channels;
};

const QualityRow kRows[] = {
    {SIGNAL_TONES, "tones", 44100, 2},
    {SIGNAL_TONES, "tones", 22050, 1},
    {SIGNAL_CHIRP, "chirp", 44100, 2},
    {SIGNAL_CHIRP, "chirp", 22050, 1},
    {SIGNAL_SPEECHLIKE, "speech-like", 44100, 2},
    {SIGNAL_SPEECHLIKE, "speech-like", 22050, 1},
    {SIGNAL_SILENCE, "silence", 44100, 2},
    {SIGNAL_SILENCE, "silence", 22050, 1},
};
const uint32_t kLevels[] = {0, 4, 10, 40, 99};
constexpr size_t kLevelCount = sizeof kLevels / sizeof kLevels[0];

// The least signal-to-noise ratio in dB each row keeps per level, for the
// DCT and for the real-FFT coder: about a decibel under what was measured.
// The interleaved real DFT puts the difference of two channels near the top
// of its spectrum, where the threshold of hearing removes it: stereo tones
// and noise that differ per channel keep little more than their sum. Level
// 99 raises the thresholds of the upper bands by 96 dB, which empties them.
// Silence rows need no entry: silence must come back exactly.
struct Minimums {
    double dct[kLevelCount], realDft[kLevelCount];
};
const Minimums kMinimums[] = {
    {{22, 15, 15, 11, 1}, {2, 2, 2, 1, -1}},       // tones 44100 Hz stereo
    {{23, 16, 15, 13, -1}, {23, 16, 15, 13, -1}},  // tones 22050 Hz mono
    {{19, 10, 9, 7, 0}, {16, 15, 15, 13, 3}},      // chirp 44100 Hz stereo
    {{19, 10, 9, 7, -1}, {19, 11, 9, 7, -1}},      // chirp 22050 Hz mono
    {{16, 10, 10, 6, -1}, {2, 2, 2, 1, -1}},       // speech-like 44100 Hz stereo
    {{21, 12, 11, 6, -1}, {21, 12, 11, 7, -1}},    // speech-like 22050 Hz mono
};

// A second of each signal through whole files, one track per level. Prints
// the table (ratio in dB, compression ratio after it).
TEST(AudioFile, SignalToNoisePerLevel) {
    ClipSpec clip{16, 16, 25, 0, false};
    printf("signal        rate ch | coder | %s\n", "level 0 / 4 / 10 / 40 / 99: dB (ratio:1)");
    for (size_t row = 0; row < sizeof kRows / sizeof kRows[0]; ++row) {
        const QualityRow &r = kRows[row];
        for (bool dct : {true, false}) {
            std::vector<SoundTrackSpec> tracks;
            for (uint32_t level : kLevels)
                tracks.push_back({r.signal, r.rate, r.channels, 16, level + (dct ? 0 : 100)});
            TempDir dir;
            std::string name = dir.File("quality.qvx");
            SoundClip encoded = EncodeClipWithSound(name, clip, SmallOptions(), tracks);
            DecodedSound sound = DecodeSound(name);
            ASSERT_TRUE(sound.everyPacketWhole) << sound.firstProblem;
            std::vector<uint32_t> coded(tracks.size(), 0);
            std::unique_ptr<QvxDecoder, void (*)(QvxDecoder *)> d(QvxOpenFile(name.c_str(), nullptr), QvxClose);
            for (uint32_t f = 0; f < clip.frames; ++f)
                for (uint32_t t = 0; t < tracks.size(); ++t) {
                    QvxAudioPacket p;
                    if (QvxGetAudioPacket(d.get(), f, t, &p) == QVXD_OK) coded[t] += p.bytes;
                }
            printf("%-12s %5u %2u | %-5s |", r.name, r.rate, r.channels, dct ? "DCT" : "FFT");
            for (size_t t = 0; t < tracks.size(); ++t) {
                SCOPED_TRACE(testing::Message() << r.name << " " << r.rate << " Hz x" << r.channels << " setting "
                                                << tracks[t].compression);
                const std::vector<int16_t> &source = encoded.sources[t];
                ASSERT_GE(sound.tracks[t].size(), source.size());
                double ratio = static_cast<double>(source.size() * 2) / coded[t];
                if (r.signal == SIGNAL_SILENCE) {
                    // Silence comes back exactly.
                    EXPECT_EQ(SignalToNoiseDb(source.data(), sound.tracks[t].data(), source.size()), INFINITY);
                    printf(" exact (%.0f:1)", ratio);
                    continue;
                }
                double snr = SignalToNoiseDb(source.data(), sound.tracks[t].data(), source.size());
                printf(" %5.1f (%.0f:1)", snr, ratio);
                const Minimums &m = kMinimums[row];
                EXPECT_GE(snr, dct ? m.dct[t] : m.realDft[t]);
            }
            printf("\n");
        }
    }
}

// The budget is held at the maximum with and without sound, so the video
// bits must be the same; with sound they must still decode to the encoder's
// own reconstruction.
TEST(AudioFile, SoundLeavesTheVideoBitsAlone) {
    ClipSpec clip{48, 32, 16, 9, false};
    EncodeOptions o;
    o.target = 1000000;
    o.maximum = 2500;
    TempDir dir;
    std::string silent = dir.File("video.qvx"), withSound = dir.File("sound.qvx");
    SoundClip plain = EncodeClipWithSound(silent, clip, o, {});
    SoundClip sound = EncodeClipWithSound(withSound, clip, o,
                                          {{SIGNAL_SPEECHLIKE, 44100, 2, 16, 4}, {SIGNAL_TONES, 11025, 1, 8, 140}});
    ASSERT_GT(plain.video.size, 0u);
    ASSERT_GT(sound.video.size, plain.video.size);
    std::vector<uint8_t> a = ReadWholeFile(silent), b = ReadWholeFile(withSound);
    std::unique_ptr<QvxDecoder, void (*)(QvxDecoder *)> da(QvxOpenMemory(a.data(), a.size(), nullptr), QvxClose);
    std::unique_ptr<QvxDecoder, void (*)(QvxDecoder *)> db(QvxOpenMemory(b.data(), b.size(), nullptr), QvxClose);
    ASSERT_TRUE(da && db);
    ASSERT_EQ(sound.video.frames.size(), clip.frames);
    for (uint32_t f = 0; f < clip.frames; ++f) {
        QvxFrame fa, fb;
        QvxFrameParts pa, pb;
        ASSERT_EQ(QvxGetFrame(da.get(), f, &fa), QVXD_OK);
        ASSERT_EQ(QvxGetFrame(db.get(), f, &fb), QVXD_OK);
        ASSERT_EQ(QvxGetFrameParts(da.get(), f, &pa), QVXD_OK);
        ASSERT_EQ(QvxGetFrameParts(db.get(), f, &pb), QVXD_OK);
        EXPECT_EQ(pa.audioBytes, 0u);
        ASSERT_EQ(fa.bytes, fb.bytes - pb.audioBytes) << "frame " << f;
        EXPECT_EQ(0, memcmp(a.data() + fa.offset, b.data() + fb.offset + pb.audioBytes, fa.bytes)) << "frame " << f;
        QvxPicture pictureA, pictureB;
        ASSERT_EQ(QvxDecodeNextFrame(da.get(), &pictureA), QVXD_OK);
        ASSERT_EQ(QvxDecodeNextFrame(db.get(), &pictureB), QVXD_OK);
        for (int kind = 0; kind < 3; ++kind) {
            const std::vector<uint8_t> &expected = sound.video.frames[f].planes[kind];
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(0, memcmp(pictureB.planes[kind], expected.data(), expected.size())) << f << " " << kind;
            EXPECT_EQ(0, memcmp(pictureA.planes[kind], pictureB.planes[kind], expected.size())) << f << " " << kind;
        }
    }
}
}  // namespace
