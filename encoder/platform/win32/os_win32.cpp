// Win32 implementation of the platform layer.
#include <windows.h>
#include <mmsystem.h>

#include "encoder/platform/fault_plan.h"
#include "encoder/platform/platform.h"

namespace {
HANDLE Handle(OsFile f) { return reinterpret_cast<HANDLE>(f); }
// INVALID_HANDLE_VALUE becomes kOsNoFile, so callers test one sentinel on both platforms.
OsFile FromHandle(HANDLE h) { return h == INVALID_HANDLE_VALUE ? kOsNoFile : reinterpret_cast<OsFile>(h); }

struct ThreadStart {
    OsThreadEntry entry;
    void *arg;
};

// Copied before HeapFree, so entry and arg stay readable once the block is released.
DWORD WINAPI RunThread(LPVOID p) {
    ThreadStart start = *static_cast<ThreadStart *>(p);
    HeapFree(GetProcessHeap(), 0, p);
    start.entry(start.arg);
    return 0;
}

// On failure a zero move from FILE_CURRENT reads the pointer's present place, so a failed seek
// returns where the pointer stayed.
uint64_t MoveTo(OsFile f, int64_t offset, DWORD method) {
    LARGE_INTEGER distance, result;
    distance.QuadPart = offset;
    if (!SetFilePointerEx(Handle(f), distance, &result, method)) {
        distance.QuadPart = 0;
        SetFilePointerEx(Handle(f), distance, &result, FILE_CURRENT);
    }
    return static_cast<uint64_t>(result.QuadPart);
}
}  // namespace

// CREATE_ALWAYS creates the file or truncates an existing one. shareRead lets readers open the
// file while it is being written.
OsFile OsCreateFile(const char *name, bool shareRead, bool *heldByAnother) {
    // No write sharing: a second writer is refused before anything is truncated.
    HANDLE h = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, shareRead ? FILE_SHARE_READ : 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    // Only ERROR_SHARING_VIOLATION counts as held by another. Other failures, such as access
    // denied, just return no file.
    if (heldByAnother) *heldByAnother = h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION;
    return FromHandle(h);
}

namespace {
// Volume serial number and file index, or false when the file cannot be opened.
bool FileIdentity(const char *name, BY_HANDLE_FILE_INFORMATION *info) {
    // Access 0 with all share flags reads metadata without conflicting with an open writer.
    // FILE_FLAG_BACKUP_SEMANTICS also lets directories open.
    HANDLE h = CreateFileA(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool known = GetFileInformationByHandle(h, info) != 0;
    CloseHandle(h);
    return known;
}
}  // namespace

bool OsSameFile(const char *a, const char *b) {
    BY_HANDLE_FILE_INFORMATION first, second;
    // An equal volume serial and file index mean the same file, even when reached through
    // different paths.
    return FileIdentity(a, &first) && FileIdentity(b, &second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber && first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

OsFile OsOpenFile(const char *name) {
    return FromHandle(CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
}

uint32_t OsReadFile(OsFile f, void *buffer, uint32_t bytes) {
    DWORD got = 0;
    // One ReadFile call with no loop: it may return fewer than bytes at end of file, and a failure
    // reports 0.
    if (!ReadFile(Handle(f), buffer, bytes, &got, nullptr)) return 0;
    return got;
}

uint32_t OsWriteFile(OsFile f, const void *buffer, uint32_t bytes) {
    DWORD put = 0;
    uint32_t allowed = FaultWriteAllowance(bytes);
    // A zero allowance skips WriteFile entirely. A smaller allowance shortens the write.
    if (allowed == 0) return 0;
    // A single call, so a short count is passed back as it is.
    if (!WriteFile(Handle(f), buffer, allowed, &put, nullptr)) return 0;
    return put;
}

uint64_t OsSeekFile(OsFile f, uint64_t offset) { return MoveTo(f, static_cast<int64_t>(offset), FILE_BEGIN); }
uint64_t OsSeekFileEnd(OsFile f) { return MoveTo(f, 0, FILE_END); }
uint64_t OsTellFile(OsFile f) { return MoveTo(f, 0, FILE_CURRENT); }
void OsSyncFile(OsFile f) { FlushFileBuffers(Handle(f)); }

void OsCloseFile(OsFile f) {
    if (f != kOsNoFile) CloseHandle(Handle(f));
}

OsDeleteResult OsDeleteFile(const char *name) {
    if (DeleteFileA(name)) return OS_DELETED;
    DWORD error = GetLastError();
    // A missing file and a missing directory both count as not found.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? OS_DELETE_NOT_FOUND : OS_DELETE_FAILED;
}

// MoveFileA refuses when the target exists, the behaviour the POSIX OsRenameFile reproduces with
// link.
bool OsRenameFile(const char *from, const char *to) { return MoveFileA(from, to) != 0; }

// A maximum size of 0 makes the heap growable.
void *OsHeapCreate(size_t initialBytes) { return HeapCreate(0, initialBytes, 0); }

void *OsHeapAlloc(void *heap, size_t bytes) {
    if (FaultAllocFails()) return nullptr;
    return HeapAlloc(static_cast<HANDLE>(heap), 0, bytes);
}

// block must come from OsHeapAlloc on this same heap.
void OsHeapFree(void *heap, void *block) { HeapFree(static_cast<HANDLE>(heap), 0, block); }

uint64_t OsCounter() {
    LARGE_INTEGER value;
    QueryPerformanceCounter(&value);
    return static_cast<uint64_t>(value.QuadPart);
}

uint64_t OsCounterFrequency() {
    LARGE_INTEGER value;
    // Returns 0 when there is no counter, and ReadTimer then falls back to OsMultimediaTime.
    if (!QueryPerformanceFrequency(&value)) return 0;
    return static_cast<uint64_t>(value.QuadPart);
}

// Milliseconds since boot, wrapping at 2^32 ms.
uint32_t OsTickCount() { return GetTickCount(); }
uint32_t OsMultimediaTime() { return timeGetTime(); }
void OsSleepMs(uint32_t ms) { Sleep(ms); }

bool OsStartThread(OsThread *thread, OsThreadEntry entry, void *arg) {
    if (FaultThreadFails()) return false;
    // Freed by RunThread once the thread runs, or below when CreateThread fails.
    auto *start = static_cast<ThreadStart *>(HeapAlloc(GetProcessHeap(), 0, sizeof(ThreadStart)));
    if (!start) return false;
    start->entry = entry;
    start->arg = arg;
    HANDLE h = CreateThread(nullptr, 0, RunThread, start, 0, nullptr);
    if (!h) {
        HeapFree(GetProcessHeap(), 0, start);
        return false;
    }
    // The handle stays open until OsJoinThreads closes it.
    thread->handle = reinterpret_cast<intptr_t>(h);
    return true;
}

void OsJoinThreads(OsThread *threads, int count) {
    // WaitForMultipleObjects takes at most 64 handles; the thread limit is 32.
    HANDLE handles[MAXIMUM_WAIT_OBJECTS];
    for (int done = 0; done < count;) {
        // 70 threads are waited for in batches of 64 and then 6.
        int n = count - done < MAXIMUM_WAIT_OBJECTS ? count - done : MAXIMUM_WAIT_OBJECTS;
        for (int i = 0; i < n; ++i) handles[i] = reinterpret_cast<HANDLE>(threads[done + i].handle);
        WaitForMultipleObjects(static_cast<DWORD>(n), handles, TRUE, INFINITE);
        // Handles are closed after the wait, so each thread can be joined only once.
        for (int i = 0; i < n; ++i) CloseHandle(handles[i]);
        done += n;
    }
}

int OsProcessorCount() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    // All logical processors are counted, with no affinity mask consulted as on Linux.
    return static_cast<int>(info.dwNumberOfProcessors);
}
