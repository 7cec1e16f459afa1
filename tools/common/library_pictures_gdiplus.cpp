#include "tools/common/library_pictures.h"

bool LibraryCanWrite(PictureFileKind, std::string *why) {
    *why = "GDI+ picture writing is not ready yet.";
    return false;
}

bool EncodeLibraryPicture(PictureFileKind kind, const Picture *, bool, const IndexedPicture *, int,
                          std::vector<uint8_t> *, std::string *error) {
    return LibraryCanWrite(kind, error);
}
