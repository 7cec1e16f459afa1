// The error of an inter-coded reconstruction without building it: the SAD of
// the source block against prediction + difference modulo 256, for 64-byte
// block buffers (8 samples per row, no stride). Results are at most 16320.
#pragma once

#include <cstdint>

uint32_t ReconstructionSadPlain(const uint8_t current[64], const uint8_t prediction[64], const uint8_t difference[64]);
