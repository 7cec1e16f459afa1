/*
 * Builds the InputChain once from the switches and then applies it to each output frame.
 * ChainSourceFrame maps an output index to an input frame number. RunPictureSteps runs the
 * geometry steps, then halving when a mode is set, then the filters only when they change
 * something.
 */
#include "tools/quarv/input_chain.h"

#include "tools/common/picture_halving.h"

bool AssembleInputChain(const QuarvOptions &o, uint32_t width, uint32_t height, uint32_t first, uint32_t count,
                        uint32_t rateNum, uint32_t rateDen, InputChain *chain, std::string *error) {
    *chain = InputChain{};
    chain->first = first;
    chain->inputCount = count;
    chain->timing =
        Retiming{rateNum, rateDen, o.adjustRate ? o.adjustNum : rateNum, o.adjustRate ? o.adjustDen : rateDen};
    // The cross products compare the fractions exactly: an input at 30000/1001 with /a 30/1 gives
    // 30000 against 30030, so the chain retimes.
    chain->retiming = o.adjustRate && uint64_t{rateNum} * o.adjustDen != uint64_t{rateDen} * o.adjustNum;
    chain->outputCount = chain->retiming ? RetimedCount(chain->timing, count) : count;
    if (!PlanPictureGeometry(o.picture, width, height, &chain->geometry, error)) return false;
    chain->halving = o.scalingMode;
    HalvedSize(o.scalingMode, chain->geometry.width, chain->geometry.height, &chain->width, &chain->height);
    chain->filters = o.picture.filters;
    return true;
}

uint32_t ChainSourceFrame(const InputChain &chain, uint32_t k) {
    // first is added after retiming, so retiming counts within the range and the result is a
    // number in the input file.
    return chain.first + (chain.retiming ? RetimedSourceFrame(chain.timing, k, chain.inputCount) : k);
}

void RunPictureSteps(const InputChain &chain, const PictureFilters &filters, Picture *frame, PictureStepWork *work) {
    RunPictureGeometry(chain.geometry, frame, work);
    if (chain.halving != SCALE_NONE) {
        HalvePicture(chain.halving, frame->pixels, frame->width, frame->height, &work->spare.pixels);
        HalvedSize(chain.halving, frame->width, frame->height, &work->spare.width, &work->spare.height);
        // The halved picture is built in work->spare, and UseStepResult is handed both frame and
        // work to take it.
        UseStepResult(frame, work);
    }
    if (!FiltersAreIdentity(filters)) RunPictureFilters(filters, frame, work);
}
