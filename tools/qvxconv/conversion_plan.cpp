/*
 * Works out, before anything is written, what a conversion will do, from the parsed switches and
 * what the input holds. PlanConversion clears the plan, reads the output kind from the name, and
 * refuses kinds that cannot be mixed. It plans the frame range and rates for video outputs only,
 * then settles colour reduction and alpha, and plans the sound last because that step reads the
 * target chosen first. Notes collect switches that are accepted but have no effect.
 * PlannedSourceFrame later uses the plan's start and retiming to map each written frame back to an
 * input frame.
 */
#include "tools/qvxconv/conversion_plan.h"

namespace {
// Sets the sentence and returns false, so callers can write a single `return Fail(...)`.
bool Fail(std::string *error, const std::string &sentence) {
    *error = sentence;
    return false;
}

bool PlanFrames(const ConverterOptions &o, const ConversionInput &input, ConversionPlan *plan, std::string *error) {
    // Refused before `last` is computed, since frameCount - 1 would wrap around for an empty
    // input.
    if (input.frameCount == 0) return Fail(error, "the input '" + input.name + "' holds no frames.");
    uint64_t last = input.frameCount - 1;
    // Compared as signed so the default -1 (from the first frame) always passes.
    if (o.firstFrame > static_cast<int64_t>(last))
        return Fail(error, "the start frame (/s" + std::to_string(o.firstFrame) + ") lies beyond the input's " +
                               std::to_string(input.frameCount) + " frames.");
    // /e only lowers the end: with 100 frames, /e150 leaves last at 99, while /e40 makes it 40.
    if (o.lastFrame >= 0 && static_cast<uint64_t>(o.lastFrame) < last) last = static_cast<uint64_t>(o.lastFrame);
    plan->first = o.firstFrame > 0 ? static_cast<uint32_t>(o.firstFrame) : 0;
    plan->inputCount = static_cast<uint32_t>(last - plan->first + 1);
    // The input's rate is used only when both its parts are nonzero; /f overrides it, and a run of
    // pictures without a rate falls back to 30/1.
    bool inputSays = input.rateNum != 0 && input.rateDen != 0;
    plan->inputRateNum = o.forceRate ? o.forceNum : inputSays ? input.rateNum : kDefaultFrameRate;
    plan->inputRateDen = o.forceRate ? o.forceDen : inputSays ? input.rateDen : 1;
    plan->rateNum = o.adjustRate ? o.adjustNum : plan->inputRateNum;
    plan->rateDen = o.adjustRate ? o.adjustDen : plan->inputRateDen;
    plan->timing = Retiming{plan->inputRateNum, plan->inputRateDen, plan->rateNum, plan->rateDen};
    // Compares the two fractions by cross-multiplying in 64 bits, so no retiming is done for equal
    // rates written differently: 60/2 against 30/1 gives 60 = 60, but 30000/1001 against 30/1
    // gives 30000 against 30030.
    plan->retiming = uint64_t{plan->inputRateNum} * plan->rateDen != uint64_t{plan->inputRateDen} * plan->rateNum;
    plan->outputCount = plan->retiming ? RetimedCount(plan->timing, plan->inputCount) : plan->inputCount;
    // On failure the error sentence comes from PlanPictureGeometry.
    if (!PlanPictureGeometry(o.picture, input.width, input.height, &plan->geometry, error)) return false;
    plan->filters = o.picture.filters;
    return true;
}

bool PlanSound(const ConverterOptions &o, const ConversionInput &input, ConversionPlan *plan, std::string *error) {
    // Only AVI and WAV outputs carry sound.
    bool takesSound = plan->target.kind == OutputKind::AVI || plan->target.kind == OutputKind::WAV;
    // With /n-1 or a silent input, only a WAV output fails; other outputs go on with plan->sound
    // left false.
    if (o.track < 0 || input.soundCount == 0) {
        if (plan->target.kind == OutputKind::WAV)
            return Fail(error, o.track < 0 ? "the WAV output '" + plan->target.name +
                                                 "' needs the sound, which /n-1 leaves out."
                                           : "the input '" + input.name + "' has no sound for the WAV output.");
        return true;
    }
    if (!takesSound) {
        // The note appears only for an explicit /n above 0, so the default /n0 passes quietly.
        if (o.track > 0) plan->notes.push_back("picture and FLC outputs hold no sound; /n is passed over");
        return true;
    }
    // /n counts from 1, and 0 means the first, so /n0 and /n1 both give track 0.
    uint32_t track = o.track > 0 ? static_cast<uint32_t>(o.track - 1) : 0;
    // For example, /n3 on an input with 2 tracks gives track 2, which is not below 2, so it is
    // refused.
    if (track >= input.soundCount)
        return Fail(error, "the input has " + std::to_string(input.soundCount) + " sound track" +
                               (input.soundCount == 1 ? "" : "s") + "; /n" + std::to_string(o.track) +
                               " asks for another.");
    plan->sound = true;
    plan->track = track;
    return true;
}
}  // namespace

bool PlanConversion(const ConverterOptions &o, const ConversionInput &input, ConversionPlan *plan, std::string *error) {
    *plan = ConversionPlan{};
    if (!OutputTargetOf(o.output, &plan->target, error)) return false;
    OutputKind kind = plan->target.kind;
    plan->video = kind != OutputKind::WAV;
    // /v clears o.video, so that switch is accepted only with a .wav output.
    if (plan->video && !o.video)
        return Fail(error, "/v leaves out the video, which the output '" + o.output +
                               "' holds; name a .wav output for the sound alone.");
    if (plan->video && input.kind == InputKind::SOUND)
        return Fail(error, "the input '" + input.name + "' is a sound; it converts to a .wav output only.");
    // For a WAV-only output, first, inputCount and the rates keep their defaults, and the sound
    // step checks plan->video before using them.
    if (plan->video && !PlanFrames(o, input, plan, error)) return false;
    // FLC files and GIF pictures can hold only a palette, so they force 8-bit output even without
    // /z1..3.
    bool needsPalette =
        kind == OutputKind::FLC || (kind == OutputKind::PICTURES && plan->target.pictures == PictureFileKind::GIF);
    plan->reduceColours = o.reduceColours || needsPalette;
    if (needsPalette && !o.reduceColours)
        plan->notes.push_back("FLC and GIF outputs hold 256 colours: a new palette is made (as /z2)");
    if (!plan->reduceColours && (!o.palette.paletteFile.empty() || o.palette.newEvery != 0))
        plan->notes.push_back("the palette switches only matter for 256-colour output (/z1, /z2 or /z3)");
    // Alpha survives only in true-colour output.
    plan->alpha = input.alpha && !plan->reduceColours;
    // Raw samples read from a sound input cannot be timed without /g.
    if (o.inputLayout != 0 && o.inputRate == 0 && input.kind == InputKind::SOUND)
        return Fail(error, "raw samples (/l" + std::to_string(o.inputLayout) + ") need their sample rate (/g).");
    return PlanSound(o, input, plan, error);
}

uint32_t PlannedSourceFrame(const ConversionPlan &plan, uint32_t k) {
    // k counts written frames; adding plan.first gives a frame number counted from the input's
    // start.
    return plan.first + (plan.retiming ? RetimedSourceFrame(plan.timing, k, plan.inputCount) : k);
}
