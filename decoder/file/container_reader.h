// Reads and checks the fixed part of a Quarv file: header, track table and
// frame index. Everything later reads of frame records rely on (offsets in
// order, inside the file, word aligned) is checked here once.
#pragma once

#include <cstdint>
#include <vector>

#include "decoder/file/byte_source.h"
#include "format/container/container_reader.h"

// The decoder keeps two reconstructions of every plane, so a damaged header
// must not be able to ask for more than frames of this size need.
constexpr uint32_t kMaxDecodeWidth = 4032;
constexpr uint64_t kMaxDecodeLumaSamples = uint64_t{4032} * 4032;

struct ContainerIndex {
    ContainerHeader header;
    std::vector<TrackEntry> tracks;
    std::vector<uint32_t> recordStart;  // frameCount + 1 offsets, key bits removed
    std::vector<uint8_t> key;           // frameCount flags
    uint64_t fileSize;
    uint64_t frameDataOffset;
    uint32_t framesPresent;  // leading records that lie wholly inside the file
};

// Returns QVXD_OK or a QVXD_ERR_ status.
int ReadContainer(const ByteSource &source, ContainerIndex *out);
