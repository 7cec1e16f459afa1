// Feeds a file's sound track to the sound sink, a little ahead of what has
// been heard: the packets of every frame in order, end to end, from the
// first frame (or, after a seek, from the seek's time), then silence for as
// long as the pictures go on, so that the output's clock never stops first.
// It runs on the presenting thread with a decoder of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "quarvdec.h"
#include "tools/quarvplay/core/play_hooks.h"

struct SoundFeeder {
    QvxDecoder *decoder = nullptr;  // not owned
    uint32_t track = 0;             // from 0
    SoundFormat format{};
    uint32_t frameCount = 0;
    uint32_t nextFrame = 0;      // whose packet goes next
    uint64_t framesToDrop = 0;   // sample frames before the seek's time
    uint64_t framesWritten = 0;  // sample frames given to the sink since it started
    std::vector<int16_t> silence;
};

// Half a second of sound queued ahead of what has been heard.
constexpr uint32_t kSoundLeadDivisor = 2;

void StartSoundFeeder(SoundFeeder *feeder, QvxDecoder *decoder, uint32_t track, const SoundFormat &format,
                      uint32_t frameCount);
// Starts the sound again at sample frame first of the track.
void RestartSoundFeeder(SoundFeeder *feeder, uint64_t first);
// Writes until the sink holds the lead. Failures of packets are returned
// (the damaged packet's sound is made up with silence), 0 when none.
int FeedSound(SoundFeeder *feeder, const SoundSink &sink);
