// The few thread primitives the core needs, on POSIX threads: native on
// Linux, and winpthreads (linked in statically) in the mingw builds, whose
// C++ library is built without std::thread and std::mutex.
#pragma once

#include <pthread.h>

#include <cstdint>

struct PlayMutex {
    pthread_mutex_t mutex;
    PlayMutex() { pthread_mutex_init(&mutex, nullptr); }
    ~PlayMutex() { pthread_mutex_destroy(&mutex); }
    PlayMutex(const PlayMutex &) = delete;
    PlayMutex &operator=(const PlayMutex &) = delete;
};

// Holds a mutex for a scope.
struct PlayLock {
    PlayMutex *held;
    explicit PlayLock(PlayMutex *m) : held(m) { pthread_mutex_lock(&held->mutex); }
    ~PlayLock() { pthread_mutex_unlock(&held->mutex); }
    PlayLock(const PlayLock &) = delete;
    PlayLock &operator=(const PlayLock &) = delete;
};

struct PlayCondition {
    pthread_cond_t condition;
    PlayCondition() { pthread_cond_init(&condition, nullptr); }
    ~PlayCondition() { pthread_cond_destroy(&condition); }
    PlayCondition(const PlayCondition &) = delete;
    PlayCondition &operator=(const PlayCondition &) = delete;
};

// Waits for a signal on condition with lock's mutex held; up to microseconds
// when given (it may return early: callers look again at what they wait for).
void WaitForSignal(PlayCondition *condition, PlayLock *lock);
void WaitForSignalUpTo(PlayCondition *condition, PlayLock *lock, uint64_t microseconds);
void SignalAll(PlayCondition *condition);

struct PlayThread {
    pthread_t thread;
    bool running = false;
};

// Runs body(argument) on a thread of its own; false when none can be had.
bool StartPlayThread(PlayThread *thread, void *(*body)(void *), void *argument);
void JoinPlayThread(PlayThread *thread);

void SleepMicroseconds(uint64_t microseconds);
