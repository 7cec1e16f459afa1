/*
 * Maps a table array number to its TrackEntry field; every number above 1 gives the id.
 */
#include "format/container/track_table.h"

uint32_t TrackTableWord(const TrackEntry &track, uint32_t array) {
    switch (array) {
    case 0: return track.maxPacketPcmBytes;
    case 1: return track.rateAndFlags;
    default: return track.trackId;
    }
}
