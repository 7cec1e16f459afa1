#include "tools/qvxconv/palette/pixel_mapping.h"

#include <cstddef>

namespace {

// The error carried to a pixel is at most 16 * 255 sixteenths either way
// (the weights add to 16 and each error is within a level's range), so this
// offset keeps the division's operand positive and the rounding exact.
const int32_t kErrorOffset = 16 * 256;

int32_t ClampToLevel(int32_t v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// Rounded sixteenths, halves up, for either sign.
int32_t FromSixteenths(int32_t error) { return int32_t(uint32_t(error + 8 + kErrorOffset) >> 4) - kErrorOffset / 16; }

// One channel's errors still open along a row, in sixteenths: the one for
// the next pixel, and the sums for the pixels below the last one and below
// this one, which later pixels still add to.
struct OpenErrors {
    int32_t ahead = 0, belowBehind = 0, belowHere = 0;
};

// Spreads this pixel's error: 7 ahead, 3 below behind (now complete, so
// written out), 5 below and 1 below ahead.
void Spread(int32_t error, OpenErrors *open, int32_t *belowBehind) {
    open->ahead = 7 * error;
    *belowBehind = open->belowBehind + 3 * error;
    open->belowBehind = open->belowHere + 5 * error;
    open->belowHere = error;
}

// One row's diffusion. above holds the errors the row above left to this
// one, below receives those this row leaves to the next, three channels a
// pixel with a spare pixel at each end. The open errors stay in locals, so
// every value of below is written once and no row needs clearing.
void DiffuseRow(const uint32_t *pixels, uint32_t width, bool leftToRight, NearestColourSearch *search,
                const int32_t *above, int32_t *below, uint8_t *indices) {
    OpenErrors red, green, blue;
    int32_t step = leftToRight ? 1 : -1;
    for (uint32_t i = 0; i < width; ++i) {
        uint32_t x = leftToRight ? i : width - 1 - i;
        const int32_t *e = above + 3 * (x + 1);
        uint32_t p = pixels[x];
        int32_t wantRed = ClampToLevel(int32_t(p >> 16 & 0xFF) + FromSixteenths(e[0] + red.ahead));
        int32_t wantGreen = ClampToLevel(int32_t(p >> 8 & 0xFF) + FromSixteenths(e[1] + green.ahead));
        int32_t wantBlue = ClampToLevel(int32_t(p & 0xFF) + FromSixteenths(e[2] + blue.ahead));
        uint8_t entry = NearestEntry(search, wantRed, wantGreen, wantBlue);
        int32_t *b = below + 3 * (int64_t{x} + 1 - step);
        Spread(wantRed - search->red[entry], &red, b);
        Spread(wantGreen - search->green[entry], &green, b + 1);
        Spread(wantBlue - search->blue[entry], &blue, b + 2);
        indices[x] = entry;
    }
    int32_t *last = below + 3 * (leftToRight ? width : 1);
    last[0] = red.belowBehind, last[1] = green.belowBehind, last[2] = blue.belowBehind;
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
    std::vector<int32_t> above(rowLength), below(rowLength);
    for (uint32_t y = 0; y < frame.height; ++y) {
        size_t start = size_t{y} * frame.width;
        DiffuseRow(frame.pixels.data() + start, frame.width, y % 2 == 0, search, above.data(), below.data(),
                   indices->data() + start);
        above.swap(below);
    }
}
