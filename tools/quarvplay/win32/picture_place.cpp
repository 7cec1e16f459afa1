/*
 * Computes the rectangle a picture fills in the client area. Windowed, with no canvas, the picture
 * is scaled evenly to fit and then centred. In full screen it is first placed in the canvas, at
 * its own size or fitted, and then the canvas is fitted into the client area and the inner
 * rectangle is mapped by the same scale.
 */
#include "tools/quarvplay/win32/picture_place.h"

#include <algorithm>

namespace {

PlaceRect Fitted(uint32_t width, uint32_t height, uint32_t areaWidth, uint32_t areaHeight) {
    // A zero size returns an empty rectangle, which also avoids dividing by zero.
    if (width == 0 || height == 0) return PlaceRect{};
    double scale = std::min(static_cast<double>(areaWidth) / width, static_cast<double>(areaHeight) / height);
    int32_t w = std::max(1, static_cast<int32_t>(width * scale + 0.5));
    int32_t h = std::max(1, static_cast<int32_t>(height * scale + 0.5));
    return PlaceRect{(static_cast<int32_t>(areaWidth) - w) / 2, (static_cast<int32_t>(areaHeight) - h) / 2, w, h};
}

}  // namespace

PlaceRect PicturePlace(uint32_t pictureWidth, uint32_t pictureHeight, uint32_t clientWidth, uint32_t clientHeight,
                       uint32_t canvasWidth, uint32_t canvasHeight) {
    if (canvasWidth == 0 || canvasHeight == 0) return Fitted(pictureWidth, pictureHeight, clientWidth, clientHeight);
    PlaceRect inCanvas = pictureWidth <= canvasWidth && pictureHeight <= canvasHeight
                             ? PlaceRect{static_cast<int32_t>(canvasWidth - pictureWidth) / 2,
                                         static_cast<int32_t>(canvasHeight - pictureHeight) / 2,
                                         static_cast<int32_t>(pictureWidth), static_cast<int32_t>(pictureHeight)}
                             : Fitted(pictureWidth, pictureHeight, canvasWidth, canvasHeight);
    PlaceRect canvas = Fitted(canvasWidth, canvasHeight, clientWidth, clientHeight);
    // E.g. a 640x480 canvas on a 1920x1080 client fits as 1440x1080 at x 240 (scale 2.25). A
    // 320x240 picture, centred in the canvas at 160,120, lands at 600,270 with size 720x540.
    double sx = static_cast<double>(canvas.width) / canvasWidth, sy = static_cast<double>(canvas.height) / canvasHeight;
    return PlaceRect{canvas.left + static_cast<int32_t>(inCanvas.left * sx + 0.5),
                     canvas.top + static_cast<int32_t>(inCanvas.top * sy + 0.5),
                     std::max(1, static_cast<int32_t>(inCanvas.width * sx + 0.5)),
                     std::max(1, static_cast<int32_t>(inCanvas.height * sy + 0.5))};
}
