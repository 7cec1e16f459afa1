/*
 * Turns the marks the plane decoder leaves on the first block of each scaled area into a list of 2
 * x 2 areas, in one raster pass over the type map. There is room for one area per full 2 x 2 of
 * blocks: a 5 x 3 map has room for 2.
 */
#include "decoder/file/scaled_area_gathering.h"

#include "decoder/video/plane_decoder.h"
#include "format/video/block_types.h"

uint32_t ScaledAreaCapacity(uint32_t columns, uint32_t rows) { return (columns / 2) * (rows / 2); }

uint32_t GatherScaledAreas(uint8_t *types, uint32_t columns, uint32_t rows, QvxBlockArea *areas) {
    uint32_t count = 0;
    const uint32_t capacity = ScaledAreaCapacity(columns, rows);
    for (uint32_t row = 0; row < rows; ++row) {
        uint8_t *line = types + static_cast<size_t>(row) * columns;
        for (uint32_t column = 0; column < columns; ++column) {
            if ((line[column] & kScaledAreaMark) == 0) continue;
            // The decoder marks only areas that fit, at most one per 2 x 2.
            if (count < capacity) {
                areas[count++] = QvxBlockArea{column, row, 2, 2, uint32_t{line[column] & ~kScaledAreaMark & 0xffu}};
            }
            // The mark is cleared even when the list is already full.
            line[column] = BLOCK_SCALED;
        }
    }
    return count;
}
