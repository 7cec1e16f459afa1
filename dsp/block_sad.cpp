/*
 * Plain SAD kernels of 8x8 blocks. Each sums eight rows through Sad8, which adds the absolute byte
 * differences of one 8-sample row.
 */
#include "dsp/block_sad.h"

namespace {

inline uint32_t Sad8(const uint8_t *a, const uint8_t *b) {
    uint32_t sum = 0;
    for (int x = 0; x < 8; ++x) {
        const int d = a[x] - b[x];
        sum += static_cast<uint32_t>(d < 0 ? -d : d);
    }
    return sum;
}

}  // namespace

uint32_t Sad8x8Plain(const uint8_t *a, ptrdiff_t strideA, const uint8_t *b, ptrdiff_t strideB) {
    uint32_t sum = 0;
    for (int row = 0; row < 8; ++row) {
        sum += Sad8(a + row * strideA, b + row * strideB);
    }
    return sum;
}

uint32_t Sad8x8BoundedPlain(const uint8_t *a, ptrdiff_t strideA, const uint8_t *b, ptrdiff_t strideB, uint32_t bound) {
    uint32_t sum = 0;
    // The bound is checked before each row, so the sum can end above bound by up to one row's SAD:
    // with bound 100 and rows of 60, rows 0 and 1 give 120 and the loop stops there.
    for (int row = 0; row < 8 && sum <= bound; ++row) {
        sum += Sad8(a + row * strideA, b + row * strideB);
    }
    return sum;
}

uint32_t Sad8x8ValuePlain(const uint8_t *a, ptrdiff_t stride, uint8_t value) {
    // One filled row serves every row of the block, since Sad8 reads only eight bytes of its
    // second argument.
    const uint8_t fill[8] = {value, value, value, value, value, value, value, value};
    uint32_t sum = 0;
    for (int row = 0; row < 8; ++row) {
        sum += Sad8(a + row * stride, fill);
    }
    return sum;
}
