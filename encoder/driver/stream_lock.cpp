#include "encoder/driver/stream_lock.h"

#include "encoder/platform/atomics.h"
#include "encoder/platform/platform.h"

// A user that finds a rewrite pending steps back (its count would otherwise
// keep the rewrite waiting until it gives up, again and again while another
// thread keeps asking) and tries again once the rewrite is done.
void AcquireStreamUser(EncoderInstance *e) {
    for (;;) {
        AtomicIncrement8(&e->users);
        if (AtomicLoad8(&e->rewriteRequests) == 0) break;
        AtomicDecrement8(&e->users);
        while (AtomicLoad8(&e->rewriteRequests) != 0) OsSleepMs(1);
    }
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
        if (static_cast<int32_t>(OzmTimerRead() - deadline) > 0) {
            AtomicDecrement8(&e->rewriteRequests);
            return false;
        }
        OsSleepMs(1);
    }
    return true;
}

void ReleaseStreamRewrite(EncoderInstance *e) { AtomicDecrement8(&e->rewriteRequests); }
