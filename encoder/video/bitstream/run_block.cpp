/*
 * Codes one run block: samples are read along the pattern in param, smoothed at its threshold and
 * cut into runs that fill a RunBlockCode; the smoothed samples scattered back form the
 * reconstruction.
 */
#include "encoder/video/bitstream/run_block.h"

#include "format/video/run_formation.h"
#include "format/video/run_patterns.h"

void CodeRunBlock(uint32_t param, const uint8_t source[64], uint8_t reconstruction[64], RunBlockCode *code) {
    const int threshold = static_cast<int>(param & 0xff);
    code->pattern = static_cast<int>((param >> 8) & 0xf);
    uint8_t sequence[kRunSequenceLength];
    for (int k = 0; k < kRunSequenceLength; ++k) {
        sequence[k] = source[kRunPatterns[code->pattern][k]];
    }
    uint8_t smoothed[kRunSequenceLength];
    // A null cache is passed because this sequence is smoothed only once, at one threshold.
    SegmentRunSequence(sequence, threshold, smoothed, nullptr);
    code->runCount = 0;
    code->colorCount = 0;
    int i = 0;
    while (i < kRunSequenceLength - 1) {
        const RunShape run = NextRun(smoothed, i);
        code->runValues[code->runCount] = static_cast<uint8_t>(run.length - 1);
        code->fillFlags[code->runCount] = run.fill ? 1 : 0;
        ++code->runCount;
        // A five-sample fill stores runValue 4 and one colour, while a five-sample literal stores
        // five colours.
        const int colors = run.fill ? 1 : run.length;
        for (int k = 0; k < colors; ++k) {
            code->colors[code->colorCount++] = smoothed[i + k];
        }
        i += run.length;
    }
    // The loop stops one short of the last sample, so a lone final sample adds a colour without a
    // run of its own.
    if (i == kRunSequenceLength - 1) {
        code->colors[code->colorCount++] = smoothed[i];
    }
    ScatterRunSequence(code->pattern, smoothed, reconstruction);
}

void WriteRunBlockBits(const RunBlockCode &code, BitWriter *writer) {
    PutBits(writer, static_cast<uint32_t>(code.pattern), kRunPatternBits);
    for (int r = 0; r < code.runCount; ++r) {
        PutBit(writer, code.fillFlags[r]);
    }
}
