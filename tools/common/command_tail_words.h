// The words of a Windows program's command tail (the text after its name),
// as the shell writes it: blank-separated, names with blanks in double quotes.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> SplitCommandTail(const std::string &commandTail);
