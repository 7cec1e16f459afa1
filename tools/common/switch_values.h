// Values as the toolkit's slash switches give them: a number, a decimal
// (digits, a sign or a point first), a whole number in a range, and a value
// the shell put in double quotes.
#pragma once

#include <cstdint>
#include <string>

// Any finite number strtod reads whole, without leading blanks.
bool ParseSwitchNumber(const std::string &text, double *value);
bool ParseSwitchDecimal(const std::string &text, double *value);
bool ParseSwitchWhole(const std::string &text, uint32_t low, uint32_t high, uint32_t *value);
// Digits, or a minus sign and digits, in low..high.
bool ParseSwitchInteger(const std::string &text, int64_t low, int64_t high, int64_t *value);
// text without one pair of enclosing double quotes.
std::string UnquotedSwitchValue(const std::string &text);
