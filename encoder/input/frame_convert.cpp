// Studio-range BT.601 in fixed point: luma with 18 fraction bits; chroma with
// 20 fraction bits, pre-divided by 4 so that the sum of a 2x2 block gives the
// average.
#include "encoder/input/frame_convert.h"

#include <cstring>

namespace {
struct Rgb {
    int32_t r, g, b;
};

inline Rgb Unpack(uint32_t pixel) {
    return Rgb{static_cast<int32_t>((pixel >> 16) & 0xFF), static_cast<int32_t>((pixel >> 8) & 0xFF),
               static_cast<int32_t>(pixel & 0xFF)};
}

inline uint8_t Luma(Rgb p) {
    return static_cast<uint8_t>(((67371 * p.r + 132120 * p.g + 25690 * p.b + 131071) >> 18) + 16);
}

// Sums of four pixels stay below 1021, so no product leaves 32 bits.
inline uint8_t ChromaR(int32_t sr, int32_t sg, int32_t sb) {
    return static_cast<uint8_t>((115081 * sr - 96468 * sg - 18612 * sb + 524287) / 1048576 + 128);
}

inline uint8_t ChromaB(int32_t sr, int32_t sg, int32_t sb) {
    return static_cast<uint8_t>((115081 * sb - 76283 * sg - 38797 * sr + 524287) / 1048576 + 128);
}

inline const uint32_t *Row(const void *pixels, int32_t pitch, uint32_t r) {
    return reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(pixels) + static_cast<intptr_t>(pitch) * r);
}

void PadRow(uint8_t *row, uint32_t valid, uint32_t padded) { memset(row + valid, row[valid - 1], padded - valid); }

void PadRows(uint8_t *plane, uint32_t stride, uint32_t valid, uint32_t padded) {
    for (uint32_t r = valid; r < padded; ++r) memcpy(plane + r * stride, plane + (valid - 1) * stride, stride);
}

struct ConvertRows {
    uint8_t *y0, *y1, *cr, *cb;
};

// One row pair: four luma samples and one Cr and Cb sample per 2x2 block.
void ConvertRowPair(const ConvertRows &out, const uint32_t *top, const uint32_t *bottom, bool hasBottom,
                    uint32_t width) {
    for (uint32_t c = 0; c < width; c += 2) {
        bool hasRight = c + 1 < width;
        uint32_t p00 = top[c], p01 = hasRight ? top[c + 1] : p00;
        uint32_t p10 = hasBottom ? bottom[c] : p00;
        uint32_t p11 = hasBottom ? (hasRight ? bottom[c + 1] : p10) : p01;
        Rgb q00 = Unpack(p00), q01 = Unpack(p01), q10 = Unpack(p10), q11 = Unpack(p11);
        out.y0[c] = Luma(q00);
        if (hasRight) out.y0[c + 1] = Luma(q01);
        if (hasBottom) {
            out.y1[c] = Luma(q10);
            if (hasRight) out.y1[c + 1] = Luma(q11);
        }
        int32_t sr = q00.r + q01.r + q10.r + q11.r;
        int32_t sg = q00.g + q01.g + q10.g + q11.g;
        int32_t sb = q00.b + q01.b + q10.b + q11.b;
        out.cr[c / 2] = ChromaR(sr, sg, sb);
        out.cb[c / 2] = ChromaB(sr, sg, sb);
    }
}

// Alpha is the top byte of each pixel, margins repeating the last valid one.
void ExtractAlpha(uint8_t *alpha, const void *pixels, int32_t pitch, uint32_t width, uint32_t height,
                  const PlaneGeometry &g) {
    for (uint32_t r = 0; r < height; ++r) {
        const uint32_t *row = Row(pixels, pitch, r);
        uint8_t *out = alpha + r * g.lumaWidth;
        for (uint32_t c = 0; c < width; ++c) out[c] = static_cast<uint8_t>(row[c] >> 24);
        PadRow(out, width, g.lumaWidth);
    }
    PadRows(alpha, g.lumaWidth, height, g.lumaHeight);
}
}  // namespace

void ConvertFrame(const PlaneSet &target, const void *pixels, int32_t pitch, uint32_t width, uint32_t height) {
    PlaneGeometry g = GeometryFor(width, height);
    uint32_t chromaValidWidth = (width + 1) >> 1, chromaValidHeight = (height + 1) >> 1;
    uint8_t *luma = target.planes[PLANE_Y];
    uint8_t *cr = target.planes[PLANE_CR], *cb = target.planes[PLANE_CB];
    for (uint32_t r = 0; r < height; r += 2) {
        bool hasBottom = r + 1 < height;
        ConvertRows out{luma + r * g.lumaWidth, luma + (r + 1) * g.lumaWidth, cr + (r / 2) * g.chromaWidth,
                        cb + (r / 2) * g.chromaWidth};
        ConvertRowPair(out, Row(pixels, pitch, r), hasBottom ? Row(pixels, pitch, r + 1) : nullptr, hasBottom, width);
        PadRow(out.y0, width, g.lumaWidth);
        if (hasBottom) PadRow(out.y1, width, g.lumaWidth);
        PadRow(out.cr, chromaValidWidth, g.chromaWidth);
        PadRow(out.cb, chromaValidWidth, g.chromaWidth);
    }
    PadRows(luma, g.lumaWidth, height, g.lumaHeight);
    PadRows(cr, g.chromaWidth, chromaValidHeight, g.chromaHeight);
    PadRows(cb, g.chromaWidth, chromaValidHeight, g.chromaHeight);
    if (target.planes[PLANE_ALPHA]) ExtractAlpha(target.planes[PLANE_ALPHA], pixels, pitch, width, height, g);
}
