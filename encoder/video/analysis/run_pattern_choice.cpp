#include "encoder/video/analysis/run_pattern_choice.h"

#include "format/video/run_patterns.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include <cstring>
#endif
#if defined(QUARV_AVX2_KERNELS)
#include <immintrin.h>
#endif

namespace {

// The 16 patterns share most of their steps between neighbours (221
// distinct pairs of positions among their 1008 steps), so a block's step
// costs are worked out once per pair and each pattern adds up its own.
struct PatternSteps {
    int pairCount;
    uint8_t pairFirst[kRunPatternCount * 63];
    uint8_t pairSecond[kRunPatternCount * 63];
    uint16_t stepPair[kRunPatternCount][63];
};

PatternSteps FindPatternSteps()
{
    PatternSteps steps{};
    uint16_t pairOf[64][64];
    for (auto &row : pairOf) {
        for (uint16_t &entry : row) {
            entry = UINT16_MAX;
        }
    }
    for (int p = 0; p < kRunPatternCount; ++p) {
        for (int k = 1; k < 64; ++k) {
            const int a = kRunPatterns[p][k - 1], b = kRunPatterns[p][k];
            uint16_t &pair = pairOf[a < b ? a : b][a < b ? b : a];
            if (pair == UINT16_MAX) {
                pair = static_cast<uint16_t>(steps.pairCount);
                steps.pairFirst[steps.pairCount] = static_cast<uint8_t>(a);
                steps.pairSecond[steps.pairCount] = static_cast<uint8_t>(b);
                ++steps.pairCount;
            }
            steps.stepPair[p][k - 1] = pair;
        }
    }
    return steps;
}

const PatternSteps &SharedPatternSteps()
{
    static const PatternSteps steps = FindPatternSteps();
    return steps;
}

// The first pattern with the smallest score.
int LowestScore(const int score[kRunPatternCount])
{
    int best = 0;
    for (int p = 1; p < kRunPatternCount; ++p) {
        best = score[p] < score[best] ? p : best;
    }
    return best;
}

int StepCost(int a, int b)
{
    const int size = a > b ? a - b : b - a;
    return size + (size != 0 ? 1 : 0);
}

}  // namespace

int ChooseRunPatternPlain(const uint8_t block[64])
{
    const PatternSteps &steps = SharedPatternSteps();
    uint16_t stepCost[kRunPatternCount * 63];
    for (int i = 0; i < steps.pairCount; ++i) {
        stepCost[i] = static_cast<uint16_t>(StepCost(block[steps.pairFirst[i]], block[steps.pairSecond[i]]));
    }
    int score[kRunPatternCount];
    for (int p = 0; p < kRunPatternCount; ++p) {
        score[p] = 1;
        for (int k = 0; k < 63; ++k) {
            score[p] += stepCost[steps.stepPair[p][k]];
        }
    }
    return LowestScore(score);
}

#if defined(__SSE2__)

namespace {

// Most steps join raster neighbours: right (+1), down (+8), down-right (+9)
// or down-left (+7). Each pattern marks its neighbour steps in one byte mask
// per direction, at the upper-left pixel of the pair, and lists the few
// other steps.
constexpr int kDirections = 4;
constexpr int kDirectionOffset[kDirections] = {1, 8, 9, 7};

struct NeighbourMasks {
    alignas(32) uint8_t mask[kRunPatternCount][kDirections][64];
    int otherCount[kRunPatternCount];
    uint8_t otherFirst[kRunPatternCount][63];
    uint8_t otherSecond[kRunPatternCount][63];
};

int DirectionOf(int first, int second)
{
    const int dy = second / 8 - first / 8, dx = second % 8 - first % 8;
    if (dy == 0 && dx == 1) return 0;
    if (dy == 1 && dx == 0) return 1;
    if (dy == 1 && dx == 1) return 2;
    if (dy == 1 && dx == -1) return 3;
    return -1;
}

NeighbourMasks FindNeighbourMasks()
{
    NeighbourMasks masks{};
    for (int p = 0; p < kRunPatternCount; ++p) {
        for (int k = 1; k < 64; ++k) {
            const int a = kRunPatterns[p][k - 1], b = kRunPatterns[p][k];
            const int first = a < b ? a : b, second = a < b ? b : a;
            const int direction = DirectionOf(first, second);
            if (direction >= 0) {
                // A pattern visits each pixel once, so it takes each pair once.
                masks.mask[p][direction][first] = 0xFF;
            } else {
                masks.otherFirst[p][masks.otherCount[p]] = static_cast<uint8_t>(first);
                masks.otherSecond[p][masks.otherCount[p]] = static_cast<uint8_t>(second);
                ++masks.otherCount[p];
            }
        }
    }
    return masks;
}

const NeighbourMasks &SharedNeighbourMasks()
{
    static const NeighbourMasks masks = FindNeighbourMasks();
    return masks;
}

// The costs of pattern p's steps that join no raster neighbours.
int OtherSteps(const NeighbourMasks &masks, int p, const uint8_t block[64])
{
    int sum = 0;
    for (int i = 0; i < masks.otherCount[p]; ++i) {
        sum += StepCost(block[masks.otherFirst[p][i]], block[masks.otherSecond[p][i]]);
    }
    return sum;
}

// Per direction and 16 pixels, the step size to the neighbour and whether
// it is nonzero (0 or 1); each pattern sums its sizes under its masks, and
// counts its changes in bytes (at most 16 per lane) summed once at the end.
int ChooseRunPatternSse2(const uint8_t block[64])
{
    const NeighbourMasks &masks = SharedNeighbourMasks();
    // The block and 16 bytes behind it, so every neighbour load stays inside
    // (steps off the block are never in a mask).
    alignas(16) uint8_t padded[80] = {};
    memcpy(padded, block, 64);
    __m128i size[kDirections][4], changes[kDirections][4];
    const __m128i one = _mm_set1_epi8(1);
    for (int v = 0; v < 4; ++v) {
        const __m128i here = _mm_load_si128(reinterpret_cast<const __m128i *>(padded + 16 * v));
        for (int d = 0; d < kDirections; ++d) {
            const __m128i there =
                _mm_loadu_si128(reinterpret_cast<const __m128i *>(padded + 16 * v + kDirectionOffset[d]));
            size[d][v] = _mm_or_si128(_mm_subs_epu8(here, there), _mm_subs_epu8(there, here));
            changes[d][v] = _mm_min_epu8(size[d][v], one);
        }
    }
    const __m128i zero = _mm_setzero_si128();
    int score[kRunPatternCount];
    for (int p = 0; p < kRunPatternCount; ++p) {
        __m128i sum = zero, changeCount = zero;
        for (int d = 0; d < kDirections; ++d) {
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
QUARV_TARGET_AVX2 int ChooseRunPatternAvx2(const uint8_t block[64])
{
    const NeighbourMasks &masks = SharedNeighbourMasks();
    alignas(32) uint8_t padded[96] = {};
    memcpy(padded, block, 64);
    __m256i size[kDirections][2], changes[kDirections][2];
    const __m256i one = _mm256_set1_epi8(1);
    for (int v = 0; v < 2; ++v) {
        const __m256i here = _mm256_load_si256(reinterpret_cast<const __m256i *>(padded + 32 * v));
        for (int d = 0; d < kDirections; ++d) {
            const __m256i there =
                _mm256_loadu_si256(reinterpret_cast<const __m256i *>(padded + 32 * v + kDirectionOffset[d]));
            size[d][v] = _mm256_or_si256(_mm256_subs_epu8(here, there), _mm256_subs_epu8(there, here));
            changes[d][v] = _mm256_min_epu8(size[d][v], one);
        }
    }
    const __m256i zero = _mm256_setzero_si256();
    int score[kRunPatternCount];
    for (int p = 0; p < kRunPatternCount; ++p) {
        __m256i sum = zero, changeCount = zero;
        for (int d = 0; d < kDirections; ++d) {
            for (int v = 0; v < 2; ++v) {
                const __m256i mask = _mm256_load_si256(reinterpret_cast<const __m256i *>(masks.mask[p][d] + 32 * v));
                sum = _mm256_add_epi64(sum, _mm256_sad_epu8(_mm256_and_si256(size[d][v], mask), zero));
                changeCount = _mm256_add_epi8(changeCount, _mm256_and_si256(changes[d][v], mask));
            }
        }
        sum = _mm256_add_epi64(sum, _mm256_sad_epu8(changeCount, zero));
        const __m128i half = _mm_add_epi64(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1));
        score[p] = 1 + _mm_cvtsi128_si32(half) + _mm_cvtsi128_si32(_mm_srli_si128(half, 8)) + OtherSteps(masks, p, block);
    }
    return LowestScore(score);
}

#endif

}  // namespace

#endif

RunPatternChooser RunPatternChooserForm(KernelForm form)
{
    if (!KernelFormRuns(form)) {
        return nullptr;
    }
    switch (form) {
    case KERNEL_PLAIN:
        return ChooseRunPatternPlain;
#if defined(__SSE2__)
    case KERNEL_SSE2:
        return ChooseRunPatternSse2;
#endif
#if defined(QUARV_AVX2_KERNELS)
    case KERNEL_AVX2:
        return ChooseRunPatternAvx2;
#endif
    default:
        return nullptr;
    }
}

int ChooseRunPattern(const uint8_t block[64])
{
    static const RunPatternChooser chosen = HighestKernelForm(RunPatternChooserForm);
    return chosen(block);
}
