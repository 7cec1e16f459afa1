// One file played once: its two decoders (the decode-ahead thread's, and
// this side's for the index and the sound), the queue between them, the
// sound feeder and the clock of the file. A loop or the next file is a new
// run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quarvdec.h"
#include "tools/quarvplay/core/decode_ahead.h"
#include "tools/quarvplay/core/frame_queue.h"
#include "tools/quarvplay/core/frame_schedule.h"
#include "tools/quarvplay/core/play_hooks.h"
#include "tools/quarvplay/core/play_switches.h"
#include "tools/quarvplay/core/sound_feeder.h"

struct RunClock {
    bool started = false;  // once the first picture is decoded
    bool sound = false;    // the sink's played samples, else the timer
    bool held = false;
    uint64_t base = 0;          // time in the file at the start or the last seek
    uint64_t timerStart = 0;    // timer reading at base
    uint64_t heldSince = 0;     // timer reading when held
    uint64_t heldTotal = 0;     // timer microseconds held since base
    uint64_t playedBefore = 0;  // microseconds played before the last seek
};

struct PlayRun {
    std::vector<uint8_t> preloaded;  // /p: the video's bytes
    QvxDecoder *index = nullptr;     // this side's: key frames and sound
    QvxInfo info{};
    FrameRate rate;  // the rate frames are shown at
    bool asFastAsPossible = false;
    uint32_t width = 0, height = 0;  // presented
    FrameQueue queue;
    DecodeAheadJob job;  // the decode-ahead thread's, its decoder included
    PlayThread decodeAhead;
    bool soundWanted = false;  // a track to play at the file's rate
    uint32_t soundTrack = 0;   // from 0
    SoundFormat soundFormat{};
    SoundFeeder feeder;
    RunClock clock;
    uint32_t lastShown = 0;
    bool anyShown = false;
};

// Opens file and starts its decode-ahead thread. False, with the message,
// when it cannot be opened.
bool StartPlayRun(PlayRun *run, const PlayFile &file, const PlaySwitches &switches, std::string *message);
// Stops the thread, the sound and frees the decoders.
void EndPlayRun(PlayRun *run, const SoundSink &sink);

// The clock within the file, in microseconds.
uint64_t RunTime(const PlayRun &run, const PlayClock &clock, const SoundSink &sink);
// Starts the clock (and the sound, when it opens) at the first picture.
void StartRunClock(PlayRun *run, const PlayClock &clock, const SoundSink &sink);
void HoldRunClock(PlayRun *run, bool held, const PlayClock &clock, const SoundSink &sink);
// Seeks the pictures and the sound to frame.
void SeekRun(PlayRun *run, uint32_t frame, const PlayClock &clock, const SoundSink &sink);
// Microseconds the file has played (pauses left out).
uint64_t RunPlayed(const PlayRun &run, const PlayClock &clock, const SoundSink &sink);
uint64_t RunDuration(const PlayRun &run);
