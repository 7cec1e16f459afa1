// The order files play in: the list from the first file to the last, again
// as many times as /l says.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tools/quarvplay/core/play_switches.h"

struct PlayListPlace {
    size_t file = 0;    // index into PlayCommand::files
    uint32_t pass = 0;  // from 0
};

// Moves *place to the file after it. False when the list is done.
bool NextInPlayList(const PlayCommand &command, PlayListPlace *place);
