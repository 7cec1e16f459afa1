#include "format/bits/bit_writer.h"

// Init trims the buffer to whole 32-bit words, so BitWriterStoreWord only stores complete words.
void BitWriterInit(BitWriter *writer, void *buffer, size_t bytes) {
    writer->start = static_cast<uint8_t *>(buffer);
    writer->next = writer->start;
    writer->end = writer->start + bytes / 4 * 4;
    writer->pending = 0;
    writer->pendingCount = 0;
    writer->overflow = false;
}

size_t BitWriterFinish(BitWriter *writer) {
    if (writer->pendingCount > 0) {
        // A count of 32 makes the store flush the partial word, zero-padded.
        writer->pendingCount = 32;
        BitWriterStoreWord(writer);
    }
    return static_cast<size_t>(writer->next - writer->start);
}
