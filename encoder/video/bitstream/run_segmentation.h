// Smoothing of a run sequence (the 64 pixels of a block read along a run
// pattern) before it is cut into runs: the sequence is split, left to right,
// into the longest pieces of at most 16 values whose spread (max - min) stays
// within a threshold, and every piece is replaced by its median. The run
// coder applies it with the block's threshold; the analysis walks the
// thresholds at which the segmentation changes (RunThresholdWalk).
#pragma once

#include <cstdint>

#include "format/video/run_formation.h"

// Thresholds run 0..255; no breaking range is this large.
constexpr int kNoNextThreshold = 256;

// Medians by piece start and length, for repeated segmentations of the same
// sequence at rising thresholds. -1 marks an unknown median.
// Each start also keeps its first sortedCount values in order, so that a
// longer piece from it costs only the insertion of its further values.
struct RunMedianCache {
    int16_t median[kRunSequenceLength][kMaxRunLength + 1];
    uint8_t sorted[kRunSequenceLength][kMaxRunLength];
    uint8_t sortedCount[kRunSequenceLength];
};

void ClearRunMedianCache(RunMedianCache *cache);

// Smooths sequence with threshold (0..255) into smoothed and returns the
// next threshold at which the pieces would change: the smallest spread of a
// piece together with the value that ended it, or kNoNextThreshold. The
// median of an even count is the rounded-down mean of the middle two.
// cache may be null; a cache must belong to this sequence.
int SegmentRunSequence(const uint8_t sequence[kRunSequenceLength], int threshold, uint8_t smoothed[kRunSequenceLength],
                       RunMedianCache *cache);
