#include "encoder/video/analysis/residue_candidates.h"

#include <cstring>

#include "dsp/dsp_kernels.h"
#include "encoder/video/bitstream/block_record.h"
#include "format/video/coef_scan.h"
#include "format/video/significance_list.h"

namespace {

// The 7-bit event limit field in cost units.
constexpr int32_t kLimitFieldCost = 7 * 256;

// |v| without a branch: the sign mask flips and then corrects the bits.
int Abs(int v) {
    const int sign = v >> 31;
    return (v ^ sign) - sign;
}

// Follows the residue code as CodeResidue writes it and a decoder reads it,
// without writing it: every bit is counted, and every event (a position
// becoming significant after its sign bit, or a refinement bit of 1) updates
// the decoder's view of one pixel and ends one candidate. One pass gives all
// event limits at once, where decoding per limit would repeat the walk up to
// 128 times.
struct ResidueEventWalk {
    significance::EncoderMaxima maxima;  // the walk's largest-length lookups
    const uint8_t *cur;
    uint8_t order[64];  // scan positions in the order they became significant
    int orderCount;
    uint8_t recon[64];  // pred + the decoder's differences so far, modulo 256
    int32_t error;      // SAD of recon against cur
    int32_t cost;       // candidate cost at the bits so far, plane field included
    Candidate *list;
    int count;
    int limit;  // the most members

    bool EntryFlag(uint16_t entry, int plane) {
        cost += 256;
        return significance::EntryLargest(entry) == plane;
    }
    bool PositionFlag(int k, int plane) {
        cost += 256;
        return maxima.block->length[k] == plane;
    }
    bool Significant(int k, int plane) {
        cost += 256;  // the sign
        order[orderCount++] = static_cast<uint8_t>(k);
        const int step = 1 << (plane - 1);
        return Event(k, maxima.block->negative[k] != 0 ? -step : step);
    }

    // Moves the pixel at scan position k by delta and ends a candidate.
    // Returns false when the family is complete.
    bool Event(int k, int delta) {
        const int i = kCoefScan[k];
        const int before = recon[i];
        const int after = (before + delta) & 255;
        recon[i] = static_cast<uint8_t>(after);
        const int c = cur[i];
        error += Abs(c - after) - Abs(c - before);
        list[count] = Candidate{cost, error, static_cast<uint16_t>(count), BLOCK_RESIDUE};
        ++count;
        return (error != 0) & (count < limit);
    }

    // The refinement bits of one plane for the positions significant before it.
    bool Refine(int plane) {
        const int step = 1 << (plane - 1);
        const int earlier = orderCount;
        for (int j = 0; j < earlier; ++j) {
            const int k = order[j];
            cost += 256;
            if ((maxima.block->magnitude[k] & step) != 0 && !Event(k, maxima.block->negative[k] != 0 ? -step : step)) {
                return false;
            }
        }
        return true;
    }
};

}  // namespace

int AppendResidueCandidates(const uint8_t cur[64], const uint8_t resid[64], const uint8_t pred[64], int32_t motionCost,
                            Candidate *list, int memberLimit) {
    significance::ScanBlock block;
    significance::ScanBlockInit(&block, 0, [resid](int i) { return (resid[i] ^ 0x80) - 128; });
    if (block.largest == 0) {
        return 0;
    }
    // The code starts with its 3-bit plane field.
    ResidueEventWalk walk{{&block},
                          cur,
                          {},
                          0,
                          {},
                          static_cast<int32_t>(Dsp().sad8x8(cur, 8, pred, 8)),
                          motionCost + kLimitFieldCost + 3 * 256,
                          list,
                          0,
                          memberLimit};
    std::memcpy(walk.recon, pred, 64);
    significance::List entries;
    significance::ListInitResidue(&entries, walk);
    for (int plane = block.largest; plane >= 1; --plane) {
        if (!walk.Refine(plane) || !significance::WalkPlane(&entries, walk, plane)) {
            break;
        }
    }
    return walk.count;
}
