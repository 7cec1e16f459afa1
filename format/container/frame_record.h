// Splits one frame record by its length words: an audio block per track, the
// alpha plane behind its length word (with FLAG_ALPHA), the luma plane behind
// its length word, then Cr and Cb together (without FLAG_GRAYSCALE). Where Cr
// ends only the Cr bit stream itself can tell.
#pragma once

#include <cstdint>

struct RecordSpan {
    uint32_t offset;  // from the start of the record
    uint32_t size;
};

struct FrameRecordLayout {
    RecordSpan audio;   // every audio block, length words included
    RecordSpan alpha;   // plane bytes only; empty without alpha
    RecordSpan luma;    // plane bytes only
    RecordSpan chroma;  // Cr then Cb; empty for greyscale
};

// Returns QVXD_OK or QVXD_ERR_FRAME when a length word runs past the record,
// is not a whole number of words, or a greyscale record has bytes left over.
int SplitFrameRecord(const uint8_t *record, uint32_t size, uint32_t trackCount, uint32_t videoFlags,
                     FrameRecordLayout *out);

// The audio block of track t (t below the track count) of a record that
// SplitFrameRecord accepted.
RecordSpan AudioBlockOfTrack(const uint8_t *record, uint32_t t);
