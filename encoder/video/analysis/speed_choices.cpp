#include "encoder/video/analysis/speed_choices.h"

namespace {

// Tuned on the bench's camera pans (pan640, pan1280) at their middle rates,
// judged by CPU time and luma PSNR at the same data rate. A motion window
// below 8 loses up to 5 dB on the 1280-wide pan, whose motion is wider; the
// residue family and the high-plane's pattern and run families cost far more
// than they gain there; trusting a good motion prediction (SAD at most 8 or
// 12 per pixel) saves the picture families of most blocks of a pan.
constexpr SpeedChoices kLevels[kSpeedLevels] = {
    kExactChoices,
    {8, 16, 2, 32, AREAS_ALL, 8 * 64},
    {8, 32, 2, 0, AREAS_FILL_INTRA, 8 * 64},
    {8, 32, 4, 0, AREAS_FILL_INTRA, 12 * 64},
};

}  // namespace

const SpeedChoices &SpeedChoicesOf(int level) {
    if (level < 0) level = 0;
    if (level >= kSpeedLevels) level = kSpeedLevels - 1;
    return kLevels[level];
}
