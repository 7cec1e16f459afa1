// Elsewhere than Windows a tool has no window to report to; the reader
// thread remains, so that the standard error copy is the same code there
// and its tests run natively.
#include <thread>

#include "tools/common/report_platform.h"

bool SystemHasToolWindows() { return false; }

void *StartReaderThread(void (*run)(void *), void *argument) {
    // The library's threads say they cannot start by throwing; the report
    // then keeps to standard error.
    try {
        return new std::thread(run, argument);
    } catch (...) {
        return nullptr;
    }
}

void JoinReaderThread(void *thread) {
    auto *reader = static_cast<std::thread *>(thread);
    reader->join();
    delete reader;
}

void ShowFailureBox(uintptr_t, const char *, const std::string &) {}

void PostWroteOutput(uintptr_t) {}
