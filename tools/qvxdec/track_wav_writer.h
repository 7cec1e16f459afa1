// Writes a decoded audio track to a WAV file as its packets arrive: the
// header goes first with sizes of 0 and is written again at the end, when
// the length is known.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "quarvdec.h"

struct TrackWavFile {
    FILE *file;
    std::string name;                              // for messages
    uint32_t sampleRate, channels, bitsPerSample;  // 8-bit tracks become 8-bit files
    uint64_t dataBytes;
    std::vector<uint8_t> samples;  // one packet's worth, reused
    bool failed;
};

// Takes over file (opened for writing as name, empty) and writes the
// provisional header.
bool StartTrackWav(FILE *file, const std::string &name, const QvxTrack &track, TrackWavFile *out);
bool AppendTrackWav(TrackWavFile *w, const QvxAudio &audio);
// Rewrites the header and closes; false when any write failed.
bool FinishTrackWav(TrackWavFile *w);
