#pragma once
// The private messages posted to the ToolPanel (WM_USER is 0x400).
constexpr unsigned MSG_SHOW_NOTICE = 0x400 + 136;
constexpr unsigned MSG_PLAY_SELECTION = 0x400 + 137;
constexpr unsigned MSG_OPEN_STARTUP_ARGUMENT = 0x400 + 138;
constexpr unsigned MSG_CHECK_VERSION = 0x400 + 139;

// Registered by name, posted to the main dialog by our tools (the /# switch)
// when they have written their output. The tools define the same name in
// tools/common/shell_messages.h, which the shell may not include; a test
// holds the two equal.
constexpr char kToolWroteOutputName[] = "OzmVideoToolWroteOutput";

extern const char kNoticeCaption[];  // "Notice..."
