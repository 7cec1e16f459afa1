// Whether a tool shows its progress: a line rewritten in place is for a
// person watching a terminal, not for a log file or a pipe, unless the user
// asks for it with --progress; --quiet silences it in every case.
#pragma once

#include "tools/common/common_options.h"

bool StandardErrorIsTerminal();

bool ProgressWanted(const CommonOptions &options);
