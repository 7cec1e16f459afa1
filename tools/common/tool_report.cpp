/*
 * Ends a tool's report to its window. StartToolReport keeps the window only where the system has
 * tool windows, and then starts copying standard error. EndToolReport stops that copy, lets
 * DecideReportEnd choose, and shows a failure box or posts success. BoxText makes the copied bytes
 * into the box's text. StartToolReport comes first, and EndToolReport once at the tool's end.
 */
#include "tools/common/tool_report.h"

#include <cstdio>

#include "tools/common/report_platform.h"

namespace {
// True for an empty line too, and for a lone "\r" left by a "\r\n" line end.
bool Blank(const std::string &line) { return line.find_first_not_of(" \t\r") == std::string::npos; }

// The tools draw their progress line as "\r" and its state, redrawn in
// place and ended by "\n" before the next message: progress, not a message.
void AddLine(const std::string &line, std::string *text) {
    // line[0] exists here, because Blank is true for an empty line.
    if (Blank(line) || line[0] == '\r') return;
    if (!text->empty()) *text += '\n';
    *text += line;
}
}  // namespace

std::string BoxText(const std::string &written) {
    std::string text;
    size_t start = 0;
    while (start < written.size()) {
        // For "a\n\rb\nc", the lines are "a", "\rb" (dropped) and "c", giving "a\nc". A final "\n"
        // ends the loop without an empty line.
        size_t end = written.find('\n', start);
        if (end == std::string::npos) end = written.size();
        AddLine(written.substr(start, end - start), &text);
        start = end + 1;
    }
    return text;
}

ReportEnd DecideReportEnd(const char *tool, uintptr_t window, int exitCode, const std::string &written) {
    ReportEnd end;
    // Without a window, neither box nor post; the messages have gone to standard error already.
    if (window == 0) return end;
    if (exitCode == 0) {
        end.postWritten = true;
        return end;
    }
    end.box = true;
    end.text = BoxText(written);
    // When nothing showable was written, for example: "quarv stopped with exit status 2."
    if (end.text.empty()) end.text = std::string(tool) + " stopped with exit status " + std::to_string(exitCode) + ".";
    return end;
}

void StartToolReport(ToolReport *report, const char *tool, uintptr_t window) {
    report->tool = tool;
    report->window = SystemHasToolWindows() ? window : 0;
    // If the copy fails to start, the window is still kept: success still posts, and a failure
    // shows the exit-status sentence.
    report->copying = report->window != 0 && StartStderrCopy(&report->copy);
}

int EndToolReport(ToolReport *report, int exitCode) {
    std::string written = report->copying ? StopStderrCopy(&report->copy) : "";
    // Cleared so that a later call does not stop the copy twice.
    report->copying = false;
    ReportEnd end = DecideReportEnd(report->tool, report->window, exitCode, written);
    if (end.box) ShowFailureBox(report->window, report->tool, end.text);
    if (end.postWritten) PostWroteOutput(report->window);
    return exitCode;
}
