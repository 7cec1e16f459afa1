#include "tools/common/progress_choice.h"

#include <cstdio>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

bool StandardErrorIsTerminal() {
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

bool ProgressWanted(const CommonOptions &options) {
    return !options.quiet && (options.progress || StandardErrorIsTerminal());
}
