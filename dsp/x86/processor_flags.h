// Processor flags beyond the levels of dsp_level.h.
#pragma once

// Whether the processor has the bit count instruction (popcnt), which came
// apart from the SSE levels.
bool ProcessorCountsBits();
