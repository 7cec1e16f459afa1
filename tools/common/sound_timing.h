// Where a video frame's time falls in a sound: the tools cut and share out
// sound by it.
#pragma once

#include <cstdint>

// The sample frame that plays with input frame `frame` at rateNum/rateDen
// frames per second; UINT64_MAX when that lies beyond 64 bits.
uint64_t SampleFrameOfVideoFrame(uint32_t sampleRate, uint32_t frame, uint32_t rateNum, uint32_t rateDen);
