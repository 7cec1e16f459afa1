// Where a finished output was left when it could not be put under its name
// (an old output that cannot be replaced, a failed rename): the library
// keeps it under the temporary name.
#pragma once

#include <cstdio>
#include <string>

// The sentence saying so, or empty when no temporary file is there.
inline std::string NewFileLeftAsTemporary(const std::string &output) {
    std::string temp = output + ".tmp";
    FILE *f = fopen(temp.c_str(), "rb");
    if (!f) return "";
    fclose(f);
    return "the new file is not '" + output + "'; it was left as '" + temp + "'.";
}
