// The converter's command line: qvxconv INPUT OUTPUT [switches], with the
// slash switches the tool shell's converter dialog writes. Its letters are
// not the compressor's: /z is the palette mode plus the scaling type, /v
// leaves the video out, /n picks the sound track, /j /k cut the sound; only
// the picture steps' letters (/x /y /w /h /( /) /; /{ /[ /] /} /: /~) mean
// the same in both.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/picture_step_switches.h"
#include "tools/qvxconv/palette/palette_reduction.h"

struct ConverterOptions {
    std::string input, output;
    bool overwrite = false;  // /o
    bool video = true;       // /v leaves it out
    bool forceRate = false;  // /f: the frames kept, shown at this rate
    uint32_t forceNum = 0, forceDen = 1;
    bool adjustRate = false;  // /a: frames repeated or left out for this rate
    uint32_t adjustNum = 0, adjustDen = 1;
    int64_t firstFrame = -1;  // /s, input frame numbers from 0; -1 the first
    int64_t lastFrame = -1;   // /e, inclusive; -1 the last
    PictureStepSwitches picture;
    bool reduceColours = false;  // /z % 100 from 1: output as 256 colours
    PaletteSettings palette;     // /z % 100, /& /u /q /i /$ /d /t
    // Sound.
    int32_t track = 0;               // /n: from 1; 0 the first; -1 no sound
    uint32_t soundStartMs = 0;       // /j
    uint32_t soundEndMs = 0;         // /k, 0 to the end
    bool soundRange = false;         // /j or /k given
    uint64_t skipBytes = 0;          // /m: into the sound's sample data
    uint32_t soundRate = 0;          // /r: 0 keeps the input's
    uint32_t soundBits = 0;          // /b: 8 or 16, 0 keeps the input's
    uint32_t soundChannels = 0;      // /c: 1 or 2, 0 keeps the input's
    uint32_t inputRate = 0;          // /g: the input's sample rate taken as this
    uint32_t inputLayout = 0;        // /l: 1..4, the input read as raw 8/16-bit mono/stereo samples
    std::vector<std::string> notes;  // switches accepted with no effect, to tell the user
};

enum class ConverterParse { RUN, HELP, FAILED };

// words: the command line after the program's name, long options removed.
// On FAILED, error holds the sentence to show.
ConverterParse ParseConverterCommandLine(const std::vector<std::string> &words, ConverterOptions *options,
                                         std::string *error);

// The usage text of qvxconv /? and --help.
const char *ConverterUsage();
