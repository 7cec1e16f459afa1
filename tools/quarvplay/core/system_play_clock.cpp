/*
 * Provides a PlayClock that reads std::chrono::steady_clock in microseconds and needs no context.
 */
#include <chrono>

#include "tools/quarvplay/core/play_hooks.h"

namespace {
uint64_t SteadyMicroseconds(void *) {
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(since).count());
}
}  // namespace

PlayClock SystemPlayClock() { return PlayClock{nullptr, SteadyMicroseconds}; }
