// Number of significant bits of a value: 0 for 0, floor(log2 x) + 1 otherwise.
#pragma once

#include <cstdint>

inline int BitLength(uint32_t x) {
#if defined(__GNUC__)
    return x == 0 ? 0 : 32 - __builtin_clz(x);
#else
    int length = 0;
    while (x != 0) {
        ++length;
        x >>= 1;
    }
    return length;
#endif
}
