// The vector forms of the run pattern choice: each pattern sums its step
// sizes under its neighbour masks, 16 pixels to a register with SSE2, 32
// with AVX2.
#include "dsp/x86/x86_forms.h"

#if defined(QUARV_X86_KERNELS)

#include <immintrin.h>

#include <cstring>

#include "dsp/run_pattern_score.h"

namespace {

constexpr int kDirectionOffset[kRunPatternDirections] = {1, 8, 9, 7};

// The costs of pattern p's steps that join no raster neighbours.
int OtherSteps(const RunPatternTables &masks, int p, const uint8_t block[64]) {
    int sum = 0;
    for (int i = 0; i < masks.otherCount[p]; ++i) {
        sum += StepCost(block[masks.otherFirst[p][i]], block[masks.otherSecond[p][i]]);
    }
    return sum;
}

}  // namespace

// Per direction and 16 pixels, the step size to the neighbour and whether
// it is nonzero (0 or 1); each pattern sums its sizes under its masks, and
// counts its changes in bytes (at most 16 per lane) summed once at the end.
int ChooseRunPatternSse2(const uint8_t block[64], const RunPatternTables &tables) {
    const RunPatternTables &masks = tables;
    // The block and 16 bytes behind it, so every neighbour load stays inside
    // (steps off the block are never in a mask).
    alignas(16) uint8_t padded[80] = {};
    memcpy(padded, block, 64);
    __m128i size[kRunPatternDirections][4], changes[kRunPatternDirections][4];
    const __m128i one = _mm_set1_epi8(1);
    for (int v = 0; v < 4; ++v) {
        const __m128i here = _mm_load_si128(reinterpret_cast<const __m128i *>(padded + 16 * v));
        for (int d = 0; d < kRunPatternDirections; ++d) {
            const __m128i there =
                _mm_loadu_si128(reinterpret_cast<const __m128i *>(padded + 16 * v + kDirectionOffset[d]));
            size[d][v] = _mm_or_si128(_mm_subs_epu8(here, there), _mm_subs_epu8(there, here));
            changes[d][v] = _mm_min_epu8(size[d][v], one);
        }
    }
    const __m128i zero = _mm_setzero_si128();
    int score[kRunPatternChoices];
    for (int p = 0; p < kRunPatternChoices; ++p) {
        __m128i sum = zero, changeCount = zero;
        for (int d = 0; d < kRunPatternDirections; ++d) {
            for (int v = 0; v < 4; ++v) {
                const __m128i mask = _mm_load_si128(reinterpret_cast<const __m128i *>(masks.mask[p][d] + 16 * v));
                sum = _mm_add_epi64(sum, _mm_sad_epu8(_mm_and_si128(size[d][v], mask), zero));
                changeCount = _mm_add_epi8(changeCount, _mm_and_si128(changes[d][v], mask));
            }
        }
        sum = _mm_add_epi64(sum, _mm_sad_epu8(changeCount, zero));
        score[p] = 1 + _mm_cvtsi128_si32(sum) + _mm_cvtsi128_si32(_mm_srli_si128(sum, 8)) + OtherSteps(masks, p, block);
    }
    return LowestScore(score);
}

#if defined(QUARV_AVX2_KERNELS)

// The SSE2 form with 32 pixels to a register.
QUARV_TARGET_AVX2 int ChooseRunPatternAvx2(const uint8_t block[64], const RunPatternTables &tables) {
    const RunPatternTables &masks = tables;
    alignas(32) uint8_t padded[96] = {};
    memcpy(padded, block, 64);
    __m256i size[kRunPatternDirections][2], changes[kRunPatternDirections][2];
    const __m256i one = _mm256_set1_epi8(1);
    for (int v = 0; v < 2; ++v) {
        const __m256i here = _mm256_load_si256(reinterpret_cast<const __m256i *>(padded + 32 * v));
        for (int d = 0; d < kRunPatternDirections; ++d) {
            const __m256i there =
                _mm256_loadu_si256(reinterpret_cast<const __m256i *>(padded + 32 * v + kDirectionOffset[d]));
            size[d][v] = _mm256_or_si256(_mm256_subs_epu8(here, there), _mm256_subs_epu8(there, here));
            changes[d][v] = _mm256_min_epu8(size[d][v], one);
        }
    }
    const __m256i zero = _mm256_setzero_si256();
    int score[kRunPatternChoices];
    for (int p = 0; p < kRunPatternChoices; ++p) {
        __m256i sum = zero, changeCount = zero;
        for (int d = 0; d < kRunPatternDirections; ++d) {
            for (int v = 0; v < 2; ++v) {
                const __m256i mask = _mm256_load_si256(reinterpret_cast<const __m256i *>(masks.mask[p][d] + 32 * v));
                sum = _mm256_add_epi64(sum, _mm256_sad_epu8(_mm256_and_si256(size[d][v], mask), zero));
                changeCount = _mm256_add_epi8(changeCount, _mm256_and_si256(changes[d][v], mask));
            }
        }
        sum = _mm256_add_epi64(sum, _mm256_sad_epu8(changeCount, zero));
        const __m128i half = _mm_add_epi64(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1));
        score[p] =
            1 + _mm_cvtsi128_si32(half) + _mm_cvtsi128_si32(_mm_srli_si128(half, 8)) + OtherSteps(masks, p, block);
    }
    return LowestScore(score);
}

#endif  // QUARV_AVX2_KERNELS

#endif  // QUARV_X86_KERNELS
