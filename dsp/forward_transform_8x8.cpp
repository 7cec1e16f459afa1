#include "dsp/forward_transform_8x8.h"

namespace {

// a * k / 2048, rounded towards minus infinity. The product is formed in 64
// bits: in the column pass t12 + t13 and t6 + t7 reach about 2.1e6 for
// striped blocks, and 2.1e6 * 2676 does not fit in 32 bits. Only the encoder
// runs this transform, so no decoder depends on a narrower product.
inline int32_t MulConst(int32_t a, int32_t k) { return static_cast<int32_t>((int64_t{a} * k) >> 11); }

// One 8-point pass over x[0], x[step], ..., x[7 * step], in place.
void ForwardPass(int32_t *x, int step) {
    const int32_t t0 = x[0] + x[7 * step], t7 = x[0] - x[7 * step];
    const int32_t t1 = x[step] + x[6 * step], t6 = x[step] - x[6 * step];
    const int32_t t2 = x[2 * step] + x[5 * step], t5 = x[2 * step] - x[5 * step];
    const int32_t t3 = x[3 * step] + x[4 * step], t4 = x[3 * step] - x[4 * step];

    const int32_t t10 = t0 + t3, t13 = t0 - t3, t11 = t1 + t2, t12 = t1 - t2;
    const int32_t z1 = MulConst(t12 + t13, 1448 /* 0.707106781 * 2048 */);
    x[0] = t10 + t11;
    x[4 * step] = t10 - t11;
    x[2 * step] = t13 + z1;
    x[6 * step] = t13 - z1;

    const int32_t p = t4 + t5, r = t6 + t7;
    const int32_t z5 = MulConst(p - r, 784 /* 0.382683433 * 2048 */);
    const int32_t z2 = MulConst(p, 1108 /* 0.541196100 * 2048 */) + z5;
    const int32_t z4 = MulConst(r, 2676 /* 1.306562965 * 2048 */) + z5;
    const int32_t z3 = MulConst(t5 + t6, 1448 /* 0.707106781 * 2048 */);
    const int32_t z11 = t7 + z3, z13 = t7 - z3;
    x[5 * step] = z13 + z2;
    x[3 * step] = z13 - z2;
    x[1 * step] = z11 + z4;
    x[7 * step] = z11 - z4;
}

}  // namespace

void TransformRowsAndColumnsPlain(int32_t block[64]) {
    for (int row = 0; row < 8; ++row) {
        ForwardPass(block + 8 * row, 1);
    }
    for (int column = 0; column < 8; ++column) {
        ForwardPass(block + column, 8);
    }
}
