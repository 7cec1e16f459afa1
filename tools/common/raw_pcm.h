// Sample data without a header (8-bit unsigned or 16-bit little-endian
// signed, mono or stereo), and skipping into sample data, both described as
// a WAV file's sample data so that WavSamples reads them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tools/common/wav_reader.h"

// A whole file of raw samples: its whole sample frames from byte 0.
WavFormat RawPcmFormat(size_t fileBytes, uint32_t rate, uint32_t channels, uint32_t bitsPerSample);

// Starts the sample data bytes later, rounded down to a whole sample frame
// so that channels and bytes stay in step; nothing is left past its end.
void SkipIntoSampleData(WavFormat *format, uint64_t bytes);
