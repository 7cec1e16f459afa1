// Pattern blocks (BLOCK_PATTERN and scaled pattern areas): two colours and
// one bit per pixel.
//
// Every pixel becomes the nearer of colours A and B (B when halfway). The
// colour written first is the one of the 0 bits and covers at least half of
// the block: A when at least 32 pixels took A, otherwise B with every
// pattern bit inverted. Streams: the 8 row bytes (bit x = pixel x of the
// row, top row first) to the pattern stream, then the two colours.
#pragma once

#include <cstdint>

struct PatternBlockCode {
    uint8_t rows[8];
    uint8_t colors[2];  // [0] for 0 bits, [1] for 1 bits
};

// param: colour A in bits 0..7, colour B in bits 8..15. source: 64 samples,
// 8 per row; reconstruction receives the two-colour block.
void CodePatternBlock(uint32_t param, const uint8_t source[64], uint8_t reconstruction[64], PatternBlockCode *code);

// The two-colour block of a coded pattern (what a decoder shows).
void ExpandPatternBlock(const PatternBlockCode &code, uint8_t block[64]);
