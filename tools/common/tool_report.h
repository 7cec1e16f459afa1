// A tool's report to the window that started it (/#N, see tool_window.h):
// on a failure, its messages in a box owned by that window; on success, a
// posted message that its output is written. Without a window, or where the
// system has no windows, the messages go to standard error as they come.
#pragma once

#include <cstdint>
#include <string>

#include "tools/common/stderr_copy.h"

struct ToolReport {
    const char *tool = "";  // the box's caption
    uintptr_t window = 0;   // 0: no window, standard error only
    bool copying = false;   // standard error is kept for the box
    StderrCopy copy;
};

// What the report does at the tool's end.
struct ReportEnd {
    bool box = false;  // show text in a failure box
    std::string text;
    bool postWritten = false;  // tell the window the output is written
};

// Starts keeping standard error when the tool reports to a window.
void StartToolReport(ToolReport *report, const char *tool, uintptr_t window);

// Shows or posts what DecideReportEnd says; returns exitCode.
int EndToolReport(ToolReport *report, int exitCode);

// For a tool with a window: a failure (any exit status but 0) shows what it
// wrote to standard error, a success posts.
ReportEnd DecideReportEnd(const char *tool, uintptr_t window, int exitCode, const std::string &written);

// Standard error's bytes as a box shows them: progress lines (those that
// start with "\r") and blank lines are dropped, and each line ends with "\n"
// but the last.
std::string BoxText(const std::string &written);
