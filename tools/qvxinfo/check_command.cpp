/*
 * Runs the strict Quarv check on each named file, or on standard input for "-", and prints what it
 * finds. RunStrictChecks tries every name even after a failure. It reads the bytes either through
 * an open file or into memory. PrintFindings turns each finding into one line and ends with a
 * count of errors and warnings.
 */
#include "tools/qvxinfo/check_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/common/container_file.h"
#include "tools/common/standard_input.h"
#include "tools/qvxinfo/strict_check.h"

namespace {
// Prints the findings of one file; false when there is an error among them.
bool PrintFindings(const std::string &name, const std::vector<StrictFinding> &findings) {
    size_t errors = 0;
    for (const StrictFinding &f : findings) {
        printf("%s: byte %llu: %s: %s\n", name.c_str(), static_cast<unsigned long long>(f.offset),
               f.error ? "error" : "warning", f.text.c_str());
        errors += f.error ? 1 : 0;
    }
    // Warnings are whatever findings are not errors, so the two counts always add up to the number
    // of findings.
    printf("%s: %zu errors, %zu warnings\n", name.c_str(), errors, findings.size() - errors);
    return errors == 0;
}

bool CheckStandardInput() {
    std::vector<uint8_t> bytes;
    if (!ReadAllOfStandardInput(&bytes)) {
        fprintf(stderr, "qvxinfo: -: cannot read standard input: %s\n", strerror(errno));
        return false;
    }
    return PrintFindings("-", CheckQuarvFileStrictly(ContainerBytesOfMemory(&bytes)));
}

bool CheckFile(const std::string &name) {
    ContainerFile file{fopen(name.c_str(), "rb"), 0};
    ContainerBytes bytes;
    // A file that fails to open and one whose bytes cannot be set up get the same message. The
    // handle is closed only if it was opened.
    if (!file.file || !ContainerBytesOfFile(&file, &bytes)) {
        fprintf(stderr, "qvxinfo: %s: cannot read: %s\n", name.c_str(), strerror(errno));
        if (file.file) fclose(file.file);
        return false;
    }
    bool clean = PrintFindings(name, CheckQuarvFileStrictly(bytes));
    fclose(file.file);
    return clean;
}
}  // namespace

int RunStrictChecks(const std::vector<std::string> &names) {
    bool clean = true;
    for (const std::string &name : names)
        if (!(name == "-" ? CheckStandardInput() : CheckFile(name))) clean = false;
    return clean ? 0 : 1;
}
