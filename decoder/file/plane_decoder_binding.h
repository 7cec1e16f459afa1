// The plane bit-stream decoder the frame decoder calls, behind one function
// pointer so that tests can put a decoder of their own in its place.
#pragma once

#include <cstddef>
#include <cstdint>

struct PlaneDecodeCall {
    const uint8_t *data;  // the plane's bytes; for Cr, the Cr and Cb bytes together
    size_t bytes;
    const uint8_t *reference;  // the previous reconstruction of this plane kind
    uint8_t *output;           // width x height, row stride width
    uint32_t width, height;    // padded to multiples of 8
    void *work;                // PlaneWorkBytes(width) bytes of scratch
    size_t workBytes;
    uint8_t *blockTypes;  // (width / 8) x (height / 8) bytes: each block's type as coded
};

// Decodes one plane payload. Returns the bytes the payload occupies (a whole
// number of words, at most call.bytes), or 0 when the bit stream is damaged
// or runs past call.bytes. Must never read outside data, reference or output.
typedef size_t (*PlaneDecodeFn)(const PlaneDecodeCall &call);

// The decoder of this build; null while it has none.
PlaneDecodeFn BuiltInPlaneDecoder();

// Scratch bytes the built-in decoder needs for planes of width pixels.
size_t PlaneWorkBytes(uint32_t width);
