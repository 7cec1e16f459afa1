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

// A row's luma on its own: a loop without edge tests, which the compiler
// may vectorise.
void ConvertLumaRow(uint8_t *luma, const uint32_t *row, uint32_t width) {
    for (uint32_t c = 0; c < width; ++c) luma[c] = Luma(Unpack(row[c]));
}

inline Rgb Sum(Rgb a, Rgb b) { return Rgb{a.r + b.r, a.g + b.g, a.b + b.b}; }

// One Cr and Cb sample per 2x2 block; a block cut by the right or bottom edge
// repeats its last column or row.
void ConvertChromaRow(uint8_t *cr, uint8_t *cb, const uint32_t *top, const uint32_t *bottom, uint32_t width) {
    const uint32_t whole = width & ~1u;
    for (uint32_t c = 0; c < whole; c += 2) {
        Rgb s = Sum(Sum(Unpack(top[c]), Unpack(top[c + 1])), Sum(Unpack(bottom[c]), Unpack(bottom[c + 1])));
        cr[c / 2] = ChromaR(s.r, s.g, s.b);
        cb[c / 2] = ChromaB(s.r, s.g, s.b);
    }
    if (whole == width) return;
    Rgb s = Sum(Unpack(top[whole]), Unpack(bottom[whole]));
    s = Sum(s, s);
    cr[whole / 2] = ChromaR(s.r, s.g, s.b);
    cb[whole / 2] = ChromaB(s.r, s.g, s.b);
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
        const uint32_t *top = Row(pixels, pitch, r), *bottom = hasBottom ? Row(pixels, pitch, r + 1) : top;
        uint8_t *y0 = luma + r * g.lumaWidth, *y1 = y0 + g.lumaWidth;
        uint8_t *crRow = cr + (r / 2) * g.chromaWidth, *cbRow = cb + (r / 2) * g.chromaWidth;
        ConvertLumaRow(y0, top, width);
        PadRow(y0, width, g.lumaWidth);
        if (hasBottom) {
            ConvertLumaRow(y1, bottom, width);
            PadRow(y1, width, g.lumaWidth);
        }
        ConvertChromaRow(crRow, cbRow, top, bottom, width);
        PadRow(crRow, chromaValidWidth, g.chromaWidth);
        PadRow(cbRow, chromaValidWidth, g.chromaWidth);
    }
    PadRows(luma, g.lumaWidth, height, g.lumaHeight);
    PadRows(cr, g.chromaWidth, chromaValidHeight, g.chromaHeight);
    PadRows(cb, g.chromaWidth, chromaValidHeight, g.chromaHeight);
    if (target.planes[PLANE_ALPHA]) ExtractAlpha(target.planes[PLANE_ALPHA], pixels, pitch, width, height, g);
}
