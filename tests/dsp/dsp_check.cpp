// quarv_dsp_check: holds every form of every member of the kernel table
// (dsp/dsp_kernels.h), at each instruction-set level this processor runs, to
// the plain form, on random inputs of fixed seeds and on extreme ones; and
// checks that Dsp() is the table QUARV_CPU asks for. With --bench it times
// each member at each level instead.
//
// A plain program without GoogleTest, so that any build of the library,
// the Windows one included, can run it as it is. The tables are built by
// level, never taken from Dsp(), so that every form is checked whatever
// QUARV_CPU says.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "dsp/byte_row64.h"
#include "dsp/dsp_kernels.h"
#include "dsp/row_sum_bound.h"
#include "format/video/quant_tables.h"
#include "format/video/run_patterns.h"

namespace {

// splitmix64: the same numbers on every compiler and library, so that a
// failing case is the same case on every build.
struct Random {
    uint64_t state;
};

uint32_t NextRandom(Random *random) {
    uint64_t z = (random->state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

uint32_t RandomBelow(Random *random, uint32_t bound) { return NextRandom(random) % bound; }

// Samples of every kind the kernels must agree on: noise, the extremes 0 and
// 255 alone and mixed, stripes of the extremes (the largest sums of the
// transform's passes), and smooth content (where SADs and run patterns tie).
enum SampleKind {
    SAMPLES_RANDOM,
    SAMPLES_ZERO,
    SAMPLES_FULL,
    SAMPLES_ALTERNATING,
    SAMPLES_RANDOM_EXTREMES,
    SAMPLES_STRIPES,
    SAMPLES_SMOOTH,
    kSampleKinds
};

SampleKind SampleKindOf(int index) { return static_cast<SampleKind>(index % kSampleKinds); }

void FillSamples(Random *random, SampleKind kind, uint8_t *samples, size_t count) {
    const int base = static_cast<int>(RandomBelow(random, 256));
    const int dx = static_cast<int>(RandomBelow(random, 9)) - 4, dy = static_cast<int>(RandomBelow(random, 9)) - 4;
    const int stripeShift = static_cast<int>(RandomBelow(random, 3));
    for (size_t i = 0; i < count; ++i) {
        const uint32_t r = NextRandom(random);
        const int x = static_cast<int>(i % 8), y = static_cast<int>(i / 8 % 8);
        int value = 0;
        switch (kind) {
        case SAMPLES_RANDOM: value = static_cast<int>(r & 255); break;
        case SAMPLES_ZERO: value = 0; break;
        case SAMPLES_FULL: value = 255; break;
        case SAMPLES_ALTERNATING: value = static_cast<int>(i & 1) * 255; break;
        case SAMPLES_RANDOM_EXTREMES: value = static_cast<int>(r & 1) * 255; break;
        case SAMPLES_STRIPES: value = static_cast<int>(((i >> stripeShift) ^ (i >> 3)) & 1) * 255; break;
        default: value = base + dx * x + dy * y + static_cast<int>(r % 4); break;
        }
        samples[i] = static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
    }
}

std::vector<uint8_t> Samples(Random *random, SampleKind kind, size_t count) {
    std::vector<uint8_t> samples(count);
    FillSamples(random, kind, samples.data(), count);
    return samples;
}

// What one member's check found at one level: how many inputs agreed, and
// the first that did not.
struct CheckLog {
    long cases;
    bool failed;
    std::string firstMismatch;
};

// Counts a case; the first mismatch keeps the description of its input,
// made only then.
template <typename Describe>
bool Agrees(CheckLog *log, bool same, Describe describe) {
    ++log->cases;
    if (!same && !log->failed) {
        log->failed = true;
        log->firstMismatch = describe();
    }
    return same;
}

template <typename T>
std::string Values(const char *name, const T *values, size_t count) {
    std::string text = std::string(name) + " {";
    for (size_t i = 0; i < count; ++i) {
        text += (i == 0 ? "" : ",") + std::to_string(values[i]);
    }
    return text + "}";
}

// The 64 samples of an 8x8 block at p with its row stride.
std::string BlockValues(const char *name, const uint8_t *p, ptrdiff_t stride) {
    uint8_t block[64];
    for (int i = 0; i < 64; ++i) {
        block[i] = p[(i / 8) * stride + i % 8];
    }
    return Values(name, block, 64) + " stride " + std::to_string(stride);
}

std::string Case(int trial, const std::string &what) { return "case " + std::to_string(trial) + ": " + what; }

template <typename T>
bool SameArrays(const T *a, const T *b, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

using CheckMember = void (*)(const DspKernels &form, const DspKernels &plain, CheckLog *log);

// ---------------------------------------------------------------------------
// Transform blocks.

// Quantised blocks of every kind: the plain quantiser's output for the
// transform of a pixel block, sparse values up to 14 bits, the code's
// extremes, any 16-bit pattern (what a damaged file gives), and whole blocks
// of 0, INT16_MIN and INT16_MAX.
enum QuantisedKind {
    QUANTISED_OF_PIXELS,
    QUANTISED_SPARSE,
    QUANTISED_CODE_EXTREMES,
    QUANTISED_ANY,
    QUANTISED_ZERO,
    QUANTISED_LOWEST,
    QUANTISED_HIGHEST,
    kQuantisedKinds
};

void QuantisedBlock(Random *random, const DspKernels &plain, int kind, int16_t quantised[64]) {
    if (kind == QUANTISED_OF_PIXELS) {
        uint8_t pixels[64];
        FillSamples(random, SampleKindOf(static_cast<int>(RandomBelow(random, kSampleKinds))), pixels, 64);
        int32_t coefficients[64];
        for (int i = 0; i < 64; ++i) {
            coefficients[i] = 256 * pixels[i];
        }
        plain.transformRowsAndColumns(coefficients);
        plain.quantiseRow(kQuantIntra[RandomBelow(random, kQuantiserCount)], coefficients, quantised);
        return;
    }
    const int density = static_cast<int>(RandomBelow(random, 65));
    const uint32_t maxLength = 1 + RandomBelow(random, 14);
    for (int i = 0; i < 64; ++i) {
        const uint32_t r = NextRandom(random);
        const bool present = static_cast<int>(r >> 24) % 64 < density;
        const int magnitude = static_cast<int>((r >> 8) % (1u << (1 + r % maxLength)));
        int value = 0;
        switch (kind) {
        case QUANTISED_SPARSE: value = present ? (r & 2 ? -magnitude : magnitude) : 0; break;
        case QUANTISED_CODE_EXTREMES: value = present ? (r & 1 ? 16383 : -16384) : 0; break;
        case QUANTISED_ANY: value = static_cast<int16_t>(r >> 7); break;
        case QUANTISED_ZERO: value = 0; break;
        case QUANTISED_LOWEST: value = INT16_MIN; break;
        default: value = INT16_MAX; break;
        }
        quantised[i] = static_cast<int16_t>(value);
    }
}

void CheckQuantiseRow(const DspKernels &form, const DspKernels &plain, CheckLog *log) {
    Random random{1};
    for (int trial = 0; trial < 4096; ++trial) {
        int32_t row[64], coefficients[64];
        const int kind = trial % 5;
        const int q = static_cast<int>(RandomBelow(&random, kQuantiserCount));
        if (kind == 0) {
            uint8_t pixels[64];
            FillSamples(&random, SampleKindOf(trial / 5), pixels, 64);
            for (int i = 0; i < 64; ++i) {
                coefficients[i] = 256 * pixels[i];
            }
            plain.transformRowsAndColumns(coefficients);
        }
        for (int i = 0; i < 64; ++i) {
            const uint32_t r = NextRandom(&random), s = NextRandom(&random);
            switch (kind) {
            case 0: row[i] = s & 1 ? kQuantIntra[q][i] : kQuantInter[q][i]; break;
            case 1:
                // Transform-sized coefficients with the format's rows.
                coefficients[i] = static_cast<int32_t>(r % (1u << 25)) - (1 << 24);
                row[i] = s & 1 ? kQuantIntra[q][i] : kQuantInter[q][i];
                break;
            case 2:
                // Any coefficient with any positive row: the product needs all 64 bits.
                coefficients[i] = static_cast<int32_t>(r);
                row[i] = 1 + static_cast<int32_t>(s % static_cast<uint32_t>(INT32_MAX));
                break;
            case 3:
                coefficients[i] = r & 1 ? INT32_MAX : INT32_MIN + static_cast<int32_t>(r % 3);
                row[i] = s & 1 ? INT32_MAX : 1 + static_cast<int32_t>(s % 3);
                break;
            default:
                // Exact halves of a step, which round towards minus infinity.
                row[i] = 1 << ((i + trial) % 20);
                coefficients[i] = (r & 1 ? 1 : -1) * (1 << (29 - (i + trial) % 20));
                break;
            }
        }
        int16_t expected[64], got[64];
        plain.quantiseRow(row, coefficients, expected);
        form.quantiseRow(row, coefficients, got);
        if (!Agrees(log, SameArrays(expected, got, 64), [&] {
                return Case(trial, Values("row", row, 64) + " " + Values("coefficients", coefficients, 64));
            })) {
            return;
        }
    }
}

// Dequantisation rows: the format's intra and inter rows, any 32-bit words
// (a damaged or foreign table) and the 32-bit extremes, which wrap the
// inverse transform's arithmetic.
void DequantRow(Random *random, int kind, int32_t row[64]) {
    const uint32_t q = RandomBelow(random, kQuantiserCount);
    for (int i = 0; i < 64; ++i) {
        const uint32_t r = NextRandom(random);
        row[i] = kind == 0   ? kDequantIntra[q][i]
                 : kind == 1 ? kDequantInter[q][i]
                 : kind == 2 ? static_cast<int32_t>(r)
                             : (r & 1 ? INT32_MAX : INT32_MIN);
    }
}

void CheckInverseTransform(const DspKernels &form, const DspKernels &plain, CheckLog *log) {
    Random random{2};
    for (int trial = 0; trial < 4096; ++trial) {
        int16_t quantised[64];
        QuantisedBlock(&random, plain, trial % kQuantisedKinds, quantised);
        int32_t dequant[64];
        DequantRow(&random, trial / kQuantisedKinds % 4, dequant);
        // Strides wider than the block, and a fill around it that neither
        // form may touch.
        const ptrdiff_t stride = 8 + (trial / (4 * kQuantisedKinds) % 3) * 12;
        std::vector<uint8_t> expected(static_cast<size_t>(stride) * 8, 0xA5), got(expected);
        plain.inverseTransform(quantised, dequant, expected.data(), stride);
        form.inverseTransform(quantised, dequant, got.data(), stride);
        if (!Agrees(log, expected == got, [&] {
                return Case(trial, Values("quantised", quantised, 64) + " " + Values("dequant", dequant, 64) +
                                       " stride " + std::to_string(stride));
            })) {
            return;
        }
    }
}

void CheckTransformRowsAndColumns(const DspKernels &form, const DspKernels &plain, CheckLog *log) {
    Random random{3};
    for (int trial = 0; trial < 4096; ++trial) {
        uint8_t samples[64];
        FillSamples(&random, SampleKindOf(trial / 2), samples, 64);
        // Pixels (0 .. 255 x 256) and signed differences (-128 .. 127 x 256),
        // the two inputs the transform is sized for.
        int32_t input[64];
        for (int i = 0; i < 64; ++i) {
            input[i] = trial % 2 == 0 ? 256 * samples[i] : 256 * (samples[i] - 128);
        }
        int32_t expected[64], got[64];
        memcpy(expected, input, sizeof input);
        memcpy(got, input, sizeof input);
        plain.transformRowsAndColumns(expected);
        form.transformRowsAndColumns(got);
        if (!Agrees(log, SameArrays(expected, got, 64), [&] { return Case(trial, Values("block", input, 64)); })) {
            return;
        }
    }
}

void CheckGatherCoefficientGroups(const DspKernels &form, const DspKernels &plain, CheckLog *log) {
    Random random{4};
    for (int trial = 0; trial < 4096; ++trial) {
        int16_t quantised[64];
        QuantisedBlock(&random, plain, trial % kQuantisedKinds, quantised);
        CoefficientGroups expected, got;
        memset(&expected, 0x5A, sizeof expected);
        memset(&got, 0x5A, sizeof got);
        plain.gatherCoefficientGroups(quantised, &expected);
        form.gatherCoefficientGroups(quantised, &got);
        const bool same = expected.nonzero == got.nonzero && SameArrays(expected.cellLength, got.cellLength, 16);
        if (!Agrees(log, same, [&] { return Case(trial, Values("coefficients", quantised, 64)); })) {
            return;
        }
    }
}

void CheckCoefficientBitsFromGroups(const DspKernels &form, const DspKernels &plain, CheckLog *log) {
    Random random{5};
    for (int trial = 0; trial < 4096; ++trial) {
        CoefficientGroups groups;
        const int kind = trial % 4;
        if (kind == 0) {
            int16_t quantised[64];
            QuantisedBlock(&random, plain, trial / 4 % kQuantisedKinds, quantised);
            plain.gatherCoefficientGroups(quantised, &groups);
        } else if (kind == 1) {
            // Any lengths, sparse or dense, up to 16 for a magnitude of 2^15.
            const uint32_t density = RandomBelow(&random, 17);
            for (int32_t &length : groups.cellLength) {
                length = RandomBelow(&random, 16) < density ? static_cast<int32_t>(RandomBelow(&random, 17)) : 0;
            }
            groups.nonzero = static_cast<int32_t>(RandomBelow(&random, 64));
        } else {
            // Every cell empty, or every cell at the longest length (15 or
            // 16), or the two alternating, with the fewest and most nonzeros.
            const int32_t longest = trial / 4 % 2 == 0 ? 16 : 15;
            for (int c = 0; c < 16; ++c) {
                groups.cellLength[c] = kind == 2 ? (trial / 8 % 2 == 0 ? 0 : longest) : (c % 2 == 0 ? longest : 0);
            }
            groups.nonzero = trial / 16 % 2 == 0 ? 63 : 0;
        }
        const int expected = plain.coefficientBitsFromGroups(groups);
        const int got = form.coefficientBitsFromGroups(groups);
        if (!Agrees(log, expected == got, [&] {
                return Case(trial,
                            Values("cellLength", groups.cellLength, 16) + " nonzero " + std::to_string(groups.nonzero));
            })) {
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Errors of 8x8 blocks.

// Two blocks with strides wider than a block, at unaligned addresses.
struct BlockPair {
    std::vector<uint8_t> bufferA, bufferB;
    const uint8_t *a, *b;
    ptrdiff_t strideA, strideB;
};

BlockPair RandomBlockPair(Random *random, int trial) {
    BlockPair pair;
    pair.strideA = 8 + (trial % 5) * 8;
    pair.strideB = 8 + (trial % 3) * 24 + 1;
    const size_t offsetA = static_cast<size_t>(trial % 3), offsetB = static_cast<size_t>(trial % 7);
    pair.bufferA = Samples(random, SampleKindOf(trial), static_cast<size_t>(pair.strideA) * 8 + offsetA);
    pair.bufferB = Samples(random, SampleKindOf(trial / kSampleKinds), static_cast<size_t>(pair.strideB) * 8 + offsetB);
    pair.a = pair.bufferA.data() + offsetA;
    pair.b = pair.bufferB.data() + offsetB;
    return pair;
}

std::string Describe(const BlockPair &pair) {
    return BlockValues("a", pair.a, pair.strideA) + " " + BlockValues("b", pair.b, pair.strideB);
}

void CheckSad8x8(const DspKernels &form, const DspKernels &plain, CheckLog *log) {
    Random random{6};
    for (int trial = 0; trial < 4096; ++trial) {
        const BlockPair pair = RandomBlockPair(&random, trial);
        const uint32_t expected = plain.sad8x8(pair.a, pair.strideA, pair.b, pair.strideB);
        const uint32_t got = form.sad8x8(pair.a, pair.strideA, pair.b, pair.strideB);
        if (!Agrees(log, expected == got, [&] { return Case(trial, Describe(pair)); })) {
            return;
        }
    }
}

void CheckSad8x8Bounded(const DspKernels &form, const DspKernels &plain, CheckLog *log) {
    Random random{7};
    for (int trial = 0; trial < 1024; ++trial) {
        const BlockPair pair = RandomBlockPair(&random, trial);
        const uint32_t exact = plain.sad8x8(pair.a, pair.strideA, pair.b, pair.strideB);
        // Bounds that stop at each row, just below, at and above the SAD,
        // and none at all.
        for (const uint32_t bound : {0u, exact / 3, exact - (exact > 0), exact, exact + 1, 134217727u, UINT32_MAX}) {
            const uint32_t expected = plain.sad8x8Bounded(pair.a, pair.strideA, pair.b, pair.strideB, bound);
            const uint32_t got = form.sad8x8Bounded(pair.a, pair.strideA, pair.b, pair.strideB, bound);
            if (!Agrees(log, expected == got,
                        [&] { return Case(trial, Describe(pair) + " bound " + std::to_string(bound)); })) {
                return;
            }
        }
    }
}

void CheckSad8x8Value(const DspKernels &form, const DspKernels &plain, CheckLog *log) {
    Random random{8};
    for (int trial = 0; trial < 4096; ++trial) {
        const BlockPair pair = RandomBlockPair(&random, trial);
        const int choice = trial / kSampleKinds % 3;
        const uint8_t value = choice == 0 ? 0 : choice == 1 ? 255 : static_cast<uint8_t>(NextRandom(&random));
        const uint32_t expected = plain.sad8x8Value(pair.a, pair.strideA, value);
        const uint32_t got = form.sad8x8Value(pair.a, pair.strideA, value);
        if (!Agrees(log, expected == got, [&] {
                return Case(trial, BlockValues("a", pair.a, pair.strideA) + " value " + std::to_string(value));
            })) {
            return;
        }
    }
}

void CheckReconstructionSad(const DspKernels &form, const DspKernels &plain, CheckLog *log) {
    Random random{9};
    for (int trial = 0; trial < 4096; ++trial) {
        uint8_t current[64], prediction[64], difference[64];
        FillSamples(&random, SampleKindOf(trial), current, 64);
        FillSamples(&random, SampleKindOf(trial / kSampleKinds), prediction, 64);
        FillSamples(&random, SampleKindOf(trial / (kSampleKinds * kSampleKinds)), difference, 64);
        const uint32_t expected = plain.reconstructionSad(current, prediction, difference);
        const uint32_t got = form.reconstructionSad(current, prediction, difference);
        if (!Agrees(log, expected == got, [&] {
                return Case(trial, Values("current", current, 64) + " " + Values("prediction", prediction, 64) + " " +
                                       Values("difference", difference, 64));
            })) {
            return;
        }
    }
}

void CheckUpscaleError(const DspKernels &form, const DspKernels &plain, CheckLog *log) {
    Random random{10};
    for (int trial = 0; trial < 4096; ++trial) {
        uint8_t b8[64], a16[256];
        FillSamples(&random, SampleKindOf(trial), b8, 64);
        FillSamples(&random, SampleKindOf(trial / kSampleKinds), a16, 256);
        const uint32_t expected = plain.upscaleError(b8, a16);
        const uint32_t got = form.upscaleError(b8, a16);
        if (!Agrees(log, expected == got,
                    [&] { return Case(trial, Values("b8", b8, 64) + " " + Values("a16", a16, 256)); })) {
            return;
        }
    }
}

// Into an area wider than 16 samples: the samples around the area stay.
void CheckUpscale8To16(const DspKernels &form, const DspKernels &plain, CheckLog *log) {
    Random random{18};
    constexpr ptrdiff_t kStride = 24;
    for (int trial = 0; trial < 1024; ++trial) {
        uint8_t block[64], expected[16 * kStride], got[16 * kStride];
        FillSamples(&random, SampleKindOf(trial), block, 64);
        FillSamples(&random, SampleKindOf(trial / kSampleKinds), expected, sizeof expected);
        memcpy(got, expected, sizeof got);
        plain.upscale8To16(block, expected + 3, kStride);
        form.upscale8To16(block, got + 3, kStride);
        if (!Agrees(log, memcmp(expected, got, sizeof got) == 0,
                    [&] { return Case(trial, Values("block", block, 64)); })) {
            return;
        }
    }
}

// Indices of every value below 16 (and bytes with high bits set, which the
// forms ignore alike) into random tables.
void CheckTranslateBytes(const DspKernels &form, const DspKernels &plain, CheckLog *log) {
    Random random{17};
    for (int trial = 0; trial < 1024; ++trial) {
        uint8_t table[16], indices[kTranslatedBytes], expected[kTranslatedBytes], got[kTranslatedBytes];
        FillSamples(&random, SampleKindOf(trial), table, 16);
        for (uint8_t &index : indices) {
            index = static_cast<uint8_t>(trial % 2 == 0 ? RandomBelow(&random, 16) : NextRandom(&random));
        }
        plain.translateBytes(table, indices, expected);
        form.translateBytes(table, indices, got);
        if (!Agrees(log, std::equal(expected, expected + kTranslatedBytes, got), [&] {
                return Case(trial, Values("table", table, 16) + " " + Values("indices", indices, kTranslatedBytes));
            })) {
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Motion search.

void CheckRowSumBounds(const DspKernels &form, const DspKernels &plain, CheckLog *log) {
    constexpr int kWidth = 48;
    Random random{11};
    for (int trial = 0; trial < 1024; ++trial) {
        const std::vector<uint8_t> block = Samples(&random, SampleKindOf(trial), 64);
        const std::vector<uint8_t> window = Samples(&random, SampleKindOf(trial / kSampleKinds), kWidth * 8);
        uint16_t blockSums[8], windowSums[8][kWidth] = {};
        for (int r = 0; r < 8; ++r) {
            EightSampleSums(block.data() + 8 * r, 1, &blockSums[r]);
            EightSampleSums(window.data() + kWidth * r, kWidth - 7, windowSums[r]);
        }
        const int groups = 1 + trial % 4;
        // Limits of none passing, random ones, just at and above the largest
        // bound (a block of 0 against a window of 255), and none at all.
        for (const uint32_t limit : {0u, 1u, RandomBelow(&random, 3000), 16320u, 16321u, 134217727u, UINT32_MAX}) {
            uint16_t expected[32], got[32];
            memset(expected, 0x5A, sizeof expected);
            memset(got, 0x5A, sizeof got);
            const uint32_t expectedMask =
                plain.rowSumBounds(blockSums, &windowSums[0][0], kWidth, groups, limit, expected);
            const uint32_t gotMask = form.rowSumBounds(blockSums, &windowSums[0][0], kWidth, groups, limit, got);
            if (!Agrees(log, expectedMask == gotMask && SameArrays(expected, got, 32), [&] {
                    return Case(trial, Values("blockRowSums", blockSums, 8) + " " +
                                           Values("windowRowSums", &windowSums[0][0], 8 * kWidth) + " stride " +
                                           std::to_string(kWidth) + " groups " + std::to_string(groups) + " limit " +
                                           std::to_string(limit));
                })) {
                return;
            }
        }
    }
}

void CheckSearchMotionRow(const DspKernels &form, const DspKernels &plain, CheckLog *log) {
    Random random{12};
    for (int trial = 0; trial < 4096; ++trial) {
        const int count = 1 + trial % 32;
        const ptrdiff_t stride = count + 7 + (trial / 32 % 3) * 5;
        // The reference ends right after the last block read, as at the end
        // of a plane, so that a form reading past referenceEnd shows under
        // the address sanitizer.
        const size_t referenceSize = static_cast<size_t>(stride * 7 + count + 7);
        const std::vector<uint8_t> block = Samples(&random, SampleKindOf(trial), static_cast<size_t>(stride * 7 + 8));
        std::vector<uint8_t> reference = Samples(&random, SampleKindOf(trial / kSampleKinds), referenceSize);
        if (trial % 5 == 0) {
            // The block itself somewhere in the row: a SAD of 0 to find.
            const int at = static_cast<int>(RandomBelow(&random, static_cast<uint32_t>(count)));
            for (int r = 0; r < 8; ++r) {
                memcpy(&reference[static_cast<size_t>(r * stride + at)], &block[static_cast<size_t>(r * stride)], 8);
            }
        }
        uint16_t blockRowSums[8];
        // 32 row sums readable on each row; those past the row's offsets are
        // noise, which no form may let count.
        std::vector<uint16_t> windowRowSums(static_cast<size_t>(stride * 7 + 32));
        for (uint16_t &sum : windowRowSums) {
            sum = static_cast<uint16_t>(RandomBelow(&random, 2041));
        }
        for (int r = 0; r < 8; ++r) {
            EightSampleSums(&block[static_cast<size_t>(r * stride)], 1, &blockRowSums[r]);
            EightSampleSums(&reference[static_cast<size_t>(r * stride)], count,
                            &windowRowSums[static_cast<size_t>(r * stride)]);
        }
        const MotionRow row{block.data(),
                            stride,
                            reference.data(),
                            reference.data() + reference.size(),
                            blockRowSums,
                            trial % 4 == 3 ? nullptr : windowRowSums.data(),
                            count,
                            static_cast<int>(RandomBelow(&random, static_cast<uint32_t>(count)))};
        // No match yet, a SAD some offset of the row has (a tie it must not
        // take), any best so far, and 0, which nothing beats.
        const int startKind = trial / 4 % 4;
        const uint32_t someSad =
            plain.sad8x8(row.block, stride, row.reference + RandomBelow(&random, static_cast<uint32_t>(count)), stride);
        const uint32_t start = startKind == 0   ? 134217727u
                               : startKind == 1 ? someSad
                               : startKind == 2 ? RandomBelow(&random, 16321)
                                                : 0u;
        uint32_t expectedBest = start, gotBest = start;
        const int expected = plain.searchMotionRow(row, &expectedBest);
        const int got = form.searchMotionRow(row, &gotBest);
        if (!Agrees(log, expected == got && expectedBest == gotBest, [&] {
                std::string text = BlockValues("block", row.block, stride) + " reference rows";
                for (int r = 0; r < 8; ++r) {
                    text +=
                        " " + Values("", &reference[static_cast<size_t>(r * stride)], static_cast<size_t>(count + 7));
                }
                return Case(trial, text + " count " + std::to_string(count) + " zeroAt " + std::to_string(row.zeroAt) +
                                       (row.windowRowSums == nullptr ? " no row sums" : " with row sums") +
                                       " bestSad " + std::to_string(start));
            })) {
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Run blocks.

const RunPatternTables &FormatRunPatterns() {
    static const RunPatternTables *const tables = [] {
        static RunPatternTables made;
        BuildRunPatternTables(kRunPatterns, &made);
        return &made;
    }();
    return *tables;
}

void CheckChooseRunPattern(const DspKernels &form, const DspKernels &plain, CheckLog *log) {
    const RunPatternTables &tables = FormatRunPatterns();
    Random random{13};
    for (int trial = 0; trial < 4096; ++trial) {
        uint8_t block[64];
        if (trial % 4 == 3) {
            // A ramp along one pattern, which that pattern wins, at a slope
            // up to the steepest a block holds.
            const int pattern = trial / 4 % kRunPatternCount;
            const int slope = 1 + static_cast<int>(RandomBelow(&random, 4));
            for (int k = 0; k < 64; ++k) {
                block[kRunPatterns[pattern][k]] = static_cast<uint8_t>(k * slope);
            }
        } else {
            FillSamples(&random, SampleKindOf(trial), block, 64);
        }
        const int expected = plain.chooseRunPattern(block, tables);
        const int got = form.chooseRunPattern(block, tables);
        if (!Agrees(log, expected == got, [&] { return Case(trial, Values("block", block, 64)); })) {
            return;
        }
    }
}

void CheckRunCostOfRepeats(const DspKernels &form, const DspKernels &plain, CheckLog *log) {
    constexpr uint64_t kAllRepeats = ~uint64_t{0} >> 1;  // bit 63 is always clear
    Random random{14};
    for (int trial = 0; trial < 4096; ++trial) {
        uint64_t repeats = 0;
        switch (trial % 6) {
        case 0: repeats = (uint64_t{NextRandom(&random)} << 32 | NextRandom(&random)) & kAllRepeats; break;
        case 1: {
            // The repeats of a block of every sample kind: runs as the coder meets them.
            uint8_t row[64];
            FillSamples(&random, SampleKindOf(trial / 6), row, 64);
            repeats = EqualNextBytesPlain(row);
            break;
        }
        case 2: {
            // Stretches of repeats and of literals of every length around
            // the longest run.
            for (int k = 0; k < 63;) {
                const int length = 1 + static_cast<int>(RandomBelow(&random, 2 * kLongestRun + 2));
                if (RandomBelow(&random, 2) == 0) {
                    for (int j = k; j < k + length && j < 63; ++j) {
                        repeats |= uint64_t{1} << j;
                    }
                }
                k += length;
            }
            break;
        }
        case 3: repeats = 0; break;
        case 4: repeats = kAllRepeats; break;
        default: repeats = (trial / 6 % 2 == 0 ? 0x5555555555555555ull : 0x2AAAAAAAAAAAAAAAull) & kAllRepeats; break;
        }
        // The coder's prices, any up to 2^23 (the cost stays within 32
        // bits), and the extremes 0 and 2^23.
        const int priceKind = trial / 6 % 3;
        const RunPrices prices = priceKind == 0 ? RunPrices{896 + 256, 1500}
                                 : priceKind == 1
                                     ? RunPrices{static_cast<int32_t>(RandomBelow(&random, 1u << 23)),
                                                 static_cast<int32_t>(RandomBelow(&random, 1u << 23))}
                                     : RunPrices{trial % 2 == 0 ? 0 : 1 << 23, trial % 4 < 2 ? 0 : 1 << 23};
        const int32_t expected = plain.runCostOfRepeats(repeats, prices);
        const int32_t got = form.runCostOfRepeats(repeats, prices);
        if (!Agrees(log, expected == got, [&] {
                char text[96];
                snprintf(text, sizeof text, "repeats 0x%016llx perRun %d perColor %d",
                         static_cast<unsigned long long>(repeats), static_cast<int>(prices.perRun),
                         static_cast<int>(prices.perColor));
                return Case(trial, text);
            })) {
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// The run threshold walk.

constexpr int kRunWalkSequenceKinds = kSampleKinds + 3;

// Sequences of every kind the walk must agree on: the samples of every kind
// (all equal, alternating 0 and 255, random extremes among them), ramps up
// and down of every slope up to one that breaks at each value, flat levels
// with small steps between them (pieces that grow at a few thresholds), and
// three values far apart or close.
void RunWalkSequence(Random *random, int trial, uint8_t sequence[kRunWalkLength]) {
    const int kind = trial % kRunWalkSequenceKinds;
    if (kind < kSampleKinds) {
        FillSamples(random, SampleKindOf(kind), sequence, kRunWalkLength);
        return;
    }
    const int first = static_cast<int>(RandomBelow(random, 256));
    const int slope = (RandomBelow(random, 2) == 0 ? 1 : -1) * static_cast<int>(1 + RandomBelow(random, 16));
    const int spacing = 1 + static_cast<int>(RandomBelow(random, 127));
    int level = first;
    for (int k = 0; k < kRunWalkLength; ++k) {
        int value = 0;
        if (kind == kSampleKinds) {
            value = first + slope * k;
        } else if (kind == kSampleKinds + 1) {
            if (RandomBelow(random, 8) == 0) {
                level += static_cast<int>(RandomBelow(random, 21)) - 10;
            }
            value = level;
        } else {
            value = static_cast<int>(RandomBelow(random, 3)) * spacing;
        }
        sequence[k] = static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
    }
}

// Which thresholds a walk steps through: the series each step returns (as
// the run analysis does), every threshold 0..255 in turn, or rising ones
// that skip some of the series from a start above 0.
enum RunWalkThresholds { WALK_SERIES, WALK_EVERY_THRESHOLD, WALK_RISING, kRunWalkThresholdKinds };

// What a step gives its caller: the next threshold, the smoothed sequence
// (kept and made afresh), its repeats, and the pieces, with the changed
// ones in order.
struct RunWalkStepResult {
    int next;
    uint8_t smoothed[kRunWalkLength];
    uint8_t madeAfresh[kRunWalkLength];
    uint64_t repeats;
    uint64_t starts;
    int changedCount;
    uint8_t changedStart[kRunWalkLength];
    uint8_t length[kRunWalkLength];
    uint8_t median[kRunWalkLength];
};

RunWalkStepResult StepResult(const RunThresholdWalk &walk, int next) {
    RunWalkStepResult result;
    memset(&result, 0, sizeof result);
    result.next = next;
    memcpy(result.smoothed, walk.smoothed, kRunWalkLength);
    RunWalkSmoothed(walk, result.madeAfresh);
    result.repeats = walk.repeats;
    result.starts = walk.starts;
    result.changedCount = walk.changedCount;
    memcpy(result.changedStart, walk.changedStart, static_cast<size_t>(walk.changedCount));
    for (int k = 0; k < kRunWalkLength; ++k) {
        if ((walk.starts >> k & 1) != 0) {
            result.length[k] = walk.length[k];
            result.median[k] = walk.median[k];
        }
    }
    return result;
}

bool SameStepResults(const RunWalkStepResult &a, const RunWalkStepResult &b) {
    return a.next == b.next && SameArrays(a.smoothed, b.smoothed, kRunWalkLength) &&
           SameArrays(a.madeAfresh, b.madeAfresh, kRunWalkLength) && a.repeats == b.repeats && a.starts == b.starts &&
           a.changedCount == b.changedCount && SameArrays(a.changedStart, b.changedStart, kRunWalkLength) &&
           SameArrays(a.length, b.length, kRunWalkLength) && SameArrays(a.median, b.median, kRunWalkLength);
}

// Walks one sequence with two tables in step, the expected and the got,
// through thresholds of the given kind, and compares every step.
bool CompareRunWalks(const DspKernels &expectedForms, const DspKernels &gotForms, Random *random, int trial,
                     RunWalkThresholds kind, const uint8_t sequence[kRunWalkLength], CheckLog *log) {
    RunThresholdWalk expected, got;
    expectedForms.startRunThresholdWalk(&expected, sequence);
    gotForms.startRunThresholdWalk(&got, sequence);
    std::vector<int> thresholds;
    int threshold = kind == WALK_RISING ? static_cast<int>(RandomBelow(random, 8)) : 0;
    while (threshold < kRunWalkNoNextThreshold) {
        thresholds.push_back(threshold);
        const RunWalkStepResult want = StepResult(expected, expectedForms.stepRunThresholdWalk(&expected, threshold));
        const RunWalkStepResult have = StepResult(got, gotForms.stepRunThresholdWalk(&got, threshold));
        if (!Agrees(log, SameStepResults(want, have), [&] {
                return Case(trial, Values("sequence", sequence, kRunWalkLength) + " " +
                                       Values("thresholds", thresholds.data(), thresholds.size()));
            })) {
            return false;
        }
        threshold = kind == WALK_SERIES            ? want.next
                    : kind == WALK_EVERY_THRESHOLD ? threshold + 1
                                                   : threshold + 1 + static_cast<int>(RandomBelow(random, 40));
    }
    return true;
}

// Each form's start, stepped by the plain steps: what it leaves is what the
// steps read.
void CheckStartRunThresholdWalk(const DspKernels &form, const DspKernels &plain, CheckLog *log) {
    DspKernels started = plain;
    started.startRunThresholdWalk = form.startRunThresholdWalk;
    Random random{15};
    for (int trial = 0; trial < 1024; ++trial) {
        uint8_t sequence[kRunWalkLength];
        RunWalkSequence(&random, trial, sequence);
        RunThresholdWalk expected, got;
        plain.startRunThresholdWalk(&expected, sequence);
        form.startRunThresholdWalk(&got, sequence);
        const bool same = SameArrays(&expected.sequence[0], &got.sequence[0], sizeof got.sequence) &&
                          SameArrays(&expected.broadcast[0][0], &got.broadcast[0][0], sizeof got.broadcast);
        if (!Agrees(log, same, [&] { return Case(trial, Values("sequence", sequence, kRunWalkLength)); }) ||
            !CompareRunWalks(plain, started, &random, trial, WALK_SERIES, sequence, log)) {
            return;
        }
    }
}

// Each form's steps from the plain start, through every kind of threshold
// series.
void CheckStepRunThresholdWalk(const DspKernels &form, const DspKernels &plain, CheckLog *log) {
    DspKernels stepped = plain;
    stepped.stepRunThresholdWalk = form.stepRunThresholdWalk;
    Random random{16};
    for (int trial = 0; trial < 3 * 1024; ++trial) {
        uint8_t sequence[kRunWalkLength];
        RunWalkSequence(&random, trial / kRunWalkThresholdKinds, sequence);
        const RunWalkThresholds kind = static_cast<RunWalkThresholds>(trial % kRunWalkThresholdKinds);
        if (!CompareRunWalks(plain, stepped, &random, trial, kind, sequence, log)) {
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Timing: each member on fixed content like the encoder's, one call at a
// time through the table, as the encoder calls it.

constexpr int kBenchBlocks = 256;
constexpr int kBenchStride = 640;

struct BenchInputs {
    std::vector<uint8_t> blocks;        // kBenchBlocks natural-looking 8x8 blocks
    std::vector<int32_t> coefficients;  // their transforms
    std::vector<int16_t> quantised;     // at quantiser 8
    std::vector<CoefficientGroups> groups;
    std::vector<uint8_t> noisePlane;      // 48 rows of kBenchStride
    std::vector<uint8_t> smoothPlane;     // 48 rows of kBenchStride: a smooth picture with faint noise
    std::vector<uint16_t> smoothRowSums;  // EightSampleSums of its rows
    std::vector<uint8_t> movedPlane;      // the picture moved by (3, -2), with noise of its own
    std::vector<uint64_t> repeats;        // EqualNextBytes of each block
};

BenchInputs MakeBenchInputs() {
    const DspKernels plain = DspKernelsFor(DSP_PLAIN);
    Random random{99};
    BenchInputs in;
    in.blocks.resize(kBenchBlocks * 64);
    in.coefficients.resize(kBenchBlocks * 64);
    in.quantised.resize(kBenchBlocks * 64);
    in.groups.resize(kBenchBlocks);
    in.repeats.resize(kBenchBlocks);
    for (int b = 0; b < kBenchBlocks; ++b) {
        const int base = 40 + static_cast<int>(RandomBelow(&random, 160));
        const int dx = static_cast<int>(RandomBelow(&random, 11)) - 5,
                  dy = static_cast<int>(RandomBelow(&random, 11)) - 5;
        uint8_t *block = &in.blocks[static_cast<size_t>(b * 64)];
        for (int i = 0; i < 64; ++i) {
            block[i] =
                static_cast<uint8_t>(base + dx * (i % 8) + dy * (i / 8) + static_cast<int>(RandomBelow(&random, 16)));
            in.coefficients[static_cast<size_t>(b * 64 + i)] = 256 * block[i];
        }
        plain.transformRowsAndColumns(&in.coefficients[static_cast<size_t>(b * 64)]);
        plain.quantiseRow(kQuantIntra[8], &in.coefficients[static_cast<size_t>(b * 64)],
                          &in.quantised[static_cast<size_t>(b * 64)]);
        plain.gatherCoefficientGroups(&in.quantised[static_cast<size_t>(b * 64)], &in.groups[static_cast<size_t>(b)]);
        // Blocks posterised as a run block's smoothed sequence is, so that
        // they repeat.
        uint8_t levels[64];
        for (int i = 0; i < 64; ++i) {
            levels[i] = static_cast<uint8_t>(block[i] / 24);
        }
        in.repeats[static_cast<size_t>(b)] = EqualNextBytesPlain(levels);
    }
    in.noisePlane.resize(static_cast<size_t>(kBenchStride) * 48);
    for (uint8_t &sample : in.noisePlane) {
        sample = static_cast<uint8_t>(96 + RandomBelow(&random, 64));
    }
    in.smoothPlane.resize(static_cast<size_t>(kBenchStride) * 48);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < kBenchStride; ++x) {
            in.smoothPlane[static_cast<size_t>(y * kBenchStride + x)] = static_cast<uint8_t>(
                128 + 60 * ((x * 7 + y * 3) % 97) / 97 + static_cast<int>(RandomBelow(&random, 5)));
        }
    }
    in.movedPlane.resize(in.smoothPlane.size());
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < kBenchStride; ++x) {
            const int sx = x + 3 < kBenchStride ? x + 3 : x, sy = y >= 2 ? y - 2 : y;
            in.movedPlane[static_cast<size_t>(y * kBenchStride + x)] = static_cast<uint8_t>(
                in.smoothPlane[static_cast<size_t>(sy * kBenchStride + sx)] + RandomBelow(&random, 5));
        }
    }
    in.smoothRowSums.resize(in.smoothPlane.size());
    for (int y = 0; y < 48; ++y) {
        EightSampleSums(&in.smoothPlane[static_cast<size_t>(y * kBenchStride)], kBenchStride - 7,
                        &in.smoothRowSums[static_cast<size_t>(y * kBenchStride)]);
    }
    return in;
}

// Each runs `calls` calls of one member of form and returns a sum of what
// they gave, so that no call can be left out.
using TimeMember = uint64_t (*)(const DspKernels &form, const BenchInputs &in, long calls);

const int16_t *QuantisedBlockOf(const BenchInputs &in, long call) {
    return &in.quantised[static_cast<size_t>(call % kBenchBlocks * 64)];
}

uint64_t TimeQuantiseRow(const DspKernels &form, const BenchInputs &in, long calls) {
    uint64_t sink = 0;
    int16_t quantised[64];
    for (long call = 0; call < calls; ++call) {
        form.quantiseRow(kQuantIntra[call % 2 * 8], &in.coefficients[static_cast<size_t>(call % kBenchBlocks * 64)],
                         quantised);
        sink += static_cast<uint16_t>(quantised[call % 64]);
    }
    return sink;
}

uint64_t TimeInverseTransform(const DspKernels &form, const BenchInputs &in, long calls) {
    uint64_t sink = 0;
    uint8_t out[64];
    for (long call = 0; call < calls; ++call) {
        form.inverseTransform(QuantisedBlockOf(in, call), kDequantIntra[8], out, 8);
        sink += out[call % 64];
    }
    return sink;
}

// With the 64 stores that fill the block, as every caller does.
uint64_t TimeTransformRowsAndColumns(const DspKernels &form, const BenchInputs &in, long calls) {
    uint64_t sink = 0;
    int32_t block[64];
    for (long call = 0; call < calls; ++call) {
        const uint8_t *pixels = &in.blocks[static_cast<size_t>(call % kBenchBlocks * 64)];
        for (int i = 0; i < 64; ++i) {
            block[i] = 256 * pixels[i];
        }
        form.transformRowsAndColumns(block);
        sink += static_cast<uint32_t>(block[call % 64]);
    }
    return sink;
}

uint64_t TimeGatherCoefficientGroups(const DspKernels &form, const BenchInputs &in, long calls) {
    uint64_t sink = 0;
    CoefficientGroups groups;
    for (long call = 0; call < calls; ++call) {
        form.gatherCoefficientGroups(QuantisedBlockOf(in, call), &groups);
        sink += static_cast<uint32_t>(groups.nonzero + groups.cellLength[call % 16]);
    }
    return sink;
}

uint64_t TimeCoefficientBitsFromGroups(const DspKernels &form, const BenchInputs &in, long calls) {
    uint64_t sink = 0;
    for (long call = 0; call < calls; ++call) {
        sink +=
            static_cast<uint32_t>(form.coefficientBitsFromGroups(in.groups[static_cast<size_t>(call % kBenchBlocks)]));
    }
    return sink;
}

// Blocks of the noise plane against blocks 16 rows down.
const uint8_t *NoiseBlock(const BenchInputs &in, long call) {
    return &in.noisePlane[static_cast<size_t>(call * 8 % 512)];
}

const uint8_t *OtherNoiseBlock(const BenchInputs &in, long call) {
    return &in.noisePlane[static_cast<size_t>(16 * kBenchStride + 600 - call * 8 % 512)];
}

uint64_t TimeSad8x8(const DspKernels &form, const BenchInputs &in, long calls) {
    uint64_t sink = 0;
    for (long call = 0; call < calls; ++call) {
        sink += form.sad8x8(NoiseBlock(in, call), kBenchStride, OtherNoiseBlock(in, call), kBenchStride);
    }
    return sink;
}

// Bounded at half the typical SAD, as most offsets of a motion search are.
uint64_t TimeSad8x8Bounded(const DspKernels &form, const BenchInputs &in, long calls) {
    uint64_t sink = 0;
    for (long call = 0; call < calls; ++call) {
        sink += form.sad8x8Bounded(NoiseBlock(in, call), kBenchStride, OtherNoiseBlock(in, call), kBenchStride, 700);
    }
    return sink;
}

uint64_t TimeSad8x8Value(const DspKernels &form, const BenchInputs &in, long calls) {
    uint64_t sink = 0;
    for (long call = 0; call < calls; ++call) {
        sink += form.sad8x8Value(NoiseBlock(in, call), kBenchStride, static_cast<uint8_t>(call));
    }
    return sink;
}

uint64_t TimeReconstructionSad(const DspKernels &form, const BenchInputs &in, long calls) {
    uint64_t sink = 0;
    for (long call = 0; call < calls; ++call) {
        const uint8_t *current = &in.blocks[static_cast<size_t>(call % kBenchBlocks * 64)];
        const uint8_t *prediction = &in.blocks[static_cast<size_t>((call + 1) % kBenchBlocks * 64)];
        sink += form.reconstructionSad(current, prediction, NoiseBlock(in, call));
    }
    return sink;
}

uint64_t TimeUpscaleError(const DspKernels &form, const BenchInputs &in, long calls) {
    uint64_t sink = 0;
    for (long call = 0; call < calls; ++call) {
        sink += form.upscaleError(NoiseBlock(in, call), &in.noisePlane[static_cast<size_t>(1024 - call * 8 % 512)]);
    }
    return sink;
}

uint64_t TimeUpscale8To16(const DspKernels &form, const BenchInputs &in, long calls) {
    uint64_t sink = 0;
    uint8_t area[256];
    for (long call = 0; call < calls; ++call) {
        form.upscale8To16(NoiseBlock(in, call), area, 16);
        sink += area[call % 256];
    }
    return sink;
}

uint64_t TimeTranslateBytes(const DspKernels &form, const BenchInputs &in, long calls) {
    uint64_t sink = 0;
    uint8_t out[kTranslatedBytes];
    for (long call = 0; call < calls; ++call) {
        form.translateBytes(NoiseBlock(in, call), &in.blocks[static_cast<size_t>(call % (kBenchBlocks - 1) * 64)], out);
        sink += out[call % kTranslatedBytes];
    }
    return sink;
}

// One row of a motion search: 32 offsets in 4 groups.
uint64_t TimeRowSumBounds(const DspKernels &form, const BenchInputs &in, long calls) {
    uint64_t sink = 0;
    uint16_t blockSums[8], bounds[32];
    for (int r = 0; r < 8; ++r) {
        EightSampleSums(&in.noisePlane[static_cast<size_t>(r * kBenchStride)], 1, &blockSums[r]);
    }
    for (long call = 0; call < calls; ++call) {
        const uint16_t *window = &in.smoothRowSums[static_cast<size_t>(8 * kBenchStride + call % 64 * 8)];
        sink += form.rowSumBounds(blockSums, window, kBenchStride, 4, 600, bounds);
        sink += bounds[call % 32];
    }
    return sink;
}

// The 33 rows of offsets of one block's search, 32 offsets each, in the
// search's order and with the best SAD carried from row to row as it does,
// on a smooth picture where both frames carry their own faint noise (a
// camera pan): the bound then skips the fewest offsets.
uint64_t TimeSearchMotionRow(const DspKernels &form, const BenchInputs &in, long calls) {
    uint64_t sink = 0;
    uint16_t blockRowSums[8];
    const uint8_t *block = &in.movedPlane[static_cast<size_t>(20 * kBenchStride + 203)];
    for (int r = 0; r < 8; ++r) {
        EightSampleSums(block + r * kBenchStride, 1, &blockRowSums[r]);
    }
    uint32_t bestSad = 134217727;
    for (long call = 0; call < calls; ++call) {
        const int step = static_cast<int>(call % 33);
        const int dy = step <= 16 ? step : step - 33;
        if (step == 0) {
            bestSad = 134217727;
        }
        const size_t first = static_cast<size_t>((20 + dy) * kBenchStride + 203 - 16);
        const MotionRow row{block,
                            kBenchStride,
                            &in.smoothPlane[first],
                            in.smoothPlane.data() + in.smoothPlane.size(),
                            blockRowSums,
                            &in.smoothRowSums[first],
                            32,
                            16};
        sink += static_cast<uint32_t>(form.searchMotionRow(row, &bestSad));
    }
    return sink + bestSad;
}

uint64_t TimeChooseRunPattern(const DspKernels &form, const BenchInputs &in, long calls) {
    const RunPatternTables &tables = FormatRunPatterns();
    uint64_t sink = 0;
    for (long call = 0; call < calls; ++call) {
        sink += static_cast<uint32_t>(
            form.chooseRunPattern(&in.blocks[static_cast<size_t>(call % kBenchBlocks * 64)], tables));
    }
    return sink;
}

uint64_t TimeRunCostOfRepeats(const DspKernels &form, const BenchInputs &in, long calls) {
    const RunPrices prices{896 + 256, 1500};
    uint64_t sink = 0;
    for (long call = 0; call < calls; ++call) {
        sink +=
            static_cast<uint32_t>(form.runCostOfRepeats(in.repeats[static_cast<size_t>(call % kBenchBlocks)], prices));
    }
    return sink;
}

uint64_t TimeStartRunThresholdWalk(const DspKernels &form, const BenchInputs &in, long calls) {
    uint64_t sink = 0;
    RunThresholdWalk walk;
    for (long call = 0; call < calls; ++call) {
        form.startRunThresholdWalk(&walk, &in.blocks[static_cast<size_t>(call % kBenchBlocks * 64)]);
        sink += walk.broadcast[call % 64][call % 16];
    }
    return sink;
}

// One step a call, along each bench block's whole series of thresholds as
// the run analysis walks it; the next block's walk starts (with the form's
// start, which the time includes) when one ends.
uint64_t TimeStepRunThresholdWalk(const DspKernels &form, const BenchInputs &in, long calls) {
    uint64_t sink = 0;
    RunThresholdWalk walk;
    long block = 0;
    form.startRunThresholdWalk(&walk, &in.blocks[0]);
    int threshold = 0;
    for (long call = 0; call < calls; ++call) {
        threshold = form.stepRunThresholdWalk(&walk, threshold);
        sink += static_cast<uint32_t>(threshold) + walk.repeats;
        if (threshold >= kRunWalkNoNextThreshold) {
            block = (block + 1) % kBenchBlocks;
            form.startRunThresholdWalk(&walk, &in.blocks[static_cast<size_t>(block * 64)]);
            threshold = 0;
        }
    }
    return sink;
}

// ---------------------------------------------------------------------------

template <auto member>
bool SameForm(const DspKernels &a, const DspKernels &b) {
    return a.*member == b.*member;
}

struct Member {
    const char *name;
    CheckMember check;
    TimeMember time;
    bool (*sameForm)(const DspKernels &a, const DspKernels &b);
};

constexpr Member kMembers[] = {
    {"quantiseRow", CheckQuantiseRow, TimeQuantiseRow, SameForm<&DspKernels::quantiseRow>},
    {"inverseTransform", CheckInverseTransform, TimeInverseTransform, SameForm<&DspKernels::inverseTransform>},
    {"transformRowsAndColumns", CheckTransformRowsAndColumns, TimeTransformRowsAndColumns,
     SameForm<&DspKernels::transformRowsAndColumns>},
    {"gatherCoefficientGroups", CheckGatherCoefficientGroups, TimeGatherCoefficientGroups,
     SameForm<&DspKernels::gatherCoefficientGroups>},
    {"coefficientBitsFromGroups", CheckCoefficientBitsFromGroups, TimeCoefficientBitsFromGroups,
     SameForm<&DspKernels::coefficientBitsFromGroups>},
    {"sad8x8", CheckSad8x8, TimeSad8x8, SameForm<&DspKernels::sad8x8>},
    {"sad8x8Bounded", CheckSad8x8Bounded, TimeSad8x8Bounded, SameForm<&DspKernels::sad8x8Bounded>},
    {"sad8x8Value", CheckSad8x8Value, TimeSad8x8Value, SameForm<&DspKernels::sad8x8Value>},
    {"reconstructionSad", CheckReconstructionSad, TimeReconstructionSad, SameForm<&DspKernels::reconstructionSad>},
    {"upscaleError", CheckUpscaleError, TimeUpscaleError, SameForm<&DspKernels::upscaleError>},
    {"rowSumBounds", CheckRowSumBounds, TimeRowSumBounds, SameForm<&DspKernels::rowSumBounds>},
    {"searchMotionRow", CheckSearchMotionRow, TimeSearchMotionRow, SameForm<&DspKernels::searchMotionRow>},
    {"chooseRunPattern", CheckChooseRunPattern, TimeChooseRunPattern, SameForm<&DspKernels::chooseRunPattern>},
    {"runCostOfRepeats", CheckRunCostOfRepeats, TimeRunCostOfRepeats, SameForm<&DspKernels::runCostOfRepeats>},
    {"startRunThresholdWalk", CheckStartRunThresholdWalk, TimeStartRunThresholdWalk,
     SameForm<&DspKernels::startRunThresholdWalk>},
    {"stepRunThresholdWalk", CheckStepRunThresholdWalk, TimeStepRunThresholdWalk,
     SameForm<&DspKernels::stepRunThresholdWalk>},
    {"upscale8To16", CheckUpscale8To16, TimeUpscale8To16, SameForm<&DspKernels::upscale8To16>},
    {"translateBytes", CheckTranslateBytes, TimeTranslateBytes, SameForm<&DspKernels::translateBytes>},
};

// A member added to the table without a line here would go unchecked.
static_assert(std::size(kMembers) * sizeof(void (*)()) == sizeof(DspKernels),
              "every member of DspKernels has its check");

DspLevel LevelAt(int level) { return static_cast<DspLevel>(level); }

// The level Dsp() must be at: the one QUARV_CPU names, at most the highest;
// the highest when it is unset or names no level.
DspLevel ExpectedChosenLevel(const char *wanted) {
    const DspLevel highest = HighestDspLevel();
    if (wanted == nullptr) {
        return highest;
    }
    for (int level = DSP_PLAIN; level < kDspLevelCount; ++level) {
        if (strcmp(wanted, DspLevelName(LevelAt(level))) == 0) {
            return level < highest ? LevelAt(level) : highest;
        }
    }
    return highest;
}

bool CheckChosenTable() {
    const char *wanted = getenv("QUARV_CPU");
    const std::string setting = wanted == nullptr ? "QUARV_CPU unset" : "QUARV_CPU=" + std::string(wanted);
    const DspLevel level = ExpectedChosenLevel(wanted);
    const DspKernels expected = DspKernelsFor(level);
    bool same = true;
    for (const Member &member : kMembers) {
        if (!member.sameForm(Dsp(), expected)) {
            printf("Dsp() %s: not the %s form (%s)\n", member.name, DspLevelName(level), setting.c_str());
            same = false;
        }
    }
    if (same) {
        printf("Dsp(): the %s table (%s)\n", DspLevelName(level), setting.c_str());
    }
    return same;
}

int CheckEveryForm() {
    const DspKernels plain = DspKernelsFor(DSP_PLAIN);
    int passed = 0, failed = 0;
    for (const Member &member : kMembers) {
        for (int level = DSP_PLAIN; level <= HighestDspLevel(); ++level) {
            const DspKernels form = DspKernelsFor(LevelAt(level));
            CheckLog log{0, false, std::string()};
            member.check(form, plain, &log);
            const char *name = DspLevelName(LevelAt(level));
            if (log.failed) {
                printf("%s %s: differs from plain at %s\n", member.name, name, log.firstMismatch.c_str());
                ++failed;
            } else {
                const bool plainForm = level != DSP_PLAIN && member.sameForm(form, plain);
                printf("%s %s: ok (%ld cases%s)\n", member.name, name, log.cases, plainForm ? ", the plain form" : "");
                ++passed;
            }
        }
    }
    const bool chosen = CheckChosenTable();
    printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 && chosen ? 0 : 1;
}

// Nanoseconds per call of one member of form, over about 50 ms of calls.
double NanosecondsPerCall(const Member &member, const DspKernels &form, const BenchInputs &in, uint64_t *sink) {
    using Clock = std::chrono::steady_clock;
    constexpr double kSeconds = 0.05;
    long calls = 1000;
    for (;;) {
        const Clock::time_point start = Clock::now();
        *sink += member.time(form, in, calls);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (seconds >= 0.9 * kSeconds) {
            return seconds * 1e9 / static_cast<double>(calls);
        }
        calls = seconds < kSeconds / 50 ? calls * 20
                                        : static_cast<long>(static_cast<double>(calls) * kSeconds / seconds) + 1;
    }
}

int TimeEveryForm() {
    const BenchInputs in = MakeBenchInputs();
    uint64_t sink = 0;
    printf("ns per call, one call at a time through the table; levels up to %s\n", DspLevelName(HighestDspLevel()));
    for (const Member &member : kMembers) {
        double plainTime = 0;
        for (int level = DSP_PLAIN; level <= HighestDspLevel(); ++level) {
            const DspKernels form = DspKernelsFor(LevelAt(level));
            const double time = NanosecondsPerCall(member, form, in, &sink);
            plainTime = level == DSP_PLAIN ? time : plainTime;
            const bool plainForm = level != DSP_PLAIN && member.sameForm(form, DspKernelsFor(DSP_PLAIN));
            printf("%s %s: %.1f ns per call, %.2fx plain%s\n", member.name, DspLevelName(LevelAt(level)), time,
                   plainTime / time, plainForm ? " (the plain form)" : "");
        }
    }
    // The sums keep every call; printing them keeps the sums.
    printf("(checksum %llu)\n", static_cast<unsigned long long>(sink));
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 1) {
        return CheckEveryForm();
    }
    if (argc == 2 && strcmp(argv[1], "--bench") == 0) {
        return TimeEveryForm();
    }
    fprintf(stderr,
            "usage: quarv_dsp_check [--bench]\n"
            "  checks every form of every kernel of the table against the plain form;\n"
            "  --bench times them instead\n");
    return 2;
}
