#pragma once
// Plain file access of the shell: existence tests, reading a few bytes, and
// the line files of the utility library. Paths are Windows paths; the native
// build (used by the tests) reads "\" as "/".
#include <cstdint>
#include <string>

std::string NativePath(const std::string &path);
// A file exists for the shell when it can be opened for reading.
bool FileExists(const std::string &path);
// Reads up to count bytes at offset; the number read, or -1 when the file
// cannot be opened or positioned.
int ReadBytesAt(const std::string &path, int64_t offset, void *bytes, int count);

struct OzmFile;
// The size hints 1024 and 250 of the utility library are accepted and unused.
OzmFile *OzmFileCreate(int bufferSize, const char *name);
bool OzmFilePut(OzmFile *file, const void *bytes, size_t count);
OzmFile *OzmFileOpen(int bufferSize, const char *name, int lineHint);
bool OzmFileAtEnd(OzmFile *file);
// The next line without its line end, cut to size - 1 bytes.
bool OzmFileGetLine(OzmFile *file, char *buffer, int size);
void OzmFileClose(OzmFile *file);
