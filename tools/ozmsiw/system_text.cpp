/*
 * Builds the toolkit's system report as text: versions, the program's folder, the processor limit,
 * memory in whole megabytes, then the kernel report's lines set out in two columns.
 */
#include "tools/ozmsiw/system_text.h"

#include <cstdio>

#include "quarvdec.h"
#include "quarvmake.h"
#include "tools/common/version_text.h"

namespace {

// Whole megabytes, rounded down: 1,572,864 bytes give "1 MB".
std::string Megabytes(uint64_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

// "name level" lines become a column of names and one of levels.
std::string KernelLines(const char *report) {
    std::string lines;
    std::string line;
    for (const char *p = report; *p; ++p) {
        if (*p != '\n') {
            line += *p;
            continue;
        }
        // Name before the first space, level after; a line with no space gives npos + 1, which
        // wraps to 0, so the whole line shows as the level. snprintf cuts rows longer than the
        // 96-byte buffer.
        size_t space = line.find(' ');
        char row[96];
        snprintf(row, sizeof row, "  %-27s %s\n", line.substr(0, space).c_str(), line.substr(space + 1).c_str());
        lines += row;
        line.clear();
    }
    return lines;
}

}  // namespace

std::string SystemText(const SystemFacts &facts) {
    // A count outside 1..32 only reads the limit the encoder's analysis uses.
    const int32_t processors = QuarvMakeSetMaxCPUs(0);
    std::string text = VersionText("Version", {{"quarvmake", QUARVMAKE_VERSION}, {"quarvdec", QUARVDEC_VERSION}});
    text += "Folder: " + facts.folder + "\n";
    text += "Processors usable: " + std::to_string(processors) + "\n";
    text +=
        "Memory: " + Megabytes(facts.physicalBytes) + " physical, " + Megabytes(facts.availableBytes) + " available\n";
    text += "Kernels (instruction set):\n";
    return text + KernelLines(QvxKernelReport());
}
