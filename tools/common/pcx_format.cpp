/*
 * Writes and reads run-length coded ZSoft PCX version 5 pictures at 8 bits a sample. True colour
 * is stored as three planes per line (red, green, blue). Indexed pictures are one plane, followed
 * by a mark byte and a 256-entry palette. Both encoders build the header with PcxHeader and pass
 * each plane's padded line through PackLine. ParsePcx checks the header with ReadLayout, decodes
 * every line in one pass with UnpackLines, then splits the bytes into pixels, giving each an alpha
 * byte of 0xFF.
 */
#include "tools/common/pcx_format.h"

#include <algorithm>

#include "format/bits/byte_order.h"

namespace {
constexpr size_t kHeaderBytes = 128;
constexpr uint8_t kZsoft = 10, kVersion5 = 5, kRunLengthCoded = 1;
constexpr uint8_t kPaletteMark = 12;
// The mark byte plus 256 entries of three bytes: 769 bytes at the file's end.
constexpr size_t kPaletteBytes = 1 + 3 * 256;
// A byte with both top bits set is a run count whose low six bits hold the length, so a run is at
// most 63.
constexpr uint8_t kRunFlag = 0xC0, kLongestRun = 63;

std::vector<uint8_t> PcxHeader(uint32_t width, uint32_t height, uint8_t planes) {
    std::vector<uint8_t> out(kHeaderBytes, 0);
    out[0] = kZsoft;
    out[1] = kVersion5;
    out[2] = kRunLengthCoded;
    out[3] = 8;
    // The header keeps the last column and row, not the size: a 5 x 3 picture stores 4 and 2, with
    // the first at 0.
    StoreLe16(&out[8], static_cast<uint16_t>(width - 1));
    StoreLe16(&out[10], static_cast<uint16_t>(height - 1));
    StoreLe16(&out[12], 72);
    StoreLe16(&out[14], 72);
    out[65] = planes;
    StoreLe16(&out[66], static_cast<uint16_t>((width + 1) & ~1u));  // lines hold an even count of bytes
    StoreLe16(&out[68], 1);                                         // colour, not grey
    return out;
}

// One plane's line: runs of a byte, and single bytes that could be taken for
// a run's count written as runs of one.
void PackLine(const uint8_t *line, size_t count, std::vector<uint8_t> *out) {
    for (size_t at = 0; at < count;) {
        size_t run = 1;
        while (at + run < count && run < kLongestRun && line[at + run] == line[at]) ++run;
        // Example: 5, 5, 5, 200 packs to C3 05 then C1 C8, since 200 is at least 0xC0 and would
        // otherwise be read as a count.
        if (run > 1 || line[at] >= kRunFlag) out->push_back(static_cast<uint8_t>(kRunFlag | run));
        out->push_back(line[at]);
        at += run;
    }
}

struct PcxLayout {
    uint32_t width, height, planes, lineBytes;
};

bool ReadLayout(const uint8_t *d, size_t size, PcxLayout *l, std::string *error) {
    if (size < kHeaderBytes || d[0] != kZsoft || d[2] != kRunLengthCoded) {
        *error = "not a run-length coded PCX picture (or cut short).";
        return false;
    }
    // The size is the window's last minus first column or row, plus one; it is signed so that a
    // first past the last gives zero or less and is refused below.
    int32_t width = LoadLe16(d + 8) - LoadLe16(d + 4) + 1, height = LoadLe16(d + 10) - LoadLe16(d + 6) + 1;
    *l = PcxLayout{static_cast<uint32_t>(width), static_cast<uint32_t>(height), d[65], LoadLe16(d + 66)};
    // lineBytes must be at least width, so each plane of a line holds every pixel's sample.
    if (d[3] != 8 || (l->planes != 1 && l->planes != 3) || width <= 0 || height <= 0 || l->lineBytes < l->width) {
        *error = "PCX picture of a kind quarv does not read (8-bit with a palette and 24-bit are read).";
        return false;
    }
    return true;
}

bool UnpackLines(const uint8_t *at, const uint8_t *end, size_t want, std::vector<uint8_t> *out) {
    out->clear();
    while (out->size() < want && at < end) {
        uint8_t b = *at++;
        size_t run = 1;
        // A count byte repeats the byte after it (low six bits) times; any other byte stands for
        // itself. Runs may cross line ends, so all lines are decoded as one stream until want
        // bytes are out.
        if ((b & kRunFlag) == kRunFlag) {
            run = b & ~kRunFlag;
            if (at >= end) break;
            b = *at++;
        }
        out->insert(out->end(), run, b);
    }
    return out->size() >= want;
}
}  // namespace

std::vector<uint8_t> EncodePcx(const Picture &picture) {
    std::vector<uint8_t> out = PcxHeader(picture.width, picture.height, 3);
    // For an odd width the padding byte stays zero, since each row writes only the first width
    // bytes.
    std::vector<uint8_t> line((picture.width + 1) & ~1u, 0);
    for (uint32_t r = 0; r < picture.height; ++r) {
        const uint32_t *row = &picture.pixels[size_t{r} * picture.width];
        for (int shift = 16; shift >= 0; shift -= 8) {  // red, green, blue planes
            for (uint32_t c = 0; c < picture.width; ++c) line[c] = static_cast<uint8_t>(row[c] >> shift);
            PackLine(line.data(), line.size(), &out);
        }
    }
    return out;
}

std::vector<uint8_t> EncodeIndexedPcx(const IndexedPicture &picture) {
    std::vector<uint8_t> out = PcxHeader(picture.width, picture.height, 1);
    std::vector<uint8_t> line((picture.width + 1) & ~1u, 0);
    for (uint32_t r = 0; r < picture.height; ++r) {
        std::copy_n(&picture.indices[size_t{r} * picture.width], picture.width, line.begin());
        PackLine(line.data(), line.size(), &out);
    }
    out.push_back(kPaletteMark);
    for (size_t i = 0; i < 256; ++i) {
        uint32_t entry = i < picture.palette.size() ? picture.palette[i] : 0;
        for (int shift = 16; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(entry >> shift));
    }
    return out;
}

bool ParsePcx(const uint8_t *data, size_t size, PcxPicture *out, std::string *error) {
    PcxLayout l;
    if (!ReadLayout(data, size, &l, error)) return false;
    const size_t lineBytes = size_t{l.planes} * l.lineBytes;
    std::vector<uint8_t> lines;
    const uint8_t *end =
        l.planes == 1 && size >= kHeaderBytes + kPaletteBytes ? data + size - kPaletteBytes : data + size;
    if (!UnpackLines(data + kHeaderBytes, end, lineBytes * l.height, &lines) ||
        (l.planes == 1 && end[0] != kPaletteMark)) {
        *error = "PCX picture is cut short or lacks its palette.";
        return false;
    }
    PcxPicture p;
    p.indexedFile = l.planes == 1;
    p.picture.width = p.indexed.width = l.width;
    p.picture.height = p.indexed.height = l.height;
    if (p.indexedFile)
        for (size_t i = 0; i < 256; ++i)
            p.indexed.palette.push_back(0xFF000000u | uint32_t{end[1 + 3 * i]} << 16 | uint32_t{end[2 + 3 * i]} << 8 |
                                        end[3 + 3 * i]);
    for (uint32_t r = 0; r < l.height; ++r) {
        const uint8_t *line = &lines[r * lineBytes];
        for (uint32_t c = 0; c < l.width; ++c) {
            if (p.indexedFile) {
                p.indexed.indices.push_back(line[c]);
                p.picture.pixels.push_back(p.indexed.palette[line[c]]);
            } else {
                // Red, green and blue come from the same column of three planes lying lineBytes
                // apart in the line.
                p.picture.pixels.push_back(0xFF000000u | uint32_t{line[c]} << 16 |
                                           uint32_t{line[l.lineBytes + c]} << 8 | line[2 * l.lineBytes + c]);
            }
        }
    }
    *out = std::move(p);
    return true;
}
