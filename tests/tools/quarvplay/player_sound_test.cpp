// The samples the player sends to its output are the decoder's track, from
// the first frame on, with the output's clock driving the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tools/quarvplay/core/frame_schedule.h"
#include "tools/quarvplay/play_test_clips.h"
#include "tools/quarvplay/player_test_hooks.h"

namespace {

// Members are initialised in declaration order, so dir exists before name is built from it. The
// clip is 25 frames at the default 25 fps, so it lasts one second, with two tracks and a key frame
// every 10 frames.
struct SoundClip {
    TempDir dir;
    std::string name = dir.File("sound.qvx");
    bool made = false;
    SoundClip() {
        PlayClipRecipe recipe;
        recipe.clip = ClipSpec{32, 16, 25, 12, false};
        recipe.tracks = 2;  // track 1 stereo tones, track 2 a mono chirp
        recipe.keyInterval = 10;
        made = MakePlayClip(name, recipe);
    }
};

// Plays to the end, the output (and the timer) going on by the time each
// tick asks to wait: the decoder never falls behind. The pictures shown.
std::vector<uint32_t> PlayThrough(Player *p, TestSink *sink, ManualClock *clock) {
    std::vector<uint32_t> frames;
    PlayTick tick;
    // The tick cap ends a player that never reports finished instead of hanging the test.
    for (int i = 0; i < 20000; ++i) {
        PlayerTick(p, &tick);
        if (tick.picture.pixels) frames.push_back(tick.picture.frame);
        if (tick.finished) break;
        // Rounds up to whole sample frames: a 40000 µs wait at 22050 Hz gives exactly 882, and a 1
        // µs wait still gives 1. This lets the fake device consume sound as fast as the clock
        // moves.
        sink->played += (tick.waitMicroseconds * sink->format.sampleRate + 999999) / 1000000;
        clock->now += tick.waitMicroseconds;
    }
    return frames;
}

void ExpectTrackThenSilence(const std::vector<int16_t> &written, const std::vector<int16_t> &track) {
    // At least half as many samples as the track must have been sent before the rest is checked.
    ASSERT_GE(written.size(), track.size() / 2) << "too little sound sent";
    size_t common = std::min(written.size(), track.size());
    size_t firstDifference =
        std::mismatch(track.begin(), track.begin() + common, written.begin()).first - track.begin();
    EXPECT_EQ(firstDifference, common) << "the sound differs from the track at sample " << firstDifference;
    // Any samples written past the track's length must be zero.
    EXPECT_TRUE(std::all_of(written.begin() + common, written.end(), [](int16_t s) { return s == 0; }))
        << "after the track only silence";
}

TEST(PlayerSound, TheOutputGetsTheTrackFromTheFirstFrame) {
    SoundClip clip;
    ASSERT_TRUE(clip.made) << "the encoder did not make the clip";
    struct Row {
        std::vector<std::string> switches;
        // An index from 0, handed directly to DecodedTrack.
        int track;  // from 0; -1 no sound
        uint32_t channels;
    };
    // /t1 picks track 0 (stereo) and /t2 picks track 1 (mono). /t0 means no sound, and /t3 is past
    // the two tracks, so it also plays no sound. /f50 departs from the file's 25 fps and drops the
    // sound, while /f25 matches it and keeps the sound.
    const Row rows[] = {
        {{}, 0, 2},       {{"/t1"}, 0, 2},  {{"/t2"}, 1, 1},
        {{"/t0"}, -1, 0}, {{"/t3"}, -1, 0}, {{"/f50"}, -1, 0},  // another rate: pictures alone
        {{"/f25"}, 0, 2},                                       // the file's own rate
    };
    for (const Row &row : rows) {
        std::vector<std::string> words = row.switches;
        words.push_back(clip.name);
        ManualClock clock;
        TestSink sink;
        Player *p = OpenTestPlayer(words, &clock, &sink);
        ASSERT_TRUE(p);
        std::vector<uint32_t> frames = PlayThrough(p, &sink, &clock);
        EXPECT_FALSE(frames.empty());
        EXPECT_TRUE(std::is_sorted(frames.begin(), frames.end()));
        ClosePlayer(p);
        if (row.track < 0) {
            // A starts count of 0 means the output was never started.
            EXPECT_EQ(sink.starts, 0u) << words[0];
            continue;
        }
        EXPECT_EQ(sink.starts, 1u);
        EXPECT_EQ(sink.format.sampleRate, 22050u);
        EXPECT_EQ(sink.format.channels, row.channels);
        ExpectTrackThenSilence(sink.written, DecodedTrack(clip.name, static_cast<uint32_t>(row.track)));
        // The clip lasts one second: its pictures ran on the sound's clock.
        EXPECT_GE(WrittenFrames(sink), 22050u);
        // Exactly 25 pictures: none were skipped or repeated on the sound's clock.
        EXPECT_EQ(frames.size(), 25u) << "every frame in its time";
    }
}

TEST(PlayerSound, WithoutADeviceTheTimerKeepsTime) {
    SoundClip clip;
    ASSERT_TRUE(clip.made) << "the encoder did not make the clip";
    ManualClock clock;
    TestSink sink;
    // The fake device refuses to open; the player still tries once, and the timer then paces the
    // 25 pictures.
    sink.opens = false;
    Player *p = OpenTestPlayer({clip.name}, &clock, &sink);
    ASSERT_TRUE(p);
    std::vector<uint32_t> frames = PlayThrough(p, &sink, &clock);
    EXPECT_EQ(sink.starts, 1u);
    EXPECT_TRUE(sink.written.empty());
    EXPECT_EQ(frames.size(), 25u);
    EXPECT_FALSE(PlayerNow(p).soundPlaying);
    ClosePlayer(p);
}

TEST(PlayerSound, ASeekStartsTheSoundAtTheKeyFramesTime) {
    SoundClip clip;
    ASSERT_TRUE(clip.made) << "the encoder did not make the clip";
    ManualClock clock;
    TestSink sink;
    Player *p = OpenTestPlayer({clip.name}, &clock, &sink);
    ASSERT_TRUE(p);
    PlayTick tick;
    // A return of 0 means the first picture shown is frame 0.
    ASSERT_EQ(TickUntilPicture(p, &tick), 0);
    std::vector<uint32_t> keys = KeyFrames(clip.name);
    ASSERT_GE(keys.size(), 2u);
    uint32_t key = keys[1];
    PlayerKey(p, PLAY_KEY_NEXT_KEY_FRAME);
    ASSERT_EQ(TickUntilPicture(p, &tick), key);
    // One more tick after the seek's picture lets the sound restart, which is its second start.
    PlayerTick(p, &tick);  // the sound follows
    EXPECT_EQ(sink.starts, 2u);
    std::vector<int16_t> track = DecodedTrack(clip.name, 0);
    // The sample frame at the key's time: a key at frame 10 of 25 fps is 400000 µs, which gives
    // 8820. It is doubled below because track 0 interleaves two channels.
    uint64_t first = FrameTimeMicroseconds(FrameRate{25, 1}, key) * 22050 / 1000000;
    ASSERT_GT(sink.written.size(), 100u);
    EXPECT_TRUE(std::equal(sink.written.begin(), sink.written.begin() + 100, track.begin() + first * 2));
    ClosePlayer(p);
}

}  // namespace
