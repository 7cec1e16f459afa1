// Inline bits of blocks (run flags, residue bits, transform coefficients),
// kept in the first pass in four lists in walk order and copied into the
// payload at their block's place in the second pass. Node storage comes from
// the plane's scratch arena.
#pragma once

#include <cstddef>
#include <cstdint>

#include "encoder/video/bitstream/scratch_arena.h"
#include "format/bits/bit_writer.h"

enum InlineListId : int {
    INLINE_RUN = 0,      // run blocks and scaled run areas
    INLINE_RESIDUE = 1,  // residue blocks
    INLINE_INTRA = 2,    // intra blocks and scaled intra areas
    INLINE_INTER = 3,    // inter blocks
};

constexpr int kInlineListCount = 4;

// A node's bits (LSB first, whole words) follow it in the arena.
struct InlineBitsNode {
    uint32_t bitLength;
    InlineBitsNode *next;
};

struct InlineBitsList {
    InlineBitsNode *first;
    InlineBitsNode *last;
    InlineBitsNode *front;  // next to copy in the second pass
};

// Appends the first bitLength bits of words (a word-aligned bit string as a
// BitWriter leaves it). False when the arena cannot hold the node.
bool AddInlineBits(InlineBitsList *list, ScratchArena *arena, const uint8_t *words, size_t bitLength);

// Copies the front node's bits into writer and moves on to the next node.
void CopyFrontInlineBits(InlineBitsList *list, BitWriter *writer);
