// libFuzzer target of the audio packet parser and synthesis: byte 0 picks
// the track's coder (rate, channels, transform); the rest is one audio block
// of a frame record (its length word first). The packet is decoded twice, as
// two consecutive frames, so that the second one cross-fades with the first.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "decoder/file/track_audio.h"
#include "quarvdec.h"

namespace {
constexpr uint32_t kDct = 0x10000000, kStereo = 0x20000000, k16Bit = 0x40000000, kRdft = 0x80000000;
const uint32_t kTrackWords[] = {
    kDct | k16Bit | 8000,
    kRdft | k16Bit | 8000,
    kDct | kStereo | k16Bit | 11025,
    kRdft | kStereo | 11025,
    kDct | kStereo | k16Bit | 22050,
    kRdft | k16Bit | 44100,
    kDct | kStereo | k16Bit | 44100,
    kRdft | kStereo | k16Bit | 48000,
    kDct | 1,
    kRdft | kStereo | 65535,
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    uint32_t word = kTrackWords[data[0] % (sizeof kTrackWords / sizeof kTrackWords[0])];
    std::vector<uint8_t> block(data + 1, data + size);
    AudioTracks tracks{};
    if (InitAudioTracks(&tracks, 1) != QVXD_OK) abort();
    for (uint32_t frame = 0; frame < 2; ++frame) {
        TrackPacketPcm pcm;
        DecodeTrackPacket(&tracks, 0, word, frame, block.data(), static_cast<uint32_t>(block.size()), &pcm);
        if (pcm.pcmBytes > tracks.pcmCapacity) abort();
    }
    FreeAudioTracks(&tracks);
    return 0;
}
