// The significance-list walk shared by the coefficient and residue codes, in
// their encoders and decoders. Internal to the bit-plane coders.
//
// Scan positions 0..63 (coding order, kCoefScan) are covered by list entries:
//   mode 0 at s (4, 24, 44): the group s..s+3 and the 16 positions s+4..s+19;
//   mode 1 at s (8, 28, 48): the 16 positions s..s+15;
//   mode 2 at s: the group s..s+3;
//   mode 3 at s: position s alone.
// Each plane walks the list from its start to its end. An entry whose largest
// bit length equals the plane sends a 1 and is split; a group step examines
// its four positions and puts the insignificant ones in front of the start,
// where they are visited from the next plane on.
//
// The walk is written once over an Io policy that decides every flag: an
// encoder computes the flag from the block's bit lengths and writes it, a
// decoder reads it. An Io provides:
//   bool EntryFlag(uint16_t entry, int plane)  - 1 when the entry is split
//   bool PositionFlag(int k, int plane)        - true when k becomes significant
//   bool Significant(int k, int plane)         - codes a newly significant k;
//                                                false stops the walk
//   maxima                                     - EncoderMaxima or DecoderMaxima:
//                                                largest bit lengths of what a
//                                                new entry covers (0 in decoders)
#pragma once

#include <cstdint>

#include "format/bits/bit_length.h"
#include "format/bits/bit_writer.h"
#include "format/video/coef_scan.h"

namespace significance {

// Entry word: position in bits 0..5, mode in bits 6..7, largest bit length in
// bits 8..11, removed flag in bit 12.
constexpr uint16_t kRemoved = 1u << 12;

inline uint16_t MakeEntry(int position, int mode, int largestBitLength) {
    return static_cast<uint16_t>(position | mode << 6 | largestBitLength << 8);
}
inline int EntryPosition(uint16_t entry) { return entry & 63; }
inline int EntryMode(uint16_t entry) { return (entry >> 6) & 3; }
inline int EntryLargest(uint16_t entry) { return (entry >> 8) & 15; }

// At most one entry per position is put in front of the initial start, the
// initial lists hold at most 6 entries and at most 9 are appended (three
// splits of three), whatever bits a decoder is fed.
constexpr int kFrontRoom = 64;
constexpr int kCapacity = kFrontRoom + 6 + 9;

struct List {
    uint16_t entries[kCapacity];
    int start;
    int end;
};

inline void ListInit(List *list, const uint16_t *initial, int count) {
    list->start = kFrontRoom;
    list->end = kFrontRoom;
    for (int i = 0; i < count; ++i) {
        list->entries[list->end++] = initial[i];
    }
}

// The initial lists: the coefficient code leaves out position 0 (the DC goes
// to its own stream); the residue code covers all 64 positions.
template <typename Io>
void ListInitCoefficients(List *list, Io &io) {
    const uint16_t initial[6] = {
        MakeEntry(4, 0, io.maxima.ModeZeroMax(4)),   MakeEntry(24, 0, io.maxima.ModeZeroMax(24)),
        MakeEntry(44, 0, io.maxima.ModeZeroMax(44)), MakeEntry(1, 3, io.maxima.PositionMax(1)),
        MakeEntry(2, 3, io.maxima.PositionMax(2)),   MakeEntry(3, 3, io.maxima.PositionMax(3))};
    ListInit(list, initial, 6);
}
template <typename Io>
void ListInitResidue(List *list, Io &io) {
    const uint16_t initial[4] = {MakeEntry(4, 0, io.maxima.ModeZeroMax(4)), MakeEntry(24, 0, io.maxima.ModeZeroMax(24)),
                                 MakeEntry(44, 0, io.maxima.ModeZeroMax(44)), MakeEntry(0, 2, io.maxima.GroupMax(0))};
    ListInit(list, initial, 4);
}

// A block in scan order: magnitudes, signs and bit lengths of its positions
// with their group and sub-block maxima, computed once before the planes.
struct ScanBlock {
    uint16_t magnitude[64];  // |value| at each scan position
    uint8_t negative[64];    // 1 where the value is negative
    uint8_t length[64];      // BitLength of magnitude
    uint8_t group[16];       // largest length of positions 4g..4g+3
    uint8_t subBlock[3];     // largest length of positions 8..23, 28..43, 48..63
    int largest;             // largest length of the block
};

// Fills the sub-block maxima from the group maxima, and the block's largest.
inline void SetSubBlockMaxima(ScanBlock *block, int largest) {
    for (int i = 0; i < 3; ++i) {
        int subMax = 0;
        for (int g = 5 * i + 2; g < 5 * i + 6; ++g) {
            subMax = block->group[g] > subMax ? block->group[g] : subMax;
        }
        block->subBlock[i] = static_cast<uint8_t>(subMax);
    }
    block->largest = largest;
}

// valueAt(i) gives the signed value at raster index i. Scan positions before
// firstPosition count as 0.
template <typename ValueAt>
void ScanBlockInit(ScanBlock *block, int firstPosition, ValueAt valueAt) {
    for (int k = 0; k < 64; ++k) {
        const int value = k < firstPosition ? 0 : valueAt(kCoefScan[k]);
        const int magnitude = value < 0 ? -value : value;
        block->magnitude[k] = static_cast<uint16_t>(magnitude);
        block->negative[k] = value < 0 ? 1 : 0;
        block->length[k] = static_cast<uint8_t>(BitLength(static_cast<uint32_t>(magnitude)));
    }
    int largest = 0;
    for (int g = 0; g < 16; ++g) {
        int groupMax = 0;
        for (int k = 4 * g; k < 4 * g + 4; ++k) {
            groupMax = block->length[k] > groupMax ? block->length[k] : groupMax;
        }
        block->group[g] = static_cast<uint8_t>(groupMax);
        largest = groupMax > largest ? groupMax : largest;
    }
    SetSubBlockMaxima(block, largest);
}

// Largest length of the 16 positions after the group of a mode-0 entry at s
// (4, 24 or 44; s / 20 maps them to 0, 1, 2).
inline int SubBlockLargest(const ScanBlock &block, int s) { return block.subBlock[s / 20]; }

// Largest length of a mode-0 entry at s: its group and the 16 positions after it.
inline int ModeZeroLargest(const ScanBlock &block, int s) {
    const int group = block.group[s / 4];
    const int sub = SubBlockLargest(block, s);
    return group > sub ? group : sub;
}

// The largest-length lookups of an encoder's Io, from its ScanBlock.
struct EncoderMaxima {
    const ScanBlock *block;

    int ModeZeroMax(int s) const { return ModeZeroLargest(*block, s); }
    int SubBlockMax(int s) const { return SubBlockLargest(*block, s); }
    int GroupMax(int s) const { return block->group[s / 4]; }
    int PositionMax(int k) const { return block->length[k]; }
};

// The two flags every encoder writes the same way: 1 when an entry splits at
// this plane; 0 when a position of a group step becomes significant.
inline bool WriteEntryFlag(BitWriter *writer, uint16_t entry, int plane) {
    const bool split = EntryLargest(entry) == plane;
    PutBit(writer, split ? 1u : 0u);
    return split;
}
inline bool WritePositionFlag(BitWriter *writer, const ScanBlock &block, int k, int plane) {
    const bool significant = block.length[k] == plane;
    PutBit(writer, significant ? 0u : 1u);
    return significant;
}

// A decoder knows no lengths; its entries carry 0.
struct DecoderMaxima {
    int ModeZeroMax(int) const { return 0; }
    int SubBlockMax(int) const { return 0; }
    int GroupMax(int) const { return 0; }
    int PositionMax(int) const { return 0; }
};

template <typename Io>
bool CodeFourPositions(List *list, Io &io, int s, int plane) {
    for (int k = s; k < s + 4; ++k) {
        if (io.PositionFlag(k, plane)) {
            if (!io.Significant(k, plane)) {
                return false;
            }
        } else {
            list->entries[--list->start] = MakeEntry(k, 3, io.maxima.PositionMax(k));
        }
    }
    return true;
}

// Walks one bit plane. Returns false when the Io stopped the walk.
template <typename Io>
bool WalkPlane(List *list, Io &io, int plane) {
    for (int i = list->start; i < list->end; ++i) {
        uint16_t entry = list->entries[i];
        while ((entry & kRemoved) == 0 && io.EntryFlag(entry, plane)) {
            const int s = EntryPosition(entry);
            const int mode = EntryMode(entry);
            if (mode == 1) {
                list->entries[i] = entry = MakeEntry(s, 2, io.maxima.GroupMax(s));
                for (int t = s + 4; t < s + 16; t += 4) {
                    list->entries[list->end++] = MakeEntry(t, 2, io.maxima.GroupMax(t));
                }
                continue;
            }
            if (mode == 3) {
                list->entries[i] = entry = kRemoved;
                if (!io.Significant(s, plane)) {
                    return false;
                }
                continue;
            }
            // Modes 0 and 2 step their group (a mode-0 entry goes on as the
            // 16 positions after it); one call of the step for both lets the
            // compiler put it in line, and a decoder's bits stay in registers.
            list->entries[i] = entry = mode == 0 ? MakeEntry(s + 4, 1, io.maxima.SubBlockMax(s)) : kRemoved;
            if (!CodeFourPositions(list, io, s, plane)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace significance
