// One queued frame to the coded bits of its planes: analyse every plane,
// spread the byte budget over all blocks, merge the resolutions, encode.
#pragma once

#include <cstdint>

#include "encoder/driver/encoder_instance.h"

// slot selects the queued frame. On success (1) sizes receives the coded
// bytes of Y, Cr, Cb, alpha in the instance's output buffers and sads the
// error of each new reconstruction (0 for absent planes). 0 when the frame's
// working memory cannot be had or the caller aborted.
int CompressFramePlanes(EncoderInstance *e, uint32_t slot, uint32_t budgetBytes, uint32_t sizes[PLANE_KINDS],
                        uint32_t sads[PLANE_KINDS]);

uint32_t PlaneSad(const uint8_t *a, const uint8_t *b, uint32_t width, uint32_t height);
