/*
 * Appends word-padded bit strings as arena nodes to a singly linked list, and replays them in
 * order through a front cursor that copies one node per call.
 */
#include "encoder/video/bitstream/inline_bits.h"

#include <cstring>

#include "encoder/video/bitstream/bit_copy.h"
#include "format/bits/bit_reader.h"

bool AddInlineBits(InlineBitsList *list, ScratchArena *arena, const uint8_t *words, size_t bitLength) {
    // Rounds up to whole 32-bit words: 33 bits take 8 bytes.
    const size_t bytes = (bitLength + 31) / 32 * 4;
    void *storage = ScratchArenaTake(arena, sizeof(InlineBitsNode) + bytes);
    if (storage == nullptr) {
        return false;
    }
    InlineBitsNode *node = static_cast<InlineBitsNode *>(storage);
    node->bitLength = static_cast<uint32_t>(bitLength);
    node->next = nullptr;
    // The bits go straight after the node header.
    memcpy(node + 1, words, bytes);
    if (list->last != nullptr) {
        list->last->next = node;
    } else {
        list->first = node;
        // The first node also becomes the front, so copying starts at it.
        list->front = node;
    }
    list->last = node;
    return true;
}

// Needs a node left at the front; the node's storage stays in the arena.
void CopyFrontInlineBits(InlineBitsList *list, BitWriter *writer) {
    const InlineBitsNode *node = list->front;
    BitReader reader;
    BitReaderInit(&reader, node + 1, (node->bitLength + 31) / 32 * 4);
    CopyBits(&reader, writer, node->bitLength);
    list->front = node->next;
}
