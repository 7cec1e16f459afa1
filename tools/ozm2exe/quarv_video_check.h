// The videos a self-playing program can carry: Quarv files whose header's
// size field says where they end, since the player finds each next video
// right after the one before by that field.
#pragma once

#include <cstdint>
#include <string>

// Empty when name is such a Quarv file, with its size in *size; otherwise
// the sentence saying why it cannot be appended.
std::string QuarvVideoProblem(const std::string &name, uint64_t *size);
