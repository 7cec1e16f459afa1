// Dequantisation and inverse 8x8 transform: the reconstruction of transform
// blocks, computed exactly as a decoder computes it.
//
// The arithmetic is 32-bit two's complement and wraps, as a decoder's does;
// no input, however damaged, makes it misbehave. Results are not clamped: a
// sample outside 0..255 wraps modulo 256.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dsp/x86/kernel_forms.h"

// quantised: 64 quantised coefficients in raster order (entry 8v + u).
// dequant: the dequantisation row of the block's family and quantiser index,
//   kDequantIntra[q] or kDequantInter[q].
// out: top-left sample of the 8x8 output, rows stride bytes apart; 64 bytes
//   are written. For inter blocks this is the difference that the caller adds
//   to the motion prediction modulo 256.
void InverseTransform(const int16_t quantised[64], const int32_t dequant[64], uint8_t *out,
                      ptrdiff_t stride);

// The plain C++ form: the reference of the vector forms, which compute the
// same 32-bit wrapping arithmetic for every input.
void InverseTransformPortable(const int16_t quantised[64], const int32_t dequant[64], uint8_t *out,
                              ptrdiff_t stride);

using InverseTransformKernel = void (*)(const int16_t quantised[64], const int32_t dequant[64], uint8_t *out,
                                        ptrdiff_t stride);

// The form of the instruction set, or null where this build has none or the
// processor cannot run it. InverseTransform runs the highest form there is.
InverseTransformKernel InverseTransformForm(KernelForm form);
