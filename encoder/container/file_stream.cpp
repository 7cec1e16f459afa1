/*
 * Buffered file access in which one buffer serves both writing and reading. The mode decides what
 * fillLimit and base mean, so every mode change first takes StreamPosition under the old mode,
 * then re-seeks the system file to it. Writes collect in the buffer, and a block at least as large
 * as the buffer bypasses it. Reads refill it whole, and a seek inside the buffered read bytes only
 * moves the cursor. Short writes latch writeError, which CloseFileStream reports.
 */
#include "encoder/container/file_stream.h"

#include <cstring>

#include "encoder/platform/allocator.h"

namespace {
// Closes the file on allocation failure, so callers only test for null. The zeroing memset
// terminates a name truncated to 255 characters.
FileStream *NewStream(OsFile file, uint32_t bufferSize, const char *name, FileStreamMode mode) {
    auto *s = static_cast<FileStream *>(AlignedAlloc(sizeof(FileStream)));
    if (!s) {
        OsCloseFile(file);
        return nullptr;
    }
    memset(s, 0, sizeof *s);
    s->file = file;
    strncpy(s->name, name, sizeof s->name - 1);
    s->bufferSize = bufferSize;
    s->knownSize = kSizeUnknown;
    s->mode = mode;
    // Reading starts with an empty buffer; writing with a buffer that is all room.
    s->fillLimit = bufferSize;
    s->cursor = mode == STREAM_READING ? bufferSize : 0;
    return s;
}

// A failed buffer allocation leaves the stream unbuffered.
void EnsureBuffer(FileStream *s) {
    // The buffer is allocated lazily on the first read or write. A bufferSize of 0 means
    // unbuffered.
    if (s->buffer || s->bufferSize == 0) return;
    s->buffer = static_cast<uint8_t *>(AlignedAlloc(s->bufferSize));
    if (!s->buffer) {
        // Zeroing fillLimit and cursor makes StreamWrite and StreamRead take their direct paths to
        // the system file.
        s->bufferSize = 0;
        s->fillLimit = 0;
        s->cursor = 0;
    }
}

void WriteOut(FileStream *s, const void *bytes, uint32_t count) {
    uint32_t written = OsWriteFile(s->file, bytes, count);
    if (written < count) s->writeError = 1;
    // base advances only by what was actually written, so positions stay true after a short write.
    s->base += written;
}

void EmptyBuffer(FileStream *s) {
    // In reading mode the buffer holds read-ahead, which is never written back.
    if (s->mode == STREAM_WRITING && s->cursor > 0) {
        WriteOut(s, s->buffer, s->cursor);
        s->cursor = 0;
    }
}

void SwitchToWriting(FileStream *s) {
    // The position must be taken before the mode changes, since its formula depends on the mode.
    // For example, reading with base 8192, fillLimit 4096 and cursor 10 gives 4106, and the file
    // is then re-seeked from 8192 back to 4106.
    uint64_t position = StreamPosition(s);
    s->mode = STREAM_WRITING;
    s->fillLimit = s->bufferSize;
    s->cursor = 0;
    s->base = OsSeekFile(s->file, position);
}

void SwitchToReading(FileStream *s) {
    uint64_t position = StreamPosition(s);
    // Emptying the buffer moves base forward by the written bytes, but the logical position taken
    // above is unchanged.
    EmptyBuffer(s);
    s->mode = STREAM_READING;
    s->fillLimit = s->bufferSize;
    // cursor == fillLimit marks the buffer as empty, so the next read refills from the new base.
    s->cursor = s->fillLimit;
    s->base = OsSeekFile(s->file, position);
}
}  // namespace

FileStream *CreateFileStream(uint32_t bufferSize, const char *name, bool shareRead, bool *heldByAnother) {
    OsFile file = OsCreateFile(name, shareRead, heldByAnother);
    if (file == kOsNoFile) return nullptr;
    FileStream *s = NewStream(file, bufferSize, name, STREAM_WRITING);
    // Removes the freshly created file when the stream itself could not be allocated.
    if (!s) OsDeleteFile(name);  // nothing of a failed creation stays behind
    return s;
}

FileStream *OpenFileStream(uint32_t bufferSize, const char *name) {
    OsFile file = OsOpenFile(name);
    if (file == kOsNoFile) return nullptr;
    return NewStream(file, bufferSize, name, STREAM_READING);
}

bool CloseFileStream(FileStream *s) {
    if (!s) return true;
    if (s->file != kOsNoFile) {
        EmptyBuffer(s);
        OsCloseFile(s->file);
        s->file = kOsNoFile;
    }
    // The flag is read after the final EmptyBuffer, so a short last write is reported too.
    bool complete = !s->writeError;
    AlignedFree(s->buffer);
    AlignedFree(s);
    return complete;
}

uint32_t StreamWrite(FileStream *s, const void *bytes, uint32_t count) {
    if (count == 0 || s->file == kOsNoFile) return 0;
    EnsureBuffer(s);
    if (s->mode == STREAM_READING && s->buffer) SwitchToWriting(s);
    auto *from = static_cast<const uint8_t *>(bytes);
    uint32_t total = 0;
    for (;;) {
        // Bytes are copied when there is room and either the buffer already holds bytes or the
        // rest fits. An empty buffer never takes a partial copy of a large block. For example,
        // with a 4096-byte buffer, cursor 1000 and count 10000: 3096 bytes fill the buffer, it is
        // flushed, and the remaining 6904 go straight to the file.
        if (s->cursor < s->fillLimit && (s->cursor > 0 || count <= s->fillLimit)) {
            uint32_t n = s->fillLimit - s->cursor < count ? s->fillLimit - s->cursor : count;
            memcpy(s->buffer + s->cursor, from, n);
            s->cursor += n;
            from += n;
            count -= n;
            total += n;
        }
        if (count == 0) return total;
        EmptyBuffer(s);
        // After the flush, a remainder smaller than the buffer loops round and is copied into the
        // now empty buffer.
        if (count < s->fillLimit) continue;
        // A block at least as large as the buffer goes straight to the file.
        uint64_t before = s->base;
        WriteOut(s, from, count);
        // Returns only the bytes the system accepted, so a short direct write shows in the count.
        return total + static_cast<uint32_t>(s->base - before);
    }
}

uint32_t StreamWriteWord(FileStream *s, uint32_t word) {
    // Fast path, taken only when four bytes fit. The word is stored little-endian.
    if (s->mode == STREAM_WRITING && s->buffer && s->fillLimit - s->cursor >= 4) {
        uint8_t *p = s->buffer + s->cursor;
        p[0] = static_cast<uint8_t>(word);
        p[1] = static_cast<uint8_t>(word >> 8);
        p[2] = static_cast<uint8_t>(word >> 16);
        p[3] = static_cast<uint8_t>(word >> 24);
        s->cursor += 4;
        return 4;
    }
    uint8_t bytes[4] = {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word >> 16),
                        static_cast<uint8_t>(word >> 24)};
    return StreamWrite(s, bytes, 4);
}

uint32_t StreamRead(FileStream *s, void *destination, uint32_t count) {
    if (count == 0 || s->file == kOsNoFile) return 0;
    // The mode switch must come before EnsureBuffer, because SwitchToReading flushes any pending
    // writes.
    if (s->mode == STREAM_WRITING) SwitchToReading(s);
    EnsureBuffer(s);
    auto *to = static_cast<uint8_t *>(destination);
    uint32_t total = 0;
    for (;;) {
        uint32_t held = s->fillLimit - s->cursor;
        uint32_t n = held < count ? held : count;
        if (n) {
            memcpy(to, s->buffer + s->cursor, n);
            s->cursor += n;
            to += n;
            count -= n;
            total += n;
        }
        if (count == 0) return total;
        // After the buffered bytes are used up, a request at least as large as the current fill is
        // read directly into the destination.
        if (count >= s->fillLimit) {
            uint32_t got = OsReadFile(s->file, to, count);
            s->base += got;
            return total + got;
        }
        uint32_t got = OsReadFile(s->file, s->buffer, s->bufferSize);
        s->fillLimit = got;
        s->base += got;
        s->cursor = 0;
        // At end of file the refill gets 0 bytes and the read returns short. The buffer is then
        // empty, with fillLimit 0.
        if (got == 0) return total;
    }
}

uint64_t StreamPosition(const FileStream *s) {
    if (s->file == kOsNoFile) return 0;
    return s->mode == STREAM_WRITING ? s->base + s->cursor : s->base - s->fillLimit + s->cursor;
}

uint64_t StreamSize(FileStream *s) {
    // The size is learned once, by seeking to the end and back.
    if (s->knownSize == kSizeUnknown) {
        uint64_t here = OsTellFile(s->file);
        s->knownSize = OsSeekFileEnd(s->file);
        OsSeekFile(s->file, here);
    }
    uint64_t position = StreamPosition(s);
    // Buffered writes past the known size are not on disk yet, so the position can exceed it.
    return s->knownSize > position ? s->knownSize : position;
}

uint64_t StreamSeek(FileStream *s, uint64_t offset) {
    uint64_t position = StreamPosition(s);
    if (offset == position) return position;
    // Leaving a position beyond the known size records it, since the buffered bytes up to it will
    // extend the file.
    if (s->knownSize != kSizeUnknown && position > s->knownSize) s->knownSize = position;
    if (s->mode == STREAM_WRITING) {
        EmptyBuffer(s);
    } else {
        bool buffered = offset >= s->base - s->fillLimit && offset < s->base;
        // The target lies inside the bytes read ahead and the buffer is not marked empty, so only
        // the cursor moves and there is no system call.
        if (buffered && s->fillLimit > s->cursor) {
            s->cursor = static_cast<uint32_t>(offset - (s->base - s->fillLimit));
            return position;
        }
        s->cursor = s->fillLimit;
    }
    s->base = OsSeekFile(s->file, offset);
    return position;
}

void StreamFlush(FileStream *s, bool force) {
    // Returns without syncing when reading or when nothing is buffered.
    if (s->file == kOsNoFile || s->mode != STREAM_WRITING || s->cursor == 0) return;
    EmptyBuffer(s);
    if (force) OsSyncFile(s->file);
}
