// A whole conversion: the input read frame by frame through the picture
// steps (and the colour reduction), written as the output's kind asks. A
// single output file is written under a temporary name and put in place
// when complete, so a failure leaves an existing file as it was.
#pragma once

#include <string>

#include "tools/qvxconv/converter_switches.h"

struct ConversionSummary {
    uint32_t frames = 0;      // written
    uint32_t files = 0;       // written (a picture series has one a frame)
    uint64_t soundBytes = 0;  // PCM bytes written
};

// False with a sentence in error; notes for the user go to standard error
// as "qvxconv: note: ...".
bool RunConversion(const ConverterOptions &o, ConversionSummary *summary, std::string *error);
