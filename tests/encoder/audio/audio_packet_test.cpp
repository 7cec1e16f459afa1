// The per-frame audio packets: the 0.75 s lead, zero words when no audio is
// due, silence padding of a short source, the promised total, and framing
// that our parser walks to its exact end.
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <vector>

#include "decoder/audio/audio_packet_parser.h"
#include "encoder/audio/audio_coder.h"
#include "encoder/audio/audio_packet.h"
#include "encoder/audio/audio_track.h"
#include "encoder/container/file_stream.h"
#include "support/audio_test_signals.h"
#include "support/temp_dir.h"

namespace {

struct PacketRecord {
    uint64_t offset;
    uint32_t returned;
};

struct TrackRun {
    std::vector<uint8_t> file;
    std::vector<PacketRecord> packets;
    AudioTrackState state;
};

// Writes the audio blocks of frames 0 .. frames - 1 of one track back to back
// into a file, as the frame driver does with the video left out.
TrackRun WriteTrack(const AudioTrackDesc &desc, uint32_t promisedFrames, uint32_t frames, uint32_t rateNum,
                    uint32_t rateDen) {
    TempDir dir;
    std::string name = dir.File("audio.bin");
    TrackRun run{};
    EXPECT_TRUE(InitAudioTrack(desc, &run.state, promisedFrames, rateNum, rateDen));
    FileStream *stream = CreateFileStream(0x20000, name.c_str(), true);
    EXPECT_NE(stream, nullptr);
    if (!stream) return run;
    int status = 0;
    for (uint32_t f = 0; f < frames; ++f) {
        uint64_t offset = StreamPosition(stream);
        run.packets.push_back({offset, WriteAudioPacket(stream, &run.state, f, rateNum, rateDen, &status)});
    }
    EXPECT_EQ(stream->writeError, 0u);
    EXPECT_TRUE(CloseFileStream(stream));
    FreeAudioTrack(&run.state);
    run.file = ReadWholeFile(name);
    return run;
}

struct PacketFacts {
    uint32_t blocks;
    uint32_t pcmBytes;
    uint32_t totalBytes;
    bool complete;
};

PacketFacts ParsePacket(const TrackRun &run, size_t frame, const AudioLayout &layout) {
    uint64_t offset = run.packets[frame].offset;
    AudioPacketReader p;
    OpenAudioPacket(&p, run.file.data() + offset, static_cast<uint32_t>(run.file.size() - offset));
    auto values = std::make_unique<AudioBlockValues>();
    while (NextAudioBlock(&p, layout, values.get())) {}
    return PacketFacts{p.blocksRead, p.pcmBytes, p.totalBytes, AudioPacketComplete(p)};
}

struct TrackTotals {
    uint32_t pcmBytes;
    uint32_t lastFrameWithAudio;
};

// Every frame's block must parse to its exact end and be as long as
// WriteAudioPacket said.
TrackTotals ParseEveryPacket(const TrackRun &run, const AudioLayout &layout) {
    TrackTotals totals{0, 0};
    for (size_t f = 0; f < run.packets.size(); ++f) {
        PacketFacts facts = ParsePacket(run, f, layout);
        EXPECT_TRUE(facts.complete) << "frame " << f;
        EXPECT_EQ(facts.totalBytes, run.packets[f].returned == 0 ? 4u : run.packets[f].returned) << "frame " << f;
        totals.pcmBytes += facts.pcmBytes;
        if (facts.pcmBytes != 0) totals.lastFrameWithAudio = static_cast<uint32_t>(f);
    }
    return totals;
}

TEST(AudioPacket, FirstFrameCarriesTheLeadInEighteenBlocks) {
    std::vector<uint8_t> pcm = PcmBytes(MakeSignal(SIGNAL_TONES, 44100, 2, 2.0, 1));
    BufferSource source{pcm.data(), static_cast<uint32_t>(pcm.size()), 0, 0};
    AudioTrackDesc desc{5, 44100, 16, 2, 20, &source, ReadBufferSource};
    TrackRun run = WriteTrack(desc, 300, 3, 30, 1);
    AudioLayout layout;
    ASSERT_TRUE(ComputeAudioLayout(44100, 2, true, &layout));
    ASSERT_EQ(run.packets.size(), 3u);
    // Frame 0 must reach 132300 bytes; 18 blocks of 7680 bytes are 138240.
    PacketFacts first = ParsePacket(run, 0, layout);
    EXPECT_EQ(first.blocks, 18u);
    EXPECT_EQ(first.pcmBytes, 138240u);
    EXPECT_TRUE(first.complete);
    EXPECT_EQ(first.totalBytes, run.packets[0].returned);
    EXPECT_EQ(WordAt(run.file, 0), run.packets[0].returned - 4);
    // Frame 1 needs 138180, already covered: a single zero word.
    EXPECT_EQ(run.packets[1].returned, 0u);
    EXPECT_EQ(run.packets[1].offset, run.packets[0].returned);
    EXPECT_EQ(WordAt(run.file, run.packets[1].offset), 0u);
    // Frame 2 needs 144060: one more block.
    PacketFacts third = ParsePacket(run, 2, layout);
    EXPECT_EQ(run.packets[2].offset, run.packets[1].offset + 4);
    EXPECT_EQ(third.blocks, 1u);
    EXPECT_EQ(third.pcmBytes, 7680u);
    EXPECT_TRUE(third.complete);
    EXPECT_EQ(run.packets[2].offset + run.packets[2].returned, run.file.size());
    EXPECT_EQ(run.state.consumedBytes, 145920u);
    EXPECT_EQ(run.state.maxPacketPcmBytes, 138240u);
    // Every block asked for what the coder's input had room for.
    EXPECT_EQ(source.calls, 19u);
    EXPECT_EQ(source.position, 8192u + 18 * 7680u);
    EXPECT_EQ(run.state.pcmBytesSeen, 45u + source.position);
    uint32_t packed = run.packets[0].returned - 8 + run.packets[2].returned - 8;
    EXPECT_EQ(run.state.packedBytes, 10u + packed);
}

TEST(AudioPacket, ShortSourceIsPaddedWithSilenceToThePromisedLength) {
    // 100 frames at 30 fps promise 588000 bytes; the source has one second.
    std::vector<uint8_t> pcm = PcmBytes(MakeSignal(SIGNAL_CHIRP, 44100, 2, 1.0, 1));
    ASSERT_EQ(pcm.size(), 176400u);
    BufferSource source{pcm.data(), static_cast<uint32_t>(pcm.size()), 0, 0};
    AudioTrackDesc desc{5, 44100, 16, 2, 140, &source, ReadBufferSource};
    TrackRun run = WriteTrack(desc, 100, 100, 30, 1);
    AudioLayout layout;
    ASSERT_TRUE(ComputeAudioLayout(44100, 2, false, &layout));
    TrackTotals totals = ParseEveryPacket(run, layout);
    EXPECT_EQ(totals.pcmBytes, 588000u);
    EXPECT_EQ(run.state.consumedBytes, 588000u);
    EXPECT_EQ(run.state.remainingBytes, 0u);
    EXPECT_EQ(source.position, 176400u);
    // The audio runs 0.75 s ahead, so it is complete well before the video.
    EXPECT_LT(totals.lastFrameWithAudio, 90u);
    EXPECT_EQ(WordAt(run.file, run.packets.back().offset), 0u);
}

TEST(AudioPacket, SourceLongerThanTheVideoStopsAtThePromisedLength) {
    std::vector<uint8_t> pcm = PcmBytes(MakeSignal(SIGNAL_SPEECHLIKE, 22050, 1, 3.0, 1));
    BufferSource source{pcm.data(), static_cast<uint32_t>(pcm.size()), 0, 0};
    AudioTrackDesc desc{5, 22050, 8, 1, 60, &source, ReadBufferSource};
    // 10 frames at 25 fps: 17640 bytes.
    TrackRun run = WriteTrack(desc, 10, 10, 25, 1);
    AudioLayout layout;
    ASSERT_TRUE(ComputeAudioLayout(22050, 1, true, &layout));
    EXPECT_EQ(ParseEveryPacket(run, layout).pcmBytes, 17640u);
    EXPECT_EQ(run.state.remainingBytes, 0u);
    // An 8-bit track counts half the bytes it was given towards the ratio.
    EXPECT_EQ(run.state.pcmBytesSeen, 45u + source.position / 2);
}

TEST(AudioPacket, SilentSourceEndsAtOnce) {
    BufferSource source{nullptr, 0, 0, 0};
    AudioTrackDesc desc{5, 11025, 16, 1, 0, &source, ReadBufferSource};
    // Nothing promised: no frame carries audio.
    TrackRun none = WriteTrack(desc, 0, 2, 30, 1);
    EXPECT_EQ(none.file.size(), 8u);
    EXPECT_EQ(none.packets[0].returned, 0u);
    EXPECT_EQ(source.calls, 0u);
}

TEST(AudioPacket, TargetOfAFrameIsItsTimePlusTheLead) {
    AudioTrackState s{};
    s.bytesPerSecond = 176400;
    s.leadBytes = 132300;
    EXPECT_EQ(AudioTargetBytes(s, 0, 30, 1), 132300u);
    EXPECT_EQ(AudioTargetBytes(s, 1, 30, 1), 138180u);
    EXPECT_EQ(AudioTargetBytes(s, 30, 30000, 1001), 132300u + 176576u);
}

}  // namespace
