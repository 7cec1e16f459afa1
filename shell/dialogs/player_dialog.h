#pragma once
// The player options "QUARVPLAY" (QuarvPlay.exe) and its Drovel twin
// "DRLPLAY" (DrovPlw.exe), kept in the SwitchStrings "QuarvPlay" and
// "DrovPlay". The dialog stays open while the user plays the videos.
#include <string>

#include "shell/dialogs/dialog_host.h"
#include "shell/dialogs/player_ids.h"
#include "shell/launch/recognise.h"
#include "shell/main/shell_state.h"

struct PlayerDialog {
    Shell *shell = nullptr;
    VideoKind kind = VIDEO_QUARV;  // VIDEO_QUARV or VIDEO_DROVEL
    // Quoted names, " \"name|offset\"" for videos inside executables.
    std::string playList;
};

extern const DialogProcedureTable kQuarvPlayerDialog;
extern const DialogProcedureTable kDrovelPlayerDialog;

// The SwitchString of the dialog's kind.
std::string &PlayerSwitches(const PlayerDialog &dialog);

void FillQuarvPlayerCombos(const DialogControls &controls);
void LoadQuarvPlayerControls(const std::string &switches, const DialogControls &controls);
std::string SaveQuarvPlayerSwitches(const DialogControls &controls);
void FillDrovelPlayerCombos(const DialogControls &controls);
void LoadDrovelPlayerControls(const std::string &switches, const DialogControls &controls);
std::string SaveDrovelPlayerSwitches(const DialogControls &controls);

// Adds one video to a play list, with its offset inside an executable when
// that is not 0.
void AddToPlayList(std::string *playList, const std::string &name, int offset);
// The play list as the window text shows it: at most 255 characters, without
// the offsets.
std::string PlayListForTitle(const std::string &playList);
// The player's command line for the play list and the SwitchString.
std::string PlayerCommand(const PlayerDialog &dialog);

extern const char kQuickPlayQuestion[];
