// OzmInfo's command line as the shell writes it: /#HANDLE, which OzmInfo does
// not need, then the files, each "NAME" or, for a video inside a self-playing
// program, "NAME|OFFSET" with the video's byte offset in the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct InfoFile {
    std::string name;
    uint64_t offset = 0;
};

// The text after the program's name.
std::vector<InfoFile> ParseInfoArguments(const std::string &commandTail);
