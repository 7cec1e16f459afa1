/*
 * Builds the --version text: the tool's line with the build's QUARV_TOOLS_VERSION, then one line
 * per library in the order given.
 */
#include "tools/common/version_text.h"

std::string VersionText(const char *tool, const std::vector<LibraryVersion> &libraries) {
    std::string text = std::string(tool) + " " + QUARV_TOOLS_VERSION + " (Ozm Video Tools)\n";
    for (const LibraryVersion &library : libraries)
        text += std::string(library.name) + " library " + library.version + "\n";
    return text;
}
