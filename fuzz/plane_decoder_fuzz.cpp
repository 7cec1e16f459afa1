// libFuzzer target of the plane decoder: byte 0 picks the plane width and
// byte 1 its height (multiples of 8); the rest is the payload. The reference
// plane is a fixed pattern, since only the payload steers the decoder.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "decoder/video/plane_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2) return 0;
    int width = 8 * (1 + data[0] % 64);
    int height = 8 * (1 + data[1] % 64);
    size_t samples = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<uint8_t> reference(samples), plane(samples);
    for (size_t i = 0; i < samples; ++i) reference[i] = static_cast<uint8_t>(i * 7 + i / 13);
    size_t workBytes = PlaneDecoderWorkBytes(width);
    if (workBytes == 0) abort();
    std::vector<uint8_t> work(workBytes);
    // The payload in a buffer of its own, so that a read past it is caught.
    std::vector<uint8_t> payload(data + 2, data + size);
    PlaneDecodeResult r = DecodePlane(payload.data(), payload.size(), reference.data(), width, height, plane.data(),
                                      work.data(), work.size(), nullptr);
    if (r.status == PLANE_DECODE_OK && (r.bytesConsumed > payload.size() || r.bytesConsumed % 4 != 0)) abort();
    if (r.status != PLANE_DECODE_OK && r.bytesConsumed != 0) abort();
    return 0;
}
