#include "encoder/audio/audio_track.h"

#include "encoder/audio/audio_coder.h"

namespace {

// PCM bytes for the whole video, rounded up to whole 32-bit words. Past 4 GB
// the count stays at the largest word multiple instead of wrapping round to
// a short track.
uint32_t ExpectedPcmBytes(uint32_t totalFrames, uint32_t bytesPerSecond, uint32_t rateNum, uint32_t rateDen) {
    constexpr uint64_t kLargest = 0xFFFFFFFCu;
    if (rateNum == 0) return 0;
    // pcm * rateDen / rateNum, split so that no product leaves 64 bits.
    uint64_t pcm = uint64_t{totalFrames} * bytesPerSecond;
    uint64_t whole = pcm / rateNum, rest = pcm % rateNum;
    if (whole > kLargest) return kLargest;
    uint64_t bytes = whole * rateDen + rest * rateDen / rateNum;
    bytes = (bytes + 3) & ~uint64_t{3};
    return bytes > kLargest ? static_cast<uint32_t>(kLargest) : static_cast<uint32_t>(bytes);
}

}  // namespace

bool TrackIsEncodable(const AudioTrackDesc &t) {
    return t.sampleRate > 0 && t.sampleRate < 65536 && (t.bitsPerSample == 8 || t.bitsPerSample == 16) &&
           (t.channels == 1 || t.channels == 2);
}

bool InitAudioTrack(const AudioTrackDesc &desc, AudioTrackState *s, uint32_t totalFrames, uint32_t rateNum,
                    uint32_t rateDen) {
    s->trackId = desc.trackId;
    s->userData = desc.userData;
    s->source = desc.source;
    s->sampleRate = desc.sampleRate;
    s->channels = desc.channels;
    s->bitsPerSample = desc.bitsPerSample;
    s->rateAndFlags = desc.sampleRate + (desc.bitsPerSample == 16 ? AUDIO_16BIT : 0) +
                      (desc.channels == 2 ? AUDIO_STEREO : 0) + (desc.compression < 100 ? AUDIO_DCT : AUDIO_RDFT);
    s->bytesPerSecond = desc.sampleRate * desc.channels * 2;
    s->leadBytes = s->bytesPerSecond * 3 / 4;
    s->consumedBytes = 0;
    s->compressionLevel = desc.compression % 100;
    s->remainingBytes = ExpectedPcmBytes(totalFrames, s->bytesPerSecond, rateNum, rateDen);
    s->pcmBytesSeen = 45;
    s->packedBytes = 10;
    s->maxPacketPcmBytes = 0;
    s->leadingSilence = 0;
    s->coder = CreateAudioCoder(desc.sampleRate, desc.channels, desc.compression < 100);
    return s->coder != nullptr;
}

void FreeAudioTrack(AudioTrackState *s) {
    FreeAudioCoder(s->coder);
    s->coder = nullptr;
}
