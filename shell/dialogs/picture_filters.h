#pragma once
// The picture filters that the compressor and the converter share, with the
// same ids and switches in both: contrast, smoothing, black clamp, de-noise,
// the line choice of interlaced input, brightness and gamma.
#include <string>

#include "shell/dialogs/option_groups.h"
#include "shell/dialogs/options_ids.h"
#include "shell/port/dialog_controls.h"

// "Even lines" and "Odd lines" may both be clear.
constexpr OptionGroup kLineOptions = {IDO_EVEN_LINES, IDO_ODD_LINES, true};

void LoadPictureFilters(const DialogControls &controls, std::string *switches);
// /{ /} /[ /] /: /~1 /; in this order.
void SavePictureFilters(std::string *out, const DialogControls &controls);
