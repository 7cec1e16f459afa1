#include "tools/qvxconv/palette/nearest_colour.h"

namespace {

const uint32_t kCellUnknown = 0xFFFFFFFFu;
const int32_t kCellSide = 8;  // colours per channel in a cell

uint32_t CellOf(int32_t red, int32_t green, int32_t blue) {
    return uint32_t(red >> 3) << 10 | uint32_t(green >> 3) << 5 | uint32_t(blue >> 3);
}

int32_t Square(int32_t v) { return v * v; }

// Squared distances from value to the nearest and the farthest of the cell's
// values low .. low + 7 along one channel.
void ChannelReach(int32_t value, int32_t low, int32_t *nearest, int32_t *farthest) {
    int32_t high = low + kCellSide - 1;
    *nearest = value < low ? Square(low - value) : value > high ? Square(value - high) : 0;
    *farthest = Square(value - low) > Square(value - high) ? Square(value - low) : Square(value - high);
}

void FindCellCandidates(NearestColourSearch *s, uint32_t cell) {
    int32_t low[3] = {int32_t(cell >> 10) * kCellSide, int32_t(cell >> 5 & 31) * kCellSide,
                      int32_t(cell & 31) * kCellSide};
    int32_t nearest[256], bound = 0x7FFFFFFF;
    for (uint8_t e : s->entries) {
        int32_t n[3], f[3];
        ChannelReach(s->red[e], low[0], &n[0], &f[0]);
        ChannelReach(s->green[e], low[1], &n[1], &f[1]);
        ChannelReach(s->blue[e], low[2], &n[2], &f[2]);
        nearest[e] = n[0] + n[1] + n[2];
        if (f[0] + f[1] + f[2] < bound) bound = f[0] + f[1] + f[2];
    }
    s->cellFirst[cell] = static_cast<uint32_t>(s->candidates.size());
    for (uint8_t e : s->entries) {
        if (nearest[e] <= bound) s->candidates.push_back(e);
    }
    s->cellCount[cell] = static_cast<uint16_t>(s->candidates.size() - s->cellFirst[cell]);
}

int32_t DistanceTo(const NearestColourSearch &s, uint8_t e, int32_t red, int32_t green, int32_t blue) {
    return Square(s.red[e] - red) + Square(s.green[e] - green) + Square(s.blue[e] - blue);
}

}  // namespace

void SetNearestColourEntries(NearestColourSearch *search, const std::vector<uint32_t> &palette,
                             const std::vector<uint8_t> &entries) {
    search->entries = entries;
    for (uint8_t e : entries) {
        search->red[e] = int32_t(palette[e] >> 16 & 0xFF);
        search->green[e] = int32_t(palette[e] >> 8 & 0xFF);
        search->blue[e] = int32_t(palette[e] & 0xFF);
    }
    search->cellFirst.assign(32 * 32 * 32, kCellUnknown);
    search->cellCount.assign(32 * 32 * 32, 0);
    search->candidates.clear();
}

uint8_t NearestEntry(NearestColourSearch *search, int32_t red, int32_t green, int32_t blue) {
    uint32_t cell = CellOf(red, green, blue);
    if (search->cellFirst[cell] == kCellUnknown) FindCellCandidates(search, cell);
    const uint8_t *candidate = search->candidates.data() + search->cellFirst[cell];
    uint8_t best = candidate[0];
    int32_t bestDistance = DistanceTo(*search, best, red, green, blue);
    for (uint16_t i = 1; i < search->cellCount[cell]; ++i) {
        int32_t d = DistanceTo(*search, candidate[i], red, green, blue);
        if (d < bestDistance) best = candidate[i], bestDistance = d;
    }
    return best;
}

uint8_t NearestEntryByFullSearch(const NearestColourSearch &search, int32_t red, int32_t green, int32_t blue) {
    uint8_t best = search.entries[0];
    int32_t bestDistance = DistanceTo(search, best, red, green, blue);
    for (uint8_t e : search.entries) {
        int32_t d = DistanceTo(search, e, red, green, blue);
        if (d < bestDistance) best = e, bestDistance = d;
    }
    return best;
}
