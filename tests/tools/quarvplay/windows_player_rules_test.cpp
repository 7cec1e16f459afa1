// The Windows player's rules that need no window: what it plays at start
// (the command line, a self-playing program's videos, /! quick play), the
// waveOut bookkeeping and where the picture goes in the window.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tools/quarvplay/play_test_clips.h"
#include "tools/quarvplay/win32/picture_place.h"
#include "tools/quarvplay/win32/player_start.h"
#include "tools/quarvplay/win32/wave_queue.h"

namespace {

// Tabs and runs of blanks separate words; quotes keep the blanks inside a word and are dropped,
// and an empty pair still gives one empty word.
TEST(SwitchText, SplitsOnBlanksAndKeepsQuotedBlanks) {
    EXPECT_EQ(SplitSwitchText(" /l /s"), (std::vector<std::string>{"/l", "/s"}));
    EXPECT_EQ(SplitSwitchText("/x10\t/y20  "), (std::vector<std::string>{"/x10", "/y20"}));
    EXPECT_EQ(SplitSwitchText("\"my clip.qvx\" /l"), (std::vector<std::string>{"my clip.qvx", "/l"}));
    EXPECT_EQ(SplitSwitchText("\"\""), (std::vector<std::string>{""}));
    EXPECT_TRUE(SplitSwitchText("   ").empty());
}

// A program of stub bytes followed by the clips end to end; the first one's
// offset is returned.
uint64_t MakeProgram(const TempDir &dir, const std::string &program, int clips) {
    // The clip goes to clip.qvx; the program then gets stub bytes, that clip after them, and clips
    // - 1 more copies appended below.
    std::string clip = dir.File("clip.qvx");
    EXPECT_TRUE(MakePlayClip(clip, PlayClipRecipe{}));
    uint64_t offset = CopyWithJunkBefore(clip, program, 1000);
    std::vector<uint8_t> bytes = ReadWholeFile(clip);
    // Opened for appending so the copies follow the first clip CopyWithJunkBefore wrote.
    FILE *f = fopen(program.c_str(), "ab");
    for (int i = 1; i < clips; ++i) fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    return offset;
}

TEST(EmbeddedVideos, FollowsEachVideoToTheNextByItsHeader) {
    TempDir dir;
    std::string program = dir.File("show.exe");
    uint64_t first = MakeProgram(dir, program, 3);
    uint64_t size = ReadWholeFile(dir.File("clip.qvx")).size();
    std::vector<PlayFile> videos = EmbeddedVideos(program, first);
    ASSERT_EQ(videos.size(), 3u);
    for (size_t i = 0; i < videos.size(); ++i) {
        EXPECT_EQ(videos[i].name, program);
        // Each video starts where the previous one ends, one clip size further on: the third at
        // first + 2 * size.
        EXPECT_EQ(videos[i].offset, first + i * size);
    }
    // An offset one byte into a clip finds no header, and a program that does not exist gives no
    // videos.
    EXPECT_TRUE(EmbeddedVideos(program, first + 1).empty());
    EXPECT_TRUE(EmbeddedVideos(dir.File("none.exe"), first).empty());
}

struct StartCase {
    const char *what;
    std::vector<std::string> words;
    std::string quickPlay;
    int64_t embeddedOffset;
    std::string embeddedSwitches;
    PlayerStartKind kind;
    size_t files;
    bool loopForever, summary;
};

TEST(PlayerStart, FilesEmbeddedVideosAndQuickPlay) {
    TempDir dir;
    std::string program = dir.File("show.exe");
    uint64_t first = MakeProgram(dir, program, 2);
    const int64_t at = static_cast<int64_t>(first);
    // The rows show the precedence: a file named on the command line plays alone and the embedded
    // switches do not apply (the first row's loopForever stays false); with no file, the embedded
    // videos play under the embedded switches plus the command's; /! adds the quick-play text; an
    // offset of -1 names no video, so no file means usage.
    const StartCase cases[] = {
        {"a file plays alone", {"a.qvx", "/s"}, "/l", at, "/l", START_PLAY, 1, false, true},
        {"the shell's window, signed", {"a.qvx", "/#-2", "/#4242"}, "", 0, "", START_PLAY, 1, false, false},
        {"/! adds the quick switches", {"a.qvx", "/!"}, " /l /s", 0, "", START_PLAY, 1, true, true},
        {"no file, no video: usage", {"/s"}, "", 0, "", START_USAGE, 0, false, false},
        {"no file: the embedded videos", {}, "", at, "/l", START_PLAY, 2, true, false},
        {"embedded, with the command's switches", {"/s"}, "", at, "/l", START_PLAY, 2, true, true},
        {"embedded and /!", {"/!"}, "/s", at, "", START_PLAY, 2, false, true},
        {"a bad switch is refused", {"/v"}, "", at, "/l", START_REFUSED, 0, false, false},
        {"a bad embedded switch is refused", {}, "", at, "/v", START_REFUSED, 0, false, false},
        {"an offset past the range names no video", {}, "", -1, "", START_USAGE, 0, false, false},
    };
    for (const StartCase &c : cases) {
        PlayerStartInput input{c.words, c.quickPlay, EmbeddedPlayerText{c.embeddedOffset, c.embeddedSwitches}, program};
        PlayCommand command;
        std::string problem;
        EXPECT_EQ(ResolvePlayerStart(input, &command, &problem), c.kind) << c.what << ": " << problem;
        // Only a started play fills the command, so other kinds check nothing more.
        if (c.kind != START_PLAY) continue;
        EXPECT_EQ(command.files.size(), c.files) << c.what;
        EXPECT_EQ(command.switches.loopForever, c.loopForever) << c.what;
        EXPECT_EQ(command.switches.summary, c.summary) << c.what;
    }
}

TEST(PlayerStart, AnEmbeddedOffsetWithoutAHeaderStillPlaysThere) {
    // The player then names the failure, rather than showing its switches.
    TempDir dir;
    std::string program = dir.File("odd.exe");
    FILE *f = fopen(program.c_str(), "wb");
    fputs("not a video at all", f);
    fclose(f);
    PlayerStartInput input{{}, "", EmbeddedPlayerText{4, ""}, program};
    PlayCommand command;
    std::string problem;
    // EmbeddedVideos would find no header at offset 4, yet the start still plays one file there
    // instead of falling back to usage.
    ASSERT_EQ(ResolvePlayerStart(input, &command, &problem), START_PLAY);
    ASSERT_EQ(command.files.size(), 1u);
    EXPECT_EQ(command.files[0].offset, 4u);
}

TEST(WaveQueue, ChunksKeepTheOrderOfTheSamples) {
    WaveQueue q;
    StartWaveQueue(&q, 2);
    std::vector<int16_t> samples(2 * 10);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i);
    // Counts are frames of two samples: 6 frames take samples 0 to 11 and the next 4 take 12 to
    // 19, so the two calls queue all 20 in order.
    QueueWaveSamples(&q, samples.data(), 6);
    QueueWaveSamples(&q, samples.data() + 12, 4);
    std::vector<int16_t> chunk, all;
    // A chunk holds at most 3 frames, 6 samples for two channels; TakeWaveChunk returns false once
    // the queue is empty.
    while (TakeWaveChunk(&q, 3, &chunk)) {
        EXPECT_LE(chunk.size(), 6u);
        all.insert(all.end(), chunk.begin(), chunk.end());
    }
    EXPECT_EQ(all, samples);
    // writtenFrames counts frames queued, 10, not the 20 samples.
    EXPECT_EQ(q.writtenFrames, 10u);
    EXPECT_FALSE(TakeWaveChunk(&q, 3, &chunk));
}

TEST(WaveQueue, PlayedFollowsTheWrapAndNeverPassesTheWritten) {
    WaveQueue q;
    StartWaveQueue(&q, 1);
    std::vector<int16_t> silence(1000);
    QueueWaveSamples(&q, silence.data(), 1000);
    EXPECT_EQ(WavePlayedFrames(&q, 400), 400u);
    EXPECT_EQ(WavePlayedFrames(&q, 5000), 1000u);  // a driver that runs ahead is held to what was written
    // A position near the 32-bit end, then past it.
    q.writtenFrames = uint64_t{1} << 33;
    q.positionFrames = 0xFFFFFF00u;
    q.lastPosition = 0xFFFFFF00u;
    // The written count is raised so the cap does not bind; the driver's 32-bit position wrapped
    // from 0xFFFFFF00 to 0x100, a step of 0x200 frames, so the 64-bit count goes to 2^32 + 0x100.
    EXPECT_EQ(WavePlayedFrames(&q, 0x100), (uint64_t{1} << 32) + 0x100);
    EXPECT_EQ(WavePlayedFrames(&q, 0x50), (uint64_t{1} << 32) + 0x100);  // going back adds nothing
}

struct PlaceCase {
    // Sizes of the picture, the window's client area, and the full-screen canvas, which is 0 by 0
    // in a window.
    uint32_t picture[2], client[2], canvas[2];
    PlaceRect expected;
};

TEST(PicturePlace, FitsKeepingTheShapeAndLaysFullScreenInTheChosenSize) {
    // Second row: the picture keeps its size and is centred, (108 - 64) / 2 = 22 from the left;
    // third: 64x48 scaled by 2 into 128x128 is 128x96, centred (128 - 96) / 2 = 16 down.
    const PlaceCase cases[] = {
        {{64, 48}, {64, 48}, {0, 0}, {0, 0, 64, 48}},                 // the window the picture's size
        {{64, 48}, {108, 48}, {0, 0}, {22, 0, 64, 48}},               // a title bar's least width
        {{64, 48}, {128, 128}, {0, 0}, {0, 16, 128, 96}},             // stretched, the shape kept
        {{320, 240}, {1024, 768}, {640, 480}, {256, 192, 512, 384}},  // /d8 on 1024x768: own size in 640x480, scaled
        {{800, 600}, {1280, 1024}, {640, 480}, {0, 32, 1280, 960}},   // too large for /d8: fitted
    };
    for (const PlaceCase &c : cases) {
        // With a canvas, a picture that fits sits at its own size centred in it (320x240 at
        // 160,120 in 640x480) and the canvas is scaled 1.6 times to the client, giving
        // 256,192,512,384; 800x600 does not fit 640x480 and is fitted to 1280 wide, 960 high,
        // (1024 - 960) / 2 = 32 down.
        PlaceRect r = PicturePlace(c.picture[0], c.picture[1], c.client[0], c.client[1], c.canvas[0], c.canvas[1]);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
    }
}

}  // namespace
