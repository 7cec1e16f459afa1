#include "tools/quarv/input_chain.h"

#include <utility>

#include "tools/common/picture_denoise.h"
#include "tools/common/picture_halving.h"
#include "tools/common/picture_line_keeping.h"
#include "tools/common/picture_smoothing.h"

namespace {
// A step wrote into the spare picture: it becomes the frame, and the
// frame's buffer the next step's spare.
void UseResult(Picture *frame, ChainWork *work) {
    std::swap(frame->pixels, work->spare.pixels);
    frame->width = work->spare.width;
    frame->height = work->spare.height;
}

void RunFilters(const PictureFilters &filters, Picture *frame, ChainWork *work) {
    if (!LevelsAreIdentity(filters.levels)) {
        if (!work->tableMade || !SameLevels(work->tableFor, filters.levels)) {
            work->table = MakeLevelTable(filters.levels);
            work->tableFor = filters.levels;
            work->tableMade = true;
        }
        ApplyLevels(work->table, frame);
    }
    if (filters.smoothing != 0) {
        ApplySmoothing(*frame, filters.smoothing, &work->spare);
        UseResult(frame, work);
    }
    if (filters.denoise != 0) {
        ApplyDenoise(*frame, filters.denoise, &work->spare);
        UseResult(frame, work);
    }
}
}  // namespace

bool AssembleInputChain(const QuarvOptions &o, uint32_t width, uint32_t height, uint32_t first, uint32_t count,
                        uint32_t rateNum, uint32_t rateDen, InputChain *chain, std::string *error) {
    *chain = InputChain{};
    chain->first = first;
    chain->inputCount = count;
    chain->timing =
        Retiming{rateNum, rateDen, o.adjustRate ? o.adjustNum : rateNum, o.adjustRate ? o.adjustDen : rateDen};
    chain->retiming = o.adjustRate && uint64_t{rateNum} * o.adjustDen != uint64_t{rateDen} * o.adjustNum;
    chain->outputCount = chain->retiming ? RetimedCount(chain->timing, count) : count;
    chain->lineKeeping = o.lineKeeping;
    uint32_t w = width, h = height;
    if (o.cropping) {
        if (!ResolveCrop(o.crop, w, h, &chain->crop, error)) return false;
        chain->cropping = chain->crop.width != w || chain->crop.height != h;
        w = chain->crop.width;
        h = chain->crop.height;
    }
    if (o.scaledWidth != 0 || o.scaledHeight != 0) {
        uint32_t scaledWidth = 0, scaledHeight = 0;
        ScaledSize(o.scaledWidth, o.scaledHeight, w, h, &scaledWidth, &scaledHeight);
        chain->scaling = scaledWidth != w || scaledHeight != h;
        if (chain->scaling) chain->scalingPlan = PlanScaling(w, h, scaledWidth, scaledHeight, o.scalingType);
        w = scaledWidth;
        h = scaledHeight;
    }
    chain->halving = o.scalingMode;
    HalvedSize(o.scalingMode, w, h, &chain->width, &chain->height);
    chain->filters = o.filters;
    return true;
}

uint32_t ChainSourceFrame(const InputChain &chain, uint32_t k) {
    return chain.first + (chain.retiming ? RetimedSourceFrame(chain.timing, k, chain.inputCount) : k);
}

void RunPictureSteps(const InputChain &chain, const PictureFilters &filters, Picture *frame, ChainWork *work) {
    if (chain.lineKeeping != KEEP_ALL_LINES) ApplyLineKeeping(chain.lineKeeping, frame);
    if (chain.cropping) {
        ApplyCrop(*frame, chain.crop, &work->spare);
        UseResult(frame, work);
    }
    if (chain.scaling) {
        ApplyScaling(*frame, chain.scalingPlan, &work->between, &work->spare);
        UseResult(frame, work);
    }
    if (chain.halving != SCALE_NONE) {
        HalvePicture(chain.halving, frame->pixels, frame->width, frame->height, &work->spare.pixels);
        HalvedSize(chain.halving, frame->width, frame->height, &work->spare.width, &work->spare.height);
        UseResult(frame, work);
    }
    if (!FiltersAreIdentity(filters)) RunFilters(filters, frame, work);
}
