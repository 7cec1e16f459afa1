// A clock and a sound output the tests drive by hand, and ticking helpers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/quarvplay/core/player_session.h"

struct ManualClock {
    uint64_t now = 1000000;  // microseconds; any start
};

// Sample frames count as played as the test says, never more than written.
struct TestSink {
    bool opens = true;
    uint32_t starts = 0;
    SoundFormat format{};
    std::vector<int16_t> written;
    uint64_t played = 0;
    bool held = false;
};

PlayerHooks ManualHooks(ManualClock *clock, TestSink *sink);

// A player over the command line words with the test's clock and output
// (sink may be null: no sound output); null, failing the test, when the
// words are refused or the first file does not open.
Player *OpenTestPlayer(const std::vector<std::string> &words, ManualClock *clock, TestSink *sink);

uint64_t WrittenFrames(const TestSink &sink);

// Ticks until a picture comes or the play ends (the decoder works
// meanwhile); the picture's frame, or -1.
int64_t TickUntilPicture(Player *player, PlayTick *tick);
// Ticks a few times more without moving the clock; the pictures shown.
uint32_t PicturesWithoutTime(Player *player);
