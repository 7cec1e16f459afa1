#include "encoder/audio/audio_track.h"

bool InitAudioTrack(const AudioTrackDesc &desc, AudioTrackState *s, uint32_t totalFrames,
                    uint32_t rateNum, uint32_t rateDen) {
    s->trackId = desc.trackId;
    s->userData = desc.userData;
    s->source = desc.source;
    s->sampleRate = desc.sampleRate;
    s->channels = desc.channels;
    s->bitsPerSample = desc.bitsPerSample;
    s->rateAndFlags = desc.sampleRate + (desc.bitsPerSample == 16 ? AUDIO_16BIT : 0) +
                      (desc.channels == 2 ? AUDIO_STEREO : 0) +
                      (desc.compression < 100 ? AUDIO_DCT : AUDIO_RDFT);
    s->bytesPerSecond = desc.sampleRate * desc.channels * 2;
    s->leadBytes = s->bytesPerSecond * 3 / 4;
    s->consumedBytes = 0;
    s->compressionLevel = desc.compression % 100;
    s->coder = nullptr;  // the transform coder arrives with the audio coder
    uint64_t pcm = uint64_t{totalFrames} * s->bytesPerSecond;
    s->remainingBytes = rateNum ? static_cast<uint32_t>((pcm * rateDen / rateNum + 3) & ~uint64_t{3}) : 0;
    s->pcmBytesSeen = 45;
    s->packedBytes = 10;
    s->maxPacketPcmBytes = 0;
    s->leadingSilence = 0;
    return true;
}

void FreeAudioTrack(AudioTrackState *s) { s->coder = nullptr; }
