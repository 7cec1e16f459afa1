/*
 * Builds whole files with sound and reads their audio back. EncodeClipWithSound makes one signal
 * per track, turns it into PCM bytes, and lets the encoder pull those bytes through buffer sources
 * while it takes the rendered video frames. It keeps the source samples and the encoder's
 * reconstruction. DecodeSound walks every frame and track in order, decoding each packet and
 * appending its 16-bit samples to the track. It records the largest PCM size announced per track
 * and checks that a frame's packets add up to its record's audio bytes. Only the first problem
 * found is kept as text.
 */
#include "sound_file_support.h"

#include <memory>

#include "quarvdec.h"

namespace {
// Must match the rate passed to QuarvMake below. Clip length and ExpectedPcmBytes both divide by
// it.
constexpr uint32_t kRateNum = 25;  // EncodeClip's frame rate

// Reads little-endian byte pairs as signed samples; an odd trailing byte is dropped.
std::vector<int16_t> SamplesOf(const uint8_t *pcm, uint32_t bytes) {
    std::vector<int16_t> out(bytes / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int16_t>(static_cast<uint16_t>(pcm[2 * i] | pcm[2 * i + 1] << 8));
    return out;
}

void Note(DecodedSound *s, const std::string &problem) {
    if (s->firstProblem.empty()) s->firstProblem = problem;
}
}  // namespace

// The 64-bit product cannot overflow. The quotient is rounded up to a multiple of 4: one frame of
// 11025 Hz mono gives 22050 / 25 = 882, and (882 + 3) & ~3 = 884.
uint32_t ExpectedPcmBytes(uint32_t frames, uint32_t rate, uint32_t channels) {
    return static_cast<uint32_t>((uint64_t{frames} * rate * channels * 2 / kRateNum + 3) & ~uint64_t{3});
}

SoundClip EncodeClipWithSound(const std::string &name, const ClipSpec &clip, const EncodeOptions &o,
                              const std::vector<SoundTrackSpec> &tracks) {
    SoundClip result;
    std::vector<std::vector<uint8_t>> bytes;
    // Sized once and never resized, and bytes is complete before the second loop, so the pointers
    // the descriptors hold stay valid until QuarvMakeClose.
    std::vector<BufferSource> sources(tracks.size());
    std::vector<AudioTrackDesc> descs;
    double seconds = static_cast<double>(clip.frames) / kRateNum;
    for (size_t t = 0; t < tracks.size(); ++t) {
        const SoundTrackSpec &s = tracks[t];
        // Seed 17 + t gives each track its own signal.
        result.sources.push_back(MakeSignal(s.signal, s.rate, s.channels, seconds, 17 + static_cast<uint32_t>(t)));
        bytes.push_back(PcmBytes(result.sources.back()));
    }
    for (size_t t = 0; t < tracks.size(); ++t) {
        const SoundTrackSpec &s = tracks[t];
        sources[t] = BufferSource{bytes[t].data(), static_cast<uint32_t>(bytes[t].size()), 0, 0};
        descs.push_back(AudioTrackDesc{static_cast<uint32_t>(t + 1), s.rate, s.bits, s.channels, s.compression,
                                       &sources[t], ReadBufferSource});
    }
    EncoderInstance *e = QuarvMake(name.c_str(), static_cast<int32_t>(clip.width * 4), clip.width, clip.height,
                                   clip.frames, o.keyInterval, o.formatCode, kRateNum, 1,
                                   static_cast<uint32_t>(descs.size()), descs.data(), o.lookAhead, o.progress);
    // On failure the sources are still returned, with video.size left at its default.
    if (!e) return result;
    SetFrameObserver(e, KeepReconstruction, &result.video);
    for (uint32_t f = 0; f < clip.frames; ++f) {
        auto pixels = RenderClipFrame(clip, f);
        QuarvMakePutVideo(e, o.target, o.maximum, 0, pixels.data());
    }
    result.video.size = QuarvMakeClose(e, 0);
    return result;
}

DecodedSound DecodeSound(const std::string &name) {
    DecodedSound s;
    int status = 0;
    std::unique_ptr<QvxDecoder, void (*)(QvxDecoder *)> d(QvxOpenFile(name.c_str(), &status), QvxClose);
    if (!d) {
        // An unopenable file counts as a broken packet, with the open status as the problem text.
        s.everyPacketWhole = false;
        Note(&s, QvxStatusText(status));
        return s;
    }
    QvxInfo info;
    QvxGetInfo(d.get(), &info);
    s.tracks.resize(info.trackCount);
    s.largestPacket.assign(info.trackCount, 0);
    for (uint32_t f = 0; f < info.frameCount; ++f) {
        uint32_t packetBytes = 0;
        for (uint32_t t = 0; t < info.trackCount; ++t) {
            QvxAudioPacket packet;
            QvxAudio audio;
            status = QvxGetAudioPacket(d.get(), f, t, &packet);
            if (status == QVXD_OK) status = QvxDecodeAudio(d.get(), f, t, &audio);
            // A packet is whole only if both calls succeed and the decoded PCM and consumed bytes
            // equal what the packet header announces. A bad packet adds no samples, so that
            // track's later samples arrive early.
            if (status != QVXD_OK || audio.bytes != packet.pcmBytes || audio.packetBytes != packet.bytes) {
                s.everyPacketWhole = false;
                Note(&s, "frame " + std::to_string(f) + " track " + std::to_string(t) + ": " + QvxStatusText(status));
                continue;
            }
            packetBytes += packet.bytes;
            if (packet.pcmBytes > s.largestPacket[t]) s.largestPacket[t] = packet.pcmBytes;
            std::vector<int16_t> samples = SamplesOf(audio.pcm, audio.bytes);
            s.tracks[t].insert(s.tracks[t].end(), samples.begin(), samples.end());
        }
        QvxFrameParts parts;
        // The packets of a frame must exactly fill the audio part of its record.
        if (QvxGetFrameParts(d.get(), f, &parts) != QVXD_OK || parts.audioBytes != packetBytes) {
            s.packetsFillTheAudio = false;
            Note(&s, "frame " + std::to_string(f) + ": the packets do not fill the record's audio");
        }
    }
    return s;
}
