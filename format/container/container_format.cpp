#include "format/container/container_format.h"

#include <cstring>

void PutWord(uint8_t *p, uint32_t word) {
    p[0] = static_cast<uint8_t>(word);
    p[1] = static_cast<uint8_t>(word >> 8);
    p[2] = static_cast<uint8_t>(word >> 16);
    p[3] = static_cast<uint8_t>(word >> 24);
}

uint32_t GetWord(const uint8_t *p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void SerializeHeader(const ContainerHeader &h, uint8_t out[kHeaderBytes]) {
    memcpy(out, h.magic, 4);
    const uint32_t words[10] = {h.sizeMinus8, h.frameCount, h.largestFrame, h.capacity, h.width,
                                h.height,     h.rateNum,    h.rateDen,      h.videoFlags, h.trackCount};
    for (int i = 0; i < 10; ++i) PutWord(out + 4 + 4 * i, words[i]);
}

void ParseHeader(const uint8_t in[kHeaderBytes], ContainerHeader *h) {
    memcpy(h->magic, in, 4);
    uint32_t *words[10] = {&h->sizeMinus8, &h->frameCount, &h->largestFrame, &h->capacity, &h->width,
                           &h->height,     &h->rateNum,    &h->rateDen,      &h->videoFlags, &h->trackCount};
    for (int i = 0; i < 10; ++i) *words[i] = GetWord(in + 4 + 4 * i);
}

bool IsKnownRevision(const char magic[4]) {
    return magic[0] == 'Q' && magic[1] == 'V' && magic[2] == 'X' && magic[3] >= 'f' && magic[3] <= 'i';
}
