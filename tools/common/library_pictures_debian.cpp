// The Debian backend: each library is optional (the 32-bit Linux build has
// none of them), and a kind whose library is missing is refused by name.
#include "tools/common/debian_picture_encoders.h"
#include "tools/common/library_pictures.h"
#include "tools/common/picture_samples.h"

namespace {
struct LibraryOfKind {
    PictureFileKind kind;
    bool present;
    const char *package;
};

constexpr LibraryOfKind kLibraries[] = {
    {PictureFileKind::PNG, QUARV_HAVE_LIBPNG != 0, "libpng"},
    {PictureFileKind::JPEG, QUARV_HAVE_LIBJPEG != 0, "libjpeg-turbo"},
    {PictureFileKind::TIFF, QUARV_HAVE_LIBTIFF != 0, "libtiff"},
    {PictureFileKind::GIF, QUARV_HAVE_GIFLIB != 0, "giflib"},
};
}  // namespace

bool LibraryCanWrite(PictureFileKind kind, std::string *why) {
    for (const LibraryOfKind &l : kLibraries) {
        if (l.kind != kind) continue;
        if (!l.present)
            *why = std::string("this build has no ") + l.package + ", so it cannot write " +
                   PictureFileExtension(kind) + " files.";
        return l.present;
    }
    *why = "this kind of picture file is not written through a library.";
    return false;
}

// The parameters go unused in a build without any of the libraries.
bool EncodeLibraryPicture(PictureFileKind kind, [[maybe_unused]] const Picture *truecolour, [[maybe_unused]] bool alpha,
                          [[maybe_unused]] const IndexedPicture *indexed, [[maybe_unused]] int jpegQuality,
                          [[maybe_unused]] std::vector<uint8_t> *bytes, std::string *error) {
    switch (kind) {
#if QUARV_HAVE_LIBPNG
    case PictureFileKind::PNG: return EncodePngFile(truecolour, alpha, indexed, bytes, error);
#endif
#if QUARV_HAVE_LIBJPEG
    case PictureFileKind::JPEG:
        return EncodeJpegFile(indexed ? ExpandIndexed(*indexed) : *truecolour, jpegQuality, bytes, error);
#endif
#if QUARV_HAVE_LIBTIFF
    case PictureFileKind::TIFF: return EncodeTiffFile(truecolour, alpha, indexed, bytes, error);
#endif
#if QUARV_HAVE_GIFLIB
    case PictureFileKind::GIF: return EncodeGifFile(*indexed, bytes, error);
#endif
    default: return LibraryCanWrite(kind, error);
    }
}
