/*
 * Adapts an open file or a byte vector to ContainerBytes: a context pointer, a byte count and a
 * read callback. A read succeeds only when all count bytes arrive.
 */
#include "tools/common/container_file.h"

#include <cstring>

#include "format/io/file_position.h"

namespace {
bool ReadFileAt(void *context, uint64_t offset, uint32_t count, void *out) {
    const ContainerFile *f = static_cast<const ContainerFile *>(context);
    // Offsets are from f->start, and every read seeks first, so earlier position changes do not
    // matter.
    return SeekTo(f->file, f->start + offset) && fread(out, 1, count, f->file) == count;
}

bool ReadMemoryAt(void *context, uint64_t offset, uint32_t count, void *out) {
    const std::vector<uint8_t> *memory = static_cast<const std::vector<uint8_t> *>(context);
    // Checked in two steps so offset plus count cannot overflow.
    if (offset > memory->size() || count > memory->size() - offset) return false;
    if (count > 0) memcpy(out, memory->data() + offset, count);
    return true;
}
}  // namespace

bool ContainerBytesOfFile(ContainerFile *file, ContainerBytes *out) {
    uint64_t size = 0;
    if (!FileSize(file->file, &size) || file->start > size) return false;
    *out = ContainerBytes{file, size - file->start, ReadFileAt};
    return true;
}

ContainerBytes ContainerBytesOfMemory(const std::vector<uint8_t> *memory) {
    return ContainerBytes{const_cast<std::vector<uint8_t> *>(memory), memory->size(), ReadMemoryAt};
}
