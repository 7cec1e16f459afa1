// QuarvPlay's window: placed, sized and styled by the switches (/x /y /w
// /h, /i, /d, /c, /r), drawing each picture of the core with StretchDIBits
// fitted into it and, for /q, the statistics on the picture. Its keys, focus
// changes and close box go to the player.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/quarvplay/core/player_session.h"

struct GdiPlayWindow {
    HWND window = nullptr;
    Player *player = nullptr;  // told of keys while it plays; null: only the close box counts
    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    uint32_t canvasWidth = 0, canvasHeight = 0;  // full screen: the /d size the picture is laid in
    bool clearToBlack = false;
    bool hideCursor = false;
    std::string overlay;  // /q: drawn on the picture
    bool closed = false;  // the close box was pressed
};

// False, with the system's reason, when the window cannot be made.
bool OpenGdiPlayWindow(GdiPlayWindow *w, const PlaySwitches &s, uint32_t pictureWidth, uint32_t pictureHeight,
                       std::string *error);
// A new file: a windowed player without /w /h takes the picture's size.
void FitGdiPlayWindow(GdiPlayWindow *w, const PlaySwitches &s, uint32_t pictureWidth, uint32_t pictureHeight);
void ShowGdiPicture(GdiPlayWindow *w, const uint32_t *pixels, uint32_t width, uint32_t height);
void SetGdiOverlay(GdiPlayWindow *w, const std::string &overlay);
void CloseGdiPlayWindow(GdiPlayWindow *w);
