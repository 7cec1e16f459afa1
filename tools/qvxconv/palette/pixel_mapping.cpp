#include "tools/qvxconv/palette/pixel_mapping.h"

#include <algorithm>

namespace {

// The error carried to a pixel is at most 16 * 255 sixteenths either way
// (the weights add to 16 and each error is within a level's range), so this
// offset keeps the division's operand positive and the rounding exact.
const int32_t kErrorOffset = 16 * 256;

int32_t ClampToLevel(int32_t v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// Rounded sixteenths, halves up, for either sign.
int32_t FromSixteenths(int32_t error) { return (error + 8 + kErrorOffset) / 16 - kErrorOffset / 16; }

// One row's diffusion; rows carries the errors of this row and the next,
// three channels a pixel, with one spare pixel at each end so the
// neighbours of the edge pixels need no test.
void DiffuseRow(const uint32_t *pixels, uint32_t width, bool leftToRight, NearestColourSearch *search, int32_t *here,
                int32_t *below, uint8_t *indices) {
    for (uint32_t step = 0; step < width; ++step) {
        uint32_t x = leftToRight ? step : width - 1 - step;
        int32_t ahead = leftToRight ? 3 : -3;
        int32_t *e = here + 3 * (x + 1), *b = below + 3 * (x + 1);
        uint32_t p = pixels[x];
        int32_t want[3] = {ClampToLevel(int32_t(p >> 16 & 0xFF) + FromSixteenths(e[0])),
                           ClampToLevel(int32_t(p >> 8 & 0xFF) + FromSixteenths(e[1])),
                           ClampToLevel(int32_t(p & 0xFF) + FromSixteenths(e[2]))};
        uint8_t entry = NearestEntry(search, want[0], want[1], want[2]);
        indices[x] = entry;
        int32_t got[3] = {search->red[entry], search->green[entry], search->blue[entry]};
        for (int c = 0; c < 3; ++c) {
            int32_t error = want[c] - got[c];
            e[ahead + c] += 7 * error;
            b[-ahead + c] += 3 * error;
            b[c] += 5 * error;
            b[ahead + c] += error;
        }
    }
}

}  // namespace

void MapToNearestEntries(const Picture &frame, NearestColourSearch *search, std::vector<uint8_t> *indices) {
    indices->resize(frame.pixels.size());
    uint32_t previous = 0;
    uint8_t previousEntry = 0;
    bool havePrevious = false;
    for (size_t i = 0; i < frame.pixels.size(); ++i) {
        uint32_t colour = frame.pixels[i] & 0xFFFFFF;
        if (!havePrevious || colour != previous) {
            previousEntry =
                NearestEntry(search, int32_t(colour >> 16), int32_t(colour >> 8 & 0xFF), int32_t(colour & 0xFF));
            previous = colour, havePrevious = true;
        }
        (*indices)[i] = previousEntry;
    }
}

void MapDiffusingError(const Picture &frame, NearestColourSearch *search, std::vector<uint8_t> *indices) {
    indices->resize(frame.pixels.size());
    size_t rowLength = 3 * (size_t{frame.width} + 2);
    std::vector<int32_t> here(rowLength), below(rowLength);
    for (uint32_t y = 0; y < frame.height; ++y) {
        size_t start = size_t{y} * frame.width;
        DiffuseRow(frame.pixels.data() + start, frame.width, y % 2 == 0, search, here.data(), below.data(),
                   indices->data() + start);
        here.swap(below);
        std::fill(below.begin(), below.end(), 0);
    }
}
