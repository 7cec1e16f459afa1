// Clips for the player's tests, made with the encoder, and what the decoder
// makes of them: the reference every shown picture and every sample sent to
// the output is held to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/test_clips.h"

struct PlayClipRecipe {
    ClipSpec clip{48, 32, 20, 0, false};
    uint32_t formatCode = 0;  // scaling mode, +100 grey, +1000 alpha
    uint32_t rate = 25;       // frames per second
    uint32_t tracks = 0;      // sound tracks, 1 s of a distinct signal each
    uint32_t keyInterval = 0;
};

// Writes the clip to name; false when the encoder refused.
bool MakePlayClip(const std::string &name, const PlayClipRecipe &recipe);

// Every frame as QvxPictureToBgra gives it.
std::vector<std::vector<uint32_t>> DecodedFrames(const std::string &name);
// The track's PCM: every frame's packet, in order, end to end.
std::vector<int16_t> DecodedTrack(const std::string &name, uint32_t track);
// The frames QvxGetFrame marks as key frames.
std::vector<uint32_t> KeyFrames(const std::string &name);

// Copies name to copy with junk bytes before it; returns the offset.
uint64_t CopyWithJunkBefore(const std::string &name, const std::string &copy, uint32_t junkBytes);

// Plane kind (QVXD_PLANE_Y or QVXD_PLANE_ALPHA) of every frame, the visible
// samples row by row.
std::vector<std::vector<uint8_t>> DecodedPlane(const std::string &name, int kind);
