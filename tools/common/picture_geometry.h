// The picture steps resolved for an input's size, and run on its frames in
// their order: line keeping, cropping, scaling; the filters last. A step
// that would leave the picture as it is stays out, so a run without these
// switches hands on frames exactly as read.
#pragma once

#include <cstdint>
#include <string>

#include "tools/common/picture.h"
#include "tools/common/picture_crop.h"
#include "tools/common/picture_filters.h"
#include "tools/common/picture_levels.h"
#include "tools/common/picture_scaling.h"
#include "tools/common/picture_step_switches.h"

struct PictureGeometry {
    uint32_t lineKeeping = 0;
    bool cropping = false;
    CropSettings crop;  // resolved for the input's size
    bool scaling = false;
    ScalingPlan scalingPlan;
    uint32_t width = 0, height = 0;  // of the pictures the steps hand on
};

// False with a sentence in error when the crop does not fit.
bool PlanPictureGeometry(const PictureStepSwitches &s, uint32_t width, uint32_t height, PictureGeometry *geometry,
                         std::string *error);

// What the steps keep between frames: spare pictures and the level table.
struct PictureStepWork {
    Picture spare, between;
    bool tableMade = false;
    LevelSettings tableFor;
    LevelTable table;
};

// A step wrote into work->spare: it becomes the frame, and the frame's
// buffer the next step's spare.
void UseStepResult(Picture *frame, PictureStepWork *work);

void RunPictureGeometry(const PictureGeometry &geometry, Picture *frame, PictureStepWork *work);
void RunPictureFilters(const PictureFilters &filters, Picture *frame, PictureStepWork *work);
