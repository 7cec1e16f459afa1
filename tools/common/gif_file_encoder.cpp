// GIF through giflib, written to memory, with the picture's own palette
// (padded to the power of two GIF's colour tables need).
#include <gif_lib.h>

#include "tools/common/debian_picture_encoders.h"

namespace {
// giflib's output callback: the user data given to EGifOpen is the byte vector, so each block
// giflib emits is appended to it; returning the whole length reports that nothing was dropped.
int AppendBytes(GifFileType *gif, const GifByteType *data, int length) {
    auto *out = static_cast<std::vector<uint8_t> *>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

ColorMapObject *ColourTable(const std::vector<uint32_t> &palette) {
    // The table size starts at 2 and doubles until it covers the palette: 5 entries give 8, 1
    // entry gives 2, and entries past the palette are filled with 0.
    int entries = 2;
    while (entries < static_cast<int>(palette.size())) entries *= 2;
    ColorMapObject *map = GifMakeMapObject(entries, nullptr);
    if (!map) return nullptr;
    for (int i = 0; i < entries; ++i) {
        uint32_t entry = i < static_cast<int>(palette.size()) ? palette[i] : 0;
        // Each entry is split as byte 2 red, byte 1 green, byte 0 blue; the casts keep only the
        // low byte of each shift.
        map->Colors[i] = GifColorType{static_cast<GifByteType>(entry >> 16), static_cast<GifByteType>(entry >> 8),
                                      static_cast<GifByteType>(entry)};
    }
    return map;
}

bool WriteGif(GifFileType *gif, const IndexedPicture &picture, ColorMapObject *map) {
    auto width = static_cast<int>(picture.width), height = static_cast<int>(picture.height);
    // The table is used as the global colour map with its BitsPerPixel as the colour resolution
    // and background index 0; the image covers the whole screen, is not interlaced and has no
    // local map.
    if (EGifPutScreenDesc(gif, width, height, map->BitsPerPixel, 0, map) == GIF_ERROR ||
        EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_ERROR)
        return false;
    for (int r = 0; r < height; ++r) {
        // Rows are packed, so row r starts at r * width; giflib takes a non-const pointer.
        auto row = const_cast<GifPixelType *>(&picture.indices[size_t(r) * picture.width]);
        if (EGifPutLine(gif, row, width) == GIF_ERROR) return false;
    }
    return true;
}
}  // namespace

bool EncodeGifFile(const IndexedPicture &picture, std::vector<uint8_t> *bytes, std::string *error) {
    bytes->clear();
    int failure = 0;
    GifFileType *gif = EGifOpen(bytes, AppendBytes, &failure);
    ColorMapObject *map = ColourTable(picture.palette);
    // WriteGif runs only when both the file and the table were made.
    bool ok = gif && map && WriteGif(gif, picture, map);
    // The file is closed even after a failed write; a failure while closing also fails the whole
    // write.
    if (gif && EGifCloseFile(gif, &failure) == GIF_ERROR) ok = false;
    GifFreeMapObject(map);
    const char *reason = GifErrorString(failure);
    if (!ok) *error = std::string("giflib could not write the picture: ") + (reason ? reason : "no reason given") + ".";
    return ok;
}
