// The strongest check of a written file: our decoder reproduces the
// encoder's reconstruction of every frame, bit for bit.
#pragma once

#include <cstdint>
#include <string>

#include "support/encode_clip.h"

// Adds a failure for each frame or plane that differs, and when the file
// holds more or fewer than frames frames.
void ExpectDecodesToReconstruction(const std::string &name, const EncodeResult &encoded, uint32_t frames);
