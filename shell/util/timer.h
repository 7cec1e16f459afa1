#pragma once
#include <cstdint>

// Milliseconds of a steady clock; only differences of two readings mean anything.
uint32_t OzmTimerRead();
