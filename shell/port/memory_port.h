#pragma once
// The system as the tests see it: every call is recorded, answers are
// scripted. Files themselves are real (tests make them in a temporary folder).
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "shell/port/ui_port.h"

struct RecordedBox {
    WindowId owner;
    std::string text, caption;
    unsigned style;
};

struct RecordedShellOpen {
    std::string verb;  // "" for the default verb
    std::string file, folder;
};

struct RecordedMessage {
    WindowId window;
    unsigned message;
    uintptr_t wParam;
    intptr_t lParam;
};

struct RecordedCopyData {
    WindowId window, from;
    uintptr_t tag;
    std::string data;  // without the terminator
    unsigned size;
};

struct FakeWindow {
    WindowId id;
    std::string title;
    intptr_t identAnswer;                  // answer to any sent message
    std::deque<intptr_t> copyDataAnswers;  // then 1
};

struct ScriptedFileDialog {
    bool chosen;
    std::string result;  // may hold zero bytes (a multiple choice)
};

struct MemoryPort {
    std::deque<int> boxAnswers;  // then ANSWER_OK
    std::vector<RecordedBox> boxes;
    std::deque<ScriptedFileDialog> fileDialogs;   // then cancelled
    std::vector<FileDialogRequest> fileRequests;  // pointers valid during the call only
    std::vector<std::string> fileRequestFilters, fileRequestTitles, fileRequestFolders;
    std::string chosenFolder;  // empty: the folder browser is cancelled
    std::vector<std::string> commands;
    std::vector<std::string> failingPrograms;  // commands holding one of these fail
    std::vector<RecordedShellOpen> shellOpens;
    std::vector<std::string> shellVerbsThatWork = {"play", ""};
    std::map<std::string, std::string> profile;  // "section|key" -> value
    std::vector<std::string> profileWrites;      // keys in the order written
    std::string clipboard;
    bool shiftOrCtrl = false;
    std::vector<FakeWindow> windows;
    std::vector<RecordedMessage> sent, posted;
    std::vector<RecordedCopyData> copyData;
    std::vector<WindowId> broughtToFront;
    std::string tempFolder;
    int tempCount = 0;
    std::string currentFolder;
    std::vector<std::string> folderChanges;
    uint32_t clock = 0;
    uint32_t clockStep = 7;  // every reading advances the clock
    std::string selection;
    int waitCursorDepth = 0;
    std::vector<std::string> registeredMessages;  // the name of 0xC000 + index
    int folderListings = 0;                       // refreshes of the main dialog's listing
};

UiPort MemoryUiPort(MemoryPort *port);
// Texts of the MSG_SHOW_NOTICE messages posted so far.
std::vector<std::string> PostedNotices(const MemoryPort &port, unsigned noticeMessage);
