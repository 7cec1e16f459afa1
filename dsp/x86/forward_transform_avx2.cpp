// AVX2 form of the forward transform's passes: eight rows or columns at once,
// with the plain form's 64-bit products (AVX2 multiplies signed 32-bit words
// into 64 bits, even lanes and odd lanes apart).
#include "dsp/x86/x86_forms.h"

#if defined(QUARV_AVX2_KERNELS)

#include <immintrin.h>

#include "dsp/x86/transpose_avx2.h"

namespace {

// (a * k) >> 11 per lane, keeping bits 11..42 of the 64-bit product: the even
// lanes' products shifted down and the odd lanes' shifted up leave them in
// the 32-bit lane where each belongs.
QUARV_TARGET_AVX2 __attribute__((always_inline)) inline __m256i MulConst(__m256i a, int32_t k) {
    const __m256i constant = _mm256_set1_epi32(k);
    const __m256i even = _mm256_mul_epi32(a, constant);
    const __m256i odd = _mm256_mul_epi32(_mm256_srli_epi64(a, 32), constant);
    return _mm256_blend_epi32(_mm256_srli_epi64(even, 11), _mm256_slli_epi64(odd, 21), 0xAA);
}

// The plain form's ForwardPass on every lane: x[i] holds input i of every
// lane, and receives output i.
QUARV_TARGET_AVX2 __attribute__((always_inline)) inline void ForwardPassLanes(__m256i x[8]) {
    const __m256i t0 = _mm256_add_epi32(x[0], x[7]), t7 = _mm256_sub_epi32(x[0], x[7]);
    const __m256i t1 = _mm256_add_epi32(x[1], x[6]), t6 = _mm256_sub_epi32(x[1], x[6]);
    const __m256i t2 = _mm256_add_epi32(x[2], x[5]), t5 = _mm256_sub_epi32(x[2], x[5]);
    const __m256i t3 = _mm256_add_epi32(x[3], x[4]), t4 = _mm256_sub_epi32(x[3], x[4]);

    const __m256i t10 = _mm256_add_epi32(t0, t3), t13 = _mm256_sub_epi32(t0, t3);
    const __m256i t11 = _mm256_add_epi32(t1, t2), t12 = _mm256_sub_epi32(t1, t2);
    const __m256i z1 = MulConst(_mm256_add_epi32(t12, t13), 1448 /* 0.707106781 * 2048 */);
    x[0] = _mm256_add_epi32(t10, t11);
    x[4] = _mm256_sub_epi32(t10, t11);
    x[2] = _mm256_add_epi32(t13, z1);
    x[6] = _mm256_sub_epi32(t13, z1);

    const __m256i p = _mm256_add_epi32(t4, t5), r = _mm256_add_epi32(t6, t7);
    const __m256i z5 = MulConst(_mm256_sub_epi32(p, r), 784 /* 0.382683433 * 2048 */);
    const __m256i z2 = _mm256_add_epi32(MulConst(p, 1108 /* 0.541196100 * 2048 */), z5);
    const __m256i z4 = _mm256_add_epi32(MulConst(r, 2676 /* 1.306562965 * 2048 */), z5);
    const __m256i z3 = MulConst(_mm256_add_epi32(t5, t6), 1448 /* 0.707106781 * 2048 */);
    const __m256i z11 = _mm256_add_epi32(t7, z3), z13 = _mm256_sub_epi32(t7, z3);
    x[5] = _mm256_add_epi32(z13, z2);
    x[3] = _mm256_sub_epi32(z13, z2);
    x[1] = _mm256_add_epi32(z11, z4);
    x[7] = _mm256_sub_epi32(z11, z4);
}

}  // namespace

QUARV_TARGET_AVX2 void TransformRowsAndColumnsAvx2(int32_t block[64]) {
    __m256i *rows = reinterpret_cast<__m256i *>(block);
    __m256i v[8];
    for (int k = 0; k < 8; ++k) {
        v[k] = _mm256_loadu_si256(rows + k);
    }
    // The row pass runs down the lanes of the columns, the column pass down
    // those of the rows.
    Transpose8x8(v);
    ForwardPassLanes(v);
    Transpose8x8(v);
    ForwardPassLanes(v);
    for (int k = 0; k < 8; ++k) {
        _mm256_storeu_si256(rows + k, v[k]);
    }
}

#endif  // QUARV_AVX2_KERNELS
