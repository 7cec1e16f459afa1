// --help and --version are answered before anything else is looked at, on
// standard output, with exit status 0.
#pragma once

#include <string>

#include "tools/common/common_options.h"

// True when one of them was asked, and answered.
bool AnswerHelpOrVersion(const CommonOptions &options, const char *usage, const std::string &versionText);
