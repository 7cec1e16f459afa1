/*
 * Writes decoded QvxPicture frames to a Y4M stream and packs pixels into BMP file images. For Y4M,
 * StartY4mOutput writes the header once, then each WriteY4mFrame or WriteY4mAlphaFrame writes a
 * frame mark followed by Y, Cb and Cr planes. Planes the picture lacks are filled from scratch
 * vectors kept in Y4mOutput, so they are built once and reused. For BMP, BmpWithHeaders allocates
 * the whole zeroed file with its headers, and the encoders fill in the rows bottom-up.
 */
#include "tools/common/picture_writers.h"

#include <cstring>

#include "format/bits/byte_order.h"

namespace {
constexpr uint8_t kNeutralChroma = 128;
constexpr uint8_t kOpaque = 255;
// sizeof counts the terminating null, so the mark is written as sizeof - 1 = 6 bytes.
constexpr char kFrameMark[] = "FRAME\n";

// A plane whose rows follow each other without padding leaves in one
// write; otherwise its rows are gathered first, so a frame never costs a
// write per row.
bool WritePlane(Y4mOutput *out, const uint8_t *plane, uint32_t stride, uint32_t width, uint32_t height) {
    size_t bytes = size_t{width} * height;
    // Rows are contiguous when the stride equals the width, so the plane goes out as one write of
    // width * height bytes.
    if (stride == width) return fwrite(plane, 1, bytes, out->file) == bytes;
    out->gathered.resize(bytes);
    // gathered grows to the largest padded plane seen and is reused for later frames.
    for (uint32_t r = 0; r < height; ++r) memcpy(&out->gathered[size_t{r} * width], plane + size_t{r} * stride, width);
    return fwrite(out->gathered.data(), 1, bytes, out->file) == bytes;
}

bool WriteFilled(FILE *file, std::vector<uint8_t> *fill, uint8_t value, uint32_t width, uint32_t height) {
    size_t bytes = size_t{width} * height;
    // The vector only ever holds value, so it is refilled only when too small; a larger earlier
    // fill is reused by writing just its first bytes.
    if (fill->size() < bytes) fill->assign(bytes, value);
    return fwrite(fill->data(), 1, bytes, file) == bytes;
}

bool WriteNeutral(Y4mOutput *out, uint32_t width, uint32_t height) {
    return WriteFilled(out->file, &out->neutral, kNeutralChroma, width, height);
}

// A file without alpha is opaque everywhere.
bool WriteOpaque(Y4mOutput *out, uint32_t width, uint32_t height) {
    return WriteFilled(out->file, &out->opaque, kOpaque, width, height);
}

bool WriteChroma(Y4mOutput *out, const QvxPicture &p, int kind) {
    // Both chroma planes take their size from Cb.
    uint32_t w = p.width[QVXD_PLANE_CB], h = p.height[QVXD_PLANE_CB];
    // A missing chroma plane is written as 128s, which gives a greyscale frame.
    return p.planes[kind] ? WritePlane(out, p.planes[kind], p.stride[kind], w, h) : WriteNeutral(out, w, h);
}

bool WriteFrameMark(Y4mOutput *out) {
    return fwrite(kFrameMark, 1, sizeof kFrameMark - 1, out->file) == sizeof kFrameMark - 1;
}

void PutHalf(uint8_t *p, uint32_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}
}  // namespace

bool StartY4mOutput(Y4mOutput *out, uint32_t width, uint32_t height, uint32_t rateNum, uint32_t rateDen) {
    // Unbuffered: every write below is a whole plane (or the frame mark), so
    // a stream buffer would only add a copy and split planes into its size.
    if (setvbuf(out->file, nullptr, _IONBF, 0) != 0) return false;
    // Ip marks progressive frames, A1:1 square pixels, and C420jpeg 4:2:0 chroma. F is the frame
    // rate as a fraction.
    return fprintf(out->file, "YUV4MPEG2 W%u H%u F%u:%u Ip A1:1 C420jpeg\n", width, height, rateNum, rateDen) > 0;
}

bool WriteY4mFrame(Y4mOutput *out, const QvxPicture &p) {
    // The && chain stops at the first failed write, which can leave a partial frame in the stream.
    return WriteFrameMark(out) &&
           WritePlane(out, p.planes[QVXD_PLANE_Y], p.stride[QVXD_PLANE_Y], p.width[QVXD_PLANE_Y],
                      p.height[QVXD_PLANE_Y]) &&
           WriteChroma(out, p, QVXD_PLANE_CB) && WriteChroma(out, p, QVXD_PLANE_CR);
}

bool WriteY4mAlphaFrame(Y4mOutput *out, const QvxPicture &p) {
    uint32_t w = p.width[QVXD_PLANE_Y], h = p.height[QVXD_PLANE_Y];
    // Chroma sizes round up: a width of 5 gives 3.
    uint32_t cw = (w + 1) / 2, ch = (h + 1) / 2;
    if (!WriteFrameMark(out)) return false;
    bool luma = p.planes[QVXD_PLANE_ALPHA]
                    ? WritePlane(out, p.planes[QVXD_PLANE_ALPHA], p.stride[QVXD_PLANE_ALPHA], w, h)
                    : WriteOpaque(out, w, h);
    // Both chroma planes are neutral, so viewers show the alpha as grey.
    return luma && WriteNeutral(out, cw, ch) && WriteNeutral(out, cw, ch);
}

namespace {
// A 14-byte file header followed by the 40-byte info header.
constexpr uint32_t kBmpHeaderBytes = 14 + 40;

// The file and info headers of a bottom-up BMP whose pixel rows (stride
// bytes each) follow paletteEntries palette entries.
std::vector<uint8_t> BmpWithHeaders(uint32_t width, uint32_t height, uint32_t bits, uint32_t stride,
                                    uint32_t paletteEntries) {
    const uint32_t dataOffset = kBmpHeaderBytes + 4 * paletteEntries;
    // Zero-filled, so unset fields stay 0, including compression (uncompressed) and the padding
    // bytes at row ends.
    std::vector<uint8_t> out(dataOffset + size_t{stride} * height, 0);
    out[0] = 'B';
    out[1] = 'M';
    // The file size goes at offset 2 and the offset of the pixel data at offset 10.
    StoreLe32(&out[2], static_cast<uint32_t>(out.size()));
    StoreLe32(&out[10], dataOffset);
    uint8_t *info = &out[14];
    StoreLe32(info, 40);
    StoreLe32(info + 4, width);
    // A positive height marks the rows as bottom-up.
    StoreLe32(info + 8, height);
    // One plane, then the bits per pixel.
    PutHalf(info + 12, 1);
    PutHalf(info + 14, bits);
    StoreLe32(info + 20, stride * height);
    // The number of palette entries used.
    StoreLe32(info + 32, paletteEntries);
    return out;
}
}  // namespace

std::vector<uint8_t> EncodeBmp(const uint32_t *pixels, uint32_t width, uint32_t height, bool alpha) {
    const uint32_t bytesPerPixel = alpha ? 4 : 3;
    // Rows are padded to multiples of 4 bytes: a width of 5 at 3 bytes is 15, which pads to 16.
    const uint32_t stride = (width * bytesPerPixel + 3) & ~3u;
    std::vector<uint8_t> out = BmpWithHeaders(width, height, bytesPerPixel * 8, stride, 0);
    for (uint32_t r = 0; r < height; ++r) {
        // Input row r goes to file row height - 1 - r, so the top row is stored last.
        uint8_t *row = &out[kBmpHeaderBytes + size_t{height - 1 - r} * stride];
        for (uint32_t c = 0; c < width; ++c) {
            uint32_t pixel = pixels[size_t{r} * width + c];
            // The low bytes come first, giving blue, green, red and then alpha. Without alpha the
            // top byte is dropped.
            for (uint32_t b = 0; b < bytesPerPixel; ++b)
                row[c * bytesPerPixel + b] = static_cast<uint8_t>(pixel >> (8 * b));
        }
    }
    return out;
}

std::vector<uint8_t> EncodeIndexedBmp(const IndexedPicture &picture) {
    const uint32_t width = picture.width, height = picture.height, stride = (width + 3) & ~3u;
    const auto entries = static_cast<uint32_t>(picture.palette.size());
    std::vector<uint8_t> out = BmpWithHeaders(width, height, 8, stride, entries);
    // Each entry is stored as blue, green, red and a zero byte, because the top byte is masked
    // off.
    for (uint32_t i = 0; i < entries; ++i) StoreLe32(&out[kBmpHeaderBytes + 4 * i], picture.palette[i] & 0xFFFFFF);
    const size_t pixelsAt = kBmpHeaderBytes + 4 * size_t{entries};
    // Indices are copied unchanged; each row's padding stays zero.
    for (uint32_t r = 0; r < height; ++r)
        memcpy(&out[pixelsAt + size_t{height - 1 - r} * stride], &picture.indices[size_t{r} * width], width);
    return out;
}
