/*
 * Runs a job's program on a detached thread and posts the result to the scheduler window.
 * StartJobWorker hands a heap WorkerTask to WorkerThread, which fills a JobOutcome through RunJob:
 * start the program with standard output and error on one pipe, read that pipe to its end keeping
 * only the last bytes, then wait for the exit code. The outcome goes out as kJobEndedMessage,
 * after which the window owns it.
 */
#include "tools/ozmbatch/win32/job_worker.h"

namespace {

// Enough for the reason a tool gives for failing; progress before it is dropped.
constexpr size_t kKeptOutputBytes = 4096;

struct WorkerTask {
    HWND window;
    JobStart start;
};

// Trailing CR, LF and blanks are trimmed off the system's text; when the system has no text for
// the code, the number itself is given.
std::string SystemMessage(DWORD code) {
    char text[512] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text, sizeof text,
                   nullptr);
    std::string message = text;
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message.empty() ? "system error " + std::to_string(code) : message;
}

// Keeps only the last kKeptOutputBytes: with 4000 bytes kept and 1024 read, 5024 are held and the
// first 928 dropped.
void KeepOutput(std::string *output, const char *bytes, DWORD count) {
    output->append(bytes, count);
    if (output->size() > kKeptOutputBytes) output->erase(0, output->size() - kKeptOutputBytes);
}

// Console tools get no console window of their own: their output goes into
// the pipe, the end of it into the list should they fail.
bool StartProgram(const JobStart &start, HANDLE output, PROCESS_INFORMATION *process, std::string *failure) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = output;
    // CreateProcessA may write into its command-line buffer, so it gets a copy.
    std::string commandLine = start.commandLine;
    const char *folder = start.folder.empty() ? nullptr : start.folder.c_str();
    if (CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, folder, &startup,
                       process))
        return true;
    *failure = "cannot start " + start.commandLine + " in " + (folder ? start.folder : "this folder") + ": " +
               SystemMessage(GetLastError());
    return false;
}

void RunJob(const JobStart &start, JobOutcome *outcome) {
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    HANDLE readEnd, writeEnd;
    if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0)) {
        outcome->failure = "cannot make a pipe for the program's output: " + SystemMessage(GetLastError());
        return;
    }
    // The program inherits only the write end.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    PROCESS_INFORMATION process = {};
    outcome->started = StartProgram(start, writeEnd, &process, &outcome->failure);
    // The parent's copy of the write end is closed so that ReadFile fails with a broken pipe once
    // the program, and anything that inherited its handles, has closed its end; left open, the
    // read loop would never end.
    CloseHandle(writeEnd);
    if (outcome->started) {
        char buffer[1024];
        DWORD got;
        while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0)
            KeepOutput(&outcome->output, buffer, got);
        // The pipe's end comes when handles close, which need not be when the process exits, so
        // the exit code is read only after waiting.
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &outcome->exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(readEnd);
}

DWORD WINAPI WorkerThread(void *parameter) {
    WorkerTask *task = static_cast<WorkerTask *>(parameter);
    JobOutcome *outcome = new JobOutcome;
    outcome->id = task->start.id;
    RunJob(task->start, outcome);
    // If the post fails, for instance because the window is gone, nothing else owns the outcome,
    // so it is freed here.
    if (!PostMessageA(task->window, kJobEndedMessage, 0, reinterpret_cast<LPARAM>(outcome))) delete outcome;
    delete task;
    return 0;
}

}  // namespace

bool StartJobWorker(HWND window, const JobStart &start) {
    WorkerTask *task = new WorkerTask{window, start};
    HANDLE thread = CreateThread(nullptr, 0, WorkerThread, task, 0, nullptr);
    if (!thread) {
        delete task;
        return false;
    }
    CloseHandle(thread);
    return true;
}
