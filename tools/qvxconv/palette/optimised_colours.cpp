#include "tools/qvxconv/palette/optimised_colours.h"

#include <algorithm>
#include <cstddef>

#include "tools/qvxconv/palette/few_colours.h"

namespace {

const uint32_t kCells = 1u << 18;  // 6 bits of red, green and blue
// Cells add whole 8-bit channels in 32 bits: at most 2^24 pixels may be
// counted, so taller or wider frames are counted every few rows.
const uint64_t kMostCountedPixels = 1u << 24;

struct HistogramCell {
    uint32_t key = 0, count = 0;
    uint32_t sum[3] = {};   // red, green, blue
    double weight[3] = {};  // sum^2 / count: the cell's part of a box's spread
};

struct ColourBox {
    size_t begin = 0, end = 0;  // its cells
    double error = 0;           // squared error one colour for the box leaves
    int axis = 0;               // the channel of most error
};

uint32_t CoordinateOf(uint32_t key, int axis) { return key >> (12 - 6 * axis) & 63; }

std::vector<HistogramCell> HistogramOf(const Picture &picture) {
    std::vector<uint32_t> count(kCells), red(kCells), green(kCells), blue(kCells);
    uint64_t pixels = uint64_t{picture.width} * picture.height;
    uint32_t rowStep = static_cast<uint32_t>(pixels / kMostCountedPixels + 1);
    for (uint32_t y = 0; y < picture.height; y += rowStep) {
        const uint32_t *row = picture.pixels.data() + size_t{y} * picture.width;
        for (uint32_t x = 0; x < picture.width; ++x) {
            uint32_t p = row[x];
            uint32_t key = (p >> 18 & 63) << 12 | (p >> 10 & 63) << 6 | (p >> 2 & 63);
            ++count[key], red[key] += p >> 16 & 0xFF, green[key] += p >> 8 & 0xFF, blue[key] += p & 0xFF;
        }
    }
    std::vector<HistogramCell> cells;
    for (uint32_t key = 0; key < kCells; ++key) {
        if (count[key] == 0) continue;
        HistogramCell cell;
        cell.key = key, cell.count = count[key];
        cell.sum[0] = red[key], cell.sum[1] = green[key], cell.sum[2] = blue[key];
        for (int c = 0; c < 3; ++c) cell.weight[c] = double(cell.sum[c]) * double(cell.sum[c]) / double(cell.count);
        cells.push_back(cell);
    }
    return cells;
}

ColourBox BoxOver(const std::vector<HistogramCell> &cells, size_t begin, size_t end) {
    ColourBox box;
    box.begin = begin, box.end = end;
    double count = 0, sum[3] = {}, weight[3] = {};
    for (size_t i = begin; i < end; ++i) {
        count += cells[i].count;
        for (int c = 0; c < 3; ++c) sum[c] += cells[i].sum[c], weight[c] += cells[i].weight[c];
    }
    double mostError = -1;
    for (int c = 0; c < 3; ++c) {
        double error = weight[c] - sum[c] * sum[c] / count;
        box.error += error;
        if (error > mostError) mostError = error, box.axis = c;
    }
    return box;
}

// Orders the box's cells along its axis, keeping the order of cells at the
// same level (a counting sort: the boxes are split up to 255 times).
void SortAlongAxis(std::vector<HistogramCell> *cells, const ColourBox &box) {
    size_t start[65] = {};
    for (size_t i = box.begin; i < box.end; ++i) ++start[CoordinateOf((*cells)[i].key, box.axis) + 1];
    for (int level = 0; level < 64; ++level) start[level + 1] += start[level];
    std::vector<HistogramCell> sorted(box.end - box.begin);
    for (size_t i = box.begin; i < box.end; ++i) sorted[start[CoordinateOf((*cells)[i].key, box.axis)]++] = (*cells)[i];
    std::copy(sorted.begin(), sorted.end(), cells->begin() + static_cast<ptrdiff_t>(box.begin));
}

// Sorts the box's cells along its axis and returns where to cut them so the
// two halves' squared error is least (the halves' sum^2 / count largest).
size_t BestCut(std::vector<HistogramCell> *cells, const ColourBox &box) {
    SortAlongAxis(cells, box);
    double total = 0, totalSum[3] = {};
    for (size_t i = box.begin; i < box.end; ++i) {
        total += (*cells)[i].count;
        for (int c = 0; c < 3; ++c) totalSum[c] += (*cells)[i].sum[c];
    }
    double left = 0, leftSum[3] = {}, bestScore = -1;
    size_t cut = box.begin + 1;
    for (size_t i = box.begin; i + 1 < box.end; ++i) {
        left += (*cells)[i].count;
        double score = 0;
        for (int c = 0; c < 3; ++c) {
            leftSum[c] += (*cells)[i].sum[c];
            double rightSum = totalSum[c] - leftSum[c];
            score += leftSum[c] * leftSum[c] / left + rightSum * rightSum / (total - left);
        }
        if (score > bestScore) bestScore = score, cut = i + 1;
    }
    return cut;
}

// The box whose error is most (the first of equals), or boxes.size() when
// no box can be split further.
size_t BoxToSplit(const std::vector<ColourBox> &boxes) {
    size_t chosen = boxes.size();
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i].end - boxes[i].begin < 2 || !(boxes[i].error > 0)) continue;
        if (chosen == boxes.size() || boxes[i].error > boxes[chosen].error) chosen = i;
    }
    return chosen;
}

uint32_t MeanColourOf(const std::vector<HistogramCell> &cells, const ColourBox &box) {
    uint64_t count = 0, sum[3] = {};
    for (size_t i = box.begin; i < box.end; ++i) {
        count += cells[i].count;
        for (int c = 0; c < 3; ++c) sum[c] += cells[i].sum[c];
    }
    uint32_t colour = 0xFF000000u;
    for (int c = 0; c < 3; ++c) colour |= static_cast<uint32_t>((sum[c] + count / 2) / count) << (16 - 8 * c);
    return colour;
}

uint32_t BrightnessOf(uint32_t colour) {
    return 77 * (colour >> 16 & 0xFF) + 150 * (colour >> 8 & 0xFF) + 29 * (colour & 0xFF);
}

void SortByBrightness(std::vector<uint32_t> *colours) {
    std::sort(colours->begin(), colours->end(), [](uint32_t a, uint32_t b) {
        return BrightnessOf(a) != BrightnessOf(b) ? BrightnessOf(a) < BrightnessOf(b) : a < b;
    });
}

}  // namespace

std::vector<uint32_t> OptimisedColours(const Picture &picture, uint32_t count) {
    std::vector<uint32_t> colours;
    if (FewColoursOf(picture, count, &colours)) {
        SortByBrightness(&colours);
        return colours;
    }
    std::vector<HistogramCell> cells = HistogramOf(picture);
    std::vector<ColourBox> boxes{BoxOver(cells, 0, cells.size())};
    while (boxes.size() < count) {
        size_t split = BoxToSplit(boxes);
        if (split == boxes.size()) break;
        ColourBox box = boxes[split];
        size_t cut = BestCut(&cells, box);
        boxes[split] = BoxOver(cells, box.begin, cut);
        boxes.push_back(BoxOver(cells, cut, box.end));
    }
    for (const ColourBox &box : boxes) colours.push_back(MeanColourOf(cells, box));
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    SortByBrightness(&colours);
    return colours;
}
