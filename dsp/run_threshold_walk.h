// The smoothing of one run sequence at a rising series of thresholds, as the
// run analysis asks for it: each step gives what SegmentRunSequence gives at
// that threshold, but touches only the pieces the threshold changes.
//
// A piece start is asked for at rising thresholds only, so it keeps its
// piece grown so far (length, spread of each prefix, values in order,
// median) and a later threshold only extends it. Each piece of a step notes
// the spread that would break it, so the next step finds the pieces that
// grow without visiting the others; after a piece grows, its followers are
// grown anew up to the first one that starts where a piece started before,
// from which on the old pieces stand.
//
// Start and step come in instruction-set forms through the table
// (dsp_kernels.h): a step runs many row scans, too many for a table call
// each, so the whole step is the kernel (run_threshold_walk_steps.h).
#pragma once

#include <cstdint>

#include "dsp/run_piece_row.h"

// The walk's own sizes, so that it needs nothing of the format: a run
// sequence, its longest piece, and the threshold past every spread that
// tells that nothing breaks any more (the encoder holds them to the
// format's kRunSequenceLength, kMaxRunLength and to kNoNextThreshold).
constexpr int kRunWalkLength = 64;
constexpr int kRunWalkLongestPiece = 16;
constexpr int kRunWalkNoNextThreshold = 256;

struct RunThresholdWalk {
    // The sequence and room for reading a full row from its last start.
    uint8_t sequence[kRunWalkLength + kPieceRowLength];
    // Each value of the sequence in all lanes of a row, ready for insertion
    // into sorted rows.
    alignas(16) uint8_t broadcast[kRunWalkLength][kPieceRowLength];
    // Bit k set where a piece of the last step starts.
    uint64_t starts;
    // Bit k set where the smoothed value k equals value k + 1 (k < 63; bit
    // 63 is always clear).
    uint64_t repeats;
    // Bit k set where the piece grown so far from k ends at 16 values or at
    // the end, so that no threshold makes it grow.
    uint64_t unbreakable;
    // Bit k set where the rows of the piece from k (spreads and sorted
    // values below) are made; the first step at threshold 0 leaves them to
    // the first growth.
    uint64_t rowsMade;

    // Starts of the pieces of the last step that are new or grown, in
    // ascending order: every other value is what the step before left.
    int changedCount;
    uint8_t changedStart[kRunWalkLength];

    // Per piece start, the piece grown so far: its length (0 before it is
    // first asked for), the spread with the value that ended it
    // (kRunWalkNoNextThreshold when it ended at 16 values or at the end,
    // -1 before it is first asked for, so that any threshold grows it) and
    // its median; the spread of each prefix of the 16 values from the start
    // (beyond the end of the sequence, of whatever follows), and its values
    // in ascending order, then 255s.
    uint8_t length[kRunWalkLength];
    int16_t breakSpread[kRunWalkLength];
    uint8_t median[kRunWalkLength];
    uint8_t spreads[kRunWalkLength][kPieceRowLength];
    uint8_t sorted[kRunWalkLength][kPieceRowLength];

    // The smoothed sequence of the last step, then room for writing a full
    // row at its last start.
    alignas(16) uint8_t smoothed[kRunWalkLength + kPieceRowLength];

    // Per position, the spread that breaks the piece of the last step
    // starting there; 255 where no piece starts or where one cannot break
    // (those are told apart by starts and unbreakable); then room for
    // writing a full row at the last start.
    alignas(16) uint8_t pieceBreak[kRunWalkLength + kPieceRowLength];
};

// The plain forms of the table's startRunThresholdWalk and
// stepRunThresholdWalk.
//
// Start takes the sequence; each step then smooths it with threshold, which
// must not be below the threshold of the previous step (any value 0..255
// for the first step), and returns the next threshold at which the pieces
// would change, as SegmentRunSequence does. Every form leaves the walk in
// the same state, so a walk started by one form may be stepped by another.
void StartRunThresholdWalkPlain(RunThresholdWalk *walk, const uint8_t sequence[kRunWalkLength]);
int StepRunThresholdWalkPlain(RunThresholdWalk *walk, int threshold);

// The smoothed sequence of the last step made afresh from its pieces, each
// filled with its median (walk.smoothed holds the same, kept up piece by
// piece).
void RunWalkSmoothed(const RunThresholdWalk &walk, uint8_t smoothed[kRunWalkLength]);
