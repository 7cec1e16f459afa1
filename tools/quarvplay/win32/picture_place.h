// Where a picture goes in the player's window: fitted into the client area
// with its shape kept; full screen (/d) lays it into the chosen screen size
// at its own size (smaller only when it does not fit) and scales that size
// to the display, as the full-screen modes of old drew on a smaller screen.
#pragma once

#include <cstdint>

struct PlaceRect {
    int32_t left = 0, top = 0, width = 0, height = 0;
};

// canvasWidth 0: windowed, the picture fills the client area.
PlaceRect PicturePlace(uint32_t pictureWidth, uint32_t pictureHeight, uint32_t clientWidth, uint32_t clientHeight,
                       uint32_t canvasWidth, uint32_t canvasHeight);
