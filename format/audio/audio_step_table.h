// The quantiser step of each audio band index, shared by the coder and the
// decoder: index i steps by 10^(0.0664 i), 0.664 dB of amplitude per index.
#pragma once

extern const float kAudioStepSize[256];
