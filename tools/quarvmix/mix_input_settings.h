// How quarvmix reads its SOUND: the shell mixer dialog's input switches, as
// a record the command line fills and the sound loading follows.
#pragma once

#include <cstdint>
#include <string>

struct MixInputSettings {
    bool loop = false;       // /p: the sound repeats to the video's end
    uint32_t rate = 0;       // /d: the samples taken at this rate, 0 keeps the input's own
    uint32_t track = 0;      // /i: SOUND is a Quarv file and this track (from 1) its sound; 0 reads a file of samples
    uint32_t skipBytes = 0;  // /k: bytes skipped at the start of the sample data
    uint32_t rawLayout = 0;  // /y1../y4: a headerless file of samples; 0 a WAV file
};

// The layouts of /y1../y4, in the dialog's order.
uint32_t RawLayoutBits(uint32_t rawLayout);      // 8 or 16
uint32_t RawLayoutChannels(uint32_t rawLayout);  // 1 or 2

// Empty when the switches fit together, otherwise the message to show.
std::string CheckInputSettings(const MixInputSettings &settings);
