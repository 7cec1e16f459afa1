// The quarvmix command line: VIDEO SOUND OUTPUT and the toolkit's slash
// switches, parsed without any input or output so that tests can call it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/quarvmix/mix_input_settings.h"

struct MixCommand {
    bool help = false;
    std::string video;         // without a "|offset" suffix
    uint32_t videoOffset = 0;  // of the Quarv file inside the video file
    std::string sound;         // a WAV, raw or Quarv file (see input), or "-" to remove the track
    std::string output;
    bool overwrite = false;             // /o
    uint32_t compression = 4;           // /l: level 0..99, 100..199 selects the real-FFT coder
    uint32_t trackId = 1;               // /t
    uint32_t rateNum = 0, rateDen = 0;  // /f, 0 keeps the video's rate
    int32_t audioStart = 0;             // /n: frame (from 1) or negative milliseconds
    uint32_t rangeStartMs = 0;          // /s
    uint32_t rangeEndMs = 0;            // /e, 0 to the end
    uint32_t sampleRate = 0;            // /r, 0 keeps the sound's rate
    uint32_t bits = 0;                  // /b, 0 keeps the sound's
    uint32_t channels = 0;              // /c, 0 keeps the sound's
    MixInputSettings input;             // /p /d /i /k /y
};

// Empty on success, otherwise the message to show.
std::string ParseMixCommandLine(const std::vector<std::string> &args, MixCommand *command);

// A slash switch rather than an absolute path: a second slash makes a path,
// except in a frame rate ("/f30000/1001").
bool IsSwitch(const std::string &arg);

// "name|1234" names a Quarv file at byte 1234 of name.
void SplitVideoOffset(const std::string &text, std::string *name, uint32_t *offset);

extern const char kMixUsage[];
