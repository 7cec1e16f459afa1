// quarv's input chain: which input frame each output frame shows (the /s /e
// range, then /a's retiming), and the picture steps in their order: line
// keeping (/;), cropping (/x /y /w /h), scaling (/( /)), halving (/i), then
// the filters (/{ /[ /] /} /: /~, changed per range by the hint file).
// Assembled once from the switches; a step that would leave the picture as
// it is stays out, so a run without these switches reads frames exactly as
// before the chain existed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/picture.h"
#include "tools/common/picture_filters.h"
#include "tools/common/picture_geometry.h"
#include "tools/common/retiming.h"
#include "tools/quarv/switches.h"

struct InputChain {
    uint32_t first = 0, inputCount = 0;  // the input frames of the /s /e range
    bool retiming = false;
    Retiming timing{1, 1, 1, 1};
    uint32_t outputCount = 0;
    PictureGeometry geometry;
    uint32_t halving = 0;
    PictureFilters filters;          // as the switches set them
    uint32_t width = 0, height = 0;  // of the pictures the chain hands on
};

// The range first..first+count-1 at rateNum/rateDen (the input's, or /f's)
// of a width x height input. False with a sentence in error when the crop
// does not fit.
bool AssembleInputChain(const QuarvOptions &o, uint32_t width, uint32_t height, uint32_t first, uint32_t count,
                        uint32_t rateNum, uint32_t rateDen, InputChain *chain, std::string *error);

// The input frame number (counted as in the input file) of output frame k.
uint32_t ChainSourceFrame(const InputChain &chain, uint32_t k);

// frame: an input frame as read; afterwards the chain's picture. filters:
// the chain's, or a hint range's in their place.
void RunPictureSteps(const InputChain &chain, const PictureFilters &filters, Picture *frame, PictureStepWork *work);
