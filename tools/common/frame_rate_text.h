// Frame rates as the tools' switches give them.
#pragma once

#include <cstdint>
#include <string>

// "30", "29.97" (kept to three decimals: 29970/1000), "30000/1001" or
// "30000:1001"; false when it is not a positive rate.
bool ParseFrameRate(const std::string &text, uint32_t *num, uint32_t *den);
