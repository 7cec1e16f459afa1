// The machine as the toolkit sees it, as text: what OzmSIw.EXE shows and
// qvxinfo --system prints. The processors usable and the kernels' levels
// come from the libraries themselves; what only the system knows comes in
// SystemFacts, so that the text can be made on any system.
#pragma once

#include <cstdint>
#include <string>

struct SystemFacts {
    uint64_t physicalBytes = 0;   // memory installed
    uint64_t availableBytes = 0;  // memory programs may still have
    std::string folder;           // the toolkit's folder, with its last separator
};

// Lines ending in "\n":
//   Version 0.1.0 (Ozm Video Tools)
//   quarvmake library 0.1.0
//   quarvdec library 0.1.0
//   Folder: /opt/ozm/
//   Processors usable: 8
//   Memory: 16384 MB physical, 9012 MB available
//   Kernels (instruction set):
//     quantiseRow               avx2
//     ...
std::string SystemText(const SystemFacts &facts);
