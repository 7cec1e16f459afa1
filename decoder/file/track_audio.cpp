/*
 * Keeps per-track audio state. Each track's decoder is made on its first packet, and all tracks
 * share one block scratch and one PCM buffer holding the last packet's output. DecodeTrackPacket
 * takes blocks from the packet reader until the PCM its D announces is reached, synthesises each
 * into the shared buffer, and then checks that the packet ended exactly there. InitAudioTracks
 * must run first; FreeAudioTracks releases everything, decoders included.
 */
#include "decoder/file/track_audio.h"

#include <cstdlib>
#include <new>

#include "decoder/audio/audio_packet_parser.h"
#include "format/audio/audio_track_flags.h"
#include "quarvdec.h"

namespace {
// A packet's D comes from the file; the output only grows as blocks are
// actually decoded, so a damaged D cannot ask for more than the packet's
// blocks can fill.
bool ReserveOutput(AudioTracks *a, uint32_t bytes) {
    if (bytes <= a->pcmCapacity) return true;
    // Starts at 64 KiB and doubles: with capacity 0 and 70000 bytes needed, 65536 becomes 131072.
    // Near the 32-bit top it takes exactly bytes instead.
    uint32_t grown = a->pcmCapacity < 65536 ? 65536 : a->pcmCapacity;
    while (grown < bytes) grown = grown > UINT32_MAX / 2 ? bytes : grown * 2;
    auto *bigger = static_cast<uint8_t *>(realloc(a->pcm, grown));
    if (!bigger) return false;
    a->pcm = bigger;
    a->pcmCapacity = grown;
    return true;
}

// The track's decoder, made at its first packet; null when the track cannot
// be decoded (status says why).
AudioTrackDecoder *DecoderOf(AudioTracks *a, uint32_t t, uint32_t rateAndFlags, int *status) {
    TrackAudioState &s = a->tracks[t];
    // Cached after the first call, so later rateAndFlags words for the track are not read.
    if (s.decoder) return s.decoder;
    TrackCoding coding;
    if (!TrackCodingOf(rateAndFlags, &coding)) {
        *status = QVXD_ERR_AUDIO;
        return nullptr;
    }
    s.decoder = new (std::nothrow) AudioTrackDecoder;
    if (!s.decoder) {
        *status = QVXD_ERR_MEMORY;
        return nullptr;
    }
    InitAudioTrackDecoder(s.decoder, coding.sampleRate, coding.channels, coding.useDct);
    return s.decoder;
}
}  // namespace

bool TrackCodingOf(uint32_t rateAndFlags, TrackCoding *out) {
    // Exactly one of the two coder bits must be set. The low 16 bits are the sample rate.
    bool dct = (rateAndFlags & AUDIO_DCT) != 0, realDft = (rateAndFlags & AUDIO_RDFT) != 0;
    *out = TrackCoding{rateAndFlags & 0xFFFF, (rateAndFlags & AUDIO_STEREO) ? 2u : 1u,
                       (rateAndFlags & AUDIO_16BIT) ? 16u : 8u, dct};
    AudioLayout layout;
    // The layout is thrown away; only whether a coder has this rate and channel count matters.
    return dct != realDft && ComputeAudioLayout(out->sampleRate, out->channels, out->useDct, &layout);
}

int InitAudioTracks(AudioTracks *a, uint32_t count) {
    *a = AudioTracks{};
    // With no tracks nothing is allocated and tracks stays null.
    if (count == 0) return QVXD_OK;
    a->tracks = static_cast<TrackAudioState *>(calloc(count, sizeof(TrackAudioState)));
    a->values = new (std::nothrow) AudioBlockValues;
    a->count = count;
    if (!a->tracks || !a->values) {
        FreeAudioTracks(a);
        return QVXD_ERR_MEMORY;
    }
    return QVXD_OK;
}

void FreeAudioTracks(AudioTracks *a) {
    // The loop is guarded by tracks, so this also releases what a failed InitAudioTracks left.
    for (uint32_t t = 0; a->tracks && t < a->count; ++t) delete a->tracks[t].decoder;
    free(a->tracks);
    delete a->values;
    free(a->pcm);
    *a = AudioTracks{};
}

int DecodeTrackPacket(AudioTracks *a, uint32_t t, uint32_t rateAndFlags, uint32_t frame, const uint8_t *block,
                      uint32_t size, TrackPacketPcm *out) {
    *out = TrackPacketPcm{};
    int status = QVXD_OK;
    AudioTrackDecoder *decoder = DecoderOf(a, t, rateAndFlags, &status);
    if (!decoder) return status;
    TrackAudioState &s = a->tracks[t];
    // A packet that does not follow the last one drops the saved overlap tail, so the sound
    // restarts instead of blending.
    if (frame != s.nextFrame) decoder->haveTail = false;
    s.nextFrame = frame + 1;
    AudioPacketReader reader;
    OpenAudioPacket(&reader, block, size);
    const AudioLayout &l = decoder->layout;
    // Each block adds at most blockBytes minus overlapBytes, so room is reserved for that much or
    // for what remains of D.
    uint32_t emitMost = l.blockBytes - l.overlapBytes;
    while (out->pcmBytes < reader.pcmBytes && NextAudioBlock(&reader, l, a->values)) {
        uint32_t left = reader.pcmBytes - out->pcmBytes;
        if (!ReserveOutput(a, out->pcmBytes + (left < emitMost ? left : emitMost))) {
            status = QVXD_ERR_MEMORY;
            break;
        }
        // left caps the synthesis so the output never passes D.
        out->pcmBytes += SynthesiseAudioBlock(decoder, *a->values, a->pcm + out->pcmBytes, left);
        ++out->blocks;
    }
    // Blocks beyond D, or too few for it, mean the packet is not what the
    // encoder wrote.
    if (status == QVXD_OK && (!AudioPacketComplete(reader) || out->pcmBytes != reader.pcmBytes))
        status = QVXD_ERR_AUDIO;
    // After any error, the track's next packet starts afresh.
    if (status != QVXD_OK) s.nextFrame = UINT32_MAX;
    return status;
}
