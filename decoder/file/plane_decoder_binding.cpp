/*
 * Adapts the built-in DecodePlane to the PlaneDecodeFn signature and reports the scratch it needs.
 */
#include "decoder/file/plane_decoder_binding.h"

#include "decoder/video/plane_decoder.h"

namespace {
size_t DecodeWithPlaneDecoder(const PlaneDecodeCall &call) {
    PlaneDecodeResult result =
        DecodePlane(call.data, call.bytes, call.reference, static_cast<int>(call.width), static_cast<int>(call.height),
                    call.output, call.work, call.workBytes, nullptr, call.blockTypes);
    // Any status other than PLANE_DECODE_OK becomes 0, the damage signal the frame decoder checks
    // for.
    return result.status == PLANE_DECODE_OK ? result.bytesConsumed : 0;
}
}  // namespace

PlaneDecodeFn BuiltInPlaneDecoder() { return DecodeWithPlaneDecoder; }

size_t PlaneWorkBytes(uint32_t width) { return PlaneDecoderWorkBytes(static_cast<int>(width)); }
