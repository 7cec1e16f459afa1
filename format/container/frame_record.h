// One frame record: an audio block per track, each behind a length word that
// counts the bytes after it; the alpha plane (with kVideoAlpha) and the luma
// plane, each behind a length word that counts itself and the plane padded to
// whole words; then Cr and Cb together (without kVideoGrayscale). Where Cr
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

// What a writer stores: planes padded to whole words, and the length word in
// front of the alpha and luma planes.
inline uint32_t PaddedPlaneBytes(uint32_t bytes) { return (bytes + 3) & ~3u; }
inline uint32_t PlaneLengthWord(uint32_t bytes) { return PaddedPlaneBytes(bytes) + 4; }

// The audio block at *at of a record of size bytes (its payload, without the
// length word); moves *at past it. False when the length word runs past the
// record or is not a whole number of words.
bool NextAudioBlock(const uint8_t *record, uint32_t size, uint32_t *at, RecordSpan *payload);

// The whole record; false when a length word runs past the record, is not a
// whole number of words, or a greyscale record has bytes left over.
bool SplitFrameRecord(const uint8_t *record, uint32_t size, uint32_t trackCount, uint32_t videoFlags,
                      FrameRecordLayout *out);

// Which part of a record SplitFrameRecord refuses.
enum RecordFault {
    RECORD_OK = 0,
    RECORD_AUDIO_BLOCK,     // an audio block's length word
    RECORD_ALPHA_PLANE,     // the alpha plane's length word
    RECORD_LUMA_PLANE,      // the luma plane's length word
    RECORD_GREY_LEFT_OVER,  // bytes after the luma plane of a greyscale record
};

// Splits like SplitFrameRecord and says what failed: *at is the offset of the
// length word at fault (or of the bytes left over), *track the audio block's
// track.
RecordFault FindFrameRecordFault(const uint8_t *record, uint32_t size, uint32_t trackCount, uint32_t videoFlags,
                                 FrameRecordLayout *out, uint32_t *at, uint32_t *track);

// The audio block of track t (t below the track count) of a record that
// SplitFrameRecord accepted, length word included.
RecordSpan AudioBlockOfTrack(const uint8_t *record, uint32_t t);
