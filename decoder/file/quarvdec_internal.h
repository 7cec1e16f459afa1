// Hooks of the decoder that are not part of its public interface.
#pragma once

#include "decoder/file/plane_decoder_binding.h"
#include "quarvdec.h"

// Replaces the plane decoder of d (tests decode their own plane formats
// through it). Null restores "no plane decoder".
void QvxSetPlaneDecoder(QvxDecoder *d, PlaneDecodeFn decode);
