/*
 * Returns the last non-blank line of a program's output, without its leading spaces or tabs;
 * output that is all blanks gives an empty string.
 */
#include "tools/ozmbatch/job_output.h"

std::string LastOutputLine(const std::string &output) {
    const char *const kBlanks = " \t\r\n";
    size_t end = output.find_last_not_of(kBlanks);
    if (end == std::string::npos) return "";
    size_t start = output.find_last_of("\r\n", end);
    start = start == std::string::npos ? 0 : start + 1;
    start = output.find_first_not_of(" \t", start);
    return output.substr(start, end + 1 - start);
}
