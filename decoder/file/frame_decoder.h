// Decodes the planes of one frame record, each predicted from the previous
// reconstruction of the same plane kind. Two buffers per plane kind take
// turns as output and reference, so nothing is copied between frames.
#pragma once

#include <cstdint>

#include "decoder/file/plane_decoder_binding.h"
#include "decoder/file/plane_memory.h"
#include "format/container/frame_record.h"
#include "format/video/plane_set.h"

struct FrameDecoder {
    PlaneGeometry geometry;
    uint32_t videoFlags;
    uint32_t trackCount;
    PlaneDecodeFn decodePlane;
    uint8_t *buffers[PLANE_KINDS][2];  // in planeMemory; null for planes the file lacks
    uint8_t *blockTypes[PLANE_KINDS];  // in planeMemory: the last decode's types, one byte per block
    PlaneMemory planeMemory;
    void *work;  // owned scratch of the plane decoder
    size_t workBytes;
    int latest[PLANE_KINDS];  // which buffer holds the last reconstruction
};

// Returns QVXD_OK or QVXD_ERR_MEMORY (then nothing is held). References
// start all zero.
int InitFrameDecoder(FrameDecoder *d, uint32_t width, uint32_t height, uint32_t videoFlags, uint32_t trackCount,
                     PlaneDecodeFn decodePlane);
void FreeFrameDecoder(FrameDecoder *d);

bool HasPlane(const FrameDecoder &d, int kind);
uint32_t PlaneWidth(const FrameDecoder &d, int kind);
uint32_t PlaneHeight(const FrameDecoder &d, int kind);
uint32_t BlockColumns(const FrameDecoder &d, int kind);
uint32_t BlockRows(const FrameDecoder &d, int kind);
// The last reconstruction of a plane kind.
const uint8_t *LatestPlane(const FrameDecoder &d, int kind);

// Decodes every plane of the record. A plane that fails keeps its previous
// reconstruction; the status says what failed (QVXD_ERR_FRAME,
// QVXD_ERR_PLANE or QVXD_ERR_NO_PLANE_DECODER).
int DecodeFrameRecord(FrameDecoder *d, const uint8_t *record, uint32_t size);
