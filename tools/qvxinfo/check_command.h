// qvxinfo --check FILE...: the strict check of each file, its findings
// printed one a line with their byte offsets.
#pragma once

#include <string>
#include <vector>

// "-" is standard input. Returns the exit code: 1 when a file has an error
// or cannot be read, 0 otherwise (warnings alone included).
int RunStrictChecks(const std::vector<std::string> &names);
