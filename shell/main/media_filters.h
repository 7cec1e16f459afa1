#pragma once
// The filter list of the main dialog, also used by the input-file choosers:
// description and pattern pairs, each zero-terminated, ending with an empty text.
#include <string>

std::string MediaFilterList();
