#pragma once
// The Drovel mixer options "DROVMIX": the Quarv mixer's dialog with a level
// that is always written and may ask for Quarv Audio compression; through
// DrovMix.EXE, kept in the SwitchString "DrovMix".
#include <string>

#include "shell/dialogs/drovel_mixer_ids.h"
#include "shell/dialogs/mixer_dialog.h"

extern const DialogProcedureTable kDrovelMixerDialog;

void LoadDrovelMixerControls(const MixerDialog &dialog, const DialogControls &controls);
std::string SaveDrovelMixerSwitches(const DialogControls &controls);
std::string DrovelMixerCommand(const MixerDialog &dialog);
std::string DrovelMixerJob(const MixerDialog &dialog);
