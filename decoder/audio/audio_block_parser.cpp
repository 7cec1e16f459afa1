/*
 * Reads one block's fields in a fixed order for each transform: two 29-bit floats, one 8-bit index
 * per band, then runs of coefficients. The reader's sticky error flag stops the runs early and
 * decides the result.
 */
#include "decoder/audio/audio_block_parser.h"

#include "format/audio/audio_float29.h"
#include "format/audio/audio_tables.h"

namespace {

// Transform coefficients q[2 .. n-1] from their runs.
void ParseCoefficientRuns(AudioBitReader *r, uint32_t n, int16_t *q) {
    uint32_t index = 2;
    while (index < n && !r->error) {
        uint32_t groups = 1;
        // A set first bit means a 4-bit index into kRunGroups gives the run's group count;
        // otherwise the run is one group. The 4-bit width then applies to every coefficient in the
        // run.
        if (GetAudioBits(r, 1) != 0) groups = kRunGroups[GetAudioBits(r, 4)];
        uint32_t width = GetAudioBits(r, 4);
        uint32_t end = index + groups * kCoefficientGroupSize;
        // The last run is cut at n, so a run can be shorter than its group count implies.
        if (end > n) end = n;
        for (; index < end; ++index) {
            int32_t magnitude = width != 0 ? static_cast<int32_t>(GetAudioBits(r, width)) : 0;
            // A sign bit follows only a nonzero magnitude, and a width of 0 reads no bits at all.
            bool negative = magnitude != 0 && GetAudioBits(r, 1) != 0;
            q[index] = static_cast<int16_t>(negative ? -magnitude : magnitude);
        }
    }
    // This only does work when an error ended the loop early, and it leaves the rest of the
    // coefficients at zero.
    for (; index < n; ++index) q[index] = 0;
}

}  // namespace

bool ParseAudioBlock(AudioBitReader *r, const AudioLayout &layout, AudioBlockValues *values) {
    *values = AudioBlockValues{};
    // Two marker bits of the DCT coder, always 0 so far; not interpreted.
    if (layout.useDct) GetAudioBits(r, 2);
    for (uint32_t t = 0; t < layout.transforms; ++t) {
        values->x0[t] = Float29Value(GetAudioBits(r, 29));
        values->x1[t] = Float29Value(GetAudioBits(r, 29));
        for (uint32_t i = 0; i < layout.bands; ++i) values->bandIndex[t][i] = static_cast<uint8_t>(GetAudioBits(r, 8));
        ParseCoefficientRuns(r, layout.n, values->q + t * layout.n);
    }
    // Skipping the rest of the word lets the next block start on a word boundary.
    AlignAudioBits(r);
    return !r->error;
}
