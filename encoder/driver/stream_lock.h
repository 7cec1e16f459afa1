// The two counters that serialise the output stream between the thread that
// hands in frames and a thread that asks for a header rewrite.
#pragma once

#include "encoder/driver/encoder_instance.h"

// Every operation that writes or closes the stream: waits (1 ms sleeps) while
// a rewrite is requested.
void AcquireStreamUser(EncoderInstance *e);
void ReleaseStreamUser(EncoderInstance *e);
// The header rewrite: waits until no user is active and no other rewrite is
// pending; gives up (false) after timeoutMs.
bool AcquireStreamRewrite(EncoderInstance *e, uint32_t timeoutMs);
void ReleaseStreamRewrite(EncoderInstance *e);
