// The audio block of one track in a frame record: a zero word when the frame
// brings no audio for the track, otherwise a packet of coded blocks that
// brings the track's audio up to the frame's time plus a 0.75 s lead.
#pragma once

#include <cstdint>

#include "encoder/audio/audio_track.h"
#include "encoder/container/file_stream.h"

// Writes the block for frame (numbered from 0) at the stream's position,
// pulling PCM from the track's source (status is passed on to it). Returns
// the packet's byte count including its first word, or 0 when the block is
// the single zero word. Write errors show in the stream's error flag.
uint32_t WriteAudioPacket(FileStream *stream, AudioTrackState *s, uint32_t frame, uint32_t rateNum, uint32_t rateDen,
                          void *status);

// The PCM position (bytes) the track must have reached once frame is written.
uint32_t AudioTargetBytes(const AudioTrackState &s, uint32_t frame, uint32_t rateNum, uint32_t rateDen);
