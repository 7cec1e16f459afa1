/*
 * Coordinates stream users and stream rewrites through three 8-bit atomic counters and flags on
 * the instance. A user registers first, waits until no rewrite is requested, then takes the busy
 * flag. A rewrite raises its request and waits until no user is registered and it is the only
 * requester.
 */
#include "encoder/api/stream_lock.h"

#include "encoder/platform/atomics.h"
#include "encoder/platform/platform.h"

void AcquireStreamUser(EncoderInstance *e) {
    AtomicIncrement8(&e->users);
    while (AtomicLoad8(&e->rewriteRequests) != 0) OsSleepMs(1);
    while (!AtomicTrySet8(&e->userBusy)) OsSleepMs(1);
}

void ReleaseStreamUser(EncoderInstance *e) {
    AtomicClear8(&e->userBusy);
    AtomicDecrement8(&e->users);
}

bool AcquireStreamRewrite(EncoderInstance *e, uint32_t timeoutMs) {
    uint32_t deadline = OzmTimerRead() + timeoutMs;
    AtomicIncrement8(&e->rewriteRequests);
    while (AtomicLoad8(&e->users) != 0 || AtomicLoad8(&e->rewriteRequests) != 1) {
        // The wrapping difference is read as signed, so the deadline still holds when the timer
        // wraps around; on timeout the request is withdrawn.
        if (static_cast<int32_t>(OzmTimerRead() - deadline) > 0) {
            AtomicDecrement8(&e->rewriteRequests);
            return false;
        }
        OsSleepMs(1);
    }
    return true;
}

void ReleaseStreamRewrite(EncoderInstance *e) { AtomicDecrement8(&e->rewriteRequests); }
