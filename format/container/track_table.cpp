#include "format/container/track_table.h"

#include "format/bits/byte_order.h"

uint32_t TrackTableWord(const TrackEntry &track, uint32_t array) {
    switch (array) {
        case 0: return track.maxPacketPcmBytes;
        case 1: return track.rateAndFlags;
        default: return track.trackId;
    }
}

void ParseTrackTable(const uint8_t *table, uint32_t trackCount, TrackEntry *tracks) {
    for (uint32_t t = 0; t < trackCount; ++t) {
        tracks[t].maxPacketPcmBytes = LoadLe32(&table[4 * t]);
        tracks[t].rateAndFlags = LoadLe32(&table[4 * (trackCount + t)]);
        tracks[t].trackId = LoadLe32(&table[4 * (2 * trackCount + t)]);
    }
}
