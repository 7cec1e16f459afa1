// Renaming 128 small values through a 16-entry table: how a plane's prefix
// decode table gets its symbols from the code positions of its code table.
#pragma once

#include <cstdint>

constexpr int kTranslatedBytes = 128;

// out[i] = table[indices[i]]; every index is below 16.
void TranslateBytesPlain(const uint8_t table[16], const uint8_t indices[kTranslatedBytes],
                         uint8_t out[kTranslatedBytes]);
