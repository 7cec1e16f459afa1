// quarv's picture switches: cropping (/x /y /w /h), scaling (/( /)), line
// keeping (/;), the filters (/{ /[ /] /} /: /~), key frames on a changed
// picture (/j) and frame rate adjustment (/a).
#pragma once

#include <string>

#include "tools/common/picture_step_switches.h"

#include "tools/quarv/switches.h"

bool IsPictureSwitch(char letter);

// letter: lower case; value: without the letter and quotes; sw: the switch
// as given, for the message in error.
bool ApplyPictureSwitch(char letter, const std::string &value, const std::string &sw, QuarvOptions *o,
                        std::string *error);

// Notes on switches that have nothing to act on, once all are read.
void AddPictureNotes(QuarvOptions *o);
