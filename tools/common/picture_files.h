// Picture files the converter writes, one frame a file: the kind an
// extension names, whether this build can write it, and the file's bytes.
// BMP, TGA and PCX are written here; PNG, JPEG, TIFF and GIF through the
// system's libraries (Debian's libpng, libjpeg-turbo, libtiff and giflib on
// Linux, GDI+ on Windows).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/indexed_picture.h"
#include "tools/common/picture.h"

enum class PictureFileKind { BMP, GIF, JPEG, TGA, TIFF, PCX, PNG };

// The kind an extension names ("bmp", "gif", "jpg"/"jpeg", "tga",
// "tif"/"tiff", "pcx", "png"; any case, with or without the dot); false for
// others.
bool PictureFileKindOf(const std::string &extension, PictureFileKind *kind);

// The usual extension of a kind, without the dot ("jpg", "tif", ...).
const char *PictureFileExtension(PictureFileKind kind);

// Whether this build can write the kind; otherwise a sentence in why naming
// the library the build lacks.
bool CanWritePictureFile(PictureFileKind kind, std::string *why);

// One picture file's bytes. Exactly one of truecolour and indexed is given.
// truecolour with alpha keeps the alpha where the format can (BMP 32-bit,
// TGA 32-bit, PNG RGBA, TIFF RGBA) and drops it elsewhere. indexed writes an
// 8-bit palette file where the format has one (BMP, GIF, TGA colour-mapped,
// PCX with its 256-entry palette after the pixels, PNG, TIFF); JPEG expands
// it to RGB. GIF needs an indexed picture. jpegQuality is 1..100. False with
// a sentence in error otherwise.
bool EncodePictureFile(PictureFileKind kind, const Picture *truecolour, bool alpha, const IndexedPicture *indexed,
                       int jpegQuality, std::vector<uint8_t> *bytes, std::string *error);
