/*
 * Codes a residue block's differences with the shared significance-list walk plus refinement bits.
 * Both sides record positions in a SignificantOrder as they become significant. Each plane sends
 * the refinement bits for that list before walking, and the decoder reads them in the same order,
 * rebuilding magnitudes by scan position and counting events until its limit passes.
 */
#include "format/video/residue_coder.h"

#include "format/bits/local_bits.h"
#include "format/video/coef_scan.h"
#include "format/video/significance_list.h"

namespace {

// Positions in the order they became significant: the refinement order.
struct SignificantOrder {
    uint8_t positions[64];
    int count;
};

struct ResidueEncoderIo {
    significance::EncoderMaxima maxima;
    BitWriter *writer;
    SignificantOrder order;

    bool EntryFlag(uint16_t entry, int plane) { return significance::WriteEntryFlag(writer, entry, plane); }
    bool PositionFlag(int k, int plane) { return significance::WritePositionFlag(writer, *maxima.block, k, plane); }
    // Only the sign goes out: the plane gives the leading one, and the refinement bits of later
    // planes give the rest.
    bool Significant(int k, int) {
        PutBit(writer, maxima.block->negative[k]);
        order.positions[order.count++] = static_cast<uint8_t>(k);
        return true;
    }
};

struct ResidueDecoderIo {
    significance::DecoderMaxima maxima;
    LocalBits bits;
    SignificantOrder order;
    uint16_t magnitude[64];  // by scan position
    uint8_t negative[64];
    int events;
    int eventLimit;

    bool EntryFlag(uint16_t, int) { return TakeBit(&bits) != 0; }
    bool PositionFlag(int, int) { return TakeBit(&bits) == 0; }
    // Returns false once the event limit is passed: the decoder stops there.
    bool Significant(int k, int plane) {
        negative[k] = static_cast<uint8_t>(TakeBit(&bits));
        magnitude[k] = static_cast<uint16_t>(1u << (plane - 1));
        order.positions[order.count++] = static_cast<uint8_t>(k);
        // The event that passes the limit is still applied before the walk stops.
        return ++events <= eventLimit;
    }
};

// Refinement bits of one plane for the positions significant before it.
// Returns false when the decoder's event limit is passed.
bool DecodeRefinement(ResidueDecoderIo *io, uint16_t mask) {
    // This runs before the plane's walk, so the count covers only earlier planes, matching the
    // encoder's refinement loop.
    const int earlier = io->order.count;
    for (int i = 0; i < earlier; ++i) {
        if (TakeBit(&io->bits) != 0) {
            io->magnitude[io->order.positions[i]] = static_cast<uint16_t>(io->magnitude[io->order.positions[i]] + mask);
            if (++io->events > io->eventLimit) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

void CodeResidue(const uint8_t differences[64], BitWriter *writer) {
    significance::ScanBlock block;
    // XOR with 0x80 and then minus 128 reads the byte as signed: 0xFF gives -1, and 0x80 gives
    // -128 (magnitude 128, 8 bits).
    significance::ScanBlockInit(&block, 0, [differences](int i) { return (differences[i] ^ 0x80) - 128; });
    if (block.largest == 0) {
        return;
    }
    // Largest is 1..8 here, so largest - 1 fits in 3 bits.
    PutBits(writer, static_cast<uint32_t>(block.largest - 1), 3);
    ResidueEncoderIo io{{&block}, writer, {{}, 0}};
    significance::List list;
    significance::ListInitResidue(&list, io);
    for (int plane = block.largest; plane >= 1; --plane) {
        const uint32_t mask = 1u << (plane - 1);
        // Refinement precedes the walk, so positions that turn significant in this plane are
        // refined only from the next plane on.
        for (int i = 0; i < io.order.count; ++i) {
            PutBit(writer, block.magnitude[io.order.positions[i]] & mask);
        }
        significance::WalkPlane(&list, io, plane);
    }
}

size_t DecodeResidue(BitReader *reader, int eventLimit, uint8_t differences[64]) {
    const size_t startPosition = BitReaderPosition(reader);
    ResidueDecoderIo io{{}, OpenLocalBits(*reader), {{}, 0}, {}, {}, 0, eventLimit};
    const int planes = static_cast<int>(TakeBits(&io.bits, 3)) + 1;
    significance::List list;
    significance::ListInitResidue(&list, io);
    for (int plane = planes; plane >= 1; --plane) {
        const uint16_t mask = static_cast<uint16_t>(1u << (plane - 1));
        // Short-circuit: once refinement passes the limit, that plane's walk is skipped.
        if (!DecodeRefinement(&io, mask) || !significance::WalkPlane(&list, io, plane)) {
            break;
        }
    }
    CloseLocalBits(io.bits, reader);
    for (int k = 0; k < 64; ++k) {
        const int magnitude = io.magnitude[k];
        // Negation is taken modulo 256: a negative magnitude of 3 is stored as 253.
        differences[kCoefScan[k]] = static_cast<uint8_t>(io.negative[k] != 0 ? -magnitude : magnitude);
    }
    return BitReaderPosition(reader) - startPosition;
}
