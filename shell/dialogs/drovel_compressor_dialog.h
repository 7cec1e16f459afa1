#pragma once
// The Drovel compressor options "DRLCOMP": the options of Drov.EXE for the
// highlighted file (or each of several), kept in the SwitchString "DrovComp".
#include <string>
#include <vector>

#include "shell/dialogs/dialog_host.h"
#include "shell/dialogs/drovel_compressor_ids.h"
#include "shell/dialogs/option_groups.h"
#include "shell/main/shell_state.h"

struct DrovelCompressorDialog {
    Shell *shell = nullptr;
    std::string input;
    bool batch = false;
    int scalingType = 0;  // 0, 1 or 2, as the Quarv compressor's
    std::string inOut;    // input and output, or the output folder in batch mode
};

extern const DialogProcedureTable kDrovelCompressorDialog;

constexpr OptionGroup kDrovelRateOptions = {IDO_DCMP_RATE_BYTES, IDO_DCMP_LOSSLESS, false};
constexpr OptionGroup kDrovelPeakOptions = {IDO_DCMP_PEAK_MULTIPLE, IDO_DCMP_PEAK_BYTES, false};
constexpr OptionGroup kDrovelScalingOptions = {IDO_DCMP_INTERLACED, IDO_DCMP_DOUBLED, true};
constexpr OptionGroup kDrovelSoundOptions = {IDO_DCMP_8_MONO, IDO_DCMP_16_STEREO, true};
constexpr OptionGroup kDrovelLineOptions = {IDO_DCMP_EVEN_LINES, IDO_DCMP_ODD_LINES, true};
constexpr OptionGroup kDrovelPaletteOptions = {IDO_DCMP_PALETTE_INPUT, IDO_DCMP_PALETTE_FILE, false};
constexpr OptionGroup kDrovelSystemColourOptions = {IDO_DCMP_SYSTEM_ON_NEW, IDO_DCMP_SYSTEM_NEVER, false};
constexpr OptionGroup kDrovelHalftoneOptions = {IDO_DCMP_HALFTONE_HIGH, IDO_DCMP_HALFTONE_NEVER, false};
constexpr OptionGroup kDrovel8BitOptions = {IDO_DCMP_8BIT_EXISTING, IDO_DCMP_8BIT_ON_CHANGES, false};

extern const char kDrovelCompressorDefaults[];  // "/l104"

void LoadDrovelCompressorControls(DrovelCompressorDialog *dialog, const DialogControls &controls);
std::string SaveDrovelCompressorSwitches(const DrovelCompressorDialog &dialog, const DialogControls &controls);
void UpdateDrovelCompressorEnabling(const DialogControls &controls);
std::string DrovelCompressorCommand(const DrovelCompressorDialog &dialog, const std::string &hintSwitch);
std::vector<std::string> DrovelCompressorJobs(const DrovelCompressorDialog &dialog,
                                              const std::vector<std::string> &hintSwitches);
// The hint text of the Drovel compressor, kept while the program runs.
std::string &DrovelCompressorHint();
