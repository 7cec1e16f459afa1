// A strict reading of the fixed part of a Quarv file: whether the header,
// the track table and the index agree with each other and with the file, past
// what a reader needs to find its way. The decoder reads files that fail it;
// the mixer refuses those whose faults it would copy into a new file, and
// qvxinfo --check lists every finding.
#pragma once

#include <cstdint>

#include "format/container/container_reader.h"

enum ContainerFindingKind {
    FINDING_SIZE_FIELD,      // the header's size + 8 is not where the file ends (found: declared, expected: size)
    FINDING_LARGEST_FRAME,   // the header's largest frame is not the largest record (expected: the largest)
    FINDING_EMPTY_PICTURE,   // width or height 0 (found: the field)
    FINDING_ZERO_RATE,       // numerator or denominator 0 (found: the field)
    FINDING_UNREDUCED_RATE,  // a warning: rate not in lowest terms (found: numerator, expected: denominator)
    FINDING_VIDEO_FLAGS,     // bits beyond the scaling mode, greyscale and alpha (found: the undefined bits)
    FINDING_TRACK_FLAGS,     // rate word bits beyond the rate, coders and format (found: the undefined bits)
    FINDING_TRACK_NO_CODER,  // a rate word naming neither coder (found: the word)
    FINDING_INDEX_ENTRY,     // an entry bounding a record wrongly (found: IndexEntryFault bits)
    FINDING_END_KEY,         // the key bit on the entry that ends the last record
    FINDING_RECORDS_END,     // the last record does not end where the file does (found: end, expected: size)
};

struct ContainerFinding {
    ContainerFindingKind kind;
    uint64_t offset;  // of the word at fault, from the header
    uint32_t item;    // the track or index entry the finding is about; 0 for the header
    uint64_t found, expected;
};

// Whether a finding is only a warning: what a writer may legitimately leave
// (the mixer keeps a forced rate as given), not a fault of the file.
bool IsContainerWarning(ContainerFindingKind kind);

// Where the Quarv file's bytes end: with the file, or anywhere before the
// end of a larger file that holds it (its header's size then says where).
enum ContainerEnd { CONTAINER_ENDS_FILE, CONTAINER_INSIDE_FILE };

// Called once per finding in file order of the parts (header, track table,
// index); returning false ends the check.
typedef bool (*ContainerFindingVisit)(void *context, const ContainerFinding &finding);

// Checks a header that ReadContainerHeader read and CheckContainerFixedPart
// accepted (the header given may carry a forced frame rate). Reads the track
// table and walks the index without allocating; fails only when bytes
// cannot be read.
ContainerStatus CheckContainerLayout(const ContainerBytes &bytes, const ContainerHeader &header, ContainerEnd end,
                                     ContainerFindingVisit visit, void *context);
