// A tool's main run guarded (guarded_main.h) and reported to the window of
// its /#N switch (tool_report.h), so that every message, the guard's too,
// reaches the failure box.
#pragma once

#include "tools/common/guarded_main.h"
#include "tools/common/tool_report.h"
#include "tools/common/tool_window.h"

template <typename Body>
int RunReported(const char *tool, int argc, char **argv, Body body) {
    ToolReport report;
    StartToolReport(&report, tool, ToolWindowOfCommandLine(argc, argv));
    return EndToolReport(&report, RunGuarded(tool, body));
}
