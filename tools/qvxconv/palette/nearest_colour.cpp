/*
 * Finds the palette entry nearest to an RGB colour by squared distance, with candidate lists
 * cached for cubes of colour space. SetNearestColourEntries loads the entries' channels and clears
 * both cell tables, so it must run before any lookup and again after the palette changes.
 * FindSmallCellCandidates builds an 8-level cell's list from its 32-level cell's list, building
 * the larger one on first use. NearestCandidate then scans such a list. NearestEntryByFullSearch
 * compares every entry without using the cache.
 */
#include "tools/qvxconv/palette/nearest_colour.h"

#include <algorithm>

namespace {

// A shift of 5 leaves 3 bits a channel, giving 512 large cells; a shift of 3 leaves 5 bits, giving
// 32768 small cells.
const int32_t kLargeShift = 5, kSmallShift = 3;  // cells of 32 and 8 levels a side

int32_t Square(int32_t v) { return v * v; }

// Squared distances from value to the nearest and the farthest of the cell's
// values low .. high along one channel.
void ChannelReach(int32_t value, int32_t low, int32_t high, int32_t *nearest, int32_t *farthest) {
    *nearest = value < low ? Square(low - value) : value > high ? Square(value - high) : 0;
    *farthest = std::max(Square(value - low), Square(value - high));
}

// The cell's candidates among from (its large cell's, or all entries), kept
// nearest first, equals by entry.
void FindCandidates(const NearestColourSearch &s, uint32_t cell, int32_t shift, const ColourCandidate *from,
                    size_t fromCount, CandidateCells *cells) {
    // The cell index packs the channels' high bits with red highest: at shift 5, cell = r << 6 | g
    // << 3 | b, so each cell's lowest value is its field shifted back up.
    int32_t bits = 8 - shift, mask = (1 << bits) - 1, side = 1 << shift;
    int32_t low[3] = {int32_t(cell >> (2 * bits)) << shift, (int32_t(cell >> bits) & mask) << shift,
                      (int32_t(cell) & mask) << shift};
    // The smallest farthest distance over all entries bounds the answer, because that entry lies
    // within it of every colour in the cell.
    int32_t bound = 0x7FFFFFFF;
    std::vector<ColourCandidate> reach(fromCount);
    for (size_t i = 0; i < fromCount; ++i) {
        uint8_t e = from[i].entry;
        int32_t n[3], f[3];
        ChannelReach(s.red[e], low[0], low[0] + side - 1, &n[0], &f[0]);
        ChannelReach(s.green[e], low[1], low[1] + side - 1, &n[1], &f[1]);
        ChannelReach(s.blue[e], low[2], low[2] + side - 1, &n[2], &f[2]);
        reach[i] = {n[0] + n[1] + n[2], e};
        bound = std::min(bound, f[0] + f[1] + f[2]);
    }
    // An entry whose least distance exceeds the bound is beaten everywhere in the cell, so it is
    // dropped.
    reach.erase(std::remove_if(reach.begin(), reach.end(),
                               [bound](const ColourCandidate &c) { return c.leastDistance > bound; }),
                reach.end());
    // The entries are sorted by least distance so that NearestCandidate can stop early; ties are
    // ordered by entry number.
    std::sort(reach.begin(), reach.end(), [](const ColourCandidate &a, const ColourCandidate &b) {
        return a.leastDistance != b.leastDistance ? a.leastDistance < b.leastDistance : a.entry < b.entry;
    });
    // Each cell keeps a range into one shared candidates vector. A filled cell's count is at least
    // 1 whenever there are entries, since the bounding entry always survives.
    cells->cells[cell] = {static_cast<uint32_t>(cells->candidates.size()), static_cast<uint32_t>(reach.size())};
    cells->candidates.insert(cells->candidates.end(), reach.begin(), reach.end());
}

void ForgetCells(CandidateCells *cells, int32_t shift) {
    // The table holds one range for each cell, 1 << (3 * (8 - shift)) in all, every one cleared.
    cells->cells.assign(size_t{1} << (3 * (8 - shift)), CandidateRange());
    cells->candidates.clear();
}

int32_t DistanceTo(const NearestColourSearch &s, uint8_t e, int32_t red, int32_t green, int32_t blue) {
    return Square(s.red[e] - red) + Square(s.green[e] - green) + Square(s.blue[e] - blue);
}

}  // namespace

void SetNearestColourEntries(NearestColourSearch *search, const std::vector<uint32_t> &palette,
                             const std::vector<uint8_t> &entries) {
    // Only the listed entries are loaded and searched; the channel values of other entries are
    // left as they were.
    search->entries = entries;
    for (uint8_t e : entries) {
        search->red[e] = int32_t(palette[e] >> 16 & 0xFF);
        search->green[e] = int32_t(palette[e] >> 8 & 0xFF);
        search->blue[e] = int32_t(palette[e] & 0xFF);
    }
    ForgetCells(&search->large, kLargeShift);
    ForgetCells(&search->small, kSmallShift);
}

void FindSmallCellCandidates(NearestColourSearch *search, uint32_t cell) {
    // The large cell holding this one: the top 3 of each channel's 5 bits.
    uint32_t large = (cell >> 12) << 6 | (cell >> 7 & 7) << 3 | (cell >> 2 & 7);
    CandidateCells &big = search->large;
    // A count of 0 marks a large cell that has not been filled yet.
    if (big.cells[large].count == 0) {
        std::vector<ColourCandidate> all;
        for (uint8_t e : search->entries) all.push_back({0, e});
        FindCandidates(*search, large, kLargeShift, all.data(), all.size(), &big);
    }
    // Using the large cell's list loses nothing: a small cell's bound is no larger than its large
    // cell's, so any entry pruned there would be pruned here too. The pointer reads the large
    // table while only the small table's vector grows.
    FindCandidates(*search, cell, kSmallShift, big.candidates.data() + big.cells[large].first, big.cells[large].count,
                   &search->small);
}

uint8_t NearestCandidate(const NearestColourSearch &search, const ColourCandidate *candidates, uint32_t count,
                         int32_t red, int32_t green, int32_t blue) {
    // Needs count of at least 1; the first candidate is the one nearest the cell.
    uint8_t best = candidates[0].entry;
    int32_t bestDistance = DistanceTo(search, best, red, green, blue);
    // Candidates further on are no nearer to the cell than this one is.
    for (uint32_t i = 1; i < count && candidates[i].leastDistance <= bestDistance; ++i) {
        int32_t d = DistanceTo(search, candidates[i].entry, red, green, blue);
        // Ties go to the lower entry number.
        if (d < bestDistance || (d == bestDistance && candidates[i].entry < best)) {
            best = candidates[i].entry, bestDistance = d;
        }
    }
    return best;
}

uint8_t NearestEntryByFullSearch(const NearestColourSearch &search, int32_t red, int32_t green, int32_t blue) {
    // Needs at least one entry; ties keep whichever comes first in entries.
    uint8_t best = search.entries[0];
    int32_t bestDistance = DistanceTo(search, best, red, green, blue);
    for (uint8_t e : search.entries) {
        int32_t d = DistanceTo(search, e, red, green, blue);
        if (d < bestDistance) best = e, bestDistance = d;
    }
    return best;
}
