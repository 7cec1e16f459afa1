// Little-endian 16- and 32-bit words in byte buffers: every word of a Quarv
// file, and of the RIFF and BMP files the tools read and write, is stored this
// way whatever the host's byte order. Compilers turn these into single loads
// and stores on little-endian machines.
#pragma once

#include <cstdint>

inline uint32_t LoadLe32(const uint8_t *p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

inline void StoreLe32(uint8_t *p, uint32_t word) {
    p[0] = static_cast<uint8_t>(word);
    p[1] = static_cast<uint8_t>(word >> 8);
    p[2] = static_cast<uint8_t>(word >> 16);
    p[3] = static_cast<uint8_t>(word >> 24);
}

inline uint16_t LoadLe16(const uint8_t *p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

inline void StoreLe16(uint8_t *p, uint16_t half) {
    p[0] = static_cast<uint8_t>(half);
    p[1] = static_cast<uint8_t>(half >> 8);
}
