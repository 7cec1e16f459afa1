// The palette entry nearest a colour by exact squared distance in red, green
// and blue, ties going to the lowest entry, fast enough for every pixel.
//
// Colours are grouped in cells. The first colour of a cell to be looked up
// finds the cell's candidates: the entries no farther from the cell than the
// smallest farthest distance of any entry, which include the nearest entry of
// every colour in the cell and every entry tied with it. Small cells (8 levels
// a side) take their candidates from those of the large cell (32 levels) they
// lie in, so few entries are measured per cell; a colour then measures its
// small cell's candidates nearest first and stops at the first one that
// cannot be nearer than the best so far. The answer is the full search's.
#pragma once

#include <cstdint>
#include <vector>

struct ColourCandidate {
    int32_t leastDistance;  // squared, from the entry to the nearest colour of the cell
    uint8_t entry;
};

struct CandidateRange {
    uint32_t first = 0;  // start in candidates
    uint32_t count = 0;  // 0 until found: every cell has a candidate
};

// The candidates of each cell of one size, found when first needed.
struct CandidateCells {
    std::vector<CandidateRange> cells;
    std::vector<ColourCandidate> candidates;
};

struct NearestColourSearch {
    std::vector<uint8_t> entries;  // the entries pixels may map to, ascending
    int32_t red[256] = {}, green[256] = {}, blue[256] = {};
    CandidateCells large, small;
};

// Prepares the search over the entries (ascending, at least one) of palette.
void SetNearestColourEntries(NearestColourSearch *search, const std::vector<uint32_t> &palette,
                             const std::vector<uint8_t> &entries);

// Finds the candidates of the small cell (red >> 3, green >> 3, blue >> 3).
void FindSmallCellCandidates(NearestColourSearch *search, uint32_t cell);

// The nearest of the cell's count (at least two) candidates.
uint8_t NearestCandidate(const NearestColourSearch &search, const ColourCandidate *candidates, uint32_t count,
                         int32_t red, int32_t green, int32_t blue);

// Channels in 0..255. Inline, being called for every pixel: most colours
// meet a cell already found, and many a cell of one candidate.
inline uint8_t NearestEntry(NearestColourSearch *search, int32_t red, int32_t green, int32_t blue) {
    uint32_t cell = uint32_t(red >> 3) << 10 | uint32_t(green >> 3) << 5 | uint32_t(blue >> 3);
    if (search->small.cells[cell].count == 0) FindSmallCellCandidates(search, cell);
    CandidateRange range = search->small.cells[cell];
    const ColourCandidate *candidates = search->small.candidates.data() + range.first;
    if (range.count == 1) return candidates[0].entry;
    return NearestCandidate(*search, candidates, range.count, red, green, blue);
}

// The same by searching every entry: the reference the cells must equal.
uint8_t NearestEntryByFullSearch(const NearestColourSearch &search, int32_t red, int32_t green, int32_t blue);
