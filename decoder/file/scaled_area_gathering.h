// The scaled areas of a decoded plane, from the marks the plane decoder
// leaves in its block type map: gathered only when a caller asks for the
// map, so decoding pays one byte store per block and nothing more.
#pragma once

#include <cstdint>

#include "quarvdec.h"

// Room for the areas of a map of columns x rows blocks.
uint32_t ScaledAreaCapacity(uint32_t columns, uint32_t rows);

// Lists the marked areas of the map (row stride columns) in raster order
// into areas (ScaledAreaCapacity entries) and turns each mark into
// BLOCK_SCALED. Returns the areas listed; a map without marks gives 0.
uint32_t GatherScaledAreas(uint8_t *types, uint32_t columns, uint32_t rows, QvxBlockArea *areas);
