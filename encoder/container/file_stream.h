// FileStream: a buffered file with 64-bit positions that switches between
// writing and reading, seeks back to patch earlier bytes, knows the file's
// size while part of it is still buffered, and flags short writes.
#pragma once

#include <cstdint>

#include "encoder/platform/platform.h"

enum FileStreamMode { STREAM_WRITING, STREAM_READING };

struct FileStream {
    OsFile file;          // kOsNoFile once closed
    uint32_t writeError;  // set when the system accepted fewer bytes than asked
    char name[256];
    uint8_t *buffer;      // null until first needed
    uint32_t bufferSize;  // bytes requested at creation
    uint32_t fillLimit;   // writing: bufferSize; reading: valid bytes in the buffer
    uint32_t cursor;      // next byte inside the buffer
    uint64_t base;        // writing: offset of buffer byte 0; reading: offset past the buffered bytes
    uint64_t knownSize;   // kSizeUnknown until learned
    FileStreamMode mode;
};

constexpr uint64_t kSizeUnknown = ~uint64_t{0};

// Creates or truncates name for writing by this stream alone (others may
// read when shareRead). Null when it cannot, with *heldByAnother (when
// given) telling that another writer has the file open.
FileStream *CreateFileStream(uint32_t bufferSize, const char *name, bool shareRead, bool *heldByAnother = nullptr);
// Opens an existing file for reading.
FileStream *OpenFileStream(uint32_t bufferSize, const char *name);
// Writes what is buffered, closes and frees. Returns false when that last
// write fell short (the write-error flag is then set too, for callers that
// look at it before freeing).
bool CloseFileStream(FileStream *s);
uint32_t StreamWrite(FileStream *s, const void *bytes, uint32_t count);
uint32_t StreamWriteWord(FileStream *s, uint32_t word);
uint32_t StreamRead(FileStream *s, void *destination, uint32_t count);
uint64_t StreamPosition(const FileStream *s);
uint64_t StreamSize(FileStream *s);
// Returns the position before the seek.
uint64_t StreamSeek(FileStream *s, uint64_t offset);
void StreamFlush(FileStream *s, bool force);
