#pragma once
// The link to the outside batch editor: found by its window title, greeted
// with an identification message, and sent job lines as copied data.
#include <string>

#include "shell/main/shell_state.h"

constexpr unsigned kBatchIdentifyMessage = 18500;  // 0x4844
constexpr intptr_t kBatchIdentifyAnswer = 17476;   // 0x4444
// How long the shell waits for an editor to appear or accept a job.
constexpr uint32_t kBatchWaitMs = 1000;

// The batch editor's window, starting one when none runs; 0 when none answers.
WindowId FindBatchEditor(const Shell &shell);
// Sends one job line; the editor's answer (non-zero: accepted), 0 without editor.
intptr_t SendBatchJob(const Shell &shell, const std::string &job);
// The ToolPanel's "Bat&ch": open a highlighted ".olst" file, else bring up the editor.
void BatchButton(const Shell &shell);
