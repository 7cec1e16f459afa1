#include "tools/ozmana/core/block_type_colours.h"

const ChartColour kBlockTypeColours[QVXD_BLOCK_TYPES] = {
    {208, 208, 208},  // skip
    {255, 160, 0},    // scaled
    {96, 176, 255},   // motion
    {160, 96, 224},   // run
    {0, 184, 176},    // residue
    {224, 40, 40},    // intra
    {248, 232, 64},   // fill
    {32, 64, 192},    // inter
    {248, 128, 208},  // pattern
    {128, 72, 24},    // raw
};

ChartColour BlockTypeColour(int type) {
    return type >= 0 && type < QVXD_BLOCK_TYPES ? kBlockTypeColours[type] : kUnknownBlockColour;
}
