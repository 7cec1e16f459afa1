/*
 * Opens the converter's input by its first 12 bytes and reads frames and sound from it by kind.
 * OpenConversionInput chooses the kind. A name that opens nothing but ends in "|digits" goes to
 * the Quarv decoder at that offset. A "QVX" head goes to the decoder at offset 0. /l or a
 * RIFF…WAVE head makes a sound alone, and anything else goes to the frame source. The read
 * functions dispatch on in->kind. The decoder path keeps its latest picture in in->last, and
 * CloseConversionInput releases both the decoder and the clip.
 */
#include "tools/qvxconv/conversion_input.h"

#include <cstdlib>
#include <cstring>

#include "tools/common/raw_pcm.h"
#include "tools/common/wav_reader.h"

namespace {
bool Fail(std::string *error, const std::string &sentence) {
    *error = sentence;
    return false;
}

bool StartsWith(const std::vector<uint8_t> &bytes, const char *text, size_t at = 0) {
    size_t n = strlen(text);
    // The size is checked before memcmp, so a short head just fails the match; WAVE is looked for
    // at byte 8, after RIFF and its size.
    return bytes.size() >= at + n && memcmp(bytes.data() + at, text, n) == 0;
}

std::vector<uint8_t> FirstBytes(const std::string &name, size_t count) {
    std::vector<uint8_t> bytes(count);
    FILE *f = fopen(name.c_str(), "rb");
    // Empty means the name opens nothing; an empty file reads the same.
    if (!f) return {};
    // A file shorter than count yields only what it holds.
    bytes.resize(fread(bytes.data(), 1, count, f));
    fclose(f);
    return bytes;
}

// "file|offset" names a video inside a file, when no file has the whole name.
bool SplitEmbeddedName(const std::string &name, std::string *file, uint64_t *offset) {
    // The last bar splits, so "game.exe|40960" gives file "game.exe" and offset 40960.
    size_t bar = name.rfind('|');
    if (bar == std::string::npos || bar + 1 == name.size()) return false;
    char *end = nullptr;
    unsigned long long at = strtoull(name.c_str() + bar + 1, &end, 10);
    // The whole rest must be digits: strtoull would accept leading spaces or a sign, so the first
    // character is checked as well.
    if (*end != '\0' || name[bar + 1] < '0' || name[bar + 1] > '9') return false;
    *file = name.substr(0, bar);
    *offset = at;
    return true;
}

bool OpenQuarv(const std::string &file, uint64_t offset, ConversionInput *in, std::string *error) {
    int status = QVXD_OK;
    in->decoder = QvxOpenFileAt(file.c_str(), offset, &status);
    // The message names the full name as given, bar and offset included.
    if (!in->decoder) return Fail(error, "'" + in->name + "': " + QvxStatusText(status));
    QvxInfo info;
    QvxGetInfo(in->decoder, &info);
    in->kind = InputKind::QUARV;
    in->width = info.width;
    in->height = info.height;
    in->frameCount = info.framesPresent;
    in->rateNum = info.rateNum;
    in->rateDen = info.rateDen;
    in->alpha = (info.videoFlags & QVXD_FLAG_ALPHA) != 0;
    in->soundCount = info.trackCount;
    return true;
}

bool OpenClip(ConversionInput *in, std::string *error) {
    if (!OpenFrameSource(in->name, &in->clip, error)) return false;
    in->kind = InputKind::CLIP;
    in->width = in->clip.width;
    in->height = in->clip.height;
    in->frameCount = in->clip.frameCount;
    in->rateNum = in->clip.rateNum;
    in->rateDen = in->clip.rateDen;
    in->alpha = false;  // a clip's fourth byte is rarely meant as alpha
    in->soundCount = SourceSoundCount(in->clip);
    return true;
}

bool DecodeQuarvFrame(ConversionInput *in, uint32_t index, std::string *error) {
    // Seeks unless index is the frame right after the last decoded. Example: with -1 held, 0
    // decodes on; with 4 held, 5 decodes on but 7 or 3 seeks.
    if (in->decodedFrame >= static_cast<int64_t>(index) || in->decodedFrame + 1 != index) {
        int seek = QvxSeekFrame(in->decoder, index);
        if (seek != QVXD_OK) return Fail(error, "frame " + std::to_string(index) + ": " + QvxStatusText(seek));
    }
    QvxPicture picture;
    int status = QvxDecodeNextFrame(in->decoder, &picture);
    if (status != QVXD_OK)
        return Fail(error, "frame " + std::to_string(index) + ": " +
                               (status == QVXD_END ? "the video ends before it." : QvxStatusText(status)));
    in->last.width = picture.width[QVXD_PLANE_Y];
    in->last.height = picture.height[QVXD_PLANE_Y];
    // Sized by the Y plane, one 32-bit pixel each, with a stride of width × 4 bytes.
    in->last.pixels.resize(size_t{in->last.width} * in->last.height);
    QvxPictureToBgra(&picture, in->last.pixels.data(), static_cast<int32_t>(in->last.width * 4));
    in->decodedFrame = index;
    return true;
}

bool ReadQuarvSound(ConversionInput *in, uint32_t track, PcmSound *sound, uint32_t *bits, std::string *error) {
    QvxTrack t;
    QvxGetTrack(in->decoder, track, &t);
    sound->rate = t.sampleRate;
    sound->channels = t.channels;
    sound->samples.clear();
    *bits = t.bitsPerSample;
    // Each frame's audio for the track is decoded in frame order and appended, giving one
    // continuous run of samples.
    for (uint32_t f = 0; f < in->frameCount; ++f) {
        QvxAudio audio;
        int status = QvxDecodeAudio(in->decoder, f, track, &audio);
        if (status != QVXD_OK)
            return Fail(error, "frame " + std::to_string(f) + ", audio track " + std::to_string(track + 1) + ": " +
                                   QvxStatusText(status));
        size_t at = sound->samples.size();
        sound->samples.resize(at + audio.bytes / 2);
        for (size_t i = 0; i < audio.bytes / 2; ++i)
            sound->samples[at + i] = static_cast<int16_t>(audio.pcm[2 * i] | audio.pcm[2 * i + 1] << 8);
    }
    return true;
}

bool ReadWholeFile(const std::string &name, std::vector<uint8_t> *bytes, std::string *error) {
    if (!ReadFileBytes(name, bytes)) return Fail(error, "cannot read '" + name + "'.");
    return true;
}

// Raw samples under /l, or a WAV file's, with /g's rate and /m's skip.
bool ReadSoundFile(ConversionInput *in, PcmSound *sound, uint32_t *bits, std::string *error) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(in->name, &bytes, error)) return false;
    WavFormat format{};
    const SoundReading &r = in->reading;
    if (r.layout != 0) {
        // Odd layouts are mono and 1–2 are 8-bit; example: layout 4 is stereo 16-bit. Without /g
        // the rate is 22050.
        format = RawPcmFormat(bytes.size(), r.rate ? r.rate : 22050, r.layout % 2 ? 1 : 2, r.layout <= 2 ? 8 : 16);
    } else if (const char *problem = ParseWavHeader(bytes.data(), bytes.size(), &format)) {
        return Fail(error, "'" + in->name + "': " + problem);
    }
    // /g replaces a WAV file's declared rate too.
    if (r.rate != 0) format.sampleRate = r.rate;
    SkipIntoSampleData(&format, r.skipBytes);
    sound->samples = WavSamples(bytes.data(), format);
    sound->rate = format.sampleRate;
    sound->channels = format.channels;
    *bits = format.bitsPerSample == 8 ? 8 : 16;
    return true;
}
}  // namespace

bool OpenConversionInput(const std::string &name, const SoundReading &reading, ConversionInput *in,
                         std::string *error) {
    *in = ConversionInput{};
    in->name = name;
    in->reading = reading;
    std::string file;
    uint64_t offset = 0;
    std::vector<uint8_t> head = FirstBytes(name, 12);
    // The embedded form is tried only when the whole name opens nothing, so a real file with a bar
    // in its name wins.
    if (head.empty() && SplitEmbeddedName(name, &file, &offset)) return OpenQuarv(file, offset, in, error);
    if (StartsWith(head, "QVX")) return OpenQuarv(name, 0, in, error);
    // /l makes any file raw samples, except one already recognised as a Quarv video.
    if (reading.layout != 0 || (StartsWith(head, "RIFF") && StartsWith(head, "WAVE", 8))) {
        in->kind = InputKind::SOUND;
        in->soundCount = 1;
        return true;
    }
    return OpenClip(in, error);
}

bool ReadInputFrame(ConversionInput *in, uint32_t index, Picture *frame, std::string *error) {
    if (in->kind == InputKind::QUARV) {
        // The same frame asked for twice is copied from `last` without decoding.
        if (in->decodedFrame != index && !DecodeQuarvFrame(in, index, error)) return false;
        *frame = in->last;
        return true;
    }
    // Clip frames take the input's size.
    frame->width = in->width;
    frame->height = in->height;
    return ReadSourceFrame(&in->clip, index, &frame->pixels, error);
}

bool ReadInputSound(ConversionInput *in, uint32_t index, PcmSound *sound, uint32_t *bits, std::string *error) {
    switch (in->kind) {
    case InputKind::QUARV: return ReadQuarvSound(in, index, sound, bits, error);
    case InputKind::SOUND: return ReadSoundFile(in, sound, bits, error);
    case InputKind::CLIP: break;
    }
    if (!ReadSourceSound(&in->clip, index, sound, bits, error)) return false;
    // /g overrides the clip's own rate.
    if (in->reading.rate != 0) sound->rate = in->reading.rate;
    return true;
}

void CloseConversionInput(ConversionInput *in) {
    if (in->decoder) QvxClose(in->decoder);
    in->decoder = nullptr;
    CloseFrameSource(&in->clip);
}
