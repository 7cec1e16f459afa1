// Palettes kept in files: the colour table of a BMP of 8 bits or fewer, a
// RIFF palette ("PAL " with a "data" chunk holding a LOGPALETTE), a JASC-PAL
// text and the global colour table of a GIF. Files are told apart by their
// first bytes, not by their names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// False with the reason (a phrase such as "its colour table is cut short")
// when data is none of the four or is damaged. The palette's entries are
// opaque pixels (0xFFRRGGBB), 1 to 256 of them.
bool ParsePaletteFile(const uint8_t *data, size_t size, std::vector<uint32_t> *palette, std::string *reason);

// Reads and parses the file; false with a sentence naming it.
bool ReadPaletteFile(const std::string &name, std::vector<uint32_t> *palette, std::string *error);
