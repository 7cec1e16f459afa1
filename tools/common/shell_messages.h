// The names the tools and the tool shell share. The shell may include
// nothing of the tools, so its message table (shell/main/messages.h) repeats
// each name, and a test holds the two equal.
#pragma once

// Registered with RegisterWindowMessage; posted to the /# window by a tool
// that has written its output, so that the shell lists the new file.
constexpr char kToolWroteOutputMessageName[] = "OzmVideoToolWroteOutput";
