// Runs one job's program on a thread of its own, so that the scheduler's
// window stays live while it runs, and tells the window when it has ended.
#pragma once

#include <windows.h>

#include <string>

#include "tools/ozmbatch/batch_queue.h"

// Posted to the window when a job's program has ended or could not start;
// lParam is a JobOutcome the window takes over and deletes.
constexpr UINT kJobEndedMessage = WM_APP + 1;

struct JobOutcome {
    int id = 0;
    bool started = false;
    DWORD exitCode = 0;
    std::string output;   // what the program wrote to its standard output and error, the end of it
    std::string failure;  // why it could not start
};

// False when no thread could be made; the job then did not start.
bool StartJobWorker(HWND window, const JobStart &start);
