#include "tools/common/library_file_lines.h"

#include <cstring>

#include "tools/common/file_failure.h"

namespace {
bool StartsWith(const char *text, const char *start) { return strncmp(text, start, strlen(start)) == 0; }
}  // namespace

std::string FileLineAfterLibraryMessage(const char *text, const std::string &input, const std::string &output) {
    if (!text) return "";
    // The sentence is followed by a list of possible reasons; the one that
    // names another run writing the same output has a colon, not a full stop.
    if (StartsWith(text, "Couldn't create temporary file.")) {
        std::string temp = output + ".tmp";
        return FileFailure("cannot create", temp, ReasonCannotCreate(temp));
    }
    if (StartsWith(text, "Couldn't open input Quarv file.") && !input.empty())
        return FileFailure("cannot open", input, ReasonCannotRead(input));
    return "";
}
