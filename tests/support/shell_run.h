// Running a command line in a test's folder through sh, as a user would
// type it, with standard output and standard error caught apart.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/temp_dir.h"

struct ShellRun {
    int exitCode;  // -1 when the command did not exit by itself
    std::string out, err;
};

inline ShellRun RunShell(const std::string &command, const TempDir &dir) {
    std::string out = dir.File("run.out"), err = dir.File("run.err");
    std::string line = "cd '" + dir.path + "' && (" + command + ") > '" + out + "' 2> '" + err + "'";
    int status = system(line.c_str());
    std::vector<uint8_t> o = ReadWholeFile(out), e = ReadWholeFile(err);
    return ShellRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(o.begin(), o.end()),
                    std::string(e.begin(), e.end())};
}
