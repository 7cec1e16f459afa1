// A word read as a slash switch may have been meant as a file: /song.wav
// reads as /s with the value "ong.wav". When a switch is refused and a file
// of that name exists, the refusal says so.
#pragma once

#include <string>

// " ('/song.wav' is also an existing file: <advice>)" (or folder) to add to
// the refusal of word, or empty when nothing of that name exists.
std::string ExistingFileHint(const std::string &word, const std::string &advice);
