// Encodes a generated clip with audio tracks through the public interface,
// and reads every track back through the decoder's C interface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/audio_test_signals.h"
#include "support/encode_clip.h"

struct SoundTrackSpec {
    SignalKind signal;
    uint32_t rate, channels, bits;
    uint32_t compression;  // level, plus 100 for the real-FFT coder
};

struct SoundClip {
    EncodeResult video;
    std::vector<std::vector<int16_t>> sources;  // per track, what the source callback delivered
};

// Every track's source lasts as long as the clip at 25 frames per second.
SoundClip EncodeClipWithSound(const std::string &name, const ClipSpec &clip, const EncodeOptions &o,
                              const std::vector<SoundTrackSpec> &tracks);

struct DecodedSound {
    std::vector<std::vector<int16_t>> tracks;  // PCM of every packet in frame order
    bool everyPacketWhole = true;              // QVXD_OK and D bytes from every packet of every track
    bool packetsFillTheAudio = true;           // the packets of a record are exactly its audio part
    std::vector<uint32_t> largestPacket;       // per track, the largest D seen
    std::string firstProblem;
};

DecodedSound DecodeSound(const std::string &name);

// PCM bytes the library takes for frames at 25 frames per second.
uint32_t ExpectedPcmBytes(uint32_t frames, uint32_t rate, uint32_t channels);
