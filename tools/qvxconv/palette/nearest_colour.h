// The palette entry nearest a colour by exact squared distance in red, green
// and blue, ties going to the lowest entry, fast enough for every pixel.
//
// Colours are grouped in cells of 8x8x8; the first colour of a cell to be
// looked up finds the entries that can be nearest anywhere in the cell (those
// no farther from the cell than the smallest farthest distance of any entry),
// and every colour of the cell then searches only those. The true nearest
// entry and every entry tied with it are always among them, and they are
// searched in entry order, so the answer is the full search's.
#pragma once

#include <cstdint>
#include <vector>

struct NearestColourSearch {
    std::vector<uint8_t> entries;  // the entries pixels may map to, ascending
    int32_t red[256] = {}, green[256] = {}, blue[256] = {};
    std::vector<uint32_t> cellFirst;  // per cell: start in candidates; all ones until found
    std::vector<uint16_t> cellCount;  // per cell: number of candidates
    std::vector<uint8_t> candidates;
};

// Prepares the search over the entries (ascending, at least one) of palette.
void SetNearestColourEntries(NearestColourSearch *search, const std::vector<uint32_t> &palette,
                             const std::vector<uint8_t> &entries);

// Channels in 0..255.
uint8_t NearestEntry(NearestColourSearch *search, int32_t red, int32_t green, int32_t blue);

// The same by searching every entry: the reference the cells must equal.
uint8_t NearestEntryByFullSearch(const NearestColourSearch &search, int32_t red, int32_t green, int32_t blue);
