// The steps of the run threshold walk (run_threshold_walk.h), written once
// for every form: Rows is a struct of static inline row operations, the
// plain ones (byte_row64.h, run_piece_row.h) or those of an instruction
// set, each giving exactly the plain results:
//
//   uint64_t BytesAtMost(const uint8_t row[64], int limit);
//   uint64_t EqualNextBytes(const uint8_t row[64]);
//   int SmallestByte(const uint8_t row[64]);
//   void PrefixSpreads(const uint8_t values[16], uint8_t spreads[16]);
//   int PrefixesWithin(const uint8_t spreads[16], int threshold);
//   void BroadcastEach(const uint8_t values[16], uint8_t rows[][16]);
//   void InsertIntoSortedRow(uint8_t row[16], const uint8_t (*broadcasts)[16], int count);
//
// A step calls them many times, so they are inlined into each form of the
// step, and the table chooses among whole steps.
#pragma once

#include <cstdint>
#include <cstring>

#include "dsp/bit_scan64.h"
#include "dsp/byte_row64.h"
#include "dsp/run_piece_row.h"
#include "dsp/run_threshold_walk.h"

static_assert(kByteRowLength == kRunWalkLength, "a row scan covers the whole sequence");

inline uint64_t WalkBit(int k) { return uint64_t{1} << k; }

// Bits first..last, both included (first <= last <= 63).
inline uint64_t WalkBitRange(int first, int last) { return (uint64_t{2} << last) - (uint64_t{1} << first); }

// Brings the piece from start up to threshold. A piece only ever grows, and
// only when the threshold reaches the spread that ended it, so each value of
// the sequence is inserted once per start at most.
template <typename Rows>
void GrowWalkPiece(RunThresholdWalk *walk, int start, int threshold) {
    const uint8_t *values = walk->sequence + start;
    uint8_t *spreads = walk->spreads[start];
    uint8_t *sorted = walk->sorted[start];
    int length = walk->length[start];
    if ((walk->rowsMade & WalkBit(start)) == 0) {
        Rows::PrefixSpreads(values, spreads);
        memset(sorted, 0xff, kPieceRowLength);
        walk->rowsMade |= WalkBit(start);
        length = 0;
    }
    const int room = kRunWalkLength - start < kRunWalkLongestPiece ? kRunWalkLength - start : kRunWalkLongestPiece;
    const int within = Rows::PrefixesWithin(spreads, threshold);
    const int grown = within < room ? within : room;
    Rows::InsertIntoSortedRow(sorted, walk->broadcast + start + length, grown - length);
    // The two middle values; for an odd count both are the middle one.
    const unsigned count = static_cast<unsigned>(grown);
    walk->median[start] = static_cast<uint8_t>((sorted[(count - 1) / 2] + sorted[count / 2]) / 2);
    walk->length[start] = static_cast<uint8_t>(grown);
    // A piece that cannot break never grows again, so its bit is only ever
    // set.
    if (grown < room) {
        walk->breakSpread[start] = spreads[grown];
    } else {
        walk->breakSpread[start] = kRunWalkNoNextThreshold;
        walk->unbreakable |= WalkBit(start);
    }
}

// The break of a piece laid at row's place, and 255 in the 15 lanes after it:
// those the piece covers no longer start one, and the rest the next piece's
// row sets right, or are put back after the last piece.
inline void LayBreakRow(uint8_t row[kPieceRowLength], int breakSpread) {
    memset(row, 255, kPieceRowLength);
    row[0] = static_cast<uint8_t>(breakSpread < 255 ? breakSpread : 255);
}

// What a step found, for putting back the lanes that a relay's rows wrote
// past its last piece.
struct WalkKeptRows {
    uint8_t smoothed[kRunWalkLength + kPieceRowLength];
    uint8_t pieceBreak[kRunWalkLength + kPieceRowLength];
};

// Lays new pieces at threshold from start (a start of the last step, or 0
// when there is none) up to the first one that starts where an old piece
// starts, or to the end. The pieces from that one on are still those the
// step found (kept). Returns the positions start .. the last one laid over,
// whose old starts are all relaid or covered.
template <typename Rows>
uint64_t RelayWalkPieces(RunThresholdWalk *walk, int start, int threshold, const WalkKeptRows &kept) {
    const uint64_t old = walk->starts;
    uint64_t laid = 0;
    int at = start;
    do {
        // Starts never grown break at -1.
        if (walk->breakSpread[at] <= threshold) {
            GrowWalkPiece<Rows>(walk, at, threshold);
        }
        LayBreakRow(walk->pieceBreak + at, walk->breakSpread[at]);
        laid |= WalkBit(at);
        walk->changedStart[walk->changedCount++] = static_cast<uint8_t>(at);
        FillRow(walk->smoothed + at, walk->median[at]);
        at += walk->length[at];
    } while (at < kRunWalkLength && (old & WalkBit(at)) == 0);
    memcpy(walk->smoothed + at, kept.smoothed + at, kPieceRowLength);
    memcpy(walk->pieceBreak + at, kept.pieceBreak + at, kPieceRowLength);
    const uint64_t relaid = WalkBitRange(start, at - 1);
    walk->starts = (old & ~relaid) | laid;
    return relaid;
}

// The first step at threshold 0: each piece is a stretch of equal values
// (at most 16) with that value for its median, so the smoothing is the
// sequence itself, and a piece breaks at its distance to the value after
// it. The rows wait for a piece's first growth, which most never see.
template <typename Rows>
void LayEqualStretches(RunThresholdWalk *walk) {
    const uint8_t *values = walk->sequence;
    const uint64_t equalNext = Rows::EqualNextBytes(values);
    memcpy(walk->smoothed, values, kRunWalkLength);
    walk->repeats = equalNext;
    uint64_t starts = 0;
    uint64_t unbreakable = 0;
    int at = 0;
    do {
        const int room = kRunWalkLength - at < kRunWalkLongestPiece ? kRunWalkLength - at : kRunWalkLongestPiece;
        // Bit 63 of equalNext is clear, so the complement is not 0.
        const int equal = 1 + LowestSetBit(~(equalNext >> at));
        const int length = equal < room ? equal : room;
        walk->length[at] = static_cast<uint8_t>(length);
        walk->median[at] = values[at];
        starts |= WalkBit(at);
        walk->changedStart[walk->changedCount++] = static_cast<uint8_t>(at);
        if (length < room) {
            const int step = values[at + length] - values[at];
            walk->breakSpread[at] = static_cast<int16_t>(step < 0 ? -step : step);
            walk->pieceBreak[at] = static_cast<uint8_t>(walk->breakSpread[at]);
        } else {
            walk->breakSpread[at] = kRunWalkNoNextThreshold;
            unbreakable |= WalkBit(at);
        }
        at += length;
    } while (at < kRunWalkLength);
    walk->starts = starts;
    walk->unbreakable = unbreakable;
}

template <typename Rows>
void StartRunThresholdWalkWith(RunThresholdWalk *walk, const uint8_t sequence[kRunWalkLength]) {
    memcpy(walk->sequence, sequence, kRunWalkLength);
    memset(walk->sequence + kRunWalkLength, 0, kPieceRowLength);
    for (int part = 0; part < kRunWalkLength; part += kPieceRowLength) {
        Rows::BroadcastEach(sequence + part, walk->broadcast + part);
    }
    walk->starts = 0;
    walk->repeats = 0;
    walk->unbreakable = 0;
    walk->rowsMade = 0;
    walk->changedCount = 0;
    memset(walk->length, 0, sizeof walk->length);
    memset(walk->breakSpread, 0xff, sizeof walk->breakSpread);
    memset(walk->pieceBreak, 255, sizeof walk->pieceBreak);
    memset(walk->smoothed, 0, sizeof walk->smoothed);
}

template <typename Rows>
int StepRunThresholdWalkWith(RunThresholdWalk *walk, int threshold) {
    walk->changedCount = 0;
    if (walk->starts == 0 && threshold == 0) {
        LayEqualStretches<Rows>(walk);
    } else {
        // Every piece broken by a spread up to the threshold grows; with no
        // pieces yet, the pieces are laid from the start. Relays go left to
        // right and each puts back the lanes it wrote past its last piece,
        // so what lies beyond a relay is still as the step found it, and one
        // copy serves them all.
        uint64_t growing = walk->starts == 0
                               ? WalkBit(0)
                               : Rows::BytesAtMost(walk->pieceBreak, threshold) & walk->starts & ~walk->unbreakable;
        WalkKeptRows kept;
        memcpy(kept.smoothed, walk->smoothed, sizeof kept.smoothed);
        memcpy(kept.pieceBreak, walk->pieceBreak, sizeof kept.pieceBreak);
        while (growing != 0) {
            growing &= ~RelayWalkPieces<Rows>(walk, LowestSetBit(growing), threshold, kept);
        }
        walk->repeats = Rows::EqualNextBytes(walk->smoothed);
    }
    // Every piece now breaks above the threshold. A smallest break of 255
    // is a real one only if some piece can break at all.
    const int next = Rows::SmallestByte(walk->pieceBreak);
    if (next == 255 && (walk->starts & ~walk->unbreakable) == 0) {
        return kRunWalkNoNextThreshold;
    }
    return next;
}
