/*
 * Lets the decoder read bytes by offset, either from a file owned here or from memory lent by the
 * caller. The open functions fill a ByteSource, ReadAt serves reads checked against its size, and
 * CloseByteSource closes any file and clears the source.
 */
#include "decoder/file/byte_source.h"

#include <cstring>

#include "format/io/file_position.h"

bool OpenFileSource(ByteSource *source, const char *name, uint64_t base) {
    *source = ByteSource{};
    FILE *f = fopen(name, "rb");
    if (!f) return false;
    uint64_t size = 0;
    if (!FileSize(f, &size)) {
        fclose(f);
        return false;
    }
    source->file = f;
    source->base = base;
    source->size = size > base ? size - base : 0;
    return true;
}

void OpenMemorySource(ByteSource *source, const void *data, uint64_t size) {
    *source = ByteSource{};
    source->memory = static_cast<const uint8_t *>(data);
    source->size = data ? size : 0;
}

void CloseByteSource(ByteSource *source) {
    if (source->file) fclose(source->file);
    *source = ByteSource{};
}

bool ReadAt(const ByteSource &source, uint64_t offset, uint32_t count, void *out) {
    // Offset is checked first and count only against what remains, so offset + count is never
    // computed and cannot overflow.
    if (offset > source.size || count > source.size - offset) return false;
    if (count == 0) return true;
    if (source.memory) {
        memcpy(out, source.memory + offset, count);
        return true;
    }
    if (!source.file || !SeekTo(source.file, source.base + offset)) return false;
    return fread(out, 1, count, source.file) == count;
}
