/*
 * Test helpers around a mix: a global recorder that the mixer's message callback fills, a filter
 * for its errors, and two readers that take a file's video bytes and one track's decoded PCM back
 * out through the decoder. RecordMix only appends, so tests reset gMix before each mix. The
 * progress hooks (onProgress, cancelAtFrame) let a test act during a running mix.
 */
#include "mix_test_support.h"

#include <memory>

#include "decoder/audio/audio_synthesis.h"
#include "encoder/audio/audio_track.h"
#include "quarvdec.h"
#include "support/opaque_qvx.h"

MixRecorder gMix;

// Stores every message. Only progress messages carry a status block, and the changed track's
// leading silence is read from it at once, while that track state still exists. Returning nonzero
// at the frame equal to cancelAtFrame asks the mix to stop; the default of -1 matches no frame.
int QUARV_CALL RecordMix(int code, void *status, const char *text) {
    gMix.messages.push_back(MixMessage{code, text});
    if (code != MSG_PROGRESS) return 0;
    const MixStatus &s = *static_cast<MixStatus *>(status);
    gMix.progress.push_back(s);
    if (s.changedTrack) gMix.silenceAtReport.push_back(static_cast<AudioTrackState *>(s.changedTrack)->leadingSilence);
    if (gMix.onProgress) gMix.onProgress(s);
    return static_cast<int>(s.currentFrame) == gMix.cancelAtFrame;
}

std::vector<std::string> MixErrors() {
    std::vector<std::string> errors;
    for (const MixMessage &m : gMix.messages)
        if (m.code == MSG_ERROR) errors.push_back(m.text);
    return errors;
}

std::vector<std::vector<uint8_t>> VideoByDecoder(const std::vector<uint8_t> &file) {
    std::vector<std::vector<uint8_t>> video;
    int status = 0;
    QvxDecoder *d = QvxOpenMemory(file.data(), file.size(), &status);
    if (!d) return video;
    QvxInfo info;
    QvxGetInfo(d, &info);
    for (uint32_t f = 0; f < info.framesPresent; ++f) {
        QvxFrame frame;
        QvxFrameParts parts;
        if (QvxGetFrame(d, f, &frame) != QVXD_OK || QvxGetFrameParts(d, f, &parts) != QVXD_OK) {
            video.clear();
            break;
        }
        // The video part of a record begins after the audio bytes the decoder reports and runs to
        // the record's end: the range from offset + audioBytes up to offset + bytes.
        auto begin = file.begin() + static_cast<long>(frame.offset + parts.audioBytes);
        video.emplace_back(begin, file.begin() + static_cast<long>(frame.offset + frame.bytes));
    }
    QvxClose(d);
    return video;
}

std::vector<int16_t> DecodeTrackOfFile(const std::vector<uint8_t> &file, uint32_t track) {
    ParsedQvx p = ParseQvx(file);
    const TestTrack &t = p.tracks.at(track);
    auto decoder = std::make_unique<AudioTrackDecoder>();
    // Two flag bits of the rate word choose the DCT coder and stereo, and the low 16 bits are
    // passed as the sample rate.
    bool useDct = (t.rateAndFlags & 0x10000000u) != 0;
    uint32_t channels = t.rateAndFlags & 0x20000000u ? 2 : 1;
    std::vector<int16_t> samples;
    if (!InitAudioTrackDecoder(decoder.get(), t.rateAndFlags & 0xFFFF, channels, useDct)) return samples;
    std::vector<uint8_t> pcm(1 << 20);
    for (const auto &blocks : p.audio) {
        const std::vector<uint8_t> &block = blocks[track];
        AudioPacketDecode d = DecodeAudioPacket(decoder.get(), block.data(), static_cast<uint32_t>(block.size()),
                                                pcm.data(), static_cast<uint32_t>(pcm.size()));
        if (!d.ok) break;
        // Bytes are read as little-endian 16-bit samples, and the i + 1 bound drops a trailing odd
        // byte.
        for (uint32_t i = 0; i + 1 < d.pcmBytes; i += 2)
            samples.push_back(static_cast<int16_t>(static_cast<uint16_t>(pcm[i] | pcm[i + 1] << 8)));
    }
    return samples;
}
