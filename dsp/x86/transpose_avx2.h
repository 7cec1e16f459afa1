// Transpose of an 8x8 block of 32-bit words held in eight AVX2 registers, for
// the vector forms of the transforms. Only AVX2 functions may call it.
#pragma once

#include "dsp/x86/target_forms.h"

#if defined(QUARV_AVX2_KERNELS)

#include <immintrin.h>

// v[i] lane j receives what v[j] lane i held.
QUARV_TARGET_AVX2 __attribute__((always_inline)) inline void Transpose8x8(__m256i v[8]) {
    __m256i t[8], u[8];
    for (int i = 0; i < 8; i += 2) {
        t[i] = _mm256_unpacklo_epi32(v[i], v[i + 1]);
        t[i + 1] = _mm256_unpackhi_epi32(v[i], v[i + 1]);
    }
    for (int i = 0; i < 8; i += 4) {
        u[i] = _mm256_unpacklo_epi64(t[i], t[i + 2]);
        u[i + 1] = _mm256_unpackhi_epi64(t[i], t[i + 2]);
        u[i + 2] = _mm256_unpacklo_epi64(t[i + 1], t[i + 3]);
        u[i + 3] = _mm256_unpackhi_epi64(t[i + 1], t[i + 3]);
    }
    // u[i] holds column i of rows 0..3 and column i + 4 of them; u[i + 4]
    // the same of rows 4..7.
    for (int i = 0; i < 4; ++i) {
        v[i] = _mm256_permute2x128_si256(u[i], u[i + 4], 0x20);
        v[i + 4] = _mm256_permute2x128_si256(u[i], u[i + 4], 0x31);
    }
}

#endif
