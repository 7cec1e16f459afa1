// Entropy of a byte histogram in whole bytes; the rate control and the
// colour-cost estimate both measure content with it.
#pragma once

#include <cstdint>

// Each symbol is charged -log2(count / total) bits, at most 32.
uint32_t HistogramBytes(const uint32_t counts[256], uint32_t total);
