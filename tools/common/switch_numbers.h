// Numbers as the toolkit's slash switches give them: a decimal (digits, a
// sign or a point first, nothing after), or a whole number in a range.
#pragma once

#include <cstdint>
#include <string>

bool ParseSwitchDecimal(const std::string &text, double *value);
bool ParseSwitchWhole(const std::string &text, uint32_t low, uint32_t high, uint32_t *value);
