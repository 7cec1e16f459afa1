/*
 * Shrinks a picture by two in width, height or both, as the mode says. Each output pixel is the
 * rounded per-byte average of the input pixels it covers, alpha included.
 */
#include "tools/common/picture_halving.h"

namespace {
bool HalvesWidth(uint32_t mode) { return mode == SCALE_WIDTH || mode == SCALE_BOTH || mode == SCALE_BOTH_INTERLACED; }
// Every mode other than SCALE_NONE and SCALE_WIDTH halves the height, but only the modes in
// AveragesRows blend two rows; the others keep the even rows.
bool HalvesHeight(uint32_t mode) { return mode != SCALE_NONE && mode != SCALE_WIDTH; }
bool AveragesRows(uint32_t mode) { return mode == SCALE_HEIGHT || mode == SCALE_BOTH; }

// Rounded average of each byte of up to four pixels.
uint32_t Average(const uint32_t *pixels, int count) {
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t sum = 0;
        for (int i = 0; i < count; ++i) sum += (pixels[i] >> shift) & 0xFF;
        // Adding count / 2 rounds to nearest: bytes 1 and 2 give (3 + 1) / 2 = 2.
        result |= ((sum + static_cast<uint32_t>(count) / 2) / static_cast<uint32_t>(count)) << shift;
    }
    return result;
}
}  // namespace

void HalvedSize(uint32_t mode, uint32_t width, uint32_t height, uint32_t *outWidth, uint32_t *outHeight) {
    *outWidth = HalvesWidth(mode) ? (width + 1) / 2 : width;
    *outHeight = HalvesHeight(mode) ? (height + 1) / 2 : height;
}

void HalvePicture(uint32_t mode, const std::vector<uint32_t> &in, uint32_t width, uint32_t height,
                  std::vector<uint32_t> *out) {
    uint32_t w, h;
    HalvedSize(mode, width, height, &w, &h);
    out->resize(size_t{w} * h);
    uint32_t columnStep = HalvesWidth(mode) ? 2 : 1, rowStep = HalvesHeight(mode) ? 2 : 1;
    for (uint32_t r = 0; r < h; ++r) {
        uint32_t r0 = r * rowStep;
        bool twoRows = AveragesRows(mode) && r0 + 1 < height;
        for (uint32_t c = 0; c < w; ++c) {
            uint32_t c0 = c * columnStep;
            // An odd edge is taken alone: for width 5 the output is 3 wide, and its last pixel
            // comes from column 4 only.
            bool twoColumns = columnStep == 2 && c0 + 1 < width;
            uint32_t samples[4];
            int count = 0;
            for (uint32_t dr = 0; dr < (twoRows ? 2u : 1u); ++dr)
                for (uint32_t dc = 0; dc < (twoColumns ? 2u : 1u); ++dc)
                    samples[count++] = in[size_t{r0 + dr} * width + c0 + dc];
            (*out)[size_t{r} * w + c] = Average(samples, count);
        }
    }
}
