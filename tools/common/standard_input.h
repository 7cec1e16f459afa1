// Standard input as a whole, for tools that take "-" for an input file.
#pragma once

#include <cstdint>
#include <vector>

// Reads standard input to its end in binary mode; false when a read fails.
bool ReadAllOfStandardInput(std::vector<uint8_t> *bytes);
