// Which x86 forms this build has. SSE2 forms are built where the compiler
// targets SSE2 (every x86-64 build and the 32-bit Windows and Linux builds).
// SSE4.1 and AVX2 forms are built for GCC-compatible x86 compilers as
// functions of their own target, and run only where the processor reports
// the instruction set.
#pragma once

#if (defined(__GNUC__) || defined(__clang__)) && defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#define QUARV_X86_KERNELS 1
#define QUARV_TARGET_SSE41 __attribute__((target("sse4.1")))
#define QUARV_TARGET_POPCNT __attribute__((target("popcnt")))
// 64-bit Windows gives no 32-byte stack alignment and GCC there may spill
// 256-bit registers with aligned moves, so the AVX2 forms stay out of it.
#if !defined(_WIN64)
#define QUARV_AVX2_KERNELS 1
#define QUARV_TARGET_AVX2 __attribute__((target("avx2")))
#endif
#endif
