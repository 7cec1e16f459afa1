/*
 * Streams one audio track into a WAV file. StartTrackWav writes a header with zero sizes,
 * AppendTrackWav converts and writes each packet while counting its bytes, and FinishTrackWav
 * rewinds to rewrite the header with that count before closing. For a stream that cannot seek,
 * CountTrackWavBytes totals the packets first and StartTrackWavWithSizes writes a final header,
 * which FinishTrackWav then leaves alone.
 */
#include "tools/qvxdec/track_wav_writer.h"

#include "tools/common/wav_writer.h"

namespace {
bool WriteAll(FILE *f, const std::vector<uint8_t> &bytes) {
    return fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
}
}  // namespace

bool StartTrackWav(FILE *file, const std::string &name, const QvxTrack &track, TrackWavFile *out) {
    *out = TrackWavFile{file, name, track.sampleRate, track.channels, track.bitsPerSample, 0, {}, false, false};
    return WriteAll(out->file, WavHeader(out->sampleRate, out->channels, out->bitsPerSample, 0));
}

bool CountTrackWavBytes(QvxDecoder *d, uint32_t track, uint32_t frames, const QvxTrack &format, uint64_t *bytes) {
    uint64_t pcm = 0;  // packets hold 16-bit samples
    for (uint32_t f = 0; f < frames; ++f) {
        QvxAudioPacket packet;
        if (QvxGetAudioPacket(d, f, track, &packet) != QVXD_OK) return false;
        pcm += packet.pcmBytes;
    }
    *bytes = format.bitsPerSample == 8 ? pcm / 2 : pcm;
    return true;
}

bool StartTrackWavWithSizes(FILE *file, const std::string &name, const QvxTrack &track, uint64_t dataBytes,
                            TrackWavFile *out) {
    *out = TrackWavFile{file, name, track.sampleRate, track.channels, track.bitsPerSample, 0, {}, false, true};
    return WriteAll(out->file, WavHeader(out->sampleRate, out->channels, out->bitsPerSample, dataBytes));
}

bool AppendTrackWav(TrackWavFile *w, const QvxAudio &audio) {
    w->samples.clear();
    AppendWavSamples(audio.pcm, audio.bytes, w->bitsPerSample, &w->samples);
    // The bytes are counted even when the write fails; failed then stays set, so later packets
    // also return false.
    w->dataBytes += w->samples.size();
    if (!WriteAll(w->file, w->samples)) w->failed = true;
    return !w->failed;
}

bool FinishTrackWav(TrackWavFile *w) {
    if (!w->file) return false;
    bool ok =
        !w->failed &&
        (w->sizesFirst || (fseek(w->file, 0, SEEK_SET) == 0 &&
                           WriteAll(w->file, WavHeader(w->sampleRate, w->channels, w->bitsPerSample, w->dataBytes))));
    if (fclose(w->file) != 0) ok = false;
    // The file is closed even after a failure; clearing it makes a second call return false
    // instead of closing twice.
    w->file = nullptr;
    return ok;
}
