/*
 * Starts with an empty buffer; limit, the input's bit count, lets GetBits set overrun.
 */
#include "format/bits/bit_reader.h"

void BitReaderInit(BitReader *reader, const void *data, size_t bytes) {
    reader->next = static_cast<const uint8_t *>(data);
    reader->end = reader->next + bytes;
    reader->buffer = 0;
    reader->count = 0;
    reader->position = 0;
    reader->limit = bytes * 8;
    reader->overrun = false;
}
