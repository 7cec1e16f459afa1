/*
 * Turns standard error into a pipe while a reader thread copies every byte into StderrCopy::kept
 * and on to a duplicate of the starting descriptor. StartStderrCopy must come first;
 * StopStderrCopy puts the descriptor back, which closes the pipe's only writing end, and joins the
 * reader once it has read to the end. gConsole lets OriginalStderrDescriptor reach the console
 * while the copy runs.
 */
#include "tools/common/stderr_copy.h"

#include <fcntl.h>

#include <cstdio>

#include "tools/common/report_platform.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {
// The console descriptor of the running copy, or -1; being a single global, it records one copy at
// a time.
int gConsole = -1;

#ifdef _WIN32
int Duplicate(int descriptor) { return _dup(descriptor); }
bool DuplicateOnto(int descriptor, int onto) { return _dup2(descriptor, onto) == 0; }
void Close(int descriptor) { _close(descriptor); }
int Read(int descriptor, char *bytes, int count) { return _read(descriptor, bytes, static_cast<unsigned>(count)); }
int Write(int descriptor, const char *bytes, int count) {
    return _write(descriptor, bytes, static_cast<unsigned>(count));
}
int StderrDescriptor() { return _fileno(stderr); }
#else
int Duplicate(int descriptor) { return dup(descriptor); }
// dup2 returns the new descriptor, while _dup2 returns 0, hence the two tests.
bool DuplicateOnto(int descriptor, int onto) { return dup2(descriptor, onto) == onto; }
void Close(int descriptor) { close(descriptor); }
int Read(int descriptor, char *bytes, int count) {
    return static_cast<int>(read(descriptor, bytes, static_cast<size_t>(count)));
}
int Write(int descriptor, const char *bytes, int count) {
    return static_cast<int>(write(descriptor, bytes, static_cast<size_t>(count)));
}
int StderrDescriptor() { return fileno(stderr); }
#endif

void WriteAll(int descriptor, const char *bytes, int count) {
    while (count > 0) {
        int done = Write(descriptor, bytes, count);
        if (done <= 0) return;  // a console that is gone still lets the copy be kept
        bytes += done;
        count -= done;
    }
}

// Runs on the reader thread; a read returns 0 only once every writing end is closed, and
// StopStderrCopy brings that about.
void ReadUntilClosed(void *argument) {
    auto *copy = static_cast<StderrCopy *>(argument);
    char buffer[4096];
    for (;;) {
        int got = Read(copy->pipeRead, buffer, static_cast<int>(sizeof buffer));
        if (got <= 0) return;
        copy->kept.append(buffer, static_cast<size_t>(got));
        if (copy->console >= 0) WriteAll(copy->console, buffer, got);
    }
}

bool MakePipe(int ends[2]) {
#ifdef _WIN32
    // Binary, so the copy holds the lines as written; the console's own
    // descriptor still turns them into the system's line ends.
    return _pipe(ends, 4096, _O_BINARY | _O_NOINHERIT) == 0;
#else
    return pipe(ends) == 0;
#endif
}
}  // namespace

bool StartStderrCopy(StderrCopy *copy) {
    // Flushes first, so bytes already buffered reach the console and not the pipe.
    fflush(stderr);
    int ends[2];
    if (!MakePipe(ends)) return false;
    *copy = StderrCopy{};
    // When duplicating fails, console stays -1: bytes are still kept, just not shown.
    copy->console = Duplicate(StderrDescriptor());
    copy->pipeRead = ends[0];
    copy->reader = StartReaderThread(ReadUntilClosed, copy);
    // Without a reader a full pipe would stop the tool: standard error stays.
    if (!copy->reader || !DuplicateOnto(ends[1], StderrDescriptor())) {
        // Closing the writing end first lets a started reader reach end of file before it is
        // joined.
        Close(ends[1]);
        if (copy->reader) JoinReaderThread(copy->reader);
        Close(ends[0]);
        if (copy->console >= 0) Close(copy->console);
        *copy = StderrCopy{};
        return false;
    }
    Close(ends[1]);  // standard error holds the only writing end, so putting it back ends the reading
    gConsole = copy->console;
    return true;
}

std::string StopStderrCopy(StderrCopy *copy) {
    // Flushes, so buffered bytes still go through the pipe into the copy.
    fflush(stderr);
    if (copy->console >= 0) {
        DuplicateOnto(copy->console, StderrDescriptor());
    } else {
        // With no console to put back, closing standard error drops the last writing end so that
        // the reader can finish.
        Close(StderrDescriptor());
    }
    // Joins before closing pipeRead, since the reader reads from it until then.
    JoinReaderThread(copy->reader);
    Close(copy->pipeRead);
    if (copy->console >= 0) Close(copy->console);
    gConsole = -1;
    std::string kept = std::move(copy->kept);
    *copy = StderrCopy{};
    return kept;
}

int OriginalStderrDescriptor() { return gConsole >= 0 ? gConsole : StderrDescriptor(); }
