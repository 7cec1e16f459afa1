#include "decoder/file/plane_decoder_binding.h"

PlaneDecodeFn BuiltInPlaneDecoder() { return nullptr; }
