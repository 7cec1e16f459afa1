// The process-wide number of threads parallel analysis may use.
#pragma once

#include <cstdint>

// Replaces the initial limit of 1 with the processor count on first use.
void InitThreadLimit();
int32_t ThreadLimit();
