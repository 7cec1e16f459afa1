// qvxinfo --check: a Quarv file read strictly against its format. Every
// inconsistency found is listed with the byte offset of the word at fault:
// errors for what no writer of Quarv files leaves, warnings for what one may.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "format/container/container_reader.h"

struct StrictFinding {
    bool error;  // false: a warning
    uint64_t offset;
    std::string text;
};

// The findings in the order of their offsets in the file. A file that is
// not a Quarv file, or whose track table or index is cut, gets one error
// and no further checks.
std::vector<StrictFinding> CheckQuarvFileStrictly(const ContainerBytes &bytes);
