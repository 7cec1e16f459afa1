// The scheduler's window "Ozm Batch Editor": the shell finds it by that title,
// greets it with an identification message and hands it job lines as copied
// data; the user sees the queue in a list and works it with the buttons.
#pragma once

#include <windows.h>

#include <string>

#include "tools/ozmbatch/batch_queue.h"

struct SchedulerWindow {
    HWND window = nullptr;
    HWND list = nullptr;
    BatchQueue queue;
    std::string toolkitFolder;  // where the programs are, ending in a separator
    std::string startFolder;    // the folder of jobs before any "cd"
    std::string defaultList;    // saved on closing when not empty
};

extern const char kSchedulerTitle[];
extern const char kSchedulerClass[];

bool RegisterSchedulerClass(HINSTANCE instance);
// The window over the scheduler's state, which must outlive it.
HWND CreateSchedulerWindow(HINSTANCE instance, SchedulerWindow *scheduler);
// Replaces the queue's jobs by the lines of a list file and shows them; false,
// having told the user why, when the file cannot be read or a job runs.
bool LoadListInto(SchedulerWindow *scheduler, const std::string &path);
