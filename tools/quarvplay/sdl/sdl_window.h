// qvxplay's window: placed, sized and styled by the switches (/x /y /w /h,
// /i, /d, /c), showing each picture of the core fitted into it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "tools/quarvplay/core/play_switches.h"

struct PlayWindow {
    SDL_Window *window = nullptr;
    SDL_Renderer *renderer = nullptr;
    SDL_Texture *texture = nullptr;
    uint32_t textureWidth = 0, textureHeight = 0;
    uint32_t canvasWidth = 0, canvasHeight = 0;  // full screen: the /d size the picture is laid in
    bool clearToBlack = false;
};

// False, with SDL's reason, when the window cannot be made.
bool OpenPlayWindow(PlayWindow *w, const PlaySwitches &s, uint32_t pictureWidth, uint32_t pictureHeight,
                    std::string *error);
// A new file: a windowed player without /w /h takes the picture's size.
void FitPlayWindow(PlayWindow *w, const PlaySwitches &s, uint32_t pictureWidth, uint32_t pictureHeight);
void ShowPlayPicture(PlayWindow *w, const uint32_t *pixels, uint32_t width, uint32_t height);
void ClosePlayWindow(PlayWindow *w);
