/*
 * Wraps the platform's 64-bit seek and tell (_fseeki64 and _ftelli64 on Windows, fseeko and ftello
 * elsewhere) behind unsigned offsets, reporting failure as false.
 */
#include "format/io/file_position.h"

#include <sys/types.h>

namespace {
bool Seek(FILE *file, int64_t offset, int whence) {
#ifdef _WIN32
    return _fseeki64(file, offset, whence) == 0;
#else
    return fseeko(file, static_cast<off_t>(offset), whence) == 0;
#endif
}

int64_t Tell(FILE *file) {
#ifdef _WIN32
    return _ftelli64(file);
#else
    return static_cast<int64_t>(ftello(file));
#endif
}
}  // namespace

bool SeekTo(FILE *file, uint64_t offset) {
    // Offsets beyond INT64_MAX are refused before the signed conversion.
    if (offset > static_cast<uint64_t>(INT64_MAX)) return false;
    return Seek(file, static_cast<int64_t>(offset), SEEK_SET);
}

bool FileSize(FILE *file, uint64_t *size) {
    if (!Seek(file, 0, SEEK_END)) return false;
    int64_t end = Tell(file);
    // A negative position means the tell failed.
    if (end < 0) return false;
    *size = static_cast<uint64_t>(end);
    return true;
}

bool FilePosition(FILE *file, uint64_t *position) {
    int64_t at = Tell(file);
    if (at < 0) return false;
    *position = static_cast<uint64_t>(at);
    return true;
}
