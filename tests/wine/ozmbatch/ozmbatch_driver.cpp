// Works the batch scheduler OzmBatch.EXE from outside, as a user would, with
// the real ozmvideo.exe and our Quarv.EXE beside it:
//   ozmbatch_driver probe
//   ozmbatch_driver prepare <data folder>       settings and three BMP pictures
//   ozmbatch_driver open-scheduler [selection]  the ToolPanel's "Bat&ch": the shell starts
//                                               the scheduler, which answers its greeting;
//                                               prints "rect L T R B"
//   ozmbatch_driver queue-compressions <data>   three pictures highlighted, batch mode,
//                                               the compressor dialog's "Ba&tch"
//   ozmbatch_driver send-job <line>             one job line as the shell sends it
//   ozmbatch_driver run                         "&Run", then wait for the queue to end
//   ozmbatch_driver expect <state> ...          the start of each job's bracketed state, in order
//   ozmbatch_driver save <file.olst>            "&Save..." through the file dialog;
//                                               the file holds the list's lines in CR LF
//   ozmbatch_driver remove-first <n>            "Re&move" on the first job, n times
//   ozmbatch_driver load <file.olst>            "&Load...": the list is the file's again
//   ozmbatch_driver same-lines <file.olst>      the list's lines are the file's
//   ozmbatch_driver close-scheduler / close
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/wine/shell/driver_checks.h"
#include "tests/wine/shell/driver_controls.h"
#include "tests/wine/shell/test_files.h"

using driver_checks::Check;
using driver_checks::failures;
using driver_controls::DescendantById;
using driver_controls::Press;
using driver_controls::PrintRect;
using driver_controls::SetFileNameBox;
using test_files::SquareBmp;
using test_files::WriteBytes;

namespace {

// Profile section that Prepare writes the shell's settings into. It has the same text as
// kShellTitle, but this constant is only used with WriteProfileStringA and never to find a window.
const char kSection[] = "Ozm Video Tools";
const char kShellTitle[] = "Ozm Video Tools";
const char kSchedulerTitle[] = "Ozm Batch Editor";
// Three quoted names, separated by spaces, typed into the shell's file name box so that all three
// pictures are highlighted at once. They match the files Prepare writes.
const char kPictures[] = "\"alpha.bmp\" \"beta.bmp\" \"gamma.bmp\"";
// The compressor dialog is looked for under this title when kPictures is the selection. It names
// the first of the three pictures.
const char kCompressorTitle[] = "Quarv Compressor - alpha.bmp ...";
// ToolPanel buttons are found with DescendantById under the shell's main dialog. kSendBatchButton
// and kOutputBox belong to the compressor dialog.
constexpr int kQuarvButton = 149, kBatchButton = 153, kSendBatchButton = 620, kOutputBox = 500;
// The scheduler's controls.
constexpr int kList = 100, kRun = 101, kRemove = 105, kSave = 106, kLoad = 107;
// A private message number sent to the scheduler. OpenScheduler requires the scheduler's return
// value to equal kIdentifyAnswer.
constexpr UINT kIdentifyMessage = 18500;
constexpr LRESULT kIdentifyAnswer = 17476;
// Size of each BMP picture Prepare writes.
constexpr int kWidth = 64, kHeight = 48;

// Writes the shell's path, position and QuarvComp settings, then one picture for each name.
int Prepare(const std::string &data) {
    WriteProfileStringA(kSection, "Path", data.c_str());
    WriteProfileStringA(kSection, "X", "10");
    WriteProfileStringA(kSection, "Y", "10");
    WriteProfileStringA(kSection, "QuarvComp", "");
    bool ok = true;
    const char *const names[] = {"alpha", "beta", "gamma"};
    // Once a write fails, ok stays false and the && skips the remaining writes. The third
    // SquareBmp argument is 8, 20 and 32 for alpha, beta and gamma.
    for (int i = 0; i < 3; ++i)
        ok = ok && WriteBytes(data + "\\" + names[i] + ".bmp", SquareBmp(kWidth, kHeight, 8 + i * 12));
    // The result is the process exit status: 0 when every picture was written, 1 otherwise.
    return ok ? 0 : 1;
}

// Finds the scheduler left open by an earlier stage and records a failed check when it is absent.
// Every stage after open-scheduler starts here.
HWND Scheduler() {
    HWND window = driver_controls::WaitForWindow(nullptr, kSchedulerTitle, 5);
    Check(window != nullptr, "scheduler window present", "none", kSchedulerTitle);
    return window;
}

// The click is posted rather than sent, so the driver goes on without waiting for the shell's
// handling of it. That handling goes on to open further windows.
void PressToolPanelButton(HWND main, int id) {
    HWND button = DescendantById(main, id);
    Check(button != nullptr, "ToolPanel button present", "none", std::to_string(id));
    if (button) PostMessageA(button, BM_CLICK, 0, 0);
}

// Each stage that drives the shell starts here. A null result has already been counted as a
// failure.
HWND MainDialog() {
    HWND main = driver_checks::WaitForDialog(kShellTitle, 90);
    Check(main != nullptr, "main dialog shown", "none", kShellTitle);
    return main;
}

// The list's entries: "[state]  line".
std::vector<std::string> Entries(HWND scheduler) {
    // Read fresh from the list box on every call, so callers can poll it while the scheduler
    // changes the list.
    HWND list = GetDlgItem(scheduler, kList);
    std::vector<std::string> entries;
    LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) entries.push_back(driver_controls::ListBoxLine(list, i));
    return entries;
}

// Keeps everything up to and including the closing bracket. For example, "[queued]  cd x" has the
// separator at 7, so the result is the first 8 characters, "[queued]". Without a separator, npos +
// 1 wraps to 0 and the result is empty.
std::string StateOf(const std::string &entry) { return entry.substr(0, entry.find("]  ") + 1); }

// For example, "[queued]  cd x" gives "cd x" from index 10. An entry without the separator is
// returned whole.
std::string LineOf(const std::string &entry) {
    size_t at = entry.find("]  ");
    return at == std::string::npos ? entry : entry.substr(at + 3);
}

void PrintEntries(HWND scheduler) {
    for (const std::string &entry : Entries(scheduler)) printf("  list: %s\n", entry.c_str());
}

// Polls every 100 ms, seconds * 10 times. It succeeds only on an exact count, so a list that grows
// past count never matches.
bool WaitForEntries(HWND scheduler, size_t count, int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        if (Entries(scheduler).size() == count) return true;
        Sleep(100);
    }
    return false;
}

// The selection is typed into the shell's file name box before "Bat&ch" is pressed. SendMessageA
// returns the scheduler's own answer to the greeting message. The printed entries and rectangle
// are for the calling script.
int OpenScheduler(const char *selection) {
    HWND main = MainDialog();
    if (!main) return 1;
    Sleep(1000);
    SetFileNameBox(main, selection);
    PressToolPanelButton(main, kBatchButton);
    HWND scheduler = driver_controls::WaitForWindow(nullptr, kSchedulerTitle, 60);
    Check(scheduler != nullptr, "the shell started the scheduler", "none", kSchedulerTitle);
    if (!scheduler) return 1;
    LRESULT answer = SendMessageA(scheduler, kIdentifyMessage, 0, 0);
    Check(answer == kIdentifyAnswer, "answers the shell's greeting", std::to_string(answer),
          std::to_string(kIdentifyAnswer));
    Sleep(500);
    PrintEntries(scheduler);
    PrintRect(scheduler);
    // failures counts every failed Check in this process, so any earlier failure makes the stage
    // exit with 1.
    return failures ? 1 : 0;
}

int QueueCompressions(const std::string &data) {
    HWND main = MainDialog();
    HWND scheduler = Scheduler();
    if (!main || !scheduler) return 1;
    // Counting first lets the check work whatever the list already held, for example a job from
    // send-job.
    size_t before = Entries(scheduler).size();
    SetFileNameBox(main, kPictures);
    PressToolPanelButton(main, kQuarvButton);
    HWND question = driver_checks::WaitForDialog("Batch process?", 30);
    Check(question != nullptr, "batch question", "none", "Batch process?");
    if (!question) return 1;
    // Answering Yes to the batch question opens the compressor in batch mode, which is the title
    // waited for next.
    Press(question, IDYES);
    HWND dialog = driver_checks::WaitForDialog(kCompressorTitle, 30);
    Check(dialog != nullptr, "compressor dialog in batch mode", "none", kCompressorTitle);
    if (!dialog) return 1;
    Sleep(500);
    SetDlgItemTextA(dialog, kOutputBox, data.c_str());
    Press(dialog, kSendBatchButton);
    // The dialog adds a cd line and one line per picture. With 1 entry before, the stage waits for
    // 5.
    bool queued = WaitForEntries(scheduler, before + 4, 30);
    Check(queued, "the dialog's cd and three jobs queued", std::to_string(Entries(scheduler).size()),
          std::to_string(before + 4));
    std::vector<std::string> entries = Entries(scheduler);
    PrintEntries(scheduler);
    // Only prefixes are compared. Whatever follows "cd " and each output name is not checked.
    const char *const expected[] = {"[queued]  cd ", "[queued]  Quarv alpha.bmp alpha.qvx",
                                    "[queued]  Quarv beta.bmp beta.qvx", "[queued]  Quarv gamma.bmp gamma.qvx"};
    // Guarded by queued, so entries[before + i] is never read past the end when fewer entries
    // arrived.
    for (size_t i = 0; queued && i < 4; ++i) {
        const std::string &entry = entries[before + i];
        Check(entry.compare(0, strlen(expected[i]), expected[i]) == 0, "job line from the dialog", entry,
              std::string(expected[i]) + "...");
    }
    return failures ? 1 : 0;
}

// Sends one line the way the shell does: WM_COPYDATA with dwData 1 and cbData counting the
// terminating NUL. SendMessageA returns after the scheduler has handled it, so the list can be
// read at once.
int SendJob(const std::string &line) {
    HWND scheduler = Scheduler();
    if (!scheduler) return 1;
    size_t before = Entries(scheduler).size();
    COPYDATASTRUCT data = {1, static_cast<DWORD>(line.size() + 1), const_cast<char *>(line.c_str())};
    LRESULT answer = SendMessageA(scheduler, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    Check(answer != 0, "job accepted", "0", "non-zero");
    std::vector<std::string> entries = Entries(scheduler);
    // When the count did not grow by exactly one, the placeholder makes the next check fail with
    // readable output.
    std::string last = entries.size() == before + 1 ? entries.back() : "(no new entry)";
    Check(last == "[queued]  " + line, "job queued", last, "[queued]  " + line);
    // The same bytes under dwData 2 must be answered with 0 and must leave the count at before +
    // 1.
    COPYDATASTRUCT other = {2, static_cast<DWORD>(line.size() + 1), const_cast<char *>(line.c_str())};
    answer = SendMessageA(scheduler, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&other));
    Check(answer == 0 && Entries(scheduler).size() == before + 1, "copied data of another kind refused",
          std::to_string(answer), "0");
    return failures ? 1 : 0;
}

// True when no entry is queued or running. Every other state counts as finished, and an empty list
// is settled.
bool Settled(const std::vector<std::string> &entries) {
    for (const std::string &entry : entries) {
        std::string state = StateOf(entry);
        if (state == "[queued]" || state == "[running]") return false;
    }
    return true;
}

// Polls 3000 times at 100 ms, about five minutes, before giving up.
int Run() {
    HWND scheduler = Scheduler();
    if (!scheduler) return 1;
    Press(scheduler, kRun);
    bool settled = false;
    for (int i = 0; i < 3000 && !settled; ++i) {
        Sleep(100);
        settled = Settled(Entries(scheduler));
    }
    PrintEntries(scheduler);
    Check(settled, "the queue ran to its end", "jobs left", "every job done or failed");
    PrintRect(scheduler);
    return failures ? 1 : 0;
}

// count is the number of state arguments, so "expect" with none requires an empty list.
// rfind(state, 0) == 0 is a prefix test, so "[q" matches "[queued]". Only min(count, size) entries
// are compared.
int Expect(int count, char **states) {
    HWND scheduler = Scheduler();
    if (!scheduler) return 1;
    std::vector<std::string> entries = Entries(scheduler);
    Check(entries.size() == static_cast<size_t>(count), "jobs in the list", std::to_string(entries.size()),
          std::to_string(count));
    for (size_t i = 0; i < entries.size() && i < static_cast<size_t>(count); ++i)
        Check(StateOf(entries[i]).rfind(states[i], 0) == 0, ("state of job " + std::to_string(i + 1)).c_str(),
              entries[i], states[i]);
    return failures ? 1 : 0;
}

// Passed to FindOwnedDialog through the LPARAM of EnumWindows. found stays null until a match.
struct OwnedDialogSearch {
    HWND owner;
    HWND found;
};

// "#32770" is the system dialog class. Only a visible dialog owned by the scheduler matches.
// Returning FALSE stops the enumeration at the first match.
BOOL CALLBACK FindOwnedDialog(HWND window, LPARAM lParam) {
    OwnedDialogSearch *search = reinterpret_cast<OwnedDialogSearch *>(lParam);
    char kind[16] = {};
    GetClassNameA(window, kind, sizeof kind);
    if (strcmp(kind, "#32770") != 0 || GetWindow(window, GW_OWNER) != search->owner || !IsWindowVisible(window))
        return TRUE;
    search->found = window;
    return FALSE;
}

// Names the file in the file dialog the button opens and accepts it.
bool ChooseInFileDialog(HWND scheduler, int button, const std::string &path) {
    Press(scheduler, button);
    OwnedDialogSearch search = {scheduler, nullptr};
    // Polls for up to 30 seconds for the dialog the button opens.
    for (int i = 0; i < 300 && !search.found; ++i) {
        Sleep(100);
        EnumWindows(FindOwnedDialog, reinterpret_cast<LPARAM>(&search));
    }
    Check(search.found != nullptr, "file dialog opened", "none", "a dialog owned by the scheduler");
    if (!search.found) return false;
    Sleep(500);
    SetFileNameBox(search.found, path.c_str());
    Press(search.found, IDOK);
    // Waits up to 10 seconds. Only a dialog that went away counts as accepted.
    for (int i = 0; i < 100 && IsWindow(search.found); ++i) Sleep(100);
    Check(!IsWindow(search.found), "file dialog closed", "open", "closed");
    return !IsWindow(search.found);
}

// Rebuilds the text a saved list should have: each entry with its state stripped, each followed by
// CR LF, including the last. An empty list gives an empty string.
std::string ListText(const std::vector<std::string> &entries) {
    std::string text;
    for (const std::string &entry : entries) text += LineOf(entry) + "\r\n";
    return text;
}

// Compares the whole file byte for byte with the list. This is the last step of both Save and
// Load.
int SameLines(const std::string &path) {
    HWND scheduler = Scheduler();
    if (!scheduler) return 1;
    std::string file = driver_checks::ReadWholeFile(path);
    Check(file == ListText(Entries(scheduler)), "the file holds the list's lines, CR LF", file,
          ListText(Entries(scheduler)));
    return failures ? 1 : 0;
}

int Save(const std::string &path) {
    HWND scheduler = Scheduler();
    if (!scheduler || !ChooseInFileDialog(scheduler, kSave, path)) return 1;
    Sleep(500);
    return SameLines(path);
}

// Each round selects index 0 and sends BN_CLICKED for Remove straight to the scheduler, so every
// round removes whatever is first at that moment.
int RemoveFirst(int times) {
    HWND scheduler = Scheduler();
    if (!scheduler) return 1;
    size_t before = Entries(scheduler).size();
    HWND list = GetDlgItem(scheduler, kList);
    for (int i = 0; i < times; ++i) {
        SendMessageA(list, LB_SETCURSEL, 0, 0);
        SendMessageA(scheduler, WM_COMMAND, MAKEWPARAM(kRemove, BN_CLICKED), 0);
    }
    size_t after = Entries(scheduler).size();
    Check(after + static_cast<size_t>(times) == before, "jobs removed", std::to_string(after),
          std::to_string(before - static_cast<size_t>(times)));
    return failures ? 1 : 0;
}

int Load(const std::string &path) {
    HWND scheduler = Scheduler();
    if (!scheduler || !ChooseInFileDialog(scheduler, kLoad, path)) return 1;
    Sleep(500);
    PrintEntries(scheduler);
    return SameLines(path);
}

int CloseWindowAndWait(HWND window, const char *what) {
    PostMessageA(window, WM_CLOSE, 0, 0);
    return driver_checks::WaitUntilClosed(window, what);
}

int CloseScheduler() {
    HWND scheduler = Scheduler();
    return scheduler ? CloseWindowAndWait(scheduler, "the scheduler closes") : 1;
}

int CloseShell() {
    HWND main = MainDialog();
    if (!main) return 1;
    Press(main, IDCANCEL);
    return driver_checks::WaitUntilClosed(main, "Close ends the shell");
}

}  // namespace

// Unknown stages and wrong argument counts print usage and return 2. open-scheduler without a
// selection types an empty one.
int main(int argc, char **argv) {
    std::string stage = argc > 1 ? argv[1] : "";
    if (stage == "probe") return 0;
    if (stage == "prepare" && argc == 3) return Prepare(argv[2]);
    if (stage == "open-scheduler") return OpenScheduler(argc > 2 ? argv[2] : "");
    if (stage == "queue-compressions" && argc == 3) return QueueCompressions(argv[2]);
    if (stage == "send-job" && argc == 3) return SendJob(argv[2]);
    if (stage == "run") return Run();
    if (stage == "expect") return Expect(argc - 2, argv + 2);
    if (stage == "save" && argc == 3) return Save(argv[2]);
    // atoi gives 0 for a non-number, which removes nothing.
    if (stage == "remove-first" && argc == 3) return RemoveFirst(atoi(argv[2]));
    if (stage == "load" && argc == 3) return Load(argv[2]);
    if (stage == "same-lines" && argc == 3) return SameLines(argv[2]);
    if (stage == "close-scheduler") return CloseScheduler();
    if (stage == "close") return CloseShell();
    fprintf(stderr, "usage: ozmbatch_driver <stage> ...\n");
    return 2;
}
