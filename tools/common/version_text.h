// What --version prints: the tool's version, which is the toolkit's release
// it was built from, and the version of each library it is built on.
#pragma once

#include <string>
#include <vector>

struct LibraryVersion {
    const char *name;     // "quarvmake"
    const char *version;  // the library header's QUARVMAKE_VERSION
};

// "quarv 0.1.0 (Ozm Video Tools)\nquarvmake library 0.1.0\n"
std::string VersionText(const char *tool, const std::vector<LibraryVersion> &libraries);
