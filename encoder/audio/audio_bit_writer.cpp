/*
 * Packs coded audio blocks into a bit string. Each transform gets two 29-bit float words, 8-bit
 * band indices, and then its quantised coefficients. The coefficients are cut into groups, and
 * each group takes the bit width of its largest magnitude. RunCover merges following groups of
 * equal width into runs whose lengths come from a table. Each run writes a header followed by its
 * coefficients at the run's width. MaxAudioBlockBytes gives a worst-case size for sizing output
 * buffers.
 */
#include "encoder/audio/audio_bit_writer.h"

#include <cmath>
#include <cstdlib>

#include "format/audio/audio_tables.h"
#include "format/bits/bit_length.h"

namespace {

// The +1 leaves room for a partial last group when the transform size is not a multiple of the
// group size.
constexpr uint32_t kMaxGroups = kMaxAudioTransform / kCoefficientGroupSize + 1;
// Most run-header bits per group: a run of one group spends 1 + 4 bits, a
// long run 1 + 4 + 4 bits on at least two groups.
constexpr uint32_t kRunHeaderBitsPerGroup = 1 + 4;
// |q| <= 32767 takes at most 15 bits, plus a sign bit.
constexpr uint32_t kMaxCoefficientBits = 16;

uint32_t GroupWidth(const int16_t *q, uint32_t count) {
    uint32_t width = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t bits = static_cast<uint32_t>(BitLength(static_cast<uint32_t>(std::abs(q[i]))));
        if (bits > width) width = bits;
    }
    return width;
}

// How many groups from `first` the run starting there covers, and its long-run
// code (-1 for a single group): the longest run length of the table whose
// groups all share the first group's width.
uint32_t RunCover(const uint8_t *widths, uint32_t first, uint32_t groupCount, int *code) {
    // Requires first < groupCount, otherwise remaining wraps to a huge value.
    uint32_t remaining = groupCount - first;
    uint32_t covered = 1;
    *code = -1;
    // Table lengths are tried in order. The run grows to the next length only if every added group
    // matches the first group's width. When the remaining groups cut a length short, the run still
    // takes that code with fewer groups.
    for (uint32_t r = 0; r < kRunGroupCount && covered < remaining; ++r) {
        uint32_t end = kRunGroups[r] < remaining ? kRunGroups[r] : remaining;
        for (uint32_t g = covered; g < end; ++g) {
            if (widths[first + g] != widths[first]) return covered;
        }
        *code = static_cast<int>(r);
        covered = end;
    }
    return covered;
}

void PutCoefficient(BitWriter *w, int16_t value, uint32_t width) {
    uint32_t magnitude = static_cast<uint32_t>(std::abs(value));
    PutBits(w, magnitude, static_cast<int>(width));
    // Zero gets no sign bit, so a reader takes a sign only after a nonzero magnitude.
    if (magnitude != 0) PutBits(w, value < 0 ? 1 : 0, 1);
}

}  // namespace

void PutCoefficientRuns(BitWriter *w, const int16_t *q, uint32_t count) {
    uint8_t widths[kMaxGroups];
    // Ceiling division: with groups of 8, a count of 30 gives 4 groups, the last holding 6
    // coefficients.
    uint32_t groupCount = (count + kCoefficientGroupSize - 1) / kCoefficientGroupSize;
    for (uint32_t g = 0; g < groupCount; ++g) {
        uint32_t start = g * kCoefficientGroupSize;
        uint32_t size = count - start < kCoefficientGroupSize ? count - start : kCoefficientGroupSize;
        widths[g] = static_cast<uint8_t>(GroupWidth(q + start, size));
    }
    for (uint32_t g = 0; g < groupCount;) {
        int code;
        uint32_t covered = RunCover(widths, g, groupCount, &code);
        if (code < 0) {
            // A single-group run costs one 0 bit, while a longer run costs a 1 bit plus its 4-bit
            // table code.
            PutBits(w, 0, 1);
        } else {
            PutBits(w, 1, 1);
            PutBits(w, static_cast<uint32_t>(code), 4);
        }
        uint32_t width = widths[g];
        PutBits(w, width, 4);
        uint32_t start = g * kCoefficientGroupSize;
        // The clamp keeps a run that ends on the partial last group from reading past count.
        uint32_t end = (g + covered) * kCoefficientGroupSize;
        if (end > count) end = count;
        // Width 0 means every coefficient in the run is zero, so only the header is written.
        if (width != 0) {
            for (uint32_t i = start; i < end; ++i) PutCoefficient(w, q[i], width);
        }
        g += covered;
    }
}

uint32_t WriteAudioBlockBits(const AudioLayout &layout, const AudioBlockValues &values, uint8_t *out,
                             uint32_t capacity) {
    BitWriter w;
    BitWriterInit(&w, out, capacity);
    // The two marker bits appear only for DCT blocks.
    if (layout.useDct) PutBits(&w, 0, 2);
    for (uint32_t t = 0; t < layout.transforms; ++t) {
        PutBits(&w, Float29Word(values.x0[t]), 29);
        PutBits(&w, Float29Word(values.x1[t]), 29);
        for (uint32_t i = 0; i < layout.bands; ++i) PutBits(&w, values.bandIndex[t][i], 8);
        // Starts at q[2] because coefficients 0 and 1 already travel as the float words x0 and x1.
        PutCoefficientRuns(&w, values.q + t * layout.n + 2, layout.n - 2);
    }
    return static_cast<uint32_t>(BitWriterFinish(&w));
}

uint32_t MaxAudioBlockBytes(const AudioLayout &layout) {
    uint32_t coefficients = layout.n - 2;
    uint32_t groups = (coefficients + kCoefficientGroupSize - 1) / kCoefficientGroupSize;
    // Every coefficient is charged the full 16 bits, and every group is charged 5 header bits.
    uint32_t perTransform =
        2 * 29 + 8 * layout.bands + groups * kRunHeaderBitsPerGroup + coefficients * kMaxCoefficientBits;
    // The 2 marker bits are counted even without DCT, so the bound holds either way.
    uint32_t bits = 2 + layout.transforms * perTransform;
    // Rounds up to whole 32-bit words: 70 bits give (70 + 31) / 32 * 4 = 12 bytes.
    return (bits + 31) / 32 * 4;
}
