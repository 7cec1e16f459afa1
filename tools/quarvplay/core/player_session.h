// The player a front end drives: it opens the files of the play list in
// turn, decodes ahead on a thread of its own, feeds the sound and says at
// every tick which picture to show. The front end owns the window, the
// drawing, the sound device and the event loop; it calls PlayerTick as often
// as it likes (at the latest after the wait a tick asks for), passes key and
// focus events to PlayerKey and ends when a tick says the play list is done.
//
//   Player *p = OpenPlayer(command, hooks, &message);
//   while (p) {
//       PlayTick tick;
//       PlayerTick(p, &tick);
//       if (tick.picture.pixels) draw tick.picture;
//       if (tick.finished) break;
//       wait for events up to tick.waitMicroseconds; pass keys to PlayerKey
//   }
//   PlaySummary s = PlayerSummary(p);
//   ClosePlayer(p);
#pragma once

#include <cstdint>
#include <string>

#include "tools/quarvplay/core/play_hooks.h"
#include "tools/quarvplay/core/play_summary.h"
#include "tools/quarvplay/core/play_switches.h"

struct Player;  // the session, opaque to front ends

struct PlayerHooks {
    PlayClock clock = SystemPlayClock();
    SoundSink sound;  // all null: no sound output
};

// A picture to show: BGRA (byte 0 blue .. byte 3 alpha), rows top first,
// width * 4 bytes apart, already scaled and made of the planes /a asks for.
// The pixels stay valid until the next PlayerTick, PlayerKey or ClosePlayer.
struct PlayPicture {
    const uint32_t *pixels = nullptr;  // null: nothing new to show
    uint32_t width = 0, height = 0;
    uint32_t frame = 0;  // in its file, from 0
};

struct PlayTick {
    PlayPicture picture;
    bool fileChanged = false;       // a new file began: its size may differ (resize or clear)
    bool finished = false;          // the play list is done, or cancelled
    uint64_t waitMicroseconds = 0;  // call PlayerTick again at the latest after this
};

enum PlayKey : uint32_t {
    PLAY_KEY_PAUSE,               // space: pauses or resumes
    PLAY_KEY_NEXT_FILE,           // period
    PLAY_KEY_CANCEL,              // escape
    PLAY_KEY_CLOSE,               // the window's close box: always ends
    PLAY_KEY_PREVIOUS_KEY_FRAME,  // left arrow
    PLAY_KEY_NEXT_KEY_FRAME,      // right arrow
    PLAY_FOCUS_LOST,              // pauses unless /j
    PLAY_FOCUS_GAINED,
};

// What is playing, for a title or an overlay.
struct PlayerPosition {
    size_t file = 0;  // index in the play list
    std::string fileName;
    uint32_t width = 0, height = 0;      // of the presented picture
    uint32_t frame = 0, frameCount = 0;  // the last frame shown
    uint32_t rateNum = 0, rateDen = 0;   // the rate frames are shown at (0/0: as fast as possible)
    uint64_t microseconds = 0;           // the clock within the file
    uint64_t durationMicroseconds = 0;   // of the file at that rate
    bool paused = false;
    bool soundPlaying = false;
};

// Opens the first file of the list and starts its decoding. Null, with the
// message in *message, when the command has no file or the first cannot be
// opened. A later file that fails to open is named in TakePlayerMessages and
// passed over.
Player *OpenPlayer(const PlayCommand &command, const PlayerHooks &hooks, std::string *message);

// Advances the play to the clock's time and says what to show.
void PlayerTick(Player *player, PlayTick *tick);

// A key or focus event. Keys not ticked in /u are ignored; the close box
// always ends the play.
void PlayerKey(Player *player, PlayKey key);

PlayerPosition PlayerNow(const Player *player);

// "00:03.2 / 00:10.0" and, for /q, the statistics line.
std::string PlayerTimeText(const Player *player);
std::string PlayerStatisticsText(const Player *player);

// Messages gathered while playing (files that failed to open or decode),
// each once; cleared by reading.
std::string TakePlayerMessages(Player *player);

PlaySummary PlayerSummary(const Player *player);

// Stops the decode-ahead thread and frees everything. Null is allowed.
void ClosePlayer(Player *player);
