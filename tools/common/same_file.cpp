/*
 * Compares files by identity, not by name: on Windows by volume serial and file index, elsewhere
 * by stat's device and inode. A name that cannot be opened or stat'ed makes the answer false.
 */
#include "tools/common/same_file.h"

#if defined(_WIN32)
#include <windows.h>

namespace {
bool FileIdentity(const char *name, BY_HANDLE_FILE_INFORMATION *info) {
    // Access 0 asks only for metadata, and every share mode avoids clashing with other opens;
    // backup semantics let a folder open too.
    HANDLE file = CreateFileA(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool known = GetFileInformationByHandle(file, info) != 0;
    CloseHandle(file);
    return known;
}
}  // namespace

bool SameFile(const char *a, const char *b) {
    BY_HANDLE_FILE_INFORMATION first, second;
    return FileIdentity(a, &first) && FileIdentity(b, &second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber && first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}
#else
#include <sys/stat.h>

bool SameFile(const char *a, const char *b) {
    struct stat first, second;
    return stat(a, &first) == 0 && stat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}
#endif
