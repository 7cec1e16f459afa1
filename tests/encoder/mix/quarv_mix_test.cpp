// Whole mixes: the output track list, byte-identical copies, leading
// silence, revisions, frame-rate override, mixing into the input's own
// name, the status block and cancelling. Video bytes are compared as our
// decoder finds them; new audio is decoded back and judged by its
// signal-to-noise ratio.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "encoder/audio/audio_track.h"
#include "encoder/platform/platform.h"
#include "mix_test_support.h"
#include "quarvdec.h"
#include "quarvmake.h"
#include "support/audio_test_signals.h"
#include "support/opaque_qvx.h"
#include "support/temp_dir.h"

namespace {

// Unlike the damage fixture, this one writes no old output, so tests that check the output name
// start without one.
struct QuarvMixTest : ::testing::Test {
    TempDir dir;
    std::string in = dir.File("in.qvx");
    std::string out = dir.File("out.qvx");
    void SetUp() override {
        gMix = MixRecorder{};
        OsSetFaultPlan(OsFaultPlan{});
    }
    // The audio start comes before the frame rate and input offset here, unlike in QuarvMix, so
    // most tests can leave the last three arguments at 0.
    uint32_t Mix(const std::vector<AudioTrackDesc> &descriptors, int32_t audioStart = 0, uint32_t num = 0,
                 uint32_t den = 0, uint32_t startOffset = 0) {
        return QuarvMix(in.c_str(), out.c_str(), startOffset, num, den, audioStart,
                        static_cast<uint32_t>(descriptors.size()), descriptors.data(), RecordMix);
    }
};

// A descriptor with no read callback: the plan tests treat it as removing the input track with
// this id, or as nothing when no such track exists.
AudioTrackDesc Removal(uint32_t id) { return AudioTrackDesc{id, 0, 0, 0, 0, nullptr, nullptr}; }

// Always 16-bit samples read through ReadBufferSource, which advances the BufferSource's position
// as it reads.
AudioTrackDesc Sound(uint32_t id, BufferSource *source, uint32_t rate, uint32_t channels, uint32_t compression) {
    return AudioTrackDesc{id, rate, 16, channels, compression, source, ReadBufferSource};
}

// First checks that the decoder found every frame of a. VideoByDecoder returns an empty list when
// the decoder refuses a file, and two empty lists would otherwise compare equal.
void ExpectSameVideo(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b) {
    std::vector<std::vector<uint8_t>> va = VideoByDecoder(a), vb = VideoByDecoder(b);
    EXPECT_EQ(va.size(), ParseQvx(a).words[H_FRAMES]);
    EXPECT_EQ(va, vb);
}

// Removing track 1 makes track 2 the first output track, with its table entry and every block
// copied unchanged, and the new track 3 follows it. The loop also rebuilds the largest frame from
// the index, and the new track's largest PCM from each packet's second word; a block of 4 bytes or
// less counts as carrying no packet.
TEST_F(QuarvMixTest, RemovedTrackGoesAndNewTrackFollowsTheKeptOne) {
    WriteWholeFile(in, BuildQvx(MakeTestQvx(20, {1, 2}, 3)));
    std::vector<uint8_t> pcm = PcmBytes(MakeSignal(SIGNAL_TONES, 22050, 2, 1.0, 1));
    BufferSource source{pcm.data(), static_cast<uint32_t>(pcm.size()), 0, 0};
    uint32_t size = Mix({Removal(1), Sound(3, &source, 22050, 2, 20)});
    std::vector<uint8_t> input = ReadWholeFile(in), output = ReadWholeFile(out);
    ASSERT_EQ(size, output.size());
    EXPECT_TRUE(MixErrors().empty());
    EXPECT_FALSE(FileExists(out + ".tmp"));

    ParsedQvx a = ParseQvx(input), b = ParseQvx(output);
    EXPECT_EQ(b.magic, "QVXi");
    ASSERT_EQ(b.words[H_TRACKS], 2u);
    EXPECT_EQ(b.tracks[0].id, 2u);
    EXPECT_EQ(b.tracks[0].rateAndFlags, a.tracks[1].rateAndFlags);
    EXPECT_EQ(b.tracks[0].largestPcm, a.tracks[1].largestPcm);
    EXPECT_EQ(b.tracks[1].id, 3u);
    EXPECT_EQ(b.tracks[1].rateAndFlags, 22050u | AUDIO_16BIT | AUDIO_STEREO | AUDIO_DCT);
    // The size word counts every byte after the first 8 of the file.
    EXPECT_EQ(b.words[H_SIZE], output.size() - 8);
    EXPECT_EQ(b.words[H_CAPACITY], a.words[H_CAPACITY]);
    ASSERT_EQ(b.audio.size(), 20u);
    uint32_t largest = 0, largestPcm = 0;
    for (uint32_t f = 0; f < 20; ++f) {
        EXPECT_EQ(b.audio[f][0], a.audio[f][1]) << f;  // the kept track's blocks, word L included
        EXPECT_EQ(b.index[f] & 1, a.index[f] & 1) << f;
        largest = std::max(largest, (b.index[f + 1] & ~1u) - (b.index[f] & ~1u));
        if (b.audio[f][1].size() > 4) largestPcm = std::max(largestPcm, WordAt(b.audio[f][1], 4));
    }
    EXPECT_EQ(b.words[H_LARGEST], largest);
    EXPECT_EQ(b.tracks[1].largestPcm, largestPcm);
    // The index's end entry equals the file length, so the last record reaches the file's end.
    EXPECT_EQ(b.index[20], output.size());
    ExpectSameVideo(input, output);
}

// With both the encoder's own files and synthetic ones: a removal that
// matches nothing changes nothing, whatever the revision.
TEST_F(QuarvMixTest, RemovingAnAbsentTrackGivesAByteIdenticalFile) {
    // Each revision letter is built with spare index capacity. A removal that matches no track
    // must return the input's size and copy the file byte for byte, unused zero entries included.
    for (char revision : {'f', 'g', 'h', 'i'}) {
        TestQvx q = MakeTestQvx(12, {1, 2, 3}, 5);
        q.revision = revision;
        q.capacity = 15;  // unused index entries stay 0
        WriteWholeFile(in, BuildQvx(q));
        ASSERT_EQ(Mix({Removal(7)}), ReadWholeFile(in).size());
        EXPECT_EQ(ReadWholeFile(out), ReadWholeFile(in)) << revision;
    }
    AudioTrackDesc tracks[2] = {Sound(1, nullptr, 44100, 2, 10), Sound(2, nullptr, 22050, 1, 140)};
    tracks[0].source = tracks[1].source = nullptr;
    std::vector<uint32_t> pixels(16 * 16, 0xFF808080u);
    // The same check on a file the encoder itself wrote: both descriptors have no source, and
    // three grey frames are put into it.
    EncoderInstance *e = QuarvMake(in.c_str(), 64, 16, 16, 3, 0, 0, 30, 1, 2, tracks, 2, nullptr);
    ASSERT_NE(e, nullptr);
    for (int f = 0; f < 3; ++f) QuarvMakePutVideo(e, 2000, 8000, f == 0, pixels.data());
    ASSERT_GT(QuarvMakeClose(e, 0), 0u);
    ASSERT_EQ(Mix({Removal(7)}), ReadWholeFile(in).size());
    EXPECT_EQ(ReadWholeFile(out), ReadWholeFile(in));
}

// Audio starts are given in frames when positive and as milliseconds when negative. At 44100 Hz,
// stereo, 16 bits, that is 176400 bytes a second: start 31 at 30 fps is 30 frames, or one second
// of silence, and -500 is half a second, 88200 bytes.
TEST_F(QuarvMixTest, LeadingSilenceOfNewAudio) {
    struct Case {
        int32_t audioStart;
        uint32_t silenceBytes;
    };
    std::vector<int16_t> signal = MakeSignal(SIGNAL_TONES, 44100, 2, 2.0, 9);
    std::vector<uint8_t> pcm = PcmBytes(signal);
    WriteWholeFile(in, BuildQvx(MakeTestQvx(60, {}, 4)));  // two seconds at 30 fps
    for (Case c : {Case{1, 0}, Case{31, 176400}, Case{-500, 88200}}) {
        SCOPED_TRACE(c.audioStart);
        gMix = MixRecorder{};
        BufferSource source{pcm.data(), static_cast<uint32_t>(pcm.size()), 0, 0};
        ASSERT_GT(Mix({Sound(4, &source, 44100, 2, 10)}, c.audioStart), 0u);
        // The first report comes before any audio is written.
        ASSERT_FALSE(gMix.silenceAtReport.empty());
        // silenceAtReport[0] comes from the first progress report, so it is the silence as planned
        // before any audio was written.
        EXPECT_EQ(gMix.silenceAtReport[0], c.silenceBytes);
        std::vector<int16_t> decoded = DecodeTrackOfFile(ReadWholeFile(out), 0);
        ASSERT_EQ(decoded.size(), signal.size());
        // The silence comes first, then the source from its beginning; the
        // total stays the video's length.
        size_t silent = c.silenceBytes / 2, margin = 8192;
        // The source is read until at most the silence's worth of bytes is left, since silence
        // plus source fill the video's length.
        EXPECT_GE(source.position, pcm.size() - c.silenceBytes);
        // Only samples more than the 8192-sample margin before the join are required to be exactly
        // zero.
        for (size_t i = 0; i + margin < silent; ++i) ASSERT_EQ(decoded[i], 0) << i;
        size_t compared = signal.size() - silent - margin;
        // The source, skipping its first margin, is compared with the decoded samples shifted by
        // the silence, over what remains after both margins.
        EXPECT_GE(SignalToNoiseDb(signal.data() + margin, decoded.data() + silent + margin, compared), 14.0);
    }
}

// The input sits at offset 1000 inside filler bytes, and 25/2 is forced as the frame rate. Each of
// the 8 reports must carry its frame number, the output position of that frame's record, the whole
// embedded file's size, the picture size, the frame count and the forced rate.
TEST_F(QuarvMixTest, StatusBlockAtEveryFrame) {
    std::vector<uint8_t> input = BuildQvx(MakeTestQvx(8, {1}, 6));
    std::vector<uint8_t> embedded(1000 + input.size(), 0x55);
    std::copy(input.begin(), input.end(), embedded.begin() + 1000);
    WriteWholeFile(in, embedded);
    std::vector<uint8_t> pcm(40000, 1);
    BufferSource source{pcm.data(), static_cast<uint32_t>(pcm.size()), 0, 0};
    ASSERT_GT(Mix({Removal(1), Sound(2, &source, 8000, 1, 0)}, 0, 25, 2, 1000), 0u);
    ParsedQvx b = ParseQvx(ReadWholeFile(out));
    ASSERT_EQ(gMix.progress.size(), 8u);
    for (uint32_t f = 0; f < 8; ++f) {
        const MixStatus &s = gMix.progress[f];
        EXPECT_EQ(s.currentFrame, f);
        EXPECT_EQ(s.outputPosition, b.index[f] & ~1u);
        EXPECT_EQ(s.inputSize, embedded.size());
        EXPECT_EQ(s.width, 64u);
        EXPECT_EQ(s.height, 48u);
        EXPECT_EQ(s.frameCount, 8u);
        EXPECT_EQ(s.rateNum, 25u);
        EXPECT_EQ(s.rateDen, 2u);
        EXPECT_NE(s.changedTrack, nullptr);
    }
    // Every message, progress reports included, has empty text, so no error or warning was sent.
    for (const MixMessage &m : gMix.messages) EXPECT_EQ(m.text, "");
    // A Quarv file inside another file mixes as the file itself does.
    std::vector<uint8_t> fromEmbedded = ReadWholeFile(out);
    WriteWholeFile(in, input);
    // Rewinds the shared source so the second mix reads the same PCM from the start; the output
    // must then match the embedded run byte for byte.
    source.position = 0;
    ASSERT_GT(Mix({Removal(1), Sound(2, &source, 8000, 1, 0)}, 0, 25, 2), 0u);
    EXPECT_EQ(ReadWholeFile(out), fromEmbedded);
}

// Forcing 25 fps on a 60-frame file makes it 2.4 seconds long. Mono 22050 Hz at 16 bits is 44100
// bytes a second; lead is three quarters of that, 33075 bytes, and total is 60 × 44100 / 25 =
// 105840 bytes.
TEST_F(QuarvMixTest, FrameRateOverrideRetimesOnlyTheNewAudio) {
    WriteWholeFile(in, BuildQvx(MakeTestQvx(60, {1}, 8)));
    std::vector<uint8_t> pcm = PcmBytes(MakeSignal(SIGNAL_SPEECHLIKE, 22050, 1, 3.0, 2));
    BufferSource source{pcm.data(), static_cast<uint32_t>(pcm.size()), 0, 0};
    ASSERT_GT(Mix({Sound(2, &source, 22050, 1, 30)}, 0, 25, 1), 0u);
    std::vector<uint8_t> input = ReadWholeFile(in), output = ReadWholeFile(out);
    ParsedQvx a = ParseQvx(input), b = ParseQvx(output);
    EXPECT_EQ(b.words[H_NUM], 25u);
    EXPECT_EQ(b.words[H_DEN], 1u);
    const uint32_t bytesPerSecond = 44100, lead = bytesPerSecond * 3 / 4, total = 60 * bytesPerSecond / 25;
    uint64_t consumed = 0;
    for (uint32_t f = 0; f < 60; ++f) {
        // Track 1's blocks are copied unchanged; only the new track follows the forced rate.
        EXPECT_EQ(b.audio[f][0], a.audio[f][0]) << f;
        // Bytes due by frame f at 25 fps plus the lead. For example, frame 10 needs 44100 × 10 /
        // 25 + 33075 = 17640 + 33075 = 50715.
        uint32_t target = bytesPerSecond * f / 25 + lead;
        const std::vector<uint8_t> &packet = b.audio[f][1];
        if (packet.size() > 4) {
            EXPECT_LT(consumed, target) << f;  // a packet only when the audio is behind
            consumed += WordAt(packet, 4);
        }
        // After every frame, the audio must have caught up with its target, capped at total so the
        // last frames need not exceed the source's share.
        EXPECT_GE(consumed, std::min(target, total)) << f;
    }
    EXPECT_EQ(consumed, total);  // 2.4 seconds, not the 2 seconds of 30 fps
    ExpectSameVideo(input, output);
}

// Three combinations of signal, rate, channels and compression each replace track 2 of a two-track
// file. Track 1's blocks and the video must stay as they were, and the decoded new track must
// reach the listed signal-to-noise ratio.
TEST_F(QuarvMixTest, NewAudioKeepsTheCodersQuality) {
    struct Case {
        SignalKind signal;
        uint32_t rate, channels, compression;
        double minimumDb;  // as the audio coder's own tests state them
    };
    WriteWholeFile(in, BuildQvx(MakeTestQvx(60, {1, 2}, 11)));
    for (Case c : {Case{SIGNAL_TONES, 44100, 2, 10, 15}, Case{SIGNAL_SPEECHLIKE, 22050, 2, 110, 19},
                   Case{SIGNAL_CHIRP, 44100, 1, 0, 19}}) {
        SCOPED_TRACE(c.compression);
        std::vector<int16_t> signal = MakeSignal(c.signal, c.rate, c.channels, 2.0, 17);
        std::vector<uint8_t> pcm = PcmBytes(signal);
        BufferSource source{pcm.data(), static_cast<uint32_t>(pcm.size()), 0, 0};
        ASSERT_GT(Mix({Sound(2, &source, c.rate, c.channels, c.compression)}), 0u);
        std::vector<uint8_t> input = ReadWholeFile(in), output = ReadWholeFile(out);
        ParsedQvx a = ParseQvx(input), b = ParseQvx(output);
        EXPECT_EQ(b.tracks[1].id, 2u);  // replaced in place
        for (uint32_t f = 0; f < 60; ++f) EXPECT_EQ(b.audio[f][0], a.audio[f][0]) << f;
        std::vector<int16_t> decoded = DecodeTrackOfFile(output, 1);
        ASSERT_EQ(decoded.size(), signal.size());
        EXPECT_GE(SignalToNoiseDb(signal.data(), decoded.data(), signal.size()), c.minimumDb);
        ExpectSameVideo(input, output);
    }
}

// Output and input are the same name. The mix must succeed and leave no temporary, and the file
// afterwards holds only track 1, with its blocks and video as before.
TEST_F(QuarvMixTest, MixingIntoTheInputsOwnName) {
    std::vector<uint8_t> original = BuildQvx(MakeTestQvx(10, {1, 2}, 12));
    WriteWholeFile(in, original);
    out = in;
    uint32_t size = Mix({Removal(2)});
    ASSERT_EQ(size, ReadWholeFile(in).size());
    EXPECT_TRUE(MixErrors().empty());
    EXPECT_FALSE(FileExists(in + ".tmp"));
    ParsedQvx a = ParseQvx(original), b = ParseQvx(ReadWholeFile(in));
    ASSERT_EQ(b.tracks.size(), 1u);
    EXPECT_EQ(b.tracks[0].id, 1u);
    for (uint32_t f = 0; f < 10; ++f) EXPECT_EQ(b.audio[f][0], a.audio[f][0]);
    ExpectSameVideo(original, ReadWholeFile(in));
}

// The callback returns nonzero at frame 3, so reports for frames 0 to 3 arrive and the mix stops.
// It still returns a nonzero size but deletes the temporary, keeps the old output and reports no
// error.
TEST_F(QuarvMixTest, CancelDeletesTheTemporaryFileAndKeepsTheOldOutput) {
    WriteWholeFile(in, BuildQvx(MakeTestQvx(10, {1}, 13)));
    WriteWholeFile(out, {7, 7, 7});
    gMix.cancelAtFrame = 3;
    uint32_t size = Mix({Removal(1)});
    EXPECT_GT(size, 0u);  // the size written so far: frames 0 to 3
    EXPECT_EQ(gMix.progress.size(), 4u);
    EXPECT_FALSE(FileExists(out + ".tmp"));
    EXPECT_EQ(ReadWholeFile(out), (std::vector<uint8_t>{7, 7, 7}));
    EXPECT_TRUE(MixErrors().empty());
}

TEST_F(QuarvMixTest, CallsThatDoNothing) {
    WriteWholeFile(in, BuildQvx(MakeTestQvx(3, {1}, 14)));
    // With no descriptors there is nothing to change, so no message is sent, no output is created
    // and 0 is returned.
    EXPECT_EQ(QuarvMix(in.c_str(), out.c_str(), 0, 0, 0, 0, 0, nullptr, RecordMix), 0u);
    EXPECT_TRUE(gMix.messages.empty());
    EXPECT_FALSE(FileExists(out));
}

// Descriptors the audio coder cannot take, an output name of 250 characters, and an output in a
// folder that does not exist are each refused with a message matched by its start. Each leaves no
// output, no temporary, and the input unchanged.
TEST_F(QuarvMixTest, ArgumentsThatCannotBeMixedAreRefused) {
    WriteWholeFile(in, BuildQvx(MakeTestQvx(3, {1}, 15)));
    std::vector<uint8_t> pcm(1000);
    BufferSource source{pcm.data(), static_cast<uint32_t>(pcm.size()), 0, 0};
    struct Case {
        const char *name;
        AudioTrackDesc descriptor;
        std::string output;
        const char *message;
    };
    const Case cases[] = {
        {"three channels", Sound(2, &source, 22050, 3, 0), out, "Quarv can't encode this audio track"},
        {"rate 0", Sound(2, &source, 0, 1, 0), out, "Quarv can't encode this audio track"},
        {"rate 65536", Sound(2, &source, 65536, 1, 0), out, "Quarv can't encode this audio track"},
        {"output name too long", Removal(1), dir.File(std::string(250, 'n')), "Quarv can't use this output file name"},
        {"no folder for the temporary file", Removal(1), dir.File("no/such/out.qvx"),
         "Couldn't create temporary file.\n\nSome possible reasons for this error include:\n  1) mixing to"},
    };
    std::vector<uint8_t> original = ReadWholeFile(in);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gMix = MixRecorder{};
        out = c.output;
        EXPECT_EQ(Mix({c.descriptor}), 0u);
        ASSERT_EQ(MixErrors().size(), 1u);
        EXPECT_EQ(MixErrors()[0].rfind(c.message, 0), 0u) << MixErrors()[0];
        EXPECT_FALSE(FileExists(out + ".tmp"));
        EXPECT_FALSE(FileExists(out));
        EXPECT_EQ(ReadWholeFile(in), original);
    }
}

// Creating "x.tmp" while reading "x.tmp" would empty the input first,
// however the input is named: the names are compared as files.
TEST_F(QuarvMixTest, ATemporaryNameThatIsTheInputIsRefused) {
    // Three ways the output's temporary name can be the input: the same text, a path spelled with
    // "/./", and a hard link. Each must be refused before anything is created, so the input keeps
    // its bytes.
    std::vector<uint8_t> original = BuildQvx(MakeTestQvx(3, {1}, 16));
    struct Case {
        const char *what;
        std::string input, output;
        bool hardLink;
    } cases[] = {
        {"the same spelling", dir.File("a.qvx.tmp"), dir.File("a.qvx"), false},
        {"another spelling", dir.File("b.qvx.tmp"), dir.path + "/./b.qvx", false},
        {"a hard link", dir.File("c-input.qvx"), dir.File("c.qvx"), true},
    };
    for (const Case &c : cases) {
        gMix = MixRecorder{};
        in = c.input;
        out = c.output;
        WriteWholeFile(in, original);
        if (c.hardLink) {
            // The link gives the input a second name equal to the temporary name, so only
            // comparing the files themselves, not their names, can catch it.
            ASSERT_EQ(link(in.c_str(), (out + ".tmp").c_str()), 0);
        }
        EXPECT_EQ(Mix({Removal(1)}), 0u) << c.what;
        ASSERT_EQ(MixErrors().size(), 1u) << c.what;
        EXPECT_EQ(MixErrors()[0],
                  "Quarv can't mix into '" + out + "': its temporary file would overwrite the input '" + in + "'.")
            << c.what;
        EXPECT_EQ(ReadWholeFile(in), original) << c.what;
    }
}
}  // namespace

namespace {
// Every decoded plane of every frame, for comparing two files' pictures.
std::vector<std::vector<uint8_t>> DecodedPictures(const std::string &name) {
    std::vector<std::vector<uint8_t>> pictures;
    int status = 0;
    QvxDecoder *d = QvxOpenFile(name.c_str(), &status);
    if (!d) return pictures;
    QvxPicture picture;
    // Decodes frames in order until the decoder stops, copying each present plane (up to four) row
    // by row, without the stride padding at the end of each row.
    while ((status = QvxDecodeNextFrame(d, &picture)) == QVXD_OK) {
        std::vector<uint8_t> planes;
        for (int k = 0; k < 4; ++k) {
            if (!picture.planes[k]) continue;
            for (uint32_t y = 0; y < picture.height[k]; ++y) {
                const uint8_t *row = picture.planes[k] + size_t{y} * picture.stride[k];
                planes.insert(planes.end(), row, row + picture.width[k]);
            }
        }
        pictures.push_back(planes);
    }
    // Any stop other than QVXD_END empties the result, and the test separately checks that 12
    // pictures came back, so a failed decode cannot pass as equal.
    if (status != QVXD_END) pictures.clear();
    QvxClose(d);
    return pictures;
}

// Encodes a real 12-frame file with one audio track. It then replaces track 1 with a different
// compression and adds track 2, both reading from the same source. Video bytes and every decoded
// plane must match before and after, and the replaced track must decode to at least 10 dB against
// the signal.
TEST_F(QuarvMixTest, EncodedVideoDecodesIdenticallyAfterMixing) {
    const uint32_t w = 96, h = 64, frames = 12;
    std::vector<int16_t> signal = MakeSignal(SIGNAL_SPEECHLIKE, 22050, 1, frames / 30.0, 5);
    std::vector<uint8_t> pcm = PcmBytes(signal);
    BufferSource first{pcm.data(), static_cast<uint32_t>(pcm.size()), 0, 0};
    AudioTrackDesc track = Sound(1, &first, 22050, 1, 20);
    EncoderInstance *e =
        QuarvMake(in.c_str(), static_cast<int32_t>(w * 4), w, h, frames, 5, 0, 30, 1, 1, &track, 4, nullptr);
    ASSERT_NE(e, nullptr);
    std::vector<uint32_t> pixels(w * h);
    for (uint32_t f = 0; f < frames; ++f) {
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                pixels[y * w + x] =
                    0xFF000000u | ((x * 3 + f * 4) & 0xFF) << 16 | ((x ^ y) & 0xFF) << 8 | (y * 2 & 0xFF);
        QuarvMakePutVideo(e, 3000, 12000, 0, pixels.data());
    }
    ASSERT_GT(QuarvMakeClose(e, 0), 0u);
    std::vector<uint8_t> input = ReadWholeFile(in);
    ASSERT_EQ(ParseQvx(input).words[H_FRAMES], frames);

    BufferSource second{pcm.data(), static_cast<uint32_t>(pcm.size()), 0, 0};
    ASSERT_GT(Mix({Sound(1, &second, 22050, 1, 110), Sound(2, &second, 22050, 1, 0)}), 0u);
    std::vector<uint8_t> output = ReadWholeFile(out);
    ExpectSameVideo(input, output);
    std::vector<std::vector<uint8_t>> before = DecodedPictures(in), after = DecodedPictures(out);
    EXPECT_EQ(before.size(), frames);
    EXPECT_EQ(after, before);
    std::vector<int16_t> decoded = DecodeTrackOfFile(output, 0);
    ASSERT_EQ(decoded.size(), signal.size());
    EXPECT_GE(SignalToNoiseDb(signal.data(), decoded.data(), signal.size()), 10.0);
}
}  // namespace
