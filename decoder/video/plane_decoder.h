// Our decoder of one plane payload: the player side of the plane encoder.
//
// It reads the 23 code tables, then walks the plane block row by block row:
// at each row start the chunks that are due (streams in id order), then each
// slot's block type, values and inline bits, writing the decoded pixels.
// The previous frame's decoded plane is the motion reference, so decoding a
// sequence chains planes exactly as the encoder's reconstructions chain.
//
// Damaged input never makes it read or write out of bounds: the bit reader
// reads zeros past the payload and flags it, every value and offset is
// checked before it addresses memory, and the walk stops at the first
// inconsistency.
#pragma once

#include <cstddef>
#include <cstdint>

enum PlaneDecodeStatus : int {
    PLANE_DECODE_OK = 0,
    PLANE_DECODE_BAD_ARGUMENTS = 1,  // geometry outside the coded range, or work too small
    PLANE_DECODE_TRUNCATED = 2,      // the payload ends before the plane does
    PLANE_DECODE_DAMAGED = 3,        // the payload is not one the encoder writes
};

struct PlaneDecodeResult {
    PlaneDecodeStatus status;
    size_t bytesConsumed;  // payload length (a multiple of 4) when OK, else 0
};

// One chunk read (or a count of 0): for tools that show a payload's layout.
struct PlaneChunkEvent {
    int row;     // block row at whose start it was read
    int stream;  // StreamId
    uint32_t count;
    size_t bitPosition;  // of its count field in the payload
};

struct PlaneChunkTrace {
    PlaneChunkEvent *events;  // room for capacity events, filled in order
    size_t capacity;
    size_t count;  // events that occurred (may exceed capacity; extras are dropped)
};

// In a block type map, the top-left block of a scaled area holds this mark
// with the area's sub-type; its other three blocks hold BLOCK_SCALED.
constexpr uint8_t kScaledAreaMark = 0x80;

// Bytes of work area DecodePlane needs for planes of width pixels; 0 when
// width is not a codable plane width (a multiple of 8, 8..4032).
size_t PlaneDecoderWorkBytes(int width);

// payload/payloadBytes: the plane payload (the decoder reads no further).
// reference: the previous decoded plane of the same component, width x height
//   (its contents only matter where the payload refers to it).
// width/height: as the plane was coded (width a multiple of 8 up to 4032 and
//   the row stride; height a multiple of 8, at least 8).
// plane: receives the decoded plane; must not overlap reference. On failure
//   its contents are partly decoded and not meaningful.
// work/workBytes: at least PlaneDecoderWorkBytes(width) bytes.
// trace: may be null.
// blockTypes: null, or (width / 8) x (height / 8) bytes that receive each
//   block's BlockType as coded (scaled areas marked, see kScaledAreaMark);
//   on failure only the blocks before the damage are meaningful.
PlaneDecodeResult DecodePlane(const uint8_t *payload, size_t payloadBytes, const uint8_t *reference, int width,
                              int height, uint8_t *plane, void *work, size_t workBytes, PlaneChunkTrace *trace,
                              uint8_t *blockTypes = nullptr);
