// Reading the input of a mix: the header, track tables and frame index of a
// Quarv file that may sit at an offset inside a larger file, and the audio
// blocks of its frame records. The input may be damaged in any way, so
// every size and offset is checked against the file before it is used.
#pragma once

#include <cstdint>

#include "encoder/container/file_stream.h"
#include "format/container/container_check.h"
#include "format/container/container_reader.h"
#include "format/container/frame_record.h"

enum MixInputFault {
    MIX_INPUT_OK = 0,
    MIX_INPUT_NOT_QUARV,         // no accepted magic at the offset
    MIX_INPUT_OFFSET_PAST_END,   // the offset lies at or beyond the end of the file
    MIX_INPUT_TRUNCATED,         // header, tables, index or a record run past the end
    MIX_INPUT_BAD_HEADER,        // more frames than the index can hold
    MIX_INPUT_BAD_INDEX,         // entries out of order or before the frame data
    MIX_INPUT_RECORD_TOO_LARGE,  // a record longer than the header's largest frame
    MIX_INPUT_BAD_AUDIO_BLOCK,   // an audio block's length word does not fit its record
    MIX_INPUT_BAD_RECORD,        // a plane's length word does not fit its record
    MIX_INPUT_BAD_LAYOUT,        // header, track table and index disagree (a ContainerFinding says how)
};

struct MixInput {
    FileStream *stream;
    uint64_t start;  // of the header in the file
    uint64_t bytes;  // from the header to the end of the file
    ContainerHeader header;
    uint32_t largestRecord;  // the longest record the index describes
};

// Reads and checks the header at startOffset: the magic, frame count against
// capacity, and that tables and index lie inside the file.
MixInputFault ReadMixInputHeader(FileStream *stream, uint32_t startOffset, MixInput *in);

// Walks the frame index in the file once, before anything is allocated:
// records in order, inside the file and no longer than the header's largest
// frame. Sets largestRecord.
MixInputFault ScanMixInputIndex(MixInput *in);

// The strict check of the header, track table and index, after the two
// above passed: the first fault found that the mix would carry into its
// output into *first (warnings, and fields the mix writes afresh, are
// passed over). The header is the one in in, with a forced frame rate.
MixInputFault CheckMixInputLayout(MixInput *in, ContainerFinding *first);

// Reads the track table (trackCount entries) and the index entries 0 ..
// frameCount with their key bits. False when the file fell short.
bool ReadMixInputTables(const MixInput &in, TrackEntry *tracks, uint32_t *index);

// Where record frame lies, from the index in memory, checked again because
// the file may have changed since it was scanned.
MixInputFault MixRecordSpan(const MixInput &in, const uint32_t *index, uint32_t frame, uint64_t *offset,
                            uint32_t *length);

// Finds the audio blocks at the start of a record: blockStart[t] is the
// offset of track t's length word, blockStart[trackCount] where the video
// begins. Every block must be a whole number of words inside the record.
MixInputFault FindAudioBlocks(const uint8_t *record, uint32_t length, uint32_t trackCount, uint32_t *blockStart);

// Whether the planes' length words after the audio blocks fit the record.
MixInputFault CheckRecordPlanes(const uint8_t *record, uint32_t length, const ContainerHeader &header);
