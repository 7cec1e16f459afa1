/*
 * Thin POSIX wrappers for waiting and signalling on conditions, starting and joining threads, and
 * sleeping.
 */
#include "tools/quarvplay/core/play_threads.h"

#include <time.h>

void WaitForSignal(PlayCondition *condition, PlayLock *lock) {
    pthread_cond_wait(&condition->condition, &lock->held->mutex);
}

void WaitForSignalUpTo(PlayCondition *condition, PlayLock *lock, uint64_t microseconds) {
    timespec until;
    clock_gettime(CLOCK_REALTIME, &until);
    // The deadline uses the realtime clock, the default for a condition made without attributes.
    // Nanoseconds carry into seconds: 0.9 s plus 250000 µs gives 1 s and 150000000 ns.
    uint64_t nanoseconds = static_cast<uint64_t>(until.tv_nsec) + microseconds % 1000000 * 1000;
    until.tv_sec += static_cast<time_t>(microseconds / 1000000 + nanoseconds / 1000000000);
    until.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
    pthread_cond_timedwait(&condition->condition, &lock->held->mutex, &until);
}

void SignalAll(PlayCondition *condition) { pthread_cond_broadcast(&condition->condition); }

bool StartPlayThread(PlayThread *thread, void *(*body)(void *), void *argument) {
    // running records whether a thread exists to be joined.
    thread->running = pthread_create(&thread->thread, nullptr, body, argument) == 0;
    return thread->running;
}

void JoinPlayThread(PlayThread *thread) {
    // running is cleared after the join, so a second join does nothing.
    if (thread->running) pthread_join(thread->thread, nullptr);
    thread->running = false;
}

void SleepMicroseconds(uint64_t microseconds) {
    timespec wait{static_cast<time_t>(microseconds / 1000000), static_cast<long>(microseconds % 1000000 * 1000)};
    nanosleep(&wait, nullptr);
}
