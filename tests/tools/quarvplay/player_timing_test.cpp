// With the clock in the test's hand: the picture shown at a time is the
// decoder's frame for that time, at the file's rate and under /f; late
// frames are skipped one by one, never shown in a burst; /n shows them late.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tools/quarvplay/core/frame_schedule.h"
#include "tools/quarvplay/play_test_clips.h"
#include "tools/quarvplay/player_test_hooks.h"

namespace {

// Builds a 48x32, 20-frame clip with key frames every 5 in its own temporary directory, and keeps
// the decoder's pixels for each frame. frames stays empty if the clip cannot be made, which is why
// each test checks its size first.
struct TimedClip {
    TempDir dir;
    // dir is declared before name, so it is constructed first and File can be called in this
    // initializer.
    std::string name = dir.File("cut.qvx");
    std::vector<std::vector<uint32_t>> frames;
    TimedClip() {
        PlayClipRecipe recipe;
        recipe.clip = ClipSpec{48, 32, 20, 9, false};  // a cut at frame 9
        recipe.keyInterval = 5;
        if (MakePlayClip(name, recipe)) frames = DecodedFrames(name);
    }
};

void ExpectPicture(const PlayTick &tick, const std::vector<uint32_t> &reference, uint32_t frame) {
    ASSERT_TRUE(tick.picture.pixels) << "frame " << frame;
    EXPECT_EQ(tick.picture.frame, frame);
    EXPECT_EQ(tick.picture.width, 48u);
    EXPECT_EQ(tick.picture.height, 32u);
    // Only as many pixels as the reference holds are read from the picture's buffer.
    EXPECT_TRUE(std::equal(reference.begin(), reference.end(), tick.picture.pixels)) << "frame " << frame;
}

TEST(PlayerTiming, ThePictureForEachTimeIsTheDecodersFrame) {
    TimedClip clip;
    ASSERT_EQ(clip.frames.size(), 20u) << "the encoder did not make the clip";
    struct Row {
        std::vector<std::string> switches;
        FrameRate rate;
    };
    // Each row pairs the switches with the rate the frame times must follow: no switch keeps the
    // file's 25 a second, /f12.5 is held as 25/2 and /f30000/1001 as that fraction.
    const Row rows[] = {{{}, {25, 1}}, {{"/f50"}, {50, 1}}, {{"/f12.5"}, {25, 2}}, {{"/f30000/1001"}, {30000, 1001}}};
    for (const Row &row : rows) {
        ManualClock clock;
        std::vector<std::string> words = row.switches;
        words.push_back(clip.name);
        Player *p = OpenTestPlayer(words, &clock, nullptr);
        ASSERT_TRUE(p);
        uint64_t start = clock.now;
        for (uint32_t k = 0; k < 20; ++k) {
            // Anywhere in the frame's span, its first and last microsecond included.
            uint64_t from = FrameTimeMicroseconds(row.rate, k), to = FrameTimeMicroseconds(row.rate, k + 1) - 1;
            // k mod 3 picks the span's first microsecond, its last (one before the next frame's
            // time) or its midpoint, so the frames are tried at different points in their spans.
            clock.now = start + (k % 3 == 0 ? from : k % 3 == 1 ? to : (from + to) / 2);
            PlayTick tick;
            ASSERT_EQ(TickUntilPicture(p, &tick), k) << "rate " << row.rate.num << "/" << row.rate.den;
            ExpectPicture(tick, clip.frames[k], k);
            // A picture here would mean the player repeats a frame while the clock stands still.
            EXPECT_EQ(PicturesWithoutTime(p), 0u) << "frame " << k << " came again";
        }
        // Moving the clock to the end of frame 19's span lets the player finish, and the summary
        // then counts all 20 frames shown on time and the played time as exactly that end.
        clock.now = start + FrameTimeMicroseconds(row.rate, 20);
        PlayTick tick;
        EXPECT_EQ(TickUntilPicture(p, &tick), -1);
        EXPECT_TRUE(tick.finished);
        PlaySummary s = PlayerSummary(p);
        EXPECT_EQ(s.framesShown, 20u);
        EXPECT_EQ(s.framesSkipped + s.framesLate, 0u);
        EXPECT_EQ(s.playedMicroseconds, FrameTimeMicroseconds(row.rate, 20));
        ClosePlayer(p);
    }
}

TEST(PlayerTiming, LateFramesAreSkippedOrWithSlashNShownOneATick) {
    TimedClip clip;
    ASSERT_EQ(clip.frames.size(), 20u) << "the encoder did not make the clip";
    const FrameRate rate{25, 1};
    for (bool noSkip : {false, true}) {
        ManualClock clock;
        std::vector<std::string> words = {clip.name};
        if (noSkip) words.push_back("/n");
        Player *p = OpenTestPlayer(words, &clock, nullptr);
        ASSERT_TRUE(p);
        uint64_t start = clock.now;
        PlayTick tick;
        ASSERT_EQ(TickUntilPicture(p, &tick), 0);
        // The clock jumps three frames at a time, as on a machine too slow to keep up.
        for (uint32_t k = 3; k < 20; k += 3) {
            clock.now = start + FrameTimeMicroseconds(rate, k);
            if (noSkip) {
                // With /n each tick shows the next late frame in order: the two passed over, then
                // k, so k-2, k-1 and k come in turn.
                for (uint32_t late = k - 2; late <= k; ++late) {
                    ASSERT_EQ(TickUntilPicture(p, &tick), late);
                    ExpectPicture(tick, clip.frames[late], late);
                }
            } else {
                // Without /n the frames passed over are dropped and only frame k, the one due now,
                // is shown.
                ASSERT_EQ(TickUntilPicture(p, &tick), k);
                ExpectPicture(tick, clip.frames[k], k);
            }
            EXPECT_EQ(PicturesWithoutTime(p), 0u) << "a late frame after " << k;
        }
        PlaySummary s = PlayerSummary(p);
        // Frame 0 plus the jumps to 3, 6, 9, 12, 15 and 18 make 7 shown; the 12 frames between
        // them are skipped, or with /n shown late for 19 in all. Frame 19 is never reached.
        EXPECT_EQ(s.framesShown, noSkip ? 19u : 7u);
        EXPECT_EQ(s.framesSkipped, noSkip ? 0u : 12u);
        EXPECT_EQ(s.framesLate, noSkip ? 12u : 0u);
        ClosePlayer(p);
    }
}

TEST(PlayerTiming, ADecoderSlowerThanTheClockStillShowsItsNewestFrames) {
    // A slow drive (/m) holds every frame back, and the clock runs three
    // frames ahead at every tick: each frame is late by the time it is
    // decoded, yet the newest one is shown rather than none.
    TimedClip clip;
    ASSERT_EQ(clip.frames.size(), 20u) << "the encoder did not make the clip";
    const FrameRate rate{25, 1};
    ManualClock clock;
    Player *p = OpenTestPlayer({clip.name, "/m4000"}, &clock, nullptr);
    ASSERT_TRUE(p);
    int64_t last = -1;
    PlayTick tick;
    // The tick count only bounds the loop; it is meant to end when the player reports finished.
    for (int ticks = 0; ticks < 100000; ++ticks) {
        PlayerTick(p, &tick);
        if (tick.finished) break;
        // The clock moves three frame spans after every tick, whether a picture came or not.
        clock.now += FrameTimeMicroseconds(rate, 3);
        if (!tick.picture.pixels) continue;
        // Pictures must come in rising frame order, each matching the decoder's frame.
        EXPECT_GT(static_cast<int64_t>(tick.picture.frame), last);
        last = tick.picture.frame;
        ExpectPicture(tick, clip.frames[last], static_cast<uint32_t>(last));
    }
    PlaySummary s = PlayerSummary(p);
    EXPECT_GE(s.framesShown, 2u);
    // Frame 0 is decoded before the clock has moved; every frame shown after it counts as late.
    EXPECT_EQ(s.framesShown, s.framesLate + 1) << "only the first frame is on time";
    ClosePlayer(p);
}

TEST(PlayerTiming, ArrowsSeekToKeyFramesAndTheClockGoesOnFromThere) {
    TimedClip clip;
    ASSERT_EQ(clip.frames.size(), 20u) << "the encoder did not make the clip";
    std::vector<uint32_t> keys = KeyFrames(clip.name);
    ASSERT_EQ(keys, (std::vector<uint32_t>{0, 5, 10, 15})) << "key frames every 5";
    const FrameRate rate{25, 1};
    ManualClock clock;
    Player *p = OpenTestPlayer({clip.name}, &clock, nullptr);
    ASSERT_TRUE(p);
    uint64_t start = clock.now;
    PlayTick tick;
    // Plays frames 0 to 7 on time, so the first next-key step goes from 7 to 10.
    for (uint32_t k = 0; k <= 7; ++k) {
        clock.now = start + FrameTimeMicroseconds(rate, k);
        ASSERT_EQ(TickUntilPicture(p, &tick), k);
    }
    // Each target counts from the key frame the previous round went back to: the previous key from
    // 15 is 10, not 15, so a key frame being shown is not its own previous one, and from 0 there
    // is none.
    const std::pair<PlayKey, uint32_t> steps[] = {{PLAY_KEY_NEXT_KEY_FRAME, 10},     {PLAY_KEY_NEXT_KEY_FRAME, 15},
                                                  {PLAY_KEY_PREVIOUS_KEY_FRAME, 10}, {PLAY_KEY_PREVIOUS_KEY_FRAME, 5},
                                                  {PLAY_KEY_PREVIOUS_KEY_FRAME, 0},  {PLAY_KEY_PREVIOUS_KEY_FRAME, 0}};
    for (const auto &step : steps) {
        PlayerKey(p, step.first);
        // Only the last step reaches this: at frame 0 there is no earlier key frame, so nothing is
        // shown and the step is passed.
        if (step.second == 0 && tick.picture.frame == 0) {
            EXPECT_EQ(PicturesWithoutTime(p), 0u) << "no key frame before the first";
            continue;
        }
        ASSERT_EQ(TickUntilPicture(p, &tick), step.second);
        ExpectPicture(tick, clip.frames[step.second], step.second);
        // The clock goes on from the key frame's time.
        clock.now += FrameTimeMicroseconds(rate, 1);
        ASSERT_EQ(TickUntilPicture(p, &tick), step.second + 1);
        ExpectPicture(tick, clip.frames[step.second + 1], step.second + 1);
        // From key + 1 the previous key frame is key itself, which leaves tick on it so the next
        // step counts from there.
        PlayerKey(p, PLAY_KEY_PREVIOUS_KEY_FRAME);  // back to the key frame just shown
        ASSERT_EQ(TickUntilPicture(p, &tick), step.second);
    }
    ClosePlayer(p);
}

TEST(PlayerTiming, PauseHoldsTheClockAndTheKeysFollowSlashU) {
    TimedClip clip;
    ASSERT_EQ(clip.frames.size(), 20u) << "the encoder did not make the clip";
    const FrameRate rate{25, 1};
    struct Row {
        std::vector<std::string> switches;
        bool pauses, focusPauses, nextFileWorks, cancelWorks;
    };
    // Each row gives the switches and whether pause, lost focus, next file and cancel act under
    // them; the close box is checked for every row.
    const Row rows[] = {
        {{}, true, true, true, true},
        {{"/u1", "/j"}, true, false, false, false},
        {{"/u6"}, false, true, true, true},
        {{"/u0"}, false, true, false, false},
    };
    for (const Row &row : rows) {
        ManualClock clock;
        std::vector<std::string> words = row.switches;
        words.push_back(clip.name);
        // The clip is named twice so there is a second file for the next-file key to move to.
        words.push_back(clip.name);
        Player *p = OpenTestPlayer(words, &clock, nullptr);
        ASSERT_TRUE(p);
        PlayTick tick;
        ASSERT_EQ(TickUntilPicture(p, &tick), 0);
        const uint64_t interval = FrameTimeMicroseconds(rate, 1);
        for (PlayKey pause : {PLAY_KEY_PAUSE, PLAY_FOCUS_LOST}) {
            // PLAY_KEY_PAUSE is pressed again to resume, while a lost focus is undone by the focus
            // coming back.
            bool paused = pause == PLAY_KEY_PAUSE ? row.pauses : row.focusPauses;
            PlayerKey(p, pause);
            EXPECT_EQ(PlayerNow(p).paused, paused);
            clock.now += interval;
            if (paused) {
                EXPECT_EQ(PicturesWithoutTime(p), 0u) << "a picture while paused";
                PlayerKey(p, pause == PLAY_KEY_PAUSE ? PLAY_KEY_PAUSE : PLAY_FOCUS_GAINED);
                EXPECT_FALSE(PlayerNow(p).paused);
                clock.now += interval;  // the held time did not count
            }
            // Held or not, one interval of counted time has passed since frame 0, so frame 1 is
            // the one due.
            ASSERT_EQ(TickUntilPicture(p, &tick), 1);
            PlayerKey(p, PLAY_KEY_PREVIOUS_KEY_FRAME);
            // Going back to key frame 0 puts both rounds at the same starting point.
            ASSERT_EQ(TickUntilPicture(p, &tick), 0);
        }
        PlayerKey(p, PLAY_KEY_NEXT_FILE);
        EXPECT_EQ(PlayerNow(p).file, row.nextFileWorks ? 1u : 0u);
        PlayerKey(p, PLAY_KEY_CANCEL);
        // The tick reports whether the cancel key ended play under this row's switches.
        PlayerTick(p, &tick);
        EXPECT_EQ(tick.finished, row.cancelWorks);
        PlayerKey(p, PLAY_KEY_CLOSE);  // the close box always ends
        PlayerTick(p, &tick);
        EXPECT_TRUE(tick.finished);
        ClosePlayer(p);
    }
}

}  // namespace
