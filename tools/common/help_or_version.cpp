/*
 * Prints usage, else the version text, when asked, and says whether either was answered.
 */
#include "tools/common/help_or_version.h"

#include <cstdio>

bool AnswerHelpOrVersion(const CommonOptions &options, const char *usage, const std::string &versionText) {
    if (options.help)
        fputs(usage, stdout);
    else if (options.version)
        fputs(versionText.c_str(), stdout);
    return options.help || options.version;
}
