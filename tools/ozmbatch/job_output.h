// What a failed job's program said last, for the scheduler's list: tools
// write their reason for failing as their last line.
#pragma once

#include <string>

// The last non-blank line of a program's output, trimmed; progress lines
// rewritten in place with CR count as lines of their own.
std::string LastOutputLine(const std::string &output);
