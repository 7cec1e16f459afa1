/*
 * Converts the 44-byte header between bytes and a ContainerHeader: the magic as four raw bytes,
 * then ten little-endian words in the struct's field order.
 */
#include "format/container/container_format.h"

#include <cstring>

void SerializeHeader(const ContainerHeader &h, uint8_t out[kHeaderBytes]) {
    memcpy(out, h.magic, 4);
    const uint32_t words[10] = {h.sizeMinus8, h.frameCount, h.largestFrame, h.capacity,   h.width,
                                h.height,     h.rateNum,    h.rateDen,      h.videoFlags, h.trackCount};
    for (int i = 0; i < 10; ++i) StoreLe32(out + 4 + 4 * i, words[i]);
}

void ParseHeader(const uint8_t in[kHeaderBytes], ContainerHeader *h) {
    memcpy(h->magic, in, 4);
    // Same order as SerializeHeader, so parsing its bytes gives back the same header.
    uint32_t *words[10] = {&h->sizeMinus8, &h->frameCount, &h->largestFrame, &h->capacity,   &h->width,
                           &h->height,     &h->rateNum,    &h->rateDen,      &h->videoFlags, &h->trackCount};
    for (int i = 0; i < 10; ++i) *words[i] = LoadLe32(in + 4 + 4 * i);
}

bool IsKnownRevision(const char magic[4]) {
    // Only QVX followed by one of the letters f through i passes.
    return magic[0] == 'Q' && magic[1] == 'V' && magic[2] == 'X' && magic[3] >= 'f' && magic[3] <= 'i';
}
