/*
 * Turns a decoded picture into the BGRA buffer a front end shows. StoredPicture first makes one
 * pixel per stored sample, either colour or one plane as grey according to /a. PresentPicture then
 * repeats columns and rows for the doubling modes and halves the brightness of odd rows for the
 * interlaced ones. EffectiveScaling and PresentedSize give the mode and the size that this path
 * uses.
 */
#include "tools/quarvplay/core/presentation.h"

namespace {

bool DoublesWidth(PlayScaling s) {
    return s == PLAY_SCALING_WIDTH_DOUBLED || s == PLAY_SCALING_BOTH_DOUBLED || s == PLAY_SCALING_BOTH_INTERLACED;
}
bool DoublesHeight(PlayScaling s) {
    return s == PLAY_SCALING_HEIGHT_DOUBLED || s == PLAY_SCALING_HEIGHT_INTERLACED || s == PLAY_SCALING_BOTH_DOUBLED ||
           s == PLAY_SCALING_BOTH_INTERLACED;
}
// The interlaced modes, including the one that does not double, darken every second presented row.
bool DimsOddRows(PlayScaling s) {
    return s == PLAY_SCALING_HEIGHT_INTERLACED || s == PLAY_SCALING_BOTH_INTERLACED || s == PLAY_SCALING_INTERLACED_1X;
}

// Opaque grey with the same level in blue, green and red.
uint32_t Grey(uint8_t level) { return 0xFF000000u | uint32_t{level} << 16 | uint32_t{level} << 8 | level; }

// Luma is studio range (16..235); grey on the screen spans 0..255 as the
// colour conversion would give it.
uint8_t LumaToGrey(uint8_t y) {
    // The range 16..235 is stretched to 0..255 and clamped beyond it. For example, 16 gives 0, 126
    // gives 110 * 255 / 219 = 128, 235 gives 255 and 10 gives -6, then 0.
    int v = (static_cast<int>(y) - 16) * 255 / 219;
    return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

void PlaneToGrey(const QvxPicture &p, int plane, bool studioRange, std::vector<uint32_t> *out) {
    // Any plane is read at the Y plane's size.
    uint32_t w = p.width[QVXD_PLANE_Y], h = p.height[QVXD_PLANE_Y];
    out->resize(size_t{w} * h);
    for (uint32_t y = 0; y < h; ++y) {
        // A missing plane gives a null row, so every pixel takes the opaque value below.
        const uint8_t *row = p.planes[plane] ? p.planes[plane] + size_t{y} * p.stride[plane] : nullptr;
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t v = row ? row[x] : 255;  // a file without alpha is opaque everywhere
            (*out)[size_t{y} * w + x] = Grey(studioRange ? LumaToGrey(v) : v);
        }
    }
}

void ColourPicture(const QvxPicture &p, std::vector<uint32_t> *out) {
    uint32_t w = p.width[QVXD_PLANE_Y], h = p.height[QVXD_PLANE_Y];
    out->resize(size_t{w} * h);
    // The stride passed is in bytes: four per BGRA pixel.
    QvxPictureToBgra(&p, out->data(), static_cast<int32_t>(w * 4));
}

void StoredPicture(const QvxPicture &p, PlayPlanes planes, std::vector<uint32_t> *out) {
    bool hasAlpha = p.planes[QVXD_PLANE_ALPHA] != nullptr;
    switch (planes) {
    case PLAY_PLANES_GREY: return PlaneToGrey(p, QVXD_PLANE_Y, true, out);
    case PLAY_PLANES_ALPHA_ONLY: return PlaneToGrey(p, QVXD_PLANE_ALPHA, false, out);
    case PLAY_PLANES_ALPHA_AS_Y:
        // Swapping the Y and alpha planes makes the colour conversion use alpha as brightness.
        // Without alpha, the picture is shown in plain colour.
        if (hasAlpha) {
            QvxPicture swapped = p;
            swapped.planes[QVXD_PLANE_Y] = p.planes[QVXD_PLANE_ALPHA];
            swapped.stride[QVXD_PLANE_Y] = p.stride[QVXD_PLANE_ALPHA];
            swapped.planes[QVXD_PLANE_ALPHA] = p.planes[QVXD_PLANE_Y];
            swapped.stride[QVXD_PLANE_ALPHA] = p.stride[QVXD_PLANE_Y];
            return ColourPicture(swapped, out);
        }
        return ColourPicture(p, out);
    case PLAY_PLANES_COLOUR: break;
    }
    ColourPicture(p, out);
}

// Halves each of blue, green and red and keeps alpha. The mask clears the bit that the shift
// carries into each channel from the one above. For example, 0xFF808080 becomes 0xFF404040.
uint32_t Dimmed(uint32_t pixel) { return (pixel & 0xFF000000u) | ((pixel >> 1) & 0x7F7F7Fu); }

}  // namespace

PlayScaling EffectiveScaling(PlayScaling asked, uint32_t headerScalingMode) {
    // Any mode asked for other than "as file" wins over the header.
    if (asked != PLAY_SCALING_AS_FILE) return asked;
    // Header values outside the range of scaling modes fall back to no scaling.
    if (headerScalingMode >= PLAY_SCALING_HEIGHT_DOUBLED && headerScalingMode <= PLAY_SCALING_INTERLACED_1X)
        return static_cast<PlayScaling>(headerScalingMode);
    return PLAY_SCALING_NONE;
}

void PresentedSize(PlayScaling scaling, uint32_t width, uint32_t height, uint32_t *outWidth, uint32_t *outHeight) {
    *outWidth = DoublesWidth(scaling) ? width * 2 : width;
    *outHeight = DoublesHeight(scaling) ? height * 2 : height;
}

void PresentPicture(const QvxPicture &picture, PlayScaling scaling, PlayPlanes planes, std::vector<uint32_t> *out) {
    std::vector<uint32_t> stored;
    StoredPicture(picture, planes, &stored);
    uint32_t w = picture.width[QVXD_PLANE_Y], h = picture.height[QVXD_PLANE_Y], ow, oh;
    PresentedSize(scaling, w, h, &ow, &oh);
    out->resize(size_t{ow} * oh);
    // A shift of 1 maps two presented columns or rows to one stored one. For example, with doubled
    // height, rows 0 and 1 both read stored row 0.
    uint32_t xShift = DoublesWidth(scaling) ? 1 : 0, yShift = DoublesHeight(scaling) ? 1 : 0;
    for (uint32_t y = 0; y < oh; ++y) {
        // The stored picture has width w with no padding, so row y >> yShift starts at that row
        // times w.
        const uint32_t *row = stored.data() + size_t{y >> yShift} * w;
        uint32_t *to = out->data() + size_t{y} * ow;
        bool dim = DimsOddRows(scaling) && (y & 1);
        for (uint32_t x = 0; x < ow; ++x) to[x] = dim ? Dimmed(row[x >> xShift]) : row[x >> xShift];
    }
}
