// The decode-ahead thread: decodes the frames of one file in order, makes
// each the picture to show and queues it; seeks when asked; marks the end.
// It owns its decoder; it shares only the queue.
#pragma once

#include "quarvdec.h"
#include "tools/quarvplay/core/frame_queue.h"
#include "tools/quarvplay/core/play_switches.h"
#include "tools/quarvplay/core/play_threads.h"
#include "tools/quarvplay/core/read_simulation.h"

struct DecodeAheadJob {
    QvxDecoder *decoder = nullptr;            // the thread's alone until it is joined
    PlayScaling scaling = PLAY_SCALING_NONE;  // effective
    PlayPlanes planes = PLAY_PLANES_COLOUR;
    ReadSimulation reading;
    FrameQueue *queue = nullptr;
};

// job stays the thread's until it is joined. False when no thread starts.
bool StartDecodeAhead(DecodeAheadJob *job, PlayThread *thread);
