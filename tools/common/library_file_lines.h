// The library's messages about files are fixed sentences that name neither
// the file nor the system's reason ("Couldn't create temporary file.", which
// programs may look for); the tools say both in a line of their own after
// the library's.
#pragma once

#include <string>

// The line to add after the library's MSG_ERROR text, or empty. input is the
// Quarv file a mix reads (empty for compressing), output the name asked for.
std::string FileLineAfterLibraryMessage(const char *text, const std::string &input, const std::string &output);
