#include "tools/common/y4m_format.h"

#include <cstdlib>
#include <sstream>

#include "format/video/ycbcr_to_bgra.h"

namespace {
bool ParseDimension(const std::string &text, uint32_t *value) {
    char *end = nullptr;
    unsigned long v = strtoul(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v == 0 || v > 65535) return false;
    *value = static_cast<uint32_t>(v);
    return true;
}

bool ParseRate(const std::string &text, uint32_t *num, uint32_t *den) {
    size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    char *end = nullptr;
    unsigned long n = strtoul(text.c_str(), &end, 10);
    if (end != text.c_str() + colon) return false;
    unsigned long d = strtoul(text.c_str() + colon + 1, &end, 10);
    if (*end != '\0' || n == 0 || d == 0 || n > UINT32_MAX || d > UINT32_MAX) return false;
    *num = static_cast<uint32_t>(n);
    *den = static_cast<uint32_t>(d);
    return true;
}

bool ParseChroma(const std::string &text, Y4mChroma *chroma) {
    if (text == "420" || text == "420jpeg" || text == "420paldv" || text == "420mpeg2") {
        *chroma = Y4mChroma::C420;
        return true;
    }
    if (text == "444") {
        *chroma = Y4mChroma::C444;
        return true;
    }
    return false;
}

// The extension XCOLORRANGE=FULL or =LIMITED; other extensions change nothing.
bool ParseExtension(const std::string &text, bool *fullRange) {
    const std::string key = "COLORRANGE=";
    if (text.compare(0, key.size(), key) != 0) return true;
    std::string range = text.substr(key.size());
    if (range != "FULL" && range != "LIMITED") return false;
    *fullRange = range == "FULL";
    return true;
}

// YCbCr to RGB in 16-bit fixed point, for one range.
struct RangeTerms {
    int32_t lumaScale, lumaOffset, crToRed, crToGreen, cbToGreen, cbToBlue;
};
// Studio range: the encoder's inverse, as the decoder converts.
constexpr RangeTerms kStudioRange{ycbcr::kLumaScale, 16, ycbcr::kCrToRed, ycbcr::kCrToGreen, ycbcr::kCbToGreen,
                                  ycbcr::kCbToBlue};
// Full range: Y 0..255 is the brightness itself (1.402, 0.714136,
// 0.344136, 1.772 for the chroma).
constexpr RangeTerms kFullRange{65536, 0, 91881, 46802, 22554, 116130};

// Every product of a range looked up rather than multiplied, and the clamp
// of every shifted sum too: reading the input runs on the thread that hands
// frames to the encoder, so each instruction here is one no other processor
// can share. The sums are those of ycbcr::Clamp, so the pixels are the same.
constexpr int32_t kClampLow = -1024;  // the sums stay within +-2^26
struct ConversionTables {
    int32_t luma[256];  // with the rounding half of Clamp folded in
    int32_t crRed[256], crGreen[256], cbGreen[256], cbBlue[256];
    uint8_t clamp[2 * 1024 + 1];
};

ConversionTables MakeTables(const RangeTerms &r) {
    ConversionTables t;
    for (int32_t v = 0; v < 256; ++v) {
        t.luma[v] = r.lumaScale * (v - r.lumaOffset) + 32768;
        t.crRed[v] = r.crToRed * (v - 128);
        t.crGreen[v] = -r.crToGreen * (v - 128);
        t.cbGreen[v] = -r.cbToGreen * (v - 128);
        t.cbBlue[v] = r.cbToBlue * (v - 128);
    }
    for (int32_t v = kClampLow; v <= -kClampLow; ++v)
        t.clamp[v - kClampLow] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
    return t;
}

const ConversionTables &TablesFor(bool fullRange) {
    static const ConversionTables studio = MakeTables(kStudioRange), full = MakeTables(kFullRange);
    return fullRange ? full : studio;
}

// count pixels (1 or 2) of one chroma pair.
inline void PixelsOf(const ConversionTables &t, const uint8_t *y, uint8_t cr, uint8_t cb, uint32_t *out,
                     uint32_t count) {
    const int32_t red = t.crRed[cr], green = t.crGreen[cr] + t.cbGreen[cb], blue = t.cbBlue[cb];
    const uint8_t *clamp = t.clamp - kClampLow;
    for (uint32_t k = 0; k < count; ++k) {
        const int32_t l = t.luma[y[k]];
        out[k] = 0xFF000000u | uint32_t{clamp[(l + red) >> 16]} << 16 | uint32_t{clamp[(l + green) >> 16]} << 8 |
                 clamp[(l + blue) >> 16];
    }
}
}  // namespace

bool ParseY4mHeader(const std::string &line, Y4mFormat *out, std::string *error) {
    std::istringstream words(line);
    std::string word;
    if (!(words >> word) || word != "YUV4MPEG2") {
        *error = "not a YUV4MPEG2 stream.";
        return false;
    }
    Y4mFormat f;
    while (words >> word) {
        std::string value = word.substr(1);
        bool ok = true;
        switch (word[0]) {
        case 'W': ok = ParseDimension(value, &f.width); break;
        case 'H': ok = ParseDimension(value, &f.height); break;
        case 'F': ok = ParseRate(value, &f.rateNum, &f.rateDen); break;
        case 'C':
            if (!ParseChroma(value, &f.chroma)) {
                *error = "Y4M colour format C" + value + " is not supported (8-bit 4:2:0 and 4:4:4 are).";
                return false;
            }
            break;
        case 'X':
            if (!ParseExtension(value, &f.fullRange)) {
                *error = "Y4M colour range " + word + " is not supported (FULL and LIMITED are).";
                return false;
            }
            break;
        default: break;  // interlacing and aspect do not change the samples
        }
        if (!ok) {
            *error = "Y4M header field " + word + " is not valid.";
            return false;
        }
    }
    if (f.width == 0 || f.height == 0) {
        *error = "Y4M header has no width or height.";
        return false;
    }
    *out = f;
    return true;
}

uint64_t Y4mFrameBytes(const Y4mFormat &format) {
    uint64_t luma = uint64_t{format.width} * format.height;
    if (format.chroma == Y4mChroma::C444) return 3 * luma;
    return luma + 2 * (uint64_t{(format.width + 1) / 2} * ((format.height + 1) / 2));
}

void Y4mFrameToBgra(const Y4mFormat &format, const uint8_t *frame, uint32_t *pixels) {
    const uint32_t w = format.width, h = format.height;
    const bool full = format.chroma == Y4mChroma::C444;
    const uint32_t cw = full ? w : (w + 1) / 2, ch = full ? h : (h + 1) / 2;
    const uint8_t *luma = frame, *cb = frame + size_t{w} * h, *cr = cb + size_t{cw} * ch;
    const ConversionTables &tables = TablesFor(format.fullRange);
    for (uint32_t r = 0; r < h; ++r) {
        const size_t chromaRow = size_t{full ? r : r / 2} * cw;
        const uint8_t *y = luma + size_t{r} * w, *crRow = cr + chromaRow, *cbRow = cb + chromaRow;
        uint32_t *out = pixels + size_t{r} * w;
        if (full) {
            for (uint32_t c = 0; c < w; ++c) PixelsOf(tables, y + c, crRow[c], cbRow[c], out + c, 1);
            continue;
        }
        // Each chroma pair serves two pixels of the row (one at an odd end).
        const uint32_t whole = w & ~1u;
        for (uint32_t c = 0; c < whole; c += 2) PixelsOf(tables, y + c, crRow[c / 2], cbRow[c / 2], out + c, 2);
        if (whole < w) PixelsOf(tables, y + whole, crRow[whole / 2], cbRow[whole / 2], out + whole, 1);
    }
}
