// The thin operating-system layer of the library: files, a private heap,
// timers, sleeping, threads and the processor count. Nothing else in the
// library includes OS headers. One implementation per system lives in
// platform/posix and platform/win32.
#pragma once

#include <cstddef>
#include <cstdint>

using OsFile = intptr_t;
constexpr OsFile kOsNoFile = -1;

// Creates or truncates name for reading and writing, for this writer alone:
// while it is open no other process may write it (an exclusive lock on
// POSIX, no write sharing on Windows). A file another writer holds is left
// untouched, with *heldByAnother set (when given). shareRead lets other
// processes read the file while it is open (meaningful on Windows).
OsFile OsCreateFile(const char *name, bool shareRead, bool *heldByAnother = nullptr);
// Opens an existing file for reading, shared for reading.
OsFile OsOpenFile(const char *name);
// Bytes actually transferred; fewer than asked on error or end of file.
uint32_t OsReadFile(OsFile f, void *buffer, uint32_t bytes);
uint32_t OsWriteFile(OsFile f, const void *buffer, uint32_t bytes);
// Moves the file position to offset from the start; returns the resulting
// position as the system reports it.
uint64_t OsSeekFile(OsFile f, uint64_t offset);
// Moves the file position to the end; returns it (the file size).
uint64_t OsSeekFileEnd(OsFile f);
uint64_t OsTellFile(OsFile f);
// Asks the system to write its caches of f to the disk.
void OsSyncFile(OsFile f);
void OsCloseFile(OsFile f);

enum OsDeleteResult { OS_DELETED, OS_DELETE_NOT_FOUND, OS_DELETE_FAILED };
OsDeleteResult OsDeleteFile(const char *name);
// True when both names exist and are the one file, however spelled
// (links, "./", case on Windows): compared by device and file number.
bool OsSameFile(const char *a, const char *b);
// Renames from onto to; to must not exist. Returns true on success.
bool OsRenameFile(const char *from, const char *to);

// A private growable heap.
void *OsHeapCreate(size_t initialBytes);
void *OsHeapAlloc(void *heap, size_t bytes);
void OsHeapFree(void *heap, void *block);

// High-resolution counter and its frequency (0 when there is none), the
// system tick count in milliseconds, and the multimedia millisecond time.
uint64_t OsCounter();
uint64_t OsCounterFrequency();
uint32_t OsTickCount();
uint32_t OsMultimediaTime();
void OsSleepMs(uint32_t ms);

using OsThreadEntry = void (*)(void *arg);
struct OsThread {
    intptr_t handle;
};
// Returns false when the thread could not be started.
bool OsStartThread(OsThread *thread, OsThreadEntry entry, void *arg);
void OsJoinThreads(OsThread *threads, int count);
int OsProcessorCount();

// Fault injection for tests: the Nth call (counting from 1 after the plan is
// set) of a kind fails; 0 disables the kind. A failing write transfers
// shortBytes of what it was asked (0 = nothing).
struct OsFaultPlan {
    uint32_t failWriteAt;
    uint32_t shortBytes;
    uint32_t failAllocAt;
    uint32_t failThreadAt;
};
void OsSetFaultPlan(const OsFaultPlan &plan);
// Calls counted since the plan was set.
uint32_t OsWriteCalls();
uint32_t OsAllocCalls();
