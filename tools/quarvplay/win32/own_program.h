// What QuarvPlay.exe knows of itself and of the shell beside it: its own
// file, the player string the video compiler wrote into it, and the
// shell's quick-play switches.
#pragma once

#include <string>

#include "tools/common/self_playing_exe.h"

std::string OwnProgramPath();

// String-table block 2 (or block 1 where there is none) of the program as
// loaded; offset 0 when it carries no video.
EmbeddedPlayerText OwnPlayerText();

// The shell's setting "QuarvQuickPlay" (profile section "Ozm Video Tools").
std::string QuickPlaySwitches();
