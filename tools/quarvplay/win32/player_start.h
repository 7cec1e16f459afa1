// What the Windows player plays when it starts: the command line's files,
// or else the videos a self-playing program carries after its own code,
// with the switches written into it; /! adds the shell's quick-play
// switches. Free of window code so that the rules are tested everywhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/self_playing_exe.h"
#include "tools/quarvplay/core/play_switches.h"

struct PlayerStartInput {
    std::vector<std::string> words;  // the command line after the program's name
    std::string quickPlaySwitches;   // the shell's "QuarvQuickPlay" setting
    EmbeddedPlayerText embedded;     // the program's own string, offset 0 when it carries no video
    std::string ownPath;             // the program's file, which holds the embedded videos
};

enum PlayerStartKind {
    START_PLAY,     // *command is ready
    START_USAGE,    // nothing to play and nothing embedded: show the switches
    START_REFUSED,  // *problem says why (exit status 2)
};

// Switch text as the shell stores it (" /l /s", "/x10 /y20"): words
// separated by blanks; a double-quoted part keeps its blanks.
std::vector<std::string> SplitSwitchText(const std::string &text);

// The videos of a self-playing program from the first one's offset: each
// next video starts where the one before ends by its header's size field,
// for as long as a Quarv header is found there.
std::vector<PlayFile> EmbeddedVideos(const std::string &path, uint64_t firstOffset);

PlayerStartKind ResolvePlayerStart(const PlayerStartInput &input, PlayCommand *command, std::string *problem);
