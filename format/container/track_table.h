// The track table after the header: three arrays of one word per track, in
// this order: each track's largest packet in PCM bytes, its rate word
// (format/audio/audio_track_flags.h), its id.
#pragma once

#include <cstdint>

struct TrackEntry {
    uint32_t maxPacketPcmBytes;
    uint32_t rateAndFlags;
    uint32_t trackId;
};

constexpr uint32_t kTrackTableArrays = 3;

// The track's word in array 0, 1 or 2 of the table.
uint32_t TrackTableWord(const TrackEntry &track, uint32_t array);
