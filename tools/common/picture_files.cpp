/*
 * Maps file extensions to picture kinds and back, and turns one picture into a file's bytes.
 * EncodePictureFile first checks the picture with CheckSizes and applies the GIF and quality
 * rules. It then tries the encoders here (BMP, TGA, PCX) through EncodeHere. Any other kind goes
 * to the library writers when LibraryCanWrite allows it.
 */
#include "tools/common/picture_files.h"

#include <cctype>

#include "tools/common/library_pictures.h"
#include "tools/common/pcx_format.h"
#include "tools/common/picture_writers.h"
#include "tools/common/tga_format.h"

namespace {
struct KindName {
    const char *extension;
    PictureFileKind kind;
};

// The first extension of a kind is its usual one.
constexpr KindName kKindNames[] = {
    {"bmp", PictureFileKind::BMP},   {"gif", PictureFileKind::GIF}, {"jpg", PictureFileKind::JPEG},
    {"jpeg", PictureFileKind::JPEG}, {"tga", PictureFileKind::TGA}, {"tif", PictureFileKind::TIFF},
    {"tiff", PictureFileKind::TIFF}, {"pcx", PictureFileKind::PCX}, {"png", PictureFileKind::PNG},
};

bool WrittenHere(PictureFileKind kind) {
    // Only these kinds have encoders in EncodeHere, so CanWritePictureFile asks LibraryCanWrite
    // about the others alone.
    return kind == PictureFileKind::BMP || kind == PictureFileKind::TGA || kind == PictureFileKind::PCX;
}

bool EncodeHere(PictureFileKind kind, const Picture *truecolour, bool alpha, const IndexedPicture *indexed,
                std::vector<uint8_t> *bytes) {
    switch (kind) {
    case PictureFileKind::BMP:
        *bytes = indexed ? EncodeIndexedBmp(*indexed)
                         : EncodeBmp(truecolour->pixels.data(), truecolour->width, truecolour->height, alpha);
        return true;
    case PictureFileKind::TGA:
        *bytes = indexed ? EncodeIndexedTga(*indexed) : EncodeTga(*truecolour, alpha);
        return true;
    case PictureFileKind::PCX: *bytes = indexed ? EncodeIndexedPcx(*indexed) : EncodePcx(*truecolour); return true;
    default: return false;
    }
}

bool CheckSizes(const Picture *truecolour, const IndexedPicture *indexed, std::string *error) {
    // Equal null-ness means both or neither were given, and either case is refused.
    if ((truecolour == nullptr) == (indexed == nullptr)) {
        *error = "a picture file is written from exactly one picture, true colour or indexed.";
        return false;
    }
    uint32_t width = truecolour ? truecolour->width : indexed->width;
    uint32_t height = truecolour ? truecolour->height : indexed->height;
    size_t count = truecolour ? truecolour->pixels.size() : indexed->indices.size();
    if (width == 0 || height == 0 || count != size_t{width} * height) {
        *error = "the picture has no pixels or its size does not match them.";
        return false;
    }
    // The limit holds for every kind, whichever encoder follows.
    if (width > 65535 || height > 65535) {
        *error = "pictures wider or taller than 65535 pixels cannot be written as files.";
        return false;
    }
    if (indexed && (indexed->palette.empty() || indexed->palette.size() > 256)) {
        *error = "an indexed picture needs a palette of 1 to 256 entries.";
        return false;
    }
    return true;
}
}  // namespace

bool PictureFileKindOf(const std::string &extension, PictureFileKind *kind) {
    std::string lower;
    // Example: ".JPG" lowers to ".jpg", loses its one leading dot and matches "jpg"; an empty or
    // unknown extension returns false and leaves kind untouched.
    for (char c : extension) lower.push_back(static_cast<char>(tolower(static_cast<unsigned char>(c))));
    if (!lower.empty() && lower[0] == '.') lower.erase(0, 1);
    for (const KindName &k : kKindNames)
        if (lower == k.extension) {
            *kind = k.kind;
            return true;
        }
    return false;
}

const char *PictureFileExtension(PictureFileKind kind) {
    // Returns the kind's first entry in kKindNames, so JPEG gives "jpg" and TIFF "tif"; a kind
    // with no entry gives an empty string.
    for (const KindName &k : kKindNames)
        if (k.kind == kind) return k.extension;
    return "";
}

bool CanWritePictureFile(PictureFileKind kind, std::string *why) {
    // The || skips LibraryCanWrite for BMP, TGA and PCX, leaving why untouched for them.
    return WrittenHere(kind) || LibraryCanWrite(kind, why);
}

bool EncodePictureFile(PictureFileKind kind, const Picture *truecolour, bool alpha, const IndexedPicture *indexed,
                       int jpegQuality, std::vector<uint8_t> *bytes, std::string *error) {
    if (!CheckSizes(truecolour, indexed, error)) return false;
    if (kind == PictureFileKind::GIF && !indexed) {
        *error = "a GIF file holds at most 256 colours: reduce the picture to a palette first.";
        return false;
    }
    // The quality is checked for every kind, so an out-of-range value fails even a BMP.
    if (jpegQuality < 1 || jpegQuality > 100) {
        *error = "the JPEG quality must be 1 to 100.";
        return false;
    }
    // EncodeHere returns false only for kinds it does not write, and then the library path
    // decides.
    if (EncodeHere(kind, truecolour, alpha, indexed, bytes)) return true;
    std::string why;
    if (!LibraryCanWrite(kind, &why)) {
        *error = why;
        return false;
    }
    return EncodeLibraryPicture(kind, truecolour, alpha, indexed, jpegQuality, bytes, error);
}
