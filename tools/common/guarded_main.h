// A tool's main, run so that nothing escapes it: running out of memory, or
// anything else a library throws, ends in a sentence and exit code 1 rather
// than an abort.
#pragma once

#include <cstdio>
#include <new>

template <typename Body>
int RunGuarded(const char *tool, Body body) {
    try {
        return body();
    } catch (const std::bad_alloc &) {
        fprintf(stderr, "%s: not enough memory.\n", tool);
    } catch (...) {
        fprintf(stderr, "%s: stopped by an unexpected error.\n", tool);
    }
    return 1;
}
