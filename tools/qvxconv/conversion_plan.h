// What a conversion will do, worked out from the switches and the input
// before anything is written: the frames (the /s /e range, /f's rate, /a's
// retiming), the picture steps, whether the output gets colours reduced, and
// which sound goes where.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/picture_geometry.h"
#include "tools/common/retiming.h"
#include "tools/qvxconv/conversion_input.h"
#include "tools/qvxconv/converter_switches.h"
#include "tools/qvxconv/output_target.h"

// The rate of an input that does not say (a run of pictures).
constexpr uint32_t kDefaultFrameRate = 30;

struct ConversionPlan {
    OutputTarget target;
    bool video = false;                            // frames are written
    uint32_t first = 0, inputCount = 0;            // input frames of the range
    uint32_t inputRateNum = 30, inputRateDen = 1;  // the input's, or /f's
    bool retiming = false;
    Retiming timing{1, 1, 1, 1};
    uint32_t outputCount = 0;            // frames written
    uint32_t rateNum = 30, rateDen = 1;  // of the frames written
    PictureGeometry geometry;
    PictureFilters filters;
    bool reduceColours = false;  // 8-bit output
    bool alpha = false;          // kept where the output can (AVI 32-bit, BMP, TGA, PNG, TIFF)
    bool sound = false;          // a sound is written
    uint32_t track = 0;          // which, from 0
    std::vector<std::string> notes;
};

// False with a sentence in error when the input and the switches give
// nothing to write, or ask for what the input does not have.
bool PlanConversion(const ConverterOptions &o, const ConversionInput &input, ConversionPlan *plan, std::string *error);

// Input frame (counted as in the input) of output frame k.
uint32_t PlannedSourceFrame(const ConversionPlan &plan, uint32_t k);
