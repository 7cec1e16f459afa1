/*
 * Turns the picture switches into a plan for one input size, then applies that plan and the
 * filters to each frame. PlanPictureGeometry must run first: it resolves the crop and, on the
 * cropped size, the scaled size and scaling plan. The run functions use a PictureStepWork kept
 * across frames. Each copying step writes into its spare picture, which UseStepResult swaps into
 * the frame.
 */
#include "tools/common/picture_geometry.h"

#include <utility>

#include "tools/common/picture_denoise.h"
#include "tools/common/picture_line_keeping.h"
#include "tools/common/picture_smoothing.h"

bool PlanPictureGeometry(const PictureStepSwitches &s, uint32_t width, uint32_t height, PictureGeometry *geometry,
                         std::string *error) {
    *geometry = PictureGeometry{};
    geometry->lineKeeping = s.lineKeeping;
    uint32_t w = width, h = height;
    if (s.cropping) {
        if (!ResolveCrop(s.crop, w, h, &geometry->crop, error)) return false;
        // A crop counts only if it changes the size; a rectangle starting past column or row 0 is
        // always smaller, so only a whole-picture crop is dropped.
        geometry->cropping = geometry->crop.width != w || geometry->crop.height != h;
        w = geometry->crop.width;
        h = geometry->crop.height;
    }
    if (s.scaledWidth != 0 || s.scaledHeight != 0) {
        uint32_t scaledWidth = 0, scaledHeight = 0;
        ScaledSize(s.scaledWidth, s.scaledHeight, w, h, &scaledWidth, &scaledHeight);
        geometry->scaling = scaledWidth != w || scaledHeight != h;
        if (geometry->scaling) geometry->scalingPlan = PlanScaling(w, h, scaledWidth, scaledHeight, s.scalingType);
        w = scaledWidth;
        h = scaledHeight;
    }
    geometry->width = w;
    geometry->height = h;
    return true;
}

void UseStepResult(Picture *frame, PictureStepWork *work) {
    // Swapping instead of copying keeps both buffers' storage in use from frame to frame.
    std::swap(frame->pixels, work->spare.pixels);
    frame->width = work->spare.width;
    frame->height = work->spare.height;
}

void RunPictureGeometry(const PictureGeometry &geometry, Picture *frame, PictureStepWork *work) {
    if (geometry.lineKeeping != KEEP_ALL_LINES) ApplyLineKeeping(geometry.lineKeeping, frame);
    if (geometry.cropping) {
        ApplyCrop(*frame, geometry.crop, &work->spare);
        UseStepResult(frame, work);
    }
    if (geometry.scaling) {
        ApplyScaling(*frame, geometry.scalingPlan, &work->between, &work->spare);
        UseStepResult(frame, work);
    }
}

void RunPictureFilters(const PictureFilters &filters, Picture *frame, PictureStepWork *work) {
    if (!LevelsAreIdentity(filters.levels)) {
        // The level table is rebuilt only when the levels differ from those it was made for.
        if (!work->tableMade || !SameLevels(work->tableFor, filters.levels)) {
            work->table = MakeLevelTable(filters.levels);
            work->tableFor = filters.levels;
            work->tableMade = true;
        }
        ApplyLevels(work->table, frame);
    }
    if (filters.smoothing != 0) {
        ApplySmoothing(*frame, filters.smoothing, &work->spare);
        UseStepResult(frame, work);
    }
    if (filters.denoise != 0) {
        ApplyDenoise(*frame, filters.denoise, &work->spare);
        UseStepResult(frame, work);
    }
}
