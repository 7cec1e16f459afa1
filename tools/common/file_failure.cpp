/*
 * Builds the sentence shown to the user for a failed file operation and finds the reason by trying
 * the operation again. The read probe opens the file and reads one byte. The create probe makes
 * the file exclusively and then removes it.
 */
#include "tools/common/file_failure.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

std::string FileFailure(const char *action, const std::string &name, int error) {
    std::string sentence = std::string(action) + " '" + name + "'";
    if (error != 0) sentence += std::string(": ") + strerror(error);
    return sentence + ".";
}

// A folder opens for reading on some systems: the first read tells.
int ReasonCannotRead(const std::string &name) {
    errno = 0;
    FILE *f = fopen(name.c_str(), "rb");
    if (!f) return errno;
    int error = 0;
    // An empty file reaches EOF without ferror, so it counts as readable. A read error that leaves
    // errno at 0 is reported as EIO.
    if (fgetc(f) == EOF && ferror(f)) error = errno ? errno : EIO;
    fclose(f);
    return error;
}

int ReasonCannotCreate(const std::string &name) {
    errno = 0;
#ifdef _WIN32
    int fd = _open(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    // O_EXCL makes this fail with EEXIST when the file already exists, so a file that is already
    // there is never opened, truncated or removed.
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
#endif
    if (fd < 0) return errno ? errno : EIO;
#ifdef _WIN32
    _close(fd);
#else
    close(fd);
#endif
    remove(name.c_str());
    return 0;
}

std::string CannotRead(const std::string &name) { return FileFailure("cannot read", name, ReasonCannotRead(name)); }
