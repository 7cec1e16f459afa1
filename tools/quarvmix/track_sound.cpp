/*
 * Decodes one audio track of a Quarv file through quarvdec, packet by packet over every frame
 * present, into interleaved 16-bit samples. The decoder sits in a unique_ptr closed with QvxClose,
 * so every early return releases it.
 */
#include "tools/quarvmix/track_sound.h"

#include <memory>

#include "quarvdec.h"
#include "tools/common/file_failure.h"

namespace {
using DecoderPointer = std::unique_ptr<QvxDecoder, void (*)(QvxDecoder *)>;

std::string Refusal(const std::string &name, int status) {
    // An open failure reads as an unreadable file with the file system's reason; other statuses
    // use the decoder's own text.
    if (status == QVXD_ERR_OPEN) return FileFailure("can't read the sound file", name, ReasonCannotRead(name));
    return "'" + name + "' (input track, /i): " + QvxStatusText(status);
}

// Appends the little-endian 16-bit samples of one packet.
void AppendPcm(const QvxAudio &audio, std::vector<int16_t> *samples) {
    // Bytes pair low then high; an odd trailing byte is dropped, so 5 bytes give 2 samples.
    for (uint32_t i = 0; i + 1 < audio.bytes; i += 2)
        samples->push_back(static_cast<int16_t>(audio.pcm[i] | (audio.pcm[i + 1] << 8)));
}
}  // namespace

std::string ReadTrackSound(const std::string &name, uint32_t number, PcmSound *sound, uint32_t *bitsPerSample) {
    int status = QVXD_OK;
    DecoderPointer decoder(QvxOpenFile(name.c_str(), &status), QvxClose);
    if (!decoder) return Refusal(name, status);
    QvxInfo info;
    QvxGetInfo(decoder.get(), &info);
    QvxTrack track;
    // Users count tracks from 1 and quarvdec from 0, so /i1 asks for index 0; 0 and numbers past
    // trackCount are refused before any call.
    if (number == 0 || number > info.trackCount || QvxGetTrack(decoder.get(), number - 1, &track) != QVXD_OK)
        return "'" + name + "' has no track " + std::to_string(number) + " (it has " + std::to_string(info.trackCount) +
               "); /i takes a track's place in the file, from 1.";
    // Only one or two channels at a nonzero rate are taken as sound.
    if (track.channels < 1 || track.channels > 2 || track.sampleRate == 0)
        return "'" + name + "': track " + std::to_string(number) + " holds no sound.";
    sound->samples.clear();
    sound->rate = track.sampleRate;
    sound->channels = track.channels;
    *bitsPerSample = track.bitsPerSample == 8 ? 8 : 16;
    for (uint32_t frame = 0; frame < info.framesPresent; ++frame) {
        QvxAudio audio;
        status = QvxDecodeAudio(decoder.get(), frame, number - 1, &audio);
        if (status != QVXD_OK) return Refusal(name, status);
        AppendPcm(audio, &sound->samples);
    }
    // Trims to whole frames: 7 stereo samples become 6.
    sound->samples.resize(sound->samples.size() - sound->samples.size() % sound->channels);
    return "";
}
