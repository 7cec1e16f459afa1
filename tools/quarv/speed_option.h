// quarv's --speed N: the library's speed level, given as two words.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Removes "--speed" and the word after it from words, the level in *level
// (left as it is without the option). False, with the sentence to show,
// when the level is missing or not 0 to QUARVMAKE_FASTEST_SPEED.
bool TakeSpeedOption(std::vector<std::string> *words, int32_t *level, std::string *error);
