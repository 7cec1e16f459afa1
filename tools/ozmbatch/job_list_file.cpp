/*
 * Reads and writes whole list files through C stdio in binary mode, so JobListLines and
 * JobListText handle line ends rather than the library. On failure *why gets strerror's text, and
 * *lines is left untouched.
 */
#include "tools/ozmbatch/job_list_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Only spaces and tabs are checked, because a trailing CR has already been removed.
bool IsBlankLine(const std::string &line) { return line.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

std::vector<std::string> JobListLines(const std::string &text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Dropping the CR lets both CR LF and a bare LF end a line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!IsBlankLine(line)) lines.push_back(line);
        // A last line without a line end is still read, because end then equals the text's size.
        start = end + 1;
    }
    return lines;
}

std::string JobListText(const std::vector<std::string> &lines) {
    std::string text;
    for (const std::string &line : lines) text += line + "\r\n";
    return text;
}

bool LoadJobList(const std::string &path, std::vector<std::string> *lines, std::string *why) {
    FILE *file = fopen(path.c_str(), "rb");
    if (!file) {
        *why = strerror(errno);
        return false;
    }
    std::string text;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    bool failed = ferror(file) != 0;
    if (failed) *why = strerror(errno);
    fclose(file);
    if (!failed) *lines = JobListLines(text);
    return !failed;
}

bool SaveJobList(const std::string &path, const std::vector<std::string> &lines, std::string *why) {
    FILE *file = fopen(path.c_str(), "wb");
    if (!file) {
        *why = strerror(errno);
        return false;
    }
    std::string text = JobListText(lines);
    bool written = fwrite(text.data(), 1, text.size(), file) == text.size();
    if (!written) *why = strerror(errno);
    // fclose writes out buffered data, so a failed write may show up only here; a reason set by an
    // earlier failure is kept.
    if (fclose(file) != 0 && written) {
        *why = strerror(errno);
        written = false;
    }
    return written;
}
