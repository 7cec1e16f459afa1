/*
 * Builds the hint added to a refused switch when a file or folder of that word's name exists.
 */
#include "tools/common/switch_or_file.h"

#include <sys/stat.h>

std::string ExistingFileHint(const std::string &word, const std::string &advice) {
    struct stat st;
    if (stat(word.c_str(), &st) != 0) return "";
    const char *kind = S_ISDIR(st.st_mode) ? "folder" : "file";
    return " ('" + word + "' is also an existing " + kind + ": " + advice + ")";
}
