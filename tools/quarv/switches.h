// The compressor's command line: quarv INPUT OUTPUT [switches], with the
// toolkit's slash switches (a letter, then its value without a blank, as the
// tool shell's compressor dialog writes them).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/frame_rate_text.h"
#include "tools/common/picture_step_switches.h"

struct QuarvOptions {
    std::string input, output;
    double dataRate = 400000;  // /d: above 200 bytes per second, else percent of the uncompressed size
    double peak = 3.0;         // /m: up to 10 a multiple of the average frame, above bytes per second
    int32_t lookAhead = 8;     // /p: frames the rate control looks ahead (the library clamps to 2..64)
    int32_t keyInterval = 0;   // /k: a key frame at least every this many frames, 0 only the first
    bool overwrite = false;    // /o
    uint32_t scalingMode = 0;  // /i % 100: 0..5, how the picture is halved for the player to double
    bool grayscale = false;    // /i of 100 and more
    bool keepAlpha = false;    // /z of 1000 and more
    int64_t firstFrame = -1;   // /s, input frame numbers from 0; -1 the first
    int64_t lastFrame = -1;    // /e, inclusive; -1 the last
    bool forceRate = false;    // /f
    uint32_t rateNum = 0, rateDen = 1;
    int32_t audioLevel = 4;       // /l: compression setting 0..199 (from 100 the real-FFT coder), -1 no audio
    uint32_t audioRate = 0;       // /r: 0 keeps the input's sample rate
    uint32_t audioBits = 0;       // /b: 8 or 16, 0 keeps the input's
    uint32_t audioChannels = 0;   // /c: 1 or 2, 0 keeps the input's
    bool audioSwitches = false;   // /r, /b or /c given
    PictureStepSwitches picture;  // /x /y /w /h /( /) /; and the filters; its scaling type from /z % 1000
    uint32_t keyChange = 0;       // /j: percent of the picture changed for a key frame, 0 none
    bool adjustRate = false;      // /a
    uint32_t adjustNum = 0, adjustDen = 1;
    std::string hintFile;            // /@, without the leading "*"
    bool hintIsTemporary = false;    // the "*" the shell puts in front of a hint file it made for us
    std::vector<std::string> notes;  // switches accepted with no effect, to tell the user
};

enum class ParseOutcome { RUN, HELP, FAILED };

// argv[0] is the program. On FAILED, error holds the sentence to show.
ParseOutcome ParseCommandLine(int argc, const char *const *argv, QuarvOptions *options, std::string *error);

// The usage text printed by quarv /? and quarv --help.
const char *QuarvUsage();
