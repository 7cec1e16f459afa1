#pragma once
// Reads one string-table block (resource type 6) of a Windows executable from
// the file itself, without loading it. The native build uses it where Windows
// would load the executable as a data file.
#include <cstdint>
#include <string>

// Copies up to maxUnits 16-bit units of block `block` (strings 16*(block-1) to
// 16*block-1) of the first language found; the number of units, or -1 when the
// file is no executable or has no such block.
int ReadStringTableBlock(const std::string &path, unsigned block, uint16_t *units, int maxUnits);
