#include "tools/common/progress_choice.h"

#include <cstdio>

#include "tools/common/stderr_copy.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

// While standard error is copied for a report, the console it is copied to
// decides.
bool StandardErrorIsTerminal() {
#ifdef _WIN32
    return _isatty(OriginalStderrDescriptor()) != 0;
#else
    return isatty(OriginalStderrDescriptor()) != 0;
#endif
}

bool ProgressWanted(const CommonOptions &options) {
    return !options.quiet && (options.progress || StandardErrorIsTerminal());
}
