/*
 * Decodes a BMP held in memory into top-row-first 32-bit pixels. ReadLayout reads the headers and
 * any bit fields, and CheckSupported accepts 8, 24 or 32-bit uncompressed pictures, or 32-bit bit
 * fields with the usual masks. ParseBmp then checks the palette and pixel sizes against the buffer
 * and converts each row through PixelAt. Alpha is kept only for 32-bit pictures with some nonzero
 * alpha byte; every other picture comes out opaque.
 */
#include "tools/common/bmp_format.h"

#include "format/bits/byte_order.h"

namespace {
constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kRgb = 0, kBitfields = 3;

struct BmpLayout {
    uint32_t dataOffset, headerSize, width, height, bits, compression, colours;
    bool topDown;
    uint32_t masks[4];  // red, green, blue, alpha (bit fields)
};

bool ReadLayout(const uint8_t *data, size_t size, BmpLayout *l, std::string *error) {
    // A 14-byte file header and a 40-byte info header must be present before any field is read.
    if (size < kFileHeaderBytes + 40 || data[0] != 'B' || data[1] != 'M') {
        *error = "not a BMP picture (or cut short).";
        return false;
    }
    const uint8_t *info = data + kFileHeaderBytes;
    l->dataOffset = LoadLe32(data + 10);
    l->headerSize = LoadLe32(info);
    int32_t width = static_cast<int32_t>(LoadLe32(info + 4)), height = static_cast<int32_t>(LoadLe32(info + 8));
    l->bits = LoadLe16(info + 14);
    l->compression = LoadLe32(info + 16);
    l->colours = LoadLe32(info + 32);
    // A negative height means top-down; INT32_MIN is refused because negating it overflows. The
    // planes field must be 1.
    if (l->headerSize < 40 || l->headerSize > size - kFileHeaderBytes || width <= 0 || height == 0 ||
        height == INT32_MIN || LoadLe16(info + 12) != 1) {
        *error = "BMP header is damaged or of a kind quarv does not read.";
        return false;
    }
    l->width = static_cast<uint32_t>(width);
    l->topDown = height < 0;
    l->height = static_cast<uint32_t>(height < 0 ? -height : height);
    // Bit fields follow a 40-byte header, or sit inside a longer one.
    l->masks[0] = 0xFF0000, l->masks[1] = 0xFF00, l->masks[2] = 0xFF, l->masks[3] = 0xFF000000;
    // The 12 bytes of masks after a 40-byte header lie inside a longer header too; the alpha mask
    // at offset 52 is read only when the header reaches 56 bytes.
    if (l->compression == kBitfields && size >= kFileHeaderBytes + 40 + 12) {
        for (int i = 0; i < 3; ++i) l->masks[i] = LoadLe32(info + 40 + 4 * i);
        if (l->headerSize >= 56) l->masks[3] = LoadLe32(info + 52);
    }
    return true;
}

bool CheckSupported(const BmpLayout &l, std::string *error) {
    // An alpha mask of 0 is accepted as well, for pictures without alpha.
    bool standardMasks = l.masks[0] == 0xFF0000 && l.masks[1] == 0xFF00 && l.masks[2] == 0xFF &&
                         (l.masks[3] == 0xFF000000 || l.masks[3] == 0);
    bool ok = (l.bits == 8 && l.compression == kRgb) || (l.bits == 24 && l.compression == kRgb) ||
              (l.bits == 32 && (l.compression == kRgb || (l.compression == kBitfields && standardMasks)));
    if (!ok)
        *error = "BMP of " + std::to_string(l.bits) + " bits with compression " + std::to_string(l.compression) +
                 " is not supported (8, 24 and 32-bit uncompressed are).";
    return ok;
}

uint32_t PixelAt(const BmpLayout &l, const uint8_t *row, uint32_t c, const uint8_t *palette) {
    if (l.bits == 8) {
        // File palette entries are stored blue, green, red, reserved; the pixel is built opaque.
        const uint8_t *entry = palette + 4 * row[c];
        return 0xFF000000u | uint32_t{entry[2]} << 16 | uint32_t{entry[1]} << 8 | entry[0];
    }
    const uint8_t *p = row + c * (l.bits / 8);
    // 24-bit pixels and those with a zero alpha mask get alpha 0, made opaque later.
    uint32_t alpha = l.bits == 32 && l.masks[3] ? p[3] : 0;
    return alpha << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
}
}  // namespace

bool ParseBmp(const uint8_t *data, size_t size, BmpPicture *out, std::string *error) {
    BmpLayout l;
    if (!ReadLayout(data, size, &l, error) || !CheckSupported(l, error)) return false;
    // Computed in 64 bits: width 3 at 24 bits gives 12.
    uint64_t stride = (uint64_t{l.width} * l.bits + 31) / 32 * 4;
    uint64_t paletteOffset =
        kFileHeaderBytes + uint64_t{l.headerSize} + (l.compression == kBitfields && l.headerSize == 40 ? 12 : 0);
    // A colour count of 0 means 256.
    uint32_t paletteEntries = l.bits == 8 ? (l.colours ? l.colours : 256) : 0;
    // dataOffset is checked against size first, so size - dataOffset cannot wrap.
    if (paletteEntries > 256 || paletteOffset + 4 * uint64_t{paletteEntries} > size || l.dataOffset > size ||
        stride * l.height > size - l.dataOffset) {
        *error = "BMP picture is cut short or its sizes are damaged.";
        return false;
    }
    // Pixels beyond a short palette read entry 0 rather than past it.
    uint8_t palette[4 * 256] = {};
    for (uint32_t i = 0; i < paletteEntries * 4; ++i) palette[i] = data[paletteOffset + i];
    BmpPicture p;
    p.width = l.width;
    p.height = l.height;
    p.pixels.resize(size_t{l.width} * l.height);
    // ORs every pixel's top byte; nonzero once any pixel has alpha.
    uint32_t alphaSeen = 0;
    for (uint32_t r = 0; r < l.height; ++r) {
        // A bottom-up file stores row r at height-1-r.
        uint32_t stored = l.topDown ? r : l.height - 1 - r;
        const uint8_t *row = data + l.dataOffset + stride * stored;
        for (uint32_t c = 0; c < l.width; ++c) {
            uint32_t pixel = PixelAt(l, row, c, palette);
            alphaSeen |= pixel >> 24;
            p.pixels[size_t{r} * l.width + c] = pixel;
        }
    }
    for (uint32_t i = 0; i < paletteEntries; ++i)
        p.palette.push_back(0xFF000000u | uint32_t{palette[4 * i + 2]} << 16 | uint32_t{palette[4 * i + 1]} << 8 |
                            palette[4 * i]);
    // An 8-bit picture also leaves alphaSeen nonzero, hence the test of bits.
    p.hasAlpha = l.bits == 32 && alphaSeen != 0;
    // Makes 24-bit pictures and 32-bit ones with all-zero alpha opaque.
    if (!p.hasAlpha)
        for (uint32_t &pixel : p.pixels) pixel |= 0xFF000000u;
    *out = std::move(p);
    return true;
}
