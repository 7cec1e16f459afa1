/*
 * A plain lookup of 128 indices; the mask keeps any index within the 16-entry table.
 */
#include "dsp/byte_translation.h"

void TranslateBytesPlain(const uint8_t table[16], const uint8_t indices[kTranslatedBytes],
                         uint8_t out[kTranslatedBytes]) {
    for (int i = 0; i < kTranslatedBytes; ++i) {
        out[i] = table[indices[i] & 15];
    }
}
