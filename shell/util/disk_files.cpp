/*
 * Wraps C stdio for the shell's plain file access, and every path passes through NativePath before
 * fopen; on non-Windows builds that turns each backslash into a slash. FileExists and ReadBytesAt
 * open and close the file within one call. An OzmFile instead keeps one stream open from
 * OzmFileCreate or OzmFileOpen, through the Put, AtEnd and GetLine calls, until OzmFileClose
 * closes the stream and frees the wrapper.
 */
#include "shell/util/disk_files.h"

#include <cstdio>

struct OzmFile {
    FILE *stream;
};

std::string NativePath(const std::string &path) {
#ifdef _WIN32
    return path;
#else
    std::string native = path;
    for (char &c : native) {
        if (c == '\\') c = '/';
    }
    return native;
#endif
}

bool FileExists(const std::string &path) {
    FILE *f = fopen(NativePath(path).c_str(), "rb");
    if (!f) return false;
    fclose(f);
    return true;
}

int ReadBytesAt(const std::string &path, int64_t offset, void *bytes, int count) {
    FILE *f = fopen(NativePath(path).c_str(), "rb");
    if (!f) return -1;
    int result = -1;
    // fseek takes a long, so offsets below 0 or above 0x7fffffff return -1 instead of positioning
    // somewhere wrong.
    if (offset >= 0 && offset <= 0x7fffffff && fseek(f, static_cast<long>(offset), SEEK_SET) == 0) {
        result = static_cast<int>(fread(bytes, 1, static_cast<size_t>(count), f));
    }
    fclose(f);
    return result;
}

static OzmFile *Wrap(FILE *stream) {
    if (!stream) return nullptr;
    return new OzmFile{stream};
}

OzmFile *OzmFileCreate(int, const char *name) { return Wrap(fopen(NativePath(name).c_str(), "wb")); }

bool OzmFilePut(OzmFile *file, const void *bytes, size_t count) {
    return fwrite(bytes, 1, count, file->stream) == count;
}

OzmFile *OzmFileOpen(int, const char *name, int) { return Wrap(fopen(NativePath(name).c_str(), "rb")); }

bool OzmFileAtEnd(OzmFile *file) {
    // Reads one character ahead and pushes it back, so a following GetLine still sees it.
    int c = fgetc(file->stream);
    if (c == EOF) return true;
    ungetc(c, file->stream);
    return false;
}

bool OzmFileGetLine(OzmFile *file, char *buffer, int size) {
    int used = 0;
    int c = fgetc(file->stream);
    // An empty file, or a read past the last line, gives false and an empty buffer; a last line
    // without "\n" still gives true.
    if (c == EOF) {
        buffer[0] = 0;
        return false;
    }
    // Carriage returns are dropped, so "\r\n" lines read like "\n" lines. Characters beyond size -
    // 1 are still read but thrown away, so the next call starts on the next line; with size 4,
    // "abcdef\n" gives "abc".
    for (; c != EOF && c != '\n'; c = fgetc(file->stream)) {
        if (c != '\r' && used < size - 1) buffer[used++] = static_cast<char>(c);
    }
    buffer[used] = 0;
    return true;
}

void OzmFileClose(OzmFile *file) {
    if (!file) return;
    fclose(file->stream);
    delete file;
}
