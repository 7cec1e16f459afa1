/*
 * Cuts a sequence greedily into pieces whose spread (max minus min) stays within a threshold and
 * fills each piece with its median. It returns the smallest spread that broke a piece, which is
 * the next threshold at which the cut changes. Medians can be memoised by start and length in a
 * RunMedianCache. The cache does not record which sequence it came from, so it must be cleared
 * before use with each new sequence.
 */
#include "encoder/video/analysis/run_segmentation.h"

#include <cstring>

namespace {

// An insertion sort into a local array, so length must be 1..kMaxRunLength. For an even length the
// two middle values are averaged and rounded down: 10 and 13 give 11.
int PieceMedian(const uint8_t *values, int length)
{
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

int CachedMedian(const uint8_t *sequence, int start, int length, RunMedianCache *cache)
{
    if (cache == nullptr) {
        return PieceMedian(sequence + start, length);
    }
    int16_t &entry = cache->median[start][length];
    // A cleared entry reads -1, so a negative entry means the median is not computed yet.
    if (entry < 0) {
        entry = static_cast<int16_t>(PieceMedian(sequence + start, length));
    }
    return entry;
}

}  // namespace

void ClearRunMedianCache(RunMedianCache *cache)
{
    // Every byte set to 0xff makes each int16_t entry -1, the not-computed mark.
    memset(cache->median, 0xff, sizeof cache->median);
}

int SegmentRunSequence(const uint8_t sequence[kRunSequenceLength], int threshold,
                       uint8_t smoothed[kRunSequenceLength], RunMedianCache *cache)
{
    // If no piece is broken by its spread, kNoNextThreshold is returned.
    int next = kNoNextThreshold;
    for (int start = 0; start < kRunSequenceLength;) {
        int low = sequence[start], high = sequence[start];
        int length = 1;
        // Example with threshold 3: from 10, 12, 14 the piece takes 10 and 12, then stops before
        // 14 because the spread would be 4.
        while (length < kMaxRunLength && start + length < kRunSequenceLength) {
            const int value = sequence[start + length];
            const int newLow = value < low ? value : low;
            const int newHigh = value > high ? value : high;
            if (newHigh - newLow > threshold) {
                // Keeps the smallest breaking spread over all pieces. A piece cut only by
                // kMaxRunLength or by the end of the sequence records nothing.
                next = newHigh - newLow < next ? newHigh - newLow : next;
                break;
            }
            low = newLow;
            high = newHigh;
            ++length;
        }
        memset(smoothed + start, CachedMedian(sequence, start, length, cache), static_cast<size_t>(length));
        start += length;
    }
    return next;
}
