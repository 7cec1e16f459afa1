// The instruction-set levels the kernels come in, plainest first: a level's
// forms may use the instruction sets of every level below it.
#pragma once

enum DspLevel { DSP_PLAIN, DSP_SSE2, DSP_SSE41, DSP_AVX2 };
constexpr int kDspLevelCount = 4;

// The highest level this build has forms of and this processor runs.
DspLevel HighestDspLevel();

// The level the kernels run at: the highest, or a lower one named by the
// environment variable QUARV_CPU ("plain", "sse2", "sse4.1" or "avx2"; a
// name above the highest level or not among these leaves the highest).
// QUARV_CPU=plain runs the plain C++ forms, so the reference path can be
// run and timed on any processor.
DspLevel ChosenDspLevel();

// "plain", "sse2", "sse4.1" or "avx2".
const char *DspLevelName(DspLevel level);
