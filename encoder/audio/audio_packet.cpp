#include "encoder/audio/audio_packet.h"

#include <cstring>

#include "encoder/audio/audio_coder.h"

namespace {

uint32_t Smaller(uint32_t a, uint32_t b) { return a < b ? a : b; }

// Fills the coder's input for one block. A source that ends early is padded
// with silence up to the length the file promised; *ended tells whether the
// source (even padded) could not fill the block.
uint32_t PullBlock(AudioTrackState *s, void *status, bool *ended) {
    AudioCoder *coder = s->coder;
    uint8_t *destination = AudioCoderInputSlot(coder);
    uint32_t ask = AudioCoderInputRoom(coder);
    uint32_t got = s->source ? s->source(status, s->userData, destination, ask) : 0;
    // A source claiming more than it was asked for is held to the request.
    if (got > ask) got = ask;
    *ended = false;
    if (got < ask) {
        if (s->remainingBytes > got) {
            uint32_t silence = Smaller(ask - got, s->remainingBytes - got);
            std::memset(destination + got, 0, silence);
            got += silence;
        }
        *ended = got < ask;
    }
    return got;
}

}  // namespace

uint32_t AudioTargetBytes(const AudioTrackState &s, uint32_t frame, uint32_t rateNum, uint32_t rateDen) {
    if (rateNum == 0) return s.leadBytes;
    uint64_t position = uint64_t{s.bytesPerSecond} * frame * rateDen / rateNum;
    return static_cast<uint32_t>(position + s.leadBytes);
}

uint32_t WriteAudioPacket(FileStream *stream, AudioTrackState *s, uint32_t frame, uint32_t rateNum, uint32_t rateDen,
                          void *status) {
    uint32_t target = AudioTargetBytes(*s, frame, rateNum, rateDen);
    uint64_t start = StreamPosition(stream);
    uint32_t consumedBefore = s->consumedBytes;
    StreamWriteWord(stream, 0);
    if (target <= s->consumedBytes || s->remainingBytes == 0 || s->coder == nullptr) return 0;
    StreamWriteWord(stream, 0);  // place of the PCM byte count
    for (;;) {
        bool ended;
        uint32_t got = PullBlock(s, status, &ended);
        s->pcmBytesSeen += s->bitsPerSample == 8 ? got / 2 : got;
        AudioBlockOutput block = EncodeAudioBlock(s->coder, got, s->compressionLevel);
        s->packedBytes += block.length;
        StreamWrite(stream, block.bytes, block.length);
        uint32_t accounted = Smaller(block.accounted, s->remainingBytes);
        s->consumedBytes += accounted;
        s->remainingBytes -= accounted;
        if (ended) s->remainingBytes = 0;
        if (s->consumedBytes >= target || s->remainingBytes == 0) break;
    }
    uint64_t end = StreamPosition(stream);
    uint32_t length = static_cast<uint32_t>(end - start);
    uint32_t pcmBytes = s->consumedBytes - consumedBefore;
    StreamSeek(stream, start);
    StreamWriteWord(stream, length - 4);
    StreamWriteWord(stream, pcmBytes);
    if (pcmBytes > s->maxPacketPcmBytes) s->maxPacketPcmBytes = pcmBytes;
    StreamSeek(stream, end);
    return length;
}
