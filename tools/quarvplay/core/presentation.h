// From a decoded picture to the BGRA picture on the screen: the planes /a
// asks for, then the scaling mode's doubling or interlacing.
#pragma once

#include <cstdint>
#include <vector>

#include "quarvdec.h"
#include "tools/quarvplay/core/play_switches.h"

// The scaling a picture gets: /a's mode, or for "As file was compressed" the
// header's scaling mode when it is 1..6 (PLAY_SCALING_NONE otherwise).
PlayScaling EffectiveScaling(PlayScaling asked, uint32_t headerScalingMode);

// The size on the screen of a stored picture of width x height.
void PresentedSize(PlayScaling scaling, uint32_t width, uint32_t height, uint32_t *outWidth, uint32_t *outHeight);

// Makes the presented picture of a decoded one into *out (PresentedSize
// pixels, rows top first). scaling is an effective one.
void PresentPicture(const QvxPicture &picture, PlayScaling scaling, PlayPlanes planes, std::vector<uint32_t> *out);
