// When chunks go into the payload: at the start of every block row, each
// stream whose emitted values are all used up (and that is not closed)
// sends its next chunk, or a count of 0 that closes it for the rest of the
// plane. So chunk k goes out at the first row after the row that closed
// chunk k - 1, and a decoder that reads rows in order always holds the
// values the row needs.
#pragma once

#include "encoder/video/bitstream/plane_codes.h"
#include "encoder/video/bitstream/value_stream.h"
#include "format/bits/bit_writer.h"

// Emits stream's next chunk if it is due (count field, then the body),
// counting the values and bits into its totals; the closing count of 0 is
// not counted.
void ServeStreamAtRowStart(ValueStream *stream, PlaneCodes *codes, BitWriter *writer);

// A block takes used values of stream from the emitted ones.
inline void UseStreamValues(ValueStream *stream, uint32_t used) { stream->remaining -= used; }
