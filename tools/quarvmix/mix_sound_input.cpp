/*
 * Turns the SOUND argument into 16-bit PCM along one of two paths. A Quarv track is decoded whole
 * and then trimmed by frames, while a WAV or raw file is read whole and skipped into before its
 * samples are taken. In both paths /d replaces the rate.
 */
#include "tools/quarvmix/mix_sound_input.h"

#include "tools/common/file_failure.h"
#include "tools/common/frame_source.h"
#include "tools/common/raw_pcm.h"
#include "tools/common/wav_reader.h"
#include "tools/quarvmix/track_sound.h"

namespace {
// A track's sound is 16-bit PCM, so /k counts its bytes as two per sample.
void SkipIntoDecodedSound(PcmSound *sound, uint64_t bytes) {
    // Only whole frames go: with stereo, /k100 drops 100 / 4 = 25 frames, and leftover bytes short
    // of a frame are ignored.
    CutFrames(sound, bytes / (2 * uint64_t{sound->channels}), UINT64_MAX);
}
}  // namespace

std::string SoundFromFileBytes(const std::string &name, const std::vector<uint8_t> &bytes,
                               const MixInputSettings &settings, PcmSound *sound, uint32_t *bitsPerSample) {
    WavFormat format;
    if (settings.rawLayout) {
        // A raw file has no header, so its format comes from the byte count, the /d rate and the
        // layout.
        format = RawPcmFormat(bytes.size(), settings.rate, RawLayoutChannels(settings.rawLayout),
                              RawLayoutBits(settings.rawLayout));
    } else if (const char *problem = ParseWavHeader(bytes.data(), bytes.size(), &format)) {
        return "'" + name + "': " + problem;
    }
    SkipIntoSampleData(&format, settings.skipBytes);
    sound->samples = WavSamples(bytes.data(), format);
    // /d only relabels the rate; the samples stay exactly as read.
    sound->rate = settings.rate ? settings.rate : format.sampleRate;
    sound->channels = format.channels;
    *bitsPerSample = format.bitsPerSample == 8 ? 8 : 16;
    return "";
}

std::string LoadInputSound(const std::string &name, const MixInputSettings &settings, PcmSound *sound,
                           uint32_t *bitsPerSample) {
    if (settings.track) {
        std::string problem = ReadTrackSound(name, settings.track, sound, bitsPerSample);
        if (!problem.empty()) return problem;
        SkipIntoDecodedSound(sound, settings.skipBytes);
        if (settings.rate) sound->rate = settings.rate;
        return "";
    }
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(name, &bytes)) return FileFailure("can't read the sound file", name, ReasonCannotRead(name));
    return SoundFromFileBytes(name, bytes, settings, sound, bitsPerSample);
}
