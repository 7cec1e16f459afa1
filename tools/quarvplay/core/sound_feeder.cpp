/*
 * Writes a sound track to the sink in sample frames. FeedSound keeps the sink half a second ahead
 * of what has been played: FeedPacket decodes the packets of each frame in turn, and WriteSilence
 * takes over once they run out. WriteSamples discards the frames before a seek's time, as
 * RestartSoundFeeder sets them to be dropped. The feeder's counts are shared by these steps and
 * reset by the start and restart calls.
 */
#include "tools/quarvplay/core/sound_feeder.h"

#include <algorithm>

namespace {

void WriteSilence(SoundFeeder *f, const SoundSink &sink, uint64_t frames) {
    while (frames > 0) {
        // Silence is written in pieces no bigger than the buffer, about a twentieth of a second
        // each.
        uint32_t chunk = static_cast<uint32_t>(std::min<uint64_t>(frames, f->silence.size() / f->format.channels));
        sink.write(sink.context, f->silence.data(), chunk);
        f->framesWritten += chunk;
        frames -= chunk;
    }
}

// Writes samples, less those still to be dropped before a seek's time.
void WriteSamples(SoundFeeder *f, const SoundSink &sink, const int16_t *samples, uint64_t frames) {
    uint64_t drop = std::min(frames, f->framesToDrop);
    f->framesToDrop -= drop;
    // A packet that lies wholly before the seek's time writes nothing.
    if (frames == drop) return;
    sink.write(sink.context, samples + drop * f->format.channels, static_cast<uint32_t>(frames - drop));
    f->framesWritten += frames - drop;
}

// The next frame's packet. A damaged one keeps its length in silence, so the
// sound after it stays in time with the pictures.
int FeedPacket(SoundFeeder *f, const SoundSink &sink) {
    uint32_t bytesPerFrame = 2 * f->format.channels;
    QvxAudio audio;
    int status = QvxDecodeAudio(f->decoder, f->nextFrame, f->track, &audio);
    // A failed decode that still gave bytes keeps them; a failure with none gives no sample frames
    // from the decode.
    uint64_t frames = status >= 0 || audio.bytes ? audio.bytes / bytesPerFrame : 0;
    std::vector<int16_t> samples(frames * f->format.channels);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(audio.pcm[2 * i] | audio.pcm[2 * i + 1] << 8);
    if (status < 0) {
        QvxAudioPacket packet;
        // A damaged packet is padded with zeros to its stored PCM length, keeping the sound after
        // it in time.
        if (QvxGetAudioPacket(f->decoder, f->nextFrame, f->track, &packet) == QVXD_OK)
            samples.resize(std::max<size_t>(samples.size(), packet.pcmBytes / 2), 0);
    }
    // Advanced even on failure, so a damaged packet is never retried.
    ++f->nextFrame;
    WriteSamples(f, sink, samples.data(), samples.size() / f->format.channels);
    return status < 0 ? status : 0;
}

}  // namespace

void StartSoundFeeder(SoundFeeder *feeder, QvxDecoder *decoder, uint32_t track, const SoundFormat &format,
                      uint32_t frameCount) {
    *feeder = SoundFeeder{};
    feeder->decoder = decoder;
    feeder->track = track;
    feeder->format = format;
    feeder->frameCount = frameCount;
    // Room for sampleRate / 20 + 1 sample frames in every channel. For example, 44100 Hz stereo
    // gives 2206 frames, or 4412 samples.
    feeder->silence.assign(size_t{format.sampleRate / 20 + 1} * format.channels, 0);
}

void RestartSoundFeeder(SoundFeeder *feeder, uint64_t first) {
    // Decoding starts again from the track's first packet, and the first sample frames are dropped
    // until the seek's time is reached.
    feeder->nextFrame = 0;
    feeder->framesToDrop = first;
    feeder->framesWritten = 0;
}

int FeedSound(SoundFeeder *feeder, const SoundSink &sink) {
    // For example, at 48000 Hz the lead is 24000 sample frames; with 10000 played, writing goes on
    // until 34000 are written.
    uint64_t lead = feeder->format.sampleRate / kSoundLeadDivisor;
    int failure = 0;
    while (feeder->framesWritten < sink.played(sink.context) + lead) {
        if (feeder->nextFrame < feeder->frameCount) {
            int status = FeedPacket(feeder, sink);
            // The first failure is the one returned; later ones are still padded with silence.
            if (status < 0 && failure == 0) failure = status;
        } else {
            WriteSilence(feeder, sink, lead);
        }
    }
    return failure;
}
