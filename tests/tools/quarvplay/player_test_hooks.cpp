/*
 * Plugs a hand-set clock and a recording sound sink into the player's hooks as free functions over
 * a context pointer, and ticks a player for tests. Each sound start counts itself, takes the
 * format and clears what was written and played; writes append samples, and played is the test's
 * own count, capped at the frames written. The tick helpers stop on a picture, at the end, or
 * after a fixed number of ticks.
 */
#include "tools/quarvplay/player_test_hooks.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

uint64_t ManualNow(void *context) { return static_cast<ManualClock *>(context)->now; }

TestSink *Sink(void *context) { return static_cast<TestSink *>(context); }

bool Start(void *context, const SoundFormat &format) {
    TestSink *s = Sink(context);
    ++s->starts;
    s->format = format;
    s->written.clear();
    s->played = 0;
    return s->opens;
}

void Write(void *context, const int16_t *samples, uint32_t frames) {
    TestSink *s = Sink(context);
    // frames are sample frames, so the channels of the last Start multiply them: 1024 stereo
    // frames append 2048 samples.
    s->written.insert(s->written.end(), samples, samples + size_t{frames} * s->format.channels);
}

uint64_t Played(void *context) { return std::min(Sink(context)->played, WrittenFrames(*Sink(context))); }

void Hold(void *context, bool held) { Sink(context)->held = held; }

void Stop(void *) {}

}  // namespace

PlayerHooks ManualHooks(ManualClock *clock, TestSink *sink) {
    PlayerHooks hooks;
    hooks.clock = PlayClock{clock, ManualNow};
    if (sink) hooks.sound = SoundSink{sink, Start, Write, Played, Hold, Stop};
    return hooks;
}

Player *OpenTestPlayer(const std::vector<std::string> &words, ManualClock *clock, TestSink *sink) {
    PlayCommand command;
    std::string problem = ParsePlayCommandLine(words, &command);
    EXPECT_EQ(problem, "");
    if (!problem.empty()) return nullptr;
    std::string message;
    Player *p = OpenPlayer(command, ManualHooks(clock, sink), &message);
    EXPECT_TRUE(p) << message;
    return p;
}

uint64_t WrittenFrames(const TestSink &sink) {
    return sink.format.channels ? sink.written.size() / sink.format.channels : 0;
}

int64_t TickUntilPicture(Player *player, PlayTick *tick) {
    for (int i = 0; i < 4000; ++i) {
        PlayerTick(player, tick);
        if (tick->picture.pixels) return tick->picture.frame;
        if (tick->finished) return -1;
    }
    return -1;
}

uint32_t PicturesWithoutTime(Player *player) {
    uint32_t pictures = 0;
    PlayTick tick;
    for (int i = 0; i < 5; ++i) {
        PlayerTick(player, &tick);
        pictures += tick.picture.pixels ? 1 : 0;
    }
    return pictures;
}
