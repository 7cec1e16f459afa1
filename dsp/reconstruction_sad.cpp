/*
 * Sums absolute differences of 64 source samples against the wrapped reconstruction.
 */
#include "dsp/reconstruction_sad.h"

uint32_t ReconstructionSadPlain(const uint8_t current[64], const uint8_t prediction[64], const uint8_t difference[64]) {
    uint32_t sum = 0;
    for (int i = 0; i < 64; ++i) {
        // The uint8_t cast wraps the sum modulo 256: 200 + 100 gives 44.
        const int reconstruction = static_cast<uint8_t>(prediction[i] + difference[i]);
        const int error = current[i] - reconstruction;
        sum += static_cast<uint32_t>(error < 0 ? -error : error);
    }
    return sum;
}
