// The toolkit's sequence pattern: a file name with a run of "?" for the frame
// counter, then "*", the first number, "-" and the last number
// (frame00??.bmp*1-12).
#pragma once

#include <cstdint>
#include <string>

struct SequencePattern {
    std::string name;  // with its "?" placeholders
    uint32_t first, last;
};

// True when text is a sequence pattern: "*first-last" at the end, first not
// above last, and one run of "?" in the name.
bool ParseSequencePattern(const std::string &text, SequencePattern *out);

// The name of number: its digits fill the placeholders from the right, zeros
// the ones left over; digits beyond the placeholders go in at the leftmost.
std::string SequenceFileName(const std::string &name, uint64_t number);
