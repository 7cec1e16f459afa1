#include "encoder/video/analysis/residue_candidates.h"

#include "encoder/video/analysis/block_record.h"
#include "encoder/video/bitstream/coef_scan.h"
#include "encoder/video/bitstream/significance_list.h"
#include "encoder/video/kernels/block_sad.h"

namespace {

// The 7-bit event limit field in cost units.
constexpr int32_t kLimitFieldCost = 7 * 256;

int Abs(int v)
{
    return v < 0 ? -v : v;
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
    const uint8_t *pred;
    uint8_t order[64];      // scan positions in the order they became significant
    int orderCount;
    int16_t correction[64]; // the decoder's differences so far, by raster index
    int32_t error;          // SAD of pred + correction against cur
    int32_t bits;           // code bits so far, plane field included
    int32_t baseCost;
    Candidate *list;
    int count;

    bool EntryFlag(uint16_t entry, int plane)
    {
        ++bits;
        return significance::EntryLargest(entry) == plane;
    }
    bool PositionFlag(int k, int plane)
    {
        ++bits;
        return maxima.block->length[k] == plane;
    }
    bool Significant(int k, int plane)
    {
        ++bits;  // the sign
        order[orderCount++] = static_cast<uint8_t>(k);
        const int step = 1 << (plane - 1);
        return Event(k, maxima.block->negative[k] != 0 ? -step : step);
    }

    // Moves the pixel at scan position k by delta and ends a candidate.
    // Returns false when the family is complete.
    bool Event(int k, int delta)
    {
        const int i = kCoefScan[k];
        const uint8_t before = static_cast<uint8_t>(pred[i] + correction[i]);
        correction[i] = static_cast<int16_t>(correction[i] + delta);
        const uint8_t after = static_cast<uint8_t>(pred[i] + correction[i]);
        error += Abs(cur[i] - after) - Abs(cur[i] - before);
        list[count] = Candidate{baseCost + 256 * bits, error, static_cast<uint16_t>(count), BLOCK_RESIDUE};
        ++count;
        return error != 0 && count < kMaxResidueCandidates;
    }

    // The refinement bits of one plane for the positions significant before it.
    bool Refine(int plane)
    {
        const int step = 1 << (plane - 1);
        const int earlier = orderCount;
        for (int j = 0; j < earlier; ++j) {
            const int k = order[j];
            ++bits;
            if ((maxima.block->magnitude[k] & step) != 0 &&
                !Event(k, maxima.block->negative[k] != 0 ? -step : step)) {
                return false;
            }
        }
        return true;
    }
};

}  // namespace

int AppendResidueCandidates(const uint8_t cur[64], const uint8_t resid[64], const uint8_t pred[64],
                            int32_t motionCost, Candidate *list)
{
    significance::ScanBlock block;
    significance::ScanBlockInit(&block, 0, [resid](int i) { return (resid[i] ^ 0x80) - 128; });
    if (block.largest == 0) {
        return 0;
    }
    ResidueEventWalk walk{{&block}, cur, pred, {}, 0, {}, static_cast<int32_t>(Sad8x8(cur, 8, pred, 8)),
                          3, motionCost + kLimitFieldCost, list, 0};
    significance::List entries;
    significance::ListInitResidue(&entries, walk);
    for (int plane = block.largest; plane >= 1; --plane) {
        if (!walk.Refine(plane) || !significance::WalkPlane(&entries, walk, plane)) {
            break;
        }
    }
    return walk.count;
}
