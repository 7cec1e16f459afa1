#include "tools/quarvplay/sdl/sdl_window.h"

#include <algorithm>

namespace {

// /i: SDL windows have a title bar and border, or none; a thick border
// without a title bar is shown without border, as X window managers offer
// no such frame.
Uint32 WindowFlags(const PlaySwitches &s) {
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (s.fullScreenMode != 0) return flags | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
    if (s.windowStyle != PLAY_WINDOW_FRAMED) flags |= SDL_WINDOW_BORDERLESS;
    if (s.alwaysOnTop) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    return flags;
}

// The picture as large as fits the area, its shape kept.
SDL_Rect Fitted(uint32_t width, uint32_t height, int areaWidth, int areaHeight) {
    double scale = std::min(static_cast<double>(areaWidth) / width, static_cast<double>(areaHeight) / height);
    int w = std::max(1, static_cast<int>(width * scale)), h = std::max(1, static_cast<int>(height * scale));
    return SDL_Rect{(areaWidth - w) / 2, (areaHeight - h) / 2, w, h};
}

bool MakeTexture(PlayWindow *w, uint32_t width, uint32_t height) {
    if (w->texture && w->textureWidth == width && w->textureHeight == height) return true;
    if (w->texture) SDL_DestroyTexture(w->texture);
    // ARGB8888 is the core's pixel: byte 0 blue .. byte 3 alpha in memory.
    w->texture = SDL_CreateTexture(w->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   static_cast<int>(width), static_cast<int>(height));
    w->textureWidth = width;
    w->textureHeight = height;
    return w->texture != nullptr;
}

}  // namespace

bool OpenPlayWindow(PlayWindow *w, const PlaySwitches &s, uint32_t pictureWidth, uint32_t pictureHeight,
                    std::string *error) {
    int width = static_cast<int>(s.width ? s.width : pictureWidth);
    int height = static_cast<int>(s.height ? s.height : pictureHeight);
    int x = s.placeGiven ? s.left : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    int y = s.placeGiven ? s.top : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    w->window = SDL_CreateWindow("qvxplay", x, y, width, height, WindowFlags(s));
    if (w->window) w->renderer = SDL_CreateRenderer(w->window, -1, 0);
    if (!w->renderer) {
        *error = SDL_GetError();
        return false;
    }
    if (s.fullScreenMode != 0) {
        const FullScreenSize &size = kFullScreenSizes[s.fullScreenMode - 1];
        w->canvasWidth = size.width;
        w->canvasHeight = size.height;
        SDL_RenderSetLogicalSize(w->renderer, static_cast<int>(size.width), static_cast<int>(size.height));
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    w->clearToBlack = s.clearOutside;
    if (s.hideCursor) SDL_ShowCursor(SDL_DISABLE);
    return true;
}

void FitPlayWindow(PlayWindow *w, const PlaySwitches &s, uint32_t pictureWidth, uint32_t pictureHeight) {
    if (s.fullScreenMode != 0 || s.sizeGiven) return;
    SDL_SetWindowSize(w->window, static_cast<int>(pictureWidth), static_cast<int>(pictureHeight));
}

void ShowPlayPicture(PlayWindow *w, const uint32_t *pixels, uint32_t width, uint32_t height) {
    if (!MakeTexture(w, width, height)) return;
    SDL_UpdateTexture(w->texture, nullptr, pixels, static_cast<int>(width * 4));
    // Without /r the outside keeps the window's dark grey.
    Uint8 outside = w->clearToBlack ? 0 : 48;
    SDL_SetRenderDrawColor(w->renderer, outside, outside, outside, 255);
    SDL_RenderClear(w->renderer);
    int areaWidth = static_cast<int>(w->canvasWidth), areaHeight = static_cast<int>(w->canvasHeight);
    if (areaWidth == 0) SDL_GetRendererOutputSize(w->renderer, &areaWidth, &areaHeight);
    // Full screen lays the picture in the /d size at its own size, smaller
    // only when it does not fit; SDL scales that size to the display.
    SDL_Rect place = Fitted(width, height, areaWidth, areaHeight);
    if (w->canvasWidth && width <= w->canvasWidth && height <= w->canvasHeight)
        place = SDL_Rect{(areaWidth - static_cast<int>(width)) / 2, (areaHeight - static_cast<int>(height)) / 2,
                         static_cast<int>(width), static_cast<int>(height)};
    SDL_RenderCopy(w->renderer, w->texture, nullptr, &place);
    SDL_RenderPresent(w->renderer);
}

void ClosePlayWindow(PlayWindow *w) {
    if (w->texture) SDL_DestroyTexture(w->texture);
    if (w->renderer) SDL_DestroyRenderer(w->renderer);
    if (w->window) SDL_DestroyWindow(w->window);
    *w = PlayWindow{};
}
