// Parses one coded audio block back into the values the coder chose.
#pragma once

#include "decoder/audio/audio_bit_reader.h"
#include "format/audio/audio_block_values.h"
#include "format/audio/audio_layout.h"

// Reads a block at the reader's position up to its closing word boundary.
// Fills every value of values (zeros where the input ran out). Returns false
// when the reader ran out of input.
bool ParseAudioBlock(AudioBitReader *r, const AudioLayout &layout, AudioBlockValues *values);
