#pragma once
// The converter options dialog "QUARVCONV": the options of QuarvConv.EXE,
// which turns a video, a picture sequence or a sound into AVI, WAV, FLC or
// pictures; kept in the SwitchString "QuarvConv".
#include <string>
#include <vector>

#include "shell/dialogs/converter_ids.h"
#include "shell/dialogs/dialog_host.h"
#include "shell/dialogs/option_groups.h"
#include "shell/main/shell_state.h"

struct ConverterDialog {
    Shell *shell = nullptr;
    std::string input;
    std::string output;  // the output box; in batch mode the output folder
    bool batch = false;
    int scalingType = 0;
    int outputType = 0;  // an output type index (AVI 3, WAV 4, ...), from the choice and the tick boxes
};

extern const DialogProcedureTable kConverterDialog;

constexpr OptionGroup kPaletteSourceOptions = {IDO_CNV_PALETTE_INPUT, IDO_CNV_PALETTE_FILE, false};
constexpr OptionGroup kSystemColorOptions = {IDO_CNV_SYSTEM_ON_NEW, IDO_CNV_SYSTEM_NEVER, false};
constexpr OptionGroup kHalftoneOptions = {IDO_CNV_HALFTONE_HIGH, IDO_CNV_HALFTONE_NEVER, false};
constexpr OptionGroup kEightBitInputOptions = {IDO_CNV_8BIT_EXISTING, IDO_CNV_8BIT_ON_CHANGES, false};
constexpr OptionGroup kOutputSoundOptions = {IDO_CNV_TO_8_MONO, IDO_CNV_TO_16_STEREO, true};
constexpr OptionGroup kInputSoundOptions = {IDO_CNV_AS_8_MONO, IDO_CNV_AS_16_STEREO, true};

// The items of "Output type...": choice 0 "Default", 1 to 10 the output
// types AVI to PNG (the choice plus 2).
constexpr int kOutputChoiceCount = 11;
enum OutputChoice {
    CHOICE_DEFAULT = 0,
    CHOICE_AVI = 1,
    CHOICE_WAV = 2,
    CHOICE_FLC = 3,
    CHOICE_GIF = 5,
    CHOICE_PNG = 10
};

// Fills the controls from the SwitchString, then refreshes.
void LoadConverterControls(ConverterDialog *dialog, const DialogControls &controls);
std::string SaveConverterSwitches(const ConverterDialog &dialog, const DialogControls &controls);
// Enables the controls by the tick boxes, recomputes the output type and,
// outside batch mode, proposes the output name for it.
void RefreshConverter(ConverterDialog *dialog, const DialogControls &controls);
// An item of "Output type..." chosen: ticks what the type needs, then refreshes.
void ChooseConverterOutput(ConverterDialog *dialog, const DialogControls &controls, int choice);
// A click of the video, 256-colour or audio tick box that contradicts the
// output type choice returns the choice to "Default"; then refreshes.
void ConverterTickClicked(ConverterDialog *dialog, const DialogControls &controls, int id);

std::string ConverterCommand(const ConverterDialog &dialog);
std::vector<std::string> ConverterJobs(const ConverterDialog &dialog);
