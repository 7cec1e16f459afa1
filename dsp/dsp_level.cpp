/*
 * Names each level and picks the running level: the highest, unless QUARV_CPU names a lower level.
 */
#include "dsp/dsp_level.h"

#include <cstdlib>
#include <cstring>

const char *DspLevelName(DspLevel level) {
    static const char *const kNames[kDspLevelCount] = {"plain", "sse2", "sse4.1", "avx2"};
    return kNames[level];
}

DspLevel ChosenDspLevel() {
    const DspLevel highest = HighestDspLevel();
    const char *wanted = getenv("QUARV_CPU");
    if (wanted == nullptr) {
        return highest;
    }
    // Only levels below the highest are compared, so a name equal to or above the highest, or
    // unknown, falls through to it.
    for (int level = DSP_PLAIN; level < highest; ++level) {
        if (strcmp(wanted, DspLevelName(static_cast<DspLevel>(level))) == 0) {
            return static_cast<DspLevel>(level);
        }
    }
    return highest;
}
