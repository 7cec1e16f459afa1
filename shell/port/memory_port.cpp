/*
 * Fills a UiPort with functions over one MemoryPort. Each call appends what it was asked to a
 * record list, then answers from scripted state. Queues such as boxAnswers, fileDialogs and each
 * window's copyDataAnswers are taken front first and fall back to a fixed answer once empty. Open
 * and save share one function, hence one queue and one set of records.
 */
#include "shell/port/memory_port.h"

#include <cstring>

#include "shell/util/pe_strings.h"
#include "shell/util/text.h"

namespace {

MemoryPort &Port(void *context) { return *static_cast<MemoryPort *>(context); }

// Copies at most size - 1 characters and always ends with a zero: with size 4, "abcdef" becomes
// "abc".
void CopyOut(const std::string &text, char *out, unsigned size) {
    size_t n = text.size() < size - 1 ? text.size() : size - 1;
    memcpy(out, text.data(), n);
    out[n] = 0;
}

int MessageBoxCall(void *c, WindowId owner, const char *text, const char *caption, unsigned style) {
    MemoryPort &p = Port(c);
    // The box is recorded before the answer is picked; with no answers left every box reads as OK.
    p.boxes.push_back({owner, text, caption, style});
    if (p.boxAnswers.empty()) return ANSWER_OK;
    int answer = p.boxAnswers.front();
    p.boxAnswers.pop_front();
    return answer;
}

bool FileDialog(void *c, FileDialogRequest *request) {
    MemoryPort &p = Port(c);
    p.fileRequests.push_back(*request);
    std::string filter;
    // Joins the pairs with bars up to the empty text: "Text", "*.txt" gives "Text|*.txt|"; a null
    // filter gives an empty string.
    for (const char *f = request->filter; f && *f; f += strlen(f) + 1) filter += std::string(f) + "|";
    p.fileRequestFilters.push_back(filter);
    p.fileRequestTitles.push_back(request->title ? request->title : "");
    p.fileRequestFolders.push_back(request->initialFolder ? request->initialFolder : "");
    // No scripted dialog left reads as cancelled; the request is already recorded by then.
    if (p.fileDialogs.empty()) return false;
    ScriptedFileDialog answer = p.fileDialogs.front();
    p.fileDialogs.pop_front();
    if (!answer.chosen) return false;
    // The result ends with two zero bytes, like the system's.
    size_t n = answer.result.size() < request->bufferSize - 2 ? answer.result.size() : request->bufferSize - 2;
    memcpy(request->buffer, answer.result.data(), n);
    request->buffer[n] = 0;
    request->buffer[n + 1] = 0;
    return true;
}

bool ChooseFolder(void *c, WindowId, const char *, char *path) {
    MemoryPort &p = Port(c);
    if (p.chosenFolder.empty()) return false;
    CopyOut(p.chosenFolder, path, 256);
    return true;
}

unsigned StartProcess(void *c, const char *command) {
    MemoryPort &p = Port(c);
    p.commands.push_back(command);
    // A program counts as failing when its name appears anywhere in the command line.
    for (const std::string &program : p.failingPrograms) {
        if (strstr(command, program.c_str())) return 2;  // "file not found"
    }
    // 33 is the smallest value the 32-or-less failure rule counts as started.
    return 33;
}

bool ShellOpen(void *c, WindowId, const char *verb, const char *file, const char *folder) {
    MemoryPort &p = Port(c);
    // A null verb is recorded as the empty text, which the default list of working verbs accepts
    // along with "play".
    std::string v = verb ? verb : "";
    p.shellOpens.push_back({v, file, folder});
    for (const std::string &works : p.shellVerbsThatWork) {
        if (works == v) return true;
    }
    return false;
}

// Section "a" and key "b" share one map key, "a|b".
std::string ProfileKey(const char *section, const char *key) { return std::string(section) + "|" + key; }

void ProfileString(void *c, const char *section, const char *key, const char *fallback, char *out, unsigned size) {
    MemoryPort &p = Port(c);
    auto found = p.profile.find(ProfileKey(section, key));
    CopyOut(found == p.profile.end() ? std::string(fallback) : found->second, out, size);
}

int ProfileInt(void *c, const char *section, const char *key, int fallback) {
    MemoryPort &p = Port(c);
    auto found = p.profile.find(ProfileKey(section, key));
    // atoi takes the leading digits, so "12px" reads 12 and text without a number reads 0; only an
    // absent key gives the fallback.
    return found == p.profile.end() ? fallback : atoi(found->second.c_str());
}

void WriteProfileString(void *c, const char *section, const char *key, const char *value) {
    MemoryPort &p = Port(c);
    p.profile[ProfileKey(section, key)] = value;
    p.profileWrites.push_back(key);
}

bool CopyToClipboard(void *c, const char *text) {
    Port(c).clipboard = text;
    return true;
}

bool ShiftOrCtrlHeld(void *c) { return Port(c).shiftOrCtrl; }

WindowId FindTopWindow(void *c, WindowId after, const char *title) {
    MemoryPort &p = Port(c);
    // Matching starts after the window whose id is after, skipping that window itself: with
    // windows 5 and 9 both titled "x", after 0 finds 5, after 5 finds 9, after 9 finds 0.
    bool passed = after == 0;
    for (const FakeWindow &w : p.windows) {
        if (passed && w.title == title) return w.id;
        if (w.id == after) passed = true;
    }
    return 0;
}

FakeWindow *WindowById(MemoryPort &p, WindowId id) {
    for (FakeWindow &w : p.windows) {
        if (w.id == id) return &w;
    }
    return nullptr;
}

intptr_t SendMessageCall(void *c, WindowId window, unsigned message, uintptr_t wParam, intptr_t lParam) {
    MemoryPort &p = Port(c);
    p.sent.push_back({window, message, wParam, lParam});
    FakeWindow *w = WindowById(p, window);
    // Every message to a known window gets that window's fixed identAnswer; an unknown window
    // answers 0.
    return w ? w->identAnswer : 0;
}

intptr_t SendCopyData(void *c, WindowId window, WindowId from, uintptr_t tag, const void *data, unsigned size) {
    MemoryPort &p = Port(c);
    // The data is read as zero-terminated text, so the record stops at its first zero byte while
    // size keeps the count passed.
    p.copyData.push_back({window, from, tag, static_cast<const char *>(data), size});
    FakeWindow *w = WindowById(p, window);
    if (!w) return 0;
    // A known window with no scripted answers left answers 1; an unknown one answers 0 and
    // consumes nothing.
    if (w->copyDataAnswers.empty()) return 1;
    intptr_t answer = w->copyDataAnswers.front();
    w->copyDataAnswers.pop_front();
    return answer;
}

void BringToFront(void *c, WindowId window) { Port(c).broughtToFront.push_back(window); }

void PostMessageCall(void *c, WindowId window, unsigned message, uintptr_t wParam, intptr_t lParam) {
    Port(c).posted.push_back({window, message, wParam, lParam});
}

bool MakeTempFile(void *c, char *path) {
    MemoryPort &p = Port(c);
    std::string name = p.tempFolder;
    AddBackslash(&name);
    // The counter is raised before use, so the first name is numbered 1 and each call gives a new
    // one.
    name += Format("tmp%04X.tmp", ++p.tempCount);
    CopyOut(name, path, 260);
    return true;
}

int LoadStringBlock(void *, const char *path, unsigned block, uint16_t *units, int maxUnits) {
    return ReadStringTableBlock(path, block, units, maxUnits);
}

void SetCurrentFolder(void *c, const char *folder) {
    MemoryPort &p = Port(c);
    p.currentFolder = folder;
    p.folderChanges.push_back(folder);
}

uint32_t Milliseconds(void *c) {
    MemoryPort &p = Port(c);
    // The clock is advanced before it is read: with the default step of 7 the readings go 7, 14,
    // 21.
    p.clock += p.clockStep;
    return p.clock;
}

void FetchSelection(void *c, char *out, unsigned size) { CopyOut(Port(c).selection, out, size); }

// A depth rather than a flag, so tests can check that each on was matched by an off.
void ShowWaitCursor(void *c, bool on) { Port(c).waitCursorDepth += on ? 1 : -1; }

// The system's registered messages start at 0xC000; one name, one message.
unsigned RegisterMessage(void *c, const char *name) {
    // A name's index is its offset from 0xC000: the first new name gets 0xC000, the next 0xC001,
    // and asking for the first again returns 0xC000 without adding it.
    std::vector<std::string> &names = Port(c).registeredMessages;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return 0xC000 + static_cast<unsigned>(i);
    }
    names.push_back(name);
    return 0xC000 + static_cast<unsigned>(names.size() - 1);
}

void RefreshFolderListing(void *c) { ++Port(c).folderListings; }

}  // namespace

UiPort MemoryUiPort(MemoryPort *port) {
    UiPort ui;
    ui.context = port;
    ui.messageBox = MessageBoxCall;
    ui.openFileDialog = FileDialog;
    ui.saveFileDialog = FileDialog;
    ui.chooseFolder = ChooseFolder;
    ui.startProcess = StartProcess;
    ui.shellOpen = ShellOpen;
    ui.profileString = ProfileString;
    ui.profileInt = ProfileInt;
    ui.writeProfileString = WriteProfileString;
    ui.copyToClipboard = CopyToClipboard;
    ui.shiftOrCtrlHeld = ShiftOrCtrlHeld;
    ui.findTopWindow = FindTopWindow;
    ui.sendMessage = SendMessageCall;
    ui.sendCopyData = SendCopyData;
    ui.bringToFront = BringToFront;
    ui.postMessage = PostMessageCall;
    ui.makeTempFile = MakeTempFile;
    ui.loadStringBlock = LoadStringBlock;
    ui.setCurrentFolder = SetCurrentFolder;
    ui.milliseconds = Milliseconds;
    ui.fetchSelection = FetchSelection;
    ui.showWaitCursor = ShowWaitCursor;
    ui.registerMessage = RegisterMessage;
    ui.refreshFolderListing = RefreshFolderListing;
    return ui;
}

std::vector<std::string> PostedNotices(const MemoryPort &port, unsigned noticeMessage) {
    std::vector<std::string> texts;
    for (const RecordedMessage &m : port.posted) {
        // lParam is read as zero-terminated text, so it must still point to live text when this
        // runs; each match is copied out.
        if (m.message == noticeMessage) texts.push_back(reinterpret_cast<const char *>(m.lParam));
    }
    return texts;
}
