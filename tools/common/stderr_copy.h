// What a tool writes to standard error, kept for a report at its end while
// it still reaches the console the tool was started with: standard error
// becomes a pipe whose reader hands every byte on and keeps a copy. A
// progress line therefore keeps showing in the console during the work.
#pragma once

#include <string>

struct StderrCopy {
    int console = -1;   // standard error as the tool was started, written on to
    int pipeRead = -1;  // standard error's bytes, as the reader takes them
    std::string kept;   // everything read so far; whole only after StopStderrCopy
    void *reader = nullptr;
};

// False, with standard error left as it was, when no pipe can be made.
bool StartStderrCopy(StderrCopy *copy);

// Puts standard error back, waits for the reader to pass on the last bytes,
// and returns everything that was written.
std::string StopStderrCopy(StderrCopy *copy);

// The descriptor of standard error as the tool was started: the console
// while a copy runs, otherwise standard error's own.
int OriginalStderrDescriptor();
