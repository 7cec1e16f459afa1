/*
 * Writes and reads TGA pictures. Encoding writes an 18-byte header marked top first, then
 * true-colour pixels in blue, green, red (and alpha) byte order, or a 24-bit palette and one index
 * byte per pixel. ParseTga reads the header into a TgaLayout, accepts only the kinds Supported
 * allows and undoes run-length coding with StoredPixels. It then puts rows top first and makes
 * each pixel 0xAARRGGBB, filling the true-colour picture and, for a colour-mapped file, the
 * indices and palette too.
 */
#include "tools/common/tga_format.h"

#include "format/bits/byte_order.h"

namespace {
constexpr size_t kHeaderBytes = 18;
// Type 1 is colour-mapped, type 2 true colour; the 8 bit of the type marks run-length coding.
constexpr uint8_t kColourMapped = 1, kTrueColour = 2, kRunLength = 8;
// Descriptor bit 0x20 means rows are stored top first; the low four bits count alpha bits.
constexpr uint8_t kTopFirst = 0x20;

std::vector<uint8_t> TgaHeader(uint32_t width, uint32_t height, uint8_t type, uint32_t mapEntries, uint8_t bits,
                               uint8_t alphaBits) {
    std::vector<uint8_t> out(kHeaderBytes, 0);
    // Map type 1 and 24-bit entries are set only when there is a palette; the entry count is
    // stored in 16 bits.
    out[1] = mapEntries ? 1 : 0;
    out[2] = type;
    StoreLe16(&out[5], static_cast<uint16_t>(mapEntries));
    out[7] = mapEntries ? 24 : 0;
    StoreLe16(&out[12], static_cast<uint16_t>(width));
    StoreLe16(&out[14], static_cast<uint16_t>(height));
    out[16] = bits;
    // Always top first, so the encoders write rows in picture order without flipping.
    out[17] = kTopFirst | alphaBits;
    return out;
}

struct TgaLayout {
    uint8_t idBytes, mapType, type, mapBits, bits, descriptor;
    uint32_t mapFirst, mapEntries, width, height;
};

// d holds at least 18 bytes; the fields sit at 3 (first map entry), 5 (map length), 7 (entry
// bits), 12 (width), 14 (height), 16 (pixel bits) and 17 (descriptor).
TgaLayout ReadLayout(const uint8_t *d) {
    return TgaLayout{
        d[0], d[1], d[2], d[7], d[16], d[17], LoadLe16(d + 3), LoadLe16(d + 5), LoadLe16(d + 12), LoadLe16(d + 14)};
}

bool Supported(const TgaLayout &l) {
    // Masking off the run-length bit lets types 9 and 10 be read like 1 and 2.
    uint8_t base = l.type & ~kRunLength;
    // Colour-mapped needs 8-bit indices and 24 or 32-bit entries; a zero width or height is
    // refused.
    bool mapped = base == kColourMapped && l.mapType == 1 && l.bits == 8 && (l.mapBits == 24 || l.mapBits == 32);
    bool trueColour = base == kTrueColour && (l.bits == 24 || l.bits == 32);
    return (mapped || trueColour) && l.width > 0 && l.height > 0;
}

// The stored pixels, run-length coding undone: width x height pixels of
// bytesPerPixel each, in file order. False when the data runs out.
bool StoredPixels(const uint8_t *at, const uint8_t *end, size_t count, uint32_t bytesPerPixel, bool runs,
                  std::vector<uint8_t> *out) {
    out->clear();
    out->reserve(count * bytesPerPixel);
    // For example, a 4x2 picture of 24 bits wants 24 bytes.
    size_t want = count * bytesPerPixel;
    if (!runs) {
        if (static_cast<size_t>(end - at) < want) return false;
        out->assign(at, at + want);
        return true;
    }
    while (out->size() < want) {
        if (at >= end) return false;
        uint8_t packet = *at++;
        // A packet header's low 7 bits plus 1 give the pixel count n; with the top bit set one
        // pixel follows and is repeated, otherwise n pixels follow as they are.
        uint32_t n = (packet & 0x7F) + 1u;
        size_t literal = packet & 0x80 ? bytesPerPixel : size_t{n} * bytesPerPixel;
        if (static_cast<size_t>(end - at) < literal) return false;
        // Header 0x82 repeats the next pixel 3 times; header 0x02 copies the next 3 pixels once.
        for (uint32_t i = 0; i < (packet & 0x80 ? n : 1u); ++i) out->insert(out->end(), at, at + literal);
        at += literal;
    }
    // A last packet may reach past width x height; the excess is cut off.
    out->resize(want);
    return true;
}

uint32_t Bgra(const uint8_t *p, uint32_t bytes) {
    // Only 4-byte pixels carry alpha, in their fourth byte; others are opaque.
    uint32_t alpha = bytes == 4 ? p[3] : 0xFF;
    return alpha << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
}
}  // namespace

std::vector<uint8_t> EncodeTga(const Picture &picture, bool alpha) {
    const uint32_t bytes = alpha ? 4 : 3;
    std::vector<uint8_t> out =
        TgaHeader(picture.width, picture.height, kTrueColour, 0, static_cast<uint8_t>(bytes * 8), alpha ? 8 : 0);
    out.reserve(out.size() + picture.pixels.size() * bytes);
    for (uint32_t pixel : picture.pixels)
        for (uint32_t b = 0; b < bytes; ++b) out.push_back(static_cast<uint8_t>(pixel >> (8 * b)));
    return out;
}

std::vector<uint8_t> EncodeIndexedTga(const IndexedPicture &picture) {
    std::vector<uint8_t> out =
        TgaHeader(picture.width, picture.height, kColourMapped, static_cast<uint32_t>(picture.palette.size()), 8, 0);
    for (uint32_t entry : picture.palette)
        for (int b = 0; b < 3; ++b) out.push_back(static_cast<uint8_t>(entry >> (8 * b)));
    out.insert(out.end(), picture.indices.begin(), picture.indices.end());
    return out;
}

bool ParseTga(const uint8_t *data, size_t size, TgaPicture *out, std::string *error) {
    if (size < kHeaderBytes) {
        *error = "not a TGA picture (or cut short).";
        return false;
    }
    TgaLayout l = ReadLayout(data);
    if (!Supported(l)) {
        *error = "TGA picture of a kind quarv does not read (8-bit colour-mapped, 24 and 32-bit are read).";
        return false;
    }
    // Entries of 24 or 32 bits take 3 or 4 bytes; without a map nothing lies between the ID field
    // and the pixels.
    const uint32_t mapBytes = l.mapType == 1 ? l.mapBits / 8u : 0;
    // The pixels follow the header, ID field and palette: 18 + 0 + 256 x 3 = 786 for an 8-bit
    // picture with no ID and 256 entries.
    const size_t mapAt = kHeaderBytes + l.idBytes, pixelsAt = mapAt + size_t{l.mapEntries} * mapBytes;
    const uint32_t pixelBytes = l.bits / 8u;
    std::vector<uint8_t> stored;
    if (pixelsAt > size || !StoredPixels(data + pixelsAt, data + size, size_t{l.width} * l.height, pixelBytes,
                                         (l.type & kRunLength) != 0, &stored)) {
        *error = "TGA picture is cut short.";
        return false;
    }
    TgaPicture p;
    p.colourMapped = (l.type & ~kRunLength) == kColourMapped;
    // Alpha counts only when the descriptor declares alpha bits; otherwise every pixel is made
    // opaque below.
    p.hasAlpha = !p.colourMapped && l.bits == 32 && (l.descriptor & 0x0F) != 0;
    p.picture.width = p.indexed.width = l.width;
    p.picture.height = p.indexed.height = l.height;
    // Entries are read as 3-byte colours, the 32-bit ones too, and made opaque.
    for (uint32_t i = 0; i < l.mapEntries; ++i)
        p.indexed.palette.push_back(Bgra(data + mapAt + size_t{i} * mapBytes, 3) | 0xFF000000u);
    p.picture.pixels.resize(size_t{l.width} * l.height);
    if (p.colourMapped) p.indexed.indices.resize(p.picture.pixels.size());
    for (uint32_t r = 0; r < l.height; ++r) {
        // Without the top-first bit rows are stored bottom up, so output row 0 comes from the last
        // stored row.
        uint32_t storedRow = l.descriptor & kTopFirst ? r : l.height - 1 - r;
        for (uint32_t c = 0; c < l.width; ++c) {
            size_t from = size_t{storedRow} * l.width + c, to = size_t{r} * l.width + c;
            if (p.colourMapped) {
                // Indices count from the first map entry; one below mapFirst wraps to a large
                // value and, like any index past the palette, shows as opaque black, while indices
                // keeps the stored byte.
                uint32_t index = stored[from] - l.mapFirst;
                p.indexed.indices[to] = stored[from];
                p.picture.pixels[to] = index < p.indexed.palette.size() ? p.indexed.palette[index] : 0xFF000000u;
            } else {
                uint32_t pixel = Bgra(&stored[from * pixelBytes], pixelBytes);
                p.picture.pixels[to] = p.hasAlpha ? pixel : pixel | 0xFF000000u;
            }
        }
    }
    *out = std::move(p);
    return true;
}
