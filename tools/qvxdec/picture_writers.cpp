/*
 * Writes decoded pictures as Y4M frames and as whole BMP files. WritePlane copies a plane row by
 * row and skips the stride's padding, and WriteNeutral writes rows of 128 in place of a plane that
 * is absent. The Y4M frame writers build each frame from these two, while EncodeBmp builds a BMP
 * file in memory and leaves the writing to its caller.
 */
#include "tools/qvxdec/picture_writers.h"

#include "encoder/container/container_format.h"

namespace {
constexpr uint8_t kNeutralChroma = 128;

bool WritePlane(FILE *f, const uint8_t *plane, uint32_t stride, uint32_t width, uint32_t height) {
    for (uint32_t r = 0; r < height; ++r)
        if (fwrite(plane + size_t{r} * stride, 1, width, f) != width) return false;
    return true;
}

bool WriteNeutral(FILE *f, uint32_t width, uint32_t height) {
    std::vector<uint8_t> row(width, kNeutralChroma);
    for (uint32_t r = 0; r < height; ++r)
        if (fwrite(row.data(), 1, width, f) != width) return false;
    return true;
}

bool WriteChroma(FILE *f, const QvxPicture &p, int kind) {
    // Both chroma planes take their size from Cb's plane, so a missing Cr is filled at the same
    // size as Cb.
    uint32_t w = p.width[QVXD_PLANE_CB], h = p.height[QVXD_PLANE_CB];
    return p.planes[kind] ? WritePlane(f, p.planes[kind], p.stride[kind], w, h) : WriteNeutral(f, w, h);
}

void PutHalf(uint8_t *p, uint32_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}
}  // namespace

bool WriteY4mHeader(FILE *f, uint32_t width, uint32_t height, uint32_t rateNum, uint32_t rateDen) {
    // The stream is progressive (Ip), with square pixels (A1:1) and 4:2:0 chroma sited as in JPEG
    // (C420jpeg), which matches the half-size chroma planes of each frame.
    return fprintf(f, "YUV4MPEG2 W%u H%u F%u:%u Ip A1:1 C420jpeg\n", width, height, rateNum, rateDen) > 0;
}

bool WriteY4mFrame(FILE *f, const QvxPicture &p) {
    return fputs("FRAME\n", f) >= 0 &&
           WritePlane(f, p.planes[QVXD_PLANE_Y], p.stride[QVXD_PLANE_Y], p.width[QVXD_PLANE_Y], p.height[QVXD_PLANE_Y]) &&
           WriteChroma(f, p, QVXD_PLANE_CB) && WriteChroma(f, p, QVXD_PLANE_CR);
}

bool WriteY4mAlphaFrame(FILE *f, const QvxPicture &p) {
    uint32_t w = p.width[QVXD_PLANE_Y], h = p.height[QVXD_PLANE_Y];
    bool luma = p.planes[QVXD_PLANE_ALPHA] ? WritePlane(f, p.planes[QVXD_PLANE_ALPHA], p.stride[QVXD_PLANE_ALPHA], w, h)
                                           : WriteNeutral(f, w, h);
    // Chroma is half the luma size, rounded up: a 5 by 3 alpha plane gets two neutral chroma
    // planes of 3 by 2.
    uint32_t cw = (w + 1) / 2, ch = (h + 1) / 2;
    return fputs("FRAME\n", f) >= 0 && luma && WriteNeutral(f, cw, ch) && WriteNeutral(f, cw, ch);
}

std::vector<uint8_t> EncodeBmp(const uint32_t *pixels, uint32_t width, uint32_t height, bool alpha) {
    const uint32_t bytesPerPixel = alpha ? 4 : 3, headerBytes = 14 + 40;
    // BMP rows are padded to whole 4-byte words: a width of 5 at 3 bytes a pixel is 15 bytes,
    // rounded up to 16.
    const uint32_t stride = (width * bytesPerPixel + 3) & ~3u;
    std::vector<uint8_t> out(headerBytes + size_t{stride} * height, 0);
    out[0] = 'B';
    out[1] = 'M';
    PutWord(&out[2], static_cast<uint32_t>(out.size()));
    PutWord(&out[10], headerBytes);
    uint8_t *info = &out[14];
    PutWord(info, 40);
    PutWord(info + 4, width);
    // A positive height means the rows are stored bottom-up, and the loop below follows that
    // order.
    PutWord(info + 8, height);
    PutHalf(info + 12, 1);
    PutHalf(info + 14, bytesPerPixel * 8);
    PutWord(info + 20, stride * height);
    for (uint32_t r = 0; r < height; ++r) {
        // Picture row r goes to stored row height-1-r, so the top row of the picture is the last
        // row in the file.
        uint8_t *row = &out[headerBytes + size_t{height - 1 - r} * stride];
        for (uint32_t c = 0; c < width; ++c) {
            uint32_t pixel = pixels[size_t{r} * width + c];
            // Bytes go lowest first, so a 0xAARRGGBB pixel is stored as blue, green, red and, at
            // 32 bits, alpha, which is the order BMP expects.
            for (uint32_t b = 0; b < bytesPerPixel; ++b) row[c * bytesPerPixel + b] = static_cast<uint8_t>(pixel >> (8 * b));
        }
    }
    return out;
}
