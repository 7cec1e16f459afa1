// The system calls behind a tool's report to the shell's window: a thread to
// read a pipe, the message box and the posted message. Windows has them;
// elsewhere a tool has no window to report to and keeps to standard error.
#pragma once

#include <cstdint>
#include <string>

// True where a tool started with a window reports to it.
bool SystemHasToolWindows();

// Runs run(argument) on a thread of its own; null when none could be started.
void *StartReaderThread(void (*run)(void *), void *argument);
void JoinReaderThread(void *thread);

// The tool's messages in a box with an error icon, owned by window.
void ShowFailureBox(uintptr_t window, const char *caption, const std::string &text);

// Tells window, through the message registered under
// kToolWroteOutputMessageName, that the tool has written its output.
void PostWroteOutput(uintptr_t window);
