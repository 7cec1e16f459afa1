// Elementary functions that give the same bits on every build.
//
// The C library's logarithms, powers and angles may differ in their last bit
// from one library to the next (glibc, the Windows runtime, glibc's x87 code
// in 32-bit builds), and a last bit that reaches a comparison in the audio
// coder or the rate control changes the file. These are computed from the
// IEEE basic operations only (+ - * / and sqrt, each correctly rounded with
// SSE2 arithmetic, which every build uses), in a fixed order, so a file never
// depends on which build wrote it.
//
// Accuracy: within a few units in the last place of a double, so the float
// forms are correctly rounded but for inputs whose value lies within about
// 1e-15 of a float rounding boundary. Exact where it counts: Log2 of a power
// of two is that power, Exp2 of an integer is a power of two, and the sine
// and cosine of whole quarter turns are 0 and +-1.
#pragma once

#include <cstdint>

// log2(x): -infinity for 0, NaN below it, as the C library's.
double PortableLog2(double x);

// 2^x; 0 below -1074 and infinity above 1024.
double PortableExp2(double x);

// sin and cos of 2 pi * numerator / denominator, 0 < denominator < 2^62: the
// angle is reduced to the first octant in integers, so no multiple of pi is
// rounded.
void PortableSinCosOfTurn(uint64_t numerator, uint64_t denominator, double *sine, double *cosine);

// atan2(y, x) in -pi .. pi with the signs of IEEE atan2 (the result takes
// the sign of y, including zero; atan2(+-0, -x) = +-pi); NaN for NaN.
double PortableAtan2(double y, double x);

// Float forms, each the double result rounded once to float.
float PortableLogf(float x);
float PortableLog10f(float x);
float PortableExp10f(float x);            // 10^x
float PortableExpf(float x);              // e^x
float PortablePowf(float base, float x);  // base > 0
float PortableAtan2f(float y, float x);
