/*
 * Wraps the DSP upscale error in an ErrorMeasure whose context pointer is the 16x16 source area.
 */
#include "encoder/video/analysis/upscale_error.h"

#include "dsp/dsp_kernels.h"

namespace {

uint32_t AreaMeasure(const uint8_t reconstruction[64], const void *area) {
    return Dsp().upscaleError(reconstruction, static_cast<const uint8_t *>(area));
}

}  // namespace

ErrorMeasure AreaErrorMeasure(const uint8_t area[256]) { return ErrorMeasure{AreaMeasure, area}; }
