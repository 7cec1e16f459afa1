// The picture files written through the system's libraries (PNG, JPEG, TIFF
// and GIF): Debian's libraries on Linux, GDI+ on Windows. One file a
// backend, chosen by the build.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/indexed_picture.h"
#include "tools/common/picture.h"
#include "tools/common/picture_files.h"

// False with a sentence naming what this build lacks; false too for the
// kinds written without a library.
bool LibraryCanWrite(PictureFileKind kind, std::string *why);

// As EncodePictureFile, for a kind LibraryCanWrite accepts; the picture is
// checked already (sizes, palette of 1 to 256 entries, GIF indexed).
bool EncodeLibraryPicture(PictureFileKind kind, const Picture *truecolour, bool alpha, const IndexedPicture *indexed,
                          int jpegQuality, std::vector<uint8_t> *bytes, std::string *error);
