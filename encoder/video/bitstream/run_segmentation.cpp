#include "encoder/video/bitstream/run_segmentation.h"

#include <cstring>

namespace {

int PieceMedian(const uint8_t *values, int length) {
    uint8_t sorted[kMaxRunLength];
    for (int i = 0; i < length; ++i) {
        int at = i;
        while (at > 0 && sorted[at - 1] > values[i]) {
            sorted[at] = sorted[at - 1];
            --at;
        }
        sorted[at] = values[i];
    }
    const int middle = length / 2;
    return length % 2 != 0 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// Pieces of one start are asked for with growing lengths as the threshold
// rises, so each start keeps its values sorted so far and a miss only
// inserts the values up to the asked length, noting each median on the way.
int CachedMedian(const uint8_t *sequence, int start, int length, RunMedianCache *cache) {
    if (cache == nullptr) {
        return PieceMedian(sequence + start, length);
    }
    int16_t *medians = cache->median[start];
    if (medians[length] < 0) {
        uint8_t *sorted = cache->sorted[start];
        for (int i = cache->sortedCount[start]; i < length; ++i) {
            const uint8_t value = sequence[start + i];
            int at = i;
            while (at > 0 && sorted[at - 1] > value) {
                sorted[at] = sorted[at - 1];
                --at;
            }
            sorted[at] = value;
            const int count = i + 1, middle = count / 2;
            medians[count] =
                static_cast<int16_t>(count % 2 != 0 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2);
        }
        if (length > cache->sortedCount[start]) {
            cache->sortedCount[start] = static_cast<uint8_t>(length);
        }
    }
    return medians[length];
}

}  // namespace

void ClearRunMedianCache(RunMedianCache *cache) {
    memset(cache->median, 0xff, sizeof cache->median);
    memset(cache->sortedCount, 0, sizeof cache->sortedCount);
}

namespace {

// One piece from start at threshold: its length, and the spread of the piece
// with the value that ended it (kNoNextThreshold when the piece ended at 16
// values or at the end of the sequence).
struct Piece {
    int length;
    int breakSpread;
};

Piece GrowPiece(const uint8_t *sequence, int start, int threshold) {
    int low = sequence[start], high = sequence[start];
    int length = 1;
    while (length < kMaxRunLength && start + length < kRunSequenceLength) {
        const int value = sequence[start + length];
        const int newLow = value < low ? value : low;
        const int newHigh = value > high ? value : high;
        if (newHigh - newLow > threshold) {
            return Piece{length, newHigh - newLow};
        }
        low = newLow;
        high = newHigh;
        ++length;
    }
    return Piece{length, kNoNextThreshold};
}

}  // namespace

int SegmentRunSequence(const uint8_t sequence[kRunSequenceLength], int threshold, uint8_t smoothed[kRunSequenceLength],
                       RunMedianCache *cache) {
    int next = kNoNextThreshold;
    for (int start = 0; start < kRunSequenceLength;) {
        const Piece piece = GrowPiece(sequence, start, threshold);
        next = piece.breakSpread < next ? piece.breakSpread : next;
        memset(smoothed + start, CachedMedian(sequence, start, piece.length, cache), static_cast<size_t>(piece.length));
        start += piece.length;
    }
    return next;
}
