// The picture steps the compressor and the converter share, as their slash
// switches set them: line keeping (/;), cropping (/x /y /w /h), scaling
// (/( /)) of a scaling type, and the filters (/{ /[ /] /} /: /~). Both tools
// give these letters the same meaning; each reads the scaling type from its
// own /z.
#pragma once

#include <cstdint>
#include <string>

#include "tools/common/picture_crop.h"
#include "tools/common/picture_filters.h"

struct PictureStepSwitches {
    CropSettings crop;          // /x /y /w /h
    bool cropping = false;      // any of them given
    uint32_t scaledWidth = 0;   // /(: 0 follows the height in proportion, or the input's
    uint32_t scaledHeight = 0;  // /)
    uint32_t scalingType = 0;   // SCALING_BICUBIC, SCALING_BILINEAR or SCALING_NEAREST
    uint32_t lineKeeping = 0;   // /;: 1 even, 2 odd lines, plus 8 blended
    PictureFilters filters;     // /{ /[ /] /} /: /~
};

bool IsPictureStepSwitch(char letter);

// letter: lower case; value: without the letter and quotes; sw: the switch
// as given, for the message in error.
bool ApplyPictureStepSwitch(char letter, const std::string &value, const std::string &sw, PictureStepSwitches *s,
                            std::string *error);
