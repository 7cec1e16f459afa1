// Run blocks (BLOCK_RUN and scaled run areas): the block read along one of 16
// run patterns, smoothed, and cut into fill and literal runs.
//
// Streams: per run its length - 1 to the run stream and its colours (one for
// a fill, each element for a literal) to the colour stream; a lone last
// element adds its colour only. Inline bits: the 4-bit pattern index, then
// one flag per run (1 = fill).
#pragma once

#include <cstdint>

#include "encoder/video/bitstream/run_segmentation.h"
#include "format/bits/bit_writer.h"
#include "format/video/run_patterns.h"

struct RunBlockCode {
    int pattern;                            // 0..15
    int runCount;                           // at most 64
    uint8_t runValues[kRunSequenceLength];  // length - 1 per run
    uint8_t fillFlags[kRunSequenceLength];  // 1 for a fill run
    int colorCount;                         // at most 64
    uint8_t colors[kRunSequenceLength];
};

// param: threshold in bits 0..7, pattern index in bits 8..11 (higher bits
// ignored). source: 64 samples, 8 per row. reconstruction receives the
// smoothed block as a decoder will show it.
void CodeRunBlock(uint32_t param, const uint8_t source[64], uint8_t reconstruction[64], RunBlockCode *code);

// The block's inline bits: pattern index, then the run flags.
void WriteRunBlockBits(const RunBlockCode &code, BitWriter *writer);
