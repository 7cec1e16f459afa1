/*
 * Lays out pictures as picture libraries take them: packed pixels become R, G, B (and A) byte
 * samples, and palette indices become opaque packed pixels.
 */
#include "tools/common/picture_samples.h"

std::vector<uint8_t> RgbSamples(const Picture &picture, bool alpha) {
    std::vector<uint8_t> out;
    // The exact final size is reserved, so the push_backs never reallocate.
    out.reserve(picture.pixels.size() * (alpha ? 4 : 3));
    for (uint32_t pixel : picture.pixels) {
        out.push_back(static_cast<uint8_t>(ByteOf(pixel, 16)));
        out.push_back(static_cast<uint8_t>(ByteOf(pixel, 8)));
        out.push_back(static_cast<uint8_t>(ByteOf(pixel, 0)));
        if (alpha) out.push_back(static_cast<uint8_t>(ByteOf(pixel, 24)));
    }
    return out;
}

Picture ExpandIndexed(const IndexedPicture &picture) {
    Picture out{picture.width, picture.height, {}};
    out.pixels.reserve(picture.indices.size());
    // The top byte is forced to 255, and an index at or past the palette's size reads 0, which
    // gives opaque black.
    for (uint8_t index : picture.indices)
        out.pixels.push_back(0xFF000000u | (index < picture.palette.size() ? picture.palette[index] : 0));
    return out;
}
