// POSIX implementation of the platform layer.
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "encoder/platform/fault_plan.h"
#include "encoder/platform/platform.h"

namespace {
// OsFile holds the raw descriptor, and this turns it back into the int that the POSIX calls take.
int Fd(OsFile f) { return static_cast<int>(f); }

uint64_t MonotonicNanoseconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Whole seconds are scaled to nanoseconds and the remainder is added: 2 s and 500 ns give
    // 2000000500. The monotonic clock is not moved by wall-clock changes.
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec);
}

// Lives on the heap so it outlives OsStartThread's stack frame. The new thread copies it out and
// frees it.
struct ThreadStart {
    OsThreadEntry entry;
    void *arg;
};

void *RunThread(void *p) {
    // Copied before the free, so entry and arg stay readable once the block is gone.
    ThreadStart start = *static_cast<ThreadStart *>(p);
    free(p);
    start.entry(start.arg);
    return nullptr;
}
}  // namespace

// The read-sharing argument is ignored here. flock takes an exclusive advisory lock, which only
// other flock users honour.
OsFile OsCreateFile(const char *name, bool, bool *heldByAnother) {
    if (heldByAnother) *heldByAnother = false;
    // Truncated only once the lock is ours: the file may be another run's,
    // still being written. A file system without locks is written unlocked.
    int fd = open(name, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return kOsNoFile;
    // Only EWOULDBLOCK counts as held by another run. Any other flock failure falls through, and
    // the file is used unlocked.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        if (heldByAnother) *heldByAnother = true;
        close(fd);
        return kOsNoFile;
    }
    // A failed truncate closes the descriptor and reports no file, so the caller never writes over
    // bytes left by an earlier run.
    if (ftruncate(fd, 0) != 0) {
        close(fd);
        return kOsNoFile;
    }
    return fd;
}

bool OsSameFile(const char *a, const char *b) {
    struct stat first, second;
    return stat(a, &first) == 0 && stat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

OsFile OsOpenFile(const char *name) {
    int fd = open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return kOsNoFile;
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return fd;
}

// Loops because read may return fewer bytes than asked. EINTR retries, while end of file or an
// error stops the loop, so a total below bytes means end of file or failure.
uint32_t OsReadFile(OsFile f, void *buffer, uint32_t bytes) {
    uint32_t total = 0;
    while (total < bytes) {
        ssize_t got = read(Fd(f), static_cast<char *>(buffer) + total, bytes - total);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        total += static_cast<uint32_t>(got);
    }
    return total;
}

uint32_t OsWriteFile(OsFile f, const void *buffer, uint32_t bytes) {
    // FaultWriteAllowance may grant fewer than bytes, and only that many are written. The returned
    // total can then fall short of bytes without any write error.
    uint32_t allowed = FaultWriteAllowance(bytes);
    uint32_t total = 0;
    while (total < allowed) {
        ssize_t put = write(Fd(f), static_cast<const char *>(buffer) + total, allowed - total);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;
        total += static_cast<uint32_t>(put);
    }
    return total;
}

uint64_t OsSeekFile(OsFile f, uint64_t offset) {
    off_t pos = lseek(Fd(f), static_cast<off_t>(offset), SEEK_SET);
    // When the seek fails, the unchanged current position is returned, so a caller can compare it
    // with offset.
    if (pos < 0) return OsTellFile(f);
    return static_cast<uint64_t>(pos);
}

uint64_t OsSeekFileEnd(OsFile f) {
    off_t pos = lseek(Fd(f), 0, SEEK_END);
    return pos < 0 ? 0 : static_cast<uint64_t>(pos);
}

uint64_t OsTellFile(OsFile f) {
    off_t pos = lseek(Fd(f), 0, SEEK_CUR);
    return pos < 0 ? 0 : static_cast<uint64_t>(pos);
}

void OsSyncFile(OsFile f) { fsync(Fd(f)); }

void OsCloseFile(OsFile f) {
    if (f != kOsNoFile) close(Fd(f));
}

OsDeleteResult OsDeleteFile(const char *name) {
    if (unlink(name) == 0) return OS_DELETED;
    // ENOENT is reported apart from other failures, so callers can tell an already absent file
    // from a refusal.
    return errno == ENOENT ? OS_DELETE_NOT_FOUND : OS_DELETE_FAILED;
}

bool OsRenameFile(const char *from, const char *to) {
    // rename() would replace an existing target; the callers delete it first
    // and expect a refusal when it came back in between, as on Windows.
    if (link(from, to) != 0) {
        // EEXIST means the target exists: the call refuses without touching either name.
        if (errno == EEXIST) return false;
        // Filesystems without hard links: fall back to a plain rename.
        if (access(to, F_OK) == 0) return false;
        return rename(from, to) == 0;
    }
    // After the link both names refer to the file, and removing from completes the move.
    unlink(from);
    return true;
}

void *OsHeapCreate(size_t) {
    // malloc is the private heap on POSIX; any non-null token will do.
    static char heapToken;
    // Never dereferenced: OsHeapAlloc and OsHeapFree ignore their heap argument.
    return &heapToken;
}

void *OsHeapAlloc(void *, size_t bytes) {
    // FaultAllocFails can make an allocation report failure without calling malloc.
    if (FaultAllocFails()) return nullptr;
    return malloc(bytes);
}

void OsHeapFree(void *, void *block) { free(block); }

uint64_t OsCounter() { return MonotonicNanoseconds(); }
uint64_t OsCounterFrequency() { return 1000000000u; }
// Milliseconds truncated to 32 bits, so the value wraps after about 49.7 days.
uint32_t OsTickCount() { return static_cast<uint32_t>(MonotonicNanoseconds() / 1000000u); }
uint32_t OsMultimediaTime() { return OsTickCount(); }

void OsSleepMs(uint32_t ms) {
    // 1500 ms becomes 1 s and 500000000 ns. nanosleep writes the time still remaining back into
    // ts, so an interrupted sleep resumes for only the rest.
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {}
}

bool OsStartThread(OsThread *thread, OsThreadEntry entry, void *arg) {
    if (FaultThreadFails()) return false;
    // Freed by RunThread once the thread runs, or here when pthread_create fails.
    auto *start = static_cast<ThreadStart *>(malloc(sizeof(ThreadStart)));
    if (!start) return false;
    start->entry = entry;
    start->arg = arg;
    pthread_t id;
    if (pthread_create(&id, nullptr, RunThread, start) != 0) {
        free(start);
        return false;
    }
    // pthread_t is stored as intptr_t, and OsJoinThreads casts it back.
    thread->handle = static_cast<intptr_t>(id);
    return true;
}

void OsJoinThreads(OsThread *threads, int count) {
    // Joins in array order, and each call blocks until that thread has ended.
    for (int i = 0; i < count; ++i) pthread_join(static_cast<pthread_t>(threads[i].handle), nullptr);
}

int OsProcessorCount() {
#if defined(__linux__)
    // A process held to some processors (taskset, a container's cpuset)
    // gains nothing from more threads than it may run at once.
    cpu_set_t allowed;
    // Counts the processors in the affinity mask. If the call fails or the count is zero, the
    // online count is used instead.
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0) return CPU_COUNT(&allowed);
#endif
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    // A non-positive sysconf result becomes 0, which InitThreadLimit treats as unknown and
    // ignores.
    return n > 0 ? static_cast<int>(n) : 0;
}
