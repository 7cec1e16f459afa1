#include "encoder/driver/progress.h"

#include "encoder/platform/atomics.h"
#include "encoder/report/report.h"

bool ReportProgress(EncoderInstance *e, int32_t frame, const char *text) {
    if (e->progress) {
        e->status.currentFrame = frame;
        // Only raises the state: an abort stored by the callback itself stays.
        if (Report(e->progress, MSG_PROGRESS, &e->status, text) && AtomicLoad32(&e->cancelState) == CANCEL_NONE)
            AtomicStore32(&e->cancelState, CANCEL_AFTER_FRAME);
    }
    return AtomicLoad32(&e->cancelState) != CANCEL_ABORT;
}
