// Writes a decoded audio track to a WAV file as its packets arrive: the
// header goes first with sizes of 0 and is written again at the end, when
// the length is known. A stream that cannot be rewound (standard output)
// gets its sizes first, counted from the packets before any is decoded.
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
    bool sizesFirst;  // the header written first is final; nothing is rewritten
};

// Takes over file (opened for writing as name, empty) and writes the
// provisional header.
bool StartTrackWav(FILE *file, const std::string &name, const QvxTrack &track, TrackWavFile *out);

// The sample bytes the WAV file of track will hold: the PCM its packets in
// the first frames announce, at the track's declared sample size. False
// when a packet cannot be read.
bool CountTrackWavBytes(QvxDecoder *d, uint32_t track, uint32_t frames, const QvxTrack &format, uint64_t *bytes);

// Like StartTrackWav for a stream that cannot be rewound: the header holds
// dataBytes from the start.
bool StartTrackWavWithSizes(FILE *file, const std::string &name, const QvxTrack &track, uint64_t dataBytes,
                            TrackWavFile *out);
bool AppendTrackWav(TrackWavFile *w, const QvxAudio &audio);
// Rewrites the header and closes; false when any write failed.
bool FinishTrackWav(TrackWavFile *w);
