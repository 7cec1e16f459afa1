#pragma once
// The compressor options dialog "QUARVCOMP": the options of Quarv.EXE for the
// highlighted file (or, in batch mode, for each highlighted file), kept in the
// SwitchString "QuarvComp".
#include <string>
#include <vector>

#include "shell/dialogs/compressor_ids.h"
#include "shell/dialogs/dialog_host.h"
#include "shell/dialogs/option_groups.h"
#include "shell/main/shell_state.h"

struct CompressorDialog {
    Shell *shell = nullptr;
    std::string input;  // the first highlighted name, or its sequence pattern
    bool batch = false;
    int scalingType = 0;  // 0, 1 or 2, see "Scaling type..."
    // Built when the dialog closes: input and output names, or in batch mode
    // the output folder.
    std::string inOut;
};

extern const DialogProcedureTable kCompressorDialog;

constexpr OptionGroup kCompressorRateOptions = {IDO_CMP_RATE_BYTES, IDO_CMP_RATE_PERCENT, false};
constexpr OptionGroup kCompressorPeakOptions = {IDO_CMP_PEAK_MULTIPLE, IDO_CMP_PEAK_BYTES, false};
// No sound format selected keeps the input's.
constexpr OptionGroup kCompressorSoundOptions = {IDO_CMP_8_MONO, IDO_CMP_16_STEREO, true};

// Fills every control from the SwitchString by the load rules.
void LoadCompressorControls(CompressorDialog *dialog, const DialogControls &controls);
// The SwitchString of the controls in the save order.
std::string SaveCompressorSwitches(const CompressorDialog &dialog, const DialogControls &controls);
// Enables the boxes of the selected rate options and the audio controls.
void UpdateCompressorEnabling(const DialogControls &controls);

// The command that starts the compressor, and the batch jobs (without the
// leading "cd"). The hint switch is empty or /@"*file".
std::string CompressorCommand(const CompressorDialog &dialog, const std::string &hintSwitch);
std::vector<std::string> CompressorJobs(const CompressorDialog &dialog, const std::vector<std::string> &hintSwitches);
// Writes the hint text to a new temporary file for the compressor to read and
// delete; the switch naming it, or empty without hints.
std::string WriteHintFile(const Shell &shell, const std::string &hint);
