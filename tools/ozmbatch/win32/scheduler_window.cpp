/*
 * Runs the scheduler's window over a SchedulerWindow record whose pointer is stored at
 * WM_NCCREATE. Job lines arrive as WM_COPYDATA and join the queue; Advance asks the queue for the
 * next job and starts a worker thread for it, and the worker's kJobEndedMessage records the result
 * and calls Advance again, so jobs run one after another. The buttons reorder, remove, pause, save
 * and load through the queue's functions, ShowQueue redrawing after each change, and closing saves
 * the unfinished jobs when a default list is set.
 */
#include "tools/ozmbatch/win32/scheduler_window.h"

#include <commdlg.h>

#include "tools/ozmbatch/job_list_file.h"
#include "tools/ozmbatch/job_output.h"
#include "tools/ozmbatch/win32/job_worker.h"

const char kSchedulerTitle[] = "Ozm Batch Editor";
const char kSchedulerClass[] = "OzmBatchEditor";

namespace {

// The shell's greeting and the answer that tells it a batch editor listens.
constexpr UINT kIdentifyMessage = 18500;    // 0x4844
constexpr LRESULT kIdentifyAnswer = 17476;  // 0x4444
// Copied data of this kind is one zero-terminated job line.
constexpr ULONG_PTR kJobLineData = 1;

// Identifiers run from 100 in this order, ID_LIST 100 to ID_LOAD 107; a button's identifier is the
// code its WM_COMMAND carries.
enum ControlId {
    ID_LIST = 100,
    ID_RUN,
    ID_PAUSE,
    ID_MOVE_UP,
    ID_MOVE_DOWN,
    ID_REMOVE,
    ID_SAVE,
    ID_LOAD,
};

struct ButtonSpec {
    int id;
    const char *text;
};

// The order here is the buttons' top-to-bottom order in Layout.
const ButtonSpec kButtons[] = {
    {ID_RUN, "&Run"},         {ID_PAUSE, "&Pause after current"},
    {ID_MOVE_UP, "Move &up"}, {ID_MOVE_DOWN, "Move &down"},
    {ID_REMOVE, "Re&move"},   {ID_SAVE, "&Save..."},
    {ID_LOAD, "&Load..."},
};

constexpr int kMargin = 8, kButtonWidth = 150, kButtonHeight = 26, kButtonGap = 6;
// Pairs of description and pattern, each zero-terminated, the whole ending in an extra zero as the
// file dialogs require.
const char kListFilter[] = "Ozm batch lists (*.olst)\0*.olst\0All files (*.*)\0*.*\0";

SchedulerWindow *StateOf(HWND window) {
    return reinterpret_cast<SchedulerWindow *>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

void Tell(HWND window, const std::string &text) {
    MessageBoxA(window, text.c_str(), kSchedulerTitle, MB_OK | MB_ICONEXCLAMATION);
}

int SelectedIndex(const SchedulerWindow &s) { return static_cast<int>(SendMessageA(s.list, LB_GETCURSEL, 0, 0)); }

// The list shows the queue again, the selection kept where it was put.
void ShowQueue(SchedulerWindow *s, int selected) {
    // Redrawing is held off while the list is refilled; the widest entry, measured in the list's
    // own font, sets the horizontal scroll range. A selected index of -1 leaves nothing selected.
    SendMessageA(s->list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(s->list, LB_RESETCONTENT, 0, 0);
    HDC dc = GetDC(s->list);
    HGDIOBJ font = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(s->list, WM_GETFONT, 0, 0)));
    LONG widest = 0;
    for (const BatchJob &job : s->queue.jobs) {
        std::string entry = JobListEntry(job);
        SendMessageA(s->list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
        SIZE size = {};
        GetTextExtentPoint32A(dc, entry.c_str(), static_cast<int>(entry.size()), &size);
        if (size.cx > widest) widest = size.cx;
    }
    SelectObject(dc, font);
    ReleaseDC(s->list, dc);
    SendMessageA(s->list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + 2 * kMargin), 0);
    SendMessageA(s->list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    SendMessageA(s->list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(s->list, nullptr, TRUE);
}

// Starts the next job's program if the queue runs and none is running.
void Advance(SchedulerWindow *s) {
    // A job whose thread cannot be made is marked failed and the next is tried; the loop stops at
    // the first worker started, so each call starts at most one.
    JobStart start;
    while (TakeNextJob(&s->queue, s->toolkitFolder, s->startFolder, &start)) {
        if (StartJobWorker(s->window, start)) break;
        FailJob(&s->queue, start.id, "cannot start a thread to run the job");
    }
    ShowQueue(s, SelectedIndex(*s));
}

// The outcome is freed here; a started program is judged by its exit code and last output line,
// one that never started by its failure text. Advance then starts the next job.
void JobEnded(SchedulerWindow *s, JobOutcome *outcome) {
    if (outcome->started)
        FinishJob(&s->queue, outcome->id, outcome->exitCode, LastOutputLine(outcome->output));
    else
        FailJob(&s->queue, outcome->id, outcome->failure);
    delete outcome;
    Advance(s);
}

LRESULT TakeJobLine(SchedulerWindow *s, const COPYDATASTRUCT *data) {
    // Only data of the job-line kind is taken; the answer to the sender is 0 when refused and 1
    // when the line was queued.
    if (data->dwData != kJobLineData || !data->lpData) return 0;
    const char *text = static_cast<const char *>(data->lpData);
    // The line ends at its first zero or at cbData, whichever comes first, so unterminated data is
    // not read past its end: the 5 bytes a, b, c, zero, x give "abc".
    size_t length = 0;
    while (length < data->cbData && text[length]) ++length;
    EnqueueJob(&s->queue, std::string(text, length));
    Advance(s);
    return 1;
}

bool ChooseListFile(HWND owner, bool saving, std::string *path) {
    char name[MAX_PATH] = {};
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = kListFilter;
    dialog.lpstrFile = name;
    dialog.nMaxFile = sizeof name;
    dialog.lpstrDefExt = "olst";
    // Saving asks before overwriting and loading accepts only an existing file; lpstrDefExt adds
    // .olst to a name typed without an extension.
    dialog.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | (saving ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    BOOL chosen = saving ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog);
    if (chosen) *path = name;
    return chosen != FALSE;
}

void SaveList(SchedulerWindow *s) {
    std::string path, why;
    if (!ChooseListFile(s->window, true, &path)) return;
    if (!SaveJobList(path, AllJobLines(s->queue), &why)) Tell(s->window, "Cannot write " + path + ": " + why);
}

void LoadList(SchedulerWindow *s) {
    std::string path;
    if (!ChooseListFile(s->window, false, &path)) return;
    LoadListInto(s, path);
}

void MoveSelected(SchedulerWindow *s, int step) {
    int selected = SelectedIndex(*s);
    // The selection follows the job only when MoveJob reports a move: index 2 moved up becomes 1;
    // with nothing selected, -1 passes through and nothing stays selected.
    if (selected >= 0 && MoveJob(&s->queue, static_cast<size_t>(selected), step)) selected += step;
    ShowQueue(s, selected);
}

void RemoveSelected(SchedulerWindow *s) {
    int selected = SelectedIndex(*s);
    if (selected < 0) return;
    if (!RemoveJob(&s->queue, static_cast<size_t>(selected))) {
        Tell(s->window, "The job is running; it can be removed once it has ended.");
        return;
    }
    // The selection keeps its index, pulled back to the new last job: removing index 4 of 5 jobs
    // selects 3, and removing the only job gives -1, no selection.
    int last = static_cast<int>(s->queue.jobs.size()) - 1;
    ShowQueue(s, selected > last ? last : selected);
}

void OnCommand(SchedulerWindow *s, int id) {
    switch (id) {
    case ID_RUN:
        // Advance is what starts a job now; otherwise the next start would wait for a job to end.
        // Pause starts and stops nothing here.
        RunQueue(&s->queue);
        Advance(s);
        break;
    case ID_PAUSE: PauseAfterCurrentJob(&s->queue); break;
    case ID_MOVE_UP:
    case ID_MOVE_DOWN: MoveSelected(s, id == ID_MOVE_UP ? -1 : +1); break;
    case ID_REMOVE: RemoveSelected(s); break;
    case ID_SAVE: SaveList(s); break;
    case ID_LOAD: LoadList(s); break;
    }
}

HWND MakeControl(HWND parent, const char *kind, const char *text, DWORD style, int id) {
    // Controls are made with zero size; Layout places them on WM_SIZE.
    HWND control = CreateWindowExA(0, kind, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 0, 0, 0, 0, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return control;
}

void MakeControls(SchedulerWindow *s) {
    s->list = MakeControl(s->window, "LISTBOX", "",
                          WS_BORDER | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, ID_LIST);
    for (const ButtonSpec &button : kButtons) MakeControl(s->window, "BUTTON", button.text, BS_PUSHBUTTON, button.id);
}

// The list fills the window; the buttons stand in a column on its right.
void Layout(HWND window, int width, int height) {
    // The button column's left edge: with a client width of 744 it is 744 - 8 - 150 = 586, and the
    // list is 586 - 16 = 570 wide. Buttons stand 26 + 6 = 32 pixels apart.
    int column = width - kMargin - kButtonWidth;
    MoveWindow(GetDlgItem(window, ID_LIST), kMargin, kMargin, column - 2 * kMargin, height - 2 * kMargin, TRUE);
    int top = kMargin;
    for (const ButtonSpec &button : kButtons) {
        MoveWindow(GetDlgItem(window, button.id), column, top, kButtonWidth, kButtonHeight, TRUE);
        top += kButtonHeight + kButtonGap;
    }
}

void OnClose(SchedulerWindow *s) {
    std::string why;
    // A failed write of the default list is reported, but the window closes all the same.
    if (!s->defaultList.empty() && !SaveJobList(s->defaultList, UnfinishedJobLines(s->queue), &why))
        Tell(s->window, "Cannot write " + s->defaultList + ": " + why);
    DestroyWindow(s->window);
}

LRESULT CALLBACK SchedulerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The record's pointer arrives with WM_NCCREATE and goes into the window's user data; messages
    // before it find no record and get default handling.
    if (message == WM_NCCREATE) {
        auto *create = reinterpret_cast<CREATESTRUCTA *>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        return DefWindowProcA(window, message, wParam, lParam);
    }
    SchedulerWindow *s = StateOf(window);
    if (!s) return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        // CreateWindowExA has not yet returned the handle, and MakeControls needs it as the
        // controls' parent.
        s->window = window;
        MakeControls(s);
        ShowQueue(s, 0);
        return 0;
    case WM_SIZE: Layout(window, LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_COMMAND: OnCommand(s, LOWORD(wParam)); return 0;
    case WM_COPYDATA: return TakeJobLine(s, reinterpret_cast<const COPYDATASTRUCT *>(lParam));
    case kIdentifyMessage: return kIdentifyAnswer;
    case kJobEndedMessage: JobEnded(s, reinterpret_cast<JobOutcome *>(lParam)); return 0;
    case WM_CLOSE: OnClose(s); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

bool RegisterSchedulerClass(HINSTANCE instance) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = SchedulerProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kSchedulerClass;
    return RegisterClassA(&windowClass) != 0;
}

HWND CreateSchedulerWindow(HINSTANCE instance, SchedulerWindow *scheduler) {
    return CreateWindowExA(0, kSchedulerClass, kSchedulerTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 760,
                           380, nullptr, nullptr, instance, scheduler);
}

bool LoadListInto(SchedulerWindow *scheduler, const std::string &path) {
    std::vector<std::string> lines;
    std::string why;
    // While the queue runs, loading is refused and the running queue, not any read error, is the
    // reason shown.
    if (scheduler->queue.running || !LoadJobList(path, &lines, &why)) {
        if (scheduler->queue.running) why = "the queue is running; pause it first";
        Tell(scheduler->window, "Cannot load " + path + ": " + why);
        return false;
    }
    // Old jobs are dropped only after the file was read, so a failed load leaves the queue as it
    // was.
    scheduler->queue.jobs.clear();
    for (const std::string &line : lines) EnqueueJob(&scheduler->queue, line);
    ShowQueue(scheduler, 0);
    return true;
}
