#include "tools/qvxdec/track_wav_writer.h"

#include "tools/common/wav_writer.h"

namespace {
bool WriteAll(FILE *f, const std::vector<uint8_t> &bytes) {
    return fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
}
}  // namespace

bool StartTrackWav(FILE *file, const std::string &name, const QvxTrack &track, TrackWavFile *out) {
    *out = TrackWavFile{file, name, track.sampleRate, track.channels, track.bitsPerSample, 0, {}, false};
    return WriteAll(out->file, WavHeader(out->sampleRate, out->channels, out->bitsPerSample, 0));
}

bool AppendTrackWav(TrackWavFile *w, const QvxAudio &audio) {
    w->samples.clear();
    AppendWavSamples(audio.pcm, audio.bytes, w->bitsPerSample, &w->samples);
    w->dataBytes += w->samples.size();
    if (!WriteAll(w->file, w->samples)) w->failed = true;
    return !w->failed;
}

bool FinishTrackWav(TrackWavFile *w) {
    if (!w->file) return false;
    bool ok = !w->failed && fseek(w->file, 0, SEEK_SET) == 0 &&
              WriteAll(w->file, WavHeader(w->sampleRate, w->channels, w->bitsPerSample, w->dataBytes));
    if (fclose(w->file) != 0) ok = false;
    w->file = nullptr;
    return ok;
}
