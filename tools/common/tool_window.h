// The window a tool reports to: the tool shell starts our tools with a last
// switch /#N, N its main dialog's handle in decimal, so that a failure can be
// shown there rather than vanish with the tool's console.
#pragma once

#include <cstdint>
#include <string>

// True for "/#" followed by a decimal number, with the handle in *window (0:
// no window). The shell writes the handle as a signed number, and a handle
// has 32 bits that count, so "-N" down to -2147483648 is taken sign-extended
// as the system does. False for any other word and for a number out of range.
bool ParseToolWindowSwitch(const std::string &word, uintptr_t *window);

// The window of the last /#N among argv[1..], or 0. A /# whose value is not
// a number names no window; the tools' own parsers decide whether to refuse it.
uintptr_t ToolWindowOfCommandLine(int argc, const char *const *argv);
