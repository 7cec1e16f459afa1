// qvxdec: decodes a Quarv file to a Y4M stream (alpha to a second one) or to
// numbered BMP pictures, and its audio tracks to one WAV file each. Apart
// from its main so that the bench's hook runs it in its own process.
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "quarvdec.h"
#include "tools/common/common_options.h"
#include "tools/common/exit_codes.h"
#include "tools/common/file_failure.h"
#include "tools/common/guarded_main.h"
#include "tools/common/help_or_version.h"
#include "tools/common/picture_writers.h"
#include "tools/common/same_file.h"
#include "tools/common/sequence_pattern.h"
#include "tools/common/version_text.h"
#include "tools/qvxdec/qvxdec_tool.h"
#include "tools/qvxdec/track_wav_writer.h"

namespace {
// Printed for --help, and on standard error when the command line is refused.
const char kUsage[] =
    "usage: qvxdec INPUT.qvx OUTPUT.y4m [ALPHA.y4m] [SOUND.wav] [--quiet]\n"
    "       qvxdec INPUT.qvx frame????.bmp [SOUND.wav] [--quiet]\n"
    "       qvxdec INPUT.qvx SOUND.wav [--quiet]\n"
    "       qvxdec --help | --version\n"
    "Decodes every frame to a Y4M 4:2:0 stream (the alpha plane, when the file has one, to ALPHA.y4m\n"
    "as grey levels) or to BMP pictures: the frame number (from 0) fills the ?s from the right, and\n"
    "pictures are 32-bit when the file has alpha, 24-bit otherwise.\n"
    "Each audio track goes to a WAV file of its own (8 or 16 bits, as the track was declared): the\n"
    "track's number in the file (from 1) fills the ?s of SOUND.wav, which needs them when the file\n"
    "has more than one track. Given only SOUND.wav, qvxdec decodes the sound alone.\n"
    "OUTPUT.y4m or ALPHA.y4m may be -, and SOUND.wav -.wav, for standard output (one of them; the sound\n"
    "of a file with one audio track); status lines go to standard error.\n"
    "A file without alpha gives an opaque ALPHA.y4m (255). Naming SOUND.wav for a file without sound,\n"
    "or frame????.bmp for a file of many frames without ?s, is an error: nothing is written, exit 1.\n"
    "Options:\n"
    "  --quiet      no summary line; errors still show\n"
    "  --version    the versions of qvxdec and of its quarvdec library\n"
    "  --help, -h   this text (also /?)\n"
    "Exit status: 0 when every output named was written, 1 when one was not (a damaged input, a\n"
    "failed write, a sound file for a video without sound; the message says which, and nothing is\n"
    "left of the outputs), 2 when the command line was refused.\n";

// Case-insensitive on the text only, so suffix must be given in lower case: "A.WAV" matches
// ".wav".
bool EndsWith(const std::string &text, const char *suffix) {
    size_t n = strlen(suffix);
    if (text.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (tolower(static_cast<unsigned char>(text[text.size() - n + i])) != suffix[i]) return false;
    return true;
}

// State shared by the open, write and close steps of one run; created lists the files to delete if
// the run fails.
struct Outputs {
    const char *input;  // never opened as an output, however spelled
    Y4mOutput y4m{}, alpha{};
    std::string bmpPattern;
    std::vector<TrackWavFile> tracks;
    std::vector<std::string> created;  // files of this run, removed when it fails
};

const char kStandardOutput[] = "-";
// The sound's name for standard output: the sound is told by its suffix.
const char kStandardOutputWav[] = "-.wav";

// Reports the errno text and returns false, so a caller can return its result directly.
bool WriteFailed(const std::string &name) {
    fprintf(stderr, "qvxdec: cannot write '%s': %s\n", name.c_str(), strerror(errno));
    return false;
}

bool RefuseIfInput(const Outputs &out, const std::string &name) {
    // Both the spelling and SameFile are checked, so another path to the input is refused too.
    // This happens before fopen, because "wb" would truncate the input.
    if (name == out.input || SameFile(name.c_str(), out.input)) {
        fprintf(stderr, "qvxdec: '%s' is the input file; it is not overwritten.\n", name.c_str());
        return false;
    }
    return true;
}

// Opens an output of this run: "-" is standard output.
FILE *CreateOutput(Outputs *out, const std::string &name) {
    if (name == kStandardOutput) {
#ifdef _WIN32
        // On Windows standard output is switched to binary, so picture and WAV bytes are not
        // translated. Standard output is never added to created and is never removed.
        _setmode(_fileno(stdout), _O_BINARY);
#endif
        return stdout;
    }
    if (!RefuseIfInput(*out, name)) return nullptr;
    FILE *f = fopen(name.c_str(), "wb");
    if (!f)
        fprintf(stderr, "qvxdec: cannot create '%s': %s\n", name.c_str(), strerror(errno));
    else
        out->created.push_back(name);
    return f;
}

// After a failure nothing partial stays: only regular files are removed, so a
// device or pipe named as the output is left alone.
void RemovePartialOutputs(const Outputs &out) {
    // Called after every output is closed, so each file is complete on disk when it is checked and
    // removed.
    for (const std::string &name : out.created) {
        struct stat st;
        if (stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && remove(name.c_str()) == 0)
            fprintf(stderr, "qvxdec: removed the partial '%s'.\n", name.c_str());
    }
}

// What the command line names: the pictures' outputs and the sound pattern.
struct Targets {
    std::vector<std::string> pictures;  // OUTPUT.y4m [ALPHA.y4m] or frame????.bmp
    std::string sound;
};

// The first word ending in .wav becomes the sound, and every other word, including a later .wav,
// is a picture output.
bool SplitTargets(const std::vector<std::string> &words, Targets *t) {
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string &arg = words[i];
        if (EndsWith(arg, ".wav") && t->sound.empty())
            t->sound = arg;
        else
            t->pictures.push_back(arg);
    }
    // One stream at most on standard output.
    size_t onStandardOutput = (t->sound == kStandardOutputWav ? 1 : 0);
    for (const std::string &name : t->pictures) onStandardOutput += name == kStandardOutput ? 1 : 0;
    // Needs at least one target, at most two picture names (OUTPUT and ALPHA) and at most one
    // stream on standard output: "a.y4m b.y4m c.y4m" is refused.
    return (!t->pictures.empty() || !t->sound.empty()) && t->pictures.size() <= 2 && onStandardOutput <= 1;
}

bool WriteFrame(Outputs *out, const QvxPicture &p, std::vector<uint32_t> *pixels) {
    // Y4M outputs take every frame; without them the frame becomes its own BMP, named from the
    // pattern and the frame number.
    if (out->y4m.file) {
        if (!WriteY4mFrame(&out->y4m, p)) return WriteFailed(out->y4m.name);
        if (out->alpha.file && !WriteY4mAlphaFrame(&out->alpha, p)) return WriteFailed(out->alpha.name);
        return true;
    }
    uint32_t w = p.width[QVXD_PLANE_Y], h = p.height[QVXD_PLANE_Y];
    pixels->resize(size_t{w} * h);
    // The row stride passed is w * 4 bytes, one 32-bit pixel each, matching the pixels buffer
    // sized just above.
    QvxPictureToBgra(&p, pixels->data(), static_cast<int32_t>(w * 4));
    std::vector<uint8_t> bmp = EncodeBmp(pixels->data(), w, h, p.planes[QVXD_PLANE_ALPHA] != nullptr);
    std::string name = SequenceFileName(out->bmpPattern, p.frame);
    FILE *f = CreateOutput(out, name);
    if (!f) return false;
    bool ok = fwrite(bmp.data(), 1, bmp.size(), f) == bmp.size();
    if (fclose(f) != 0) ok = false;
    if (!ok) return WriteFailed(name);
    // CreateOutput pushed this name last, so popping it keeps a finished picture if a later step
    // fails.
    out->created.pop_back();  // a whole picture is a valid file of its own
    return true;
}

// Standard output cannot be rewound: the WAV header gets its sizes first,
// and it carries one track.
bool OpenSoundOnStandardOutput(QvxDecoder *d, const QvxInfo &info, Outputs *out) {
    // The header's sizes must be known before any sound is written, so every packet is counted
    // first, over the frames present.
    if (info.trackCount > 1) {
        fprintf(stderr, "qvxdec: standard output takes one audio track; the file has %u.\n", info.trackCount);
        return false;
    }
    QvxTrack track;
    uint64_t dataBytes = 0;
    QvxGetTrack(d, 0, &track);
    if (!CountTrackWavBytes(d, 0, info.framesPresent, track, &dataBytes)) {
        fprintf(stderr, "qvxdec: the audio track's packets cannot be read.\n");
        return false;
    }
    out->tracks.resize(1);
    FILE *f = CreateOutput(out, kStandardOutput);
    // CreateOutput always returns stdout for "-". A failed header is reported through WriteFailed,
    // which returns false.
    return StartTrackWavWithSizes(f, kStandardOutput, track, dataBytes, &out->tracks[0]) ||
           WriteFailed(kStandardOutput);
}

// Checks run in this order: no sound named, no tracks, several tracks without placeholders, then
// standard output. So "-.wav" for a file of two tracks fails on the placeholder check.
bool OpenSoundOutputs(QvxDecoder *d, const std::string &pattern, const QvxInfo &info, Outputs *out) {
    if (pattern.empty()) return true;
    if (info.trackCount == 0) {
        fprintf(stderr, "qvxdec: the file has no audio tracks; '%s' is not written.\n", pattern.c_str());
        return false;
    }
    if (info.trackCount > 1 && pattern.find('?') == std::string::npos) {
        fprintf(stderr, "qvxdec: '%s' needs ? placeholders for the track number.\n", pattern.c_str());
        return false;
    }
    if (pattern == kStandardOutputWav) return OpenSoundOnStandardOutput(d, info, out);
    out->tracks.resize(info.trackCount);
    for (uint32_t t = 0; t < info.trackCount; ++t) {
        QvxTrack track;
        QvxGetTrack(d, t, &track);
        // Track indices count from 0 and names from 1: track 0 fills the ?s with 1.
        std::string name = SequenceFileName(pattern, t + 1);
        FILE *f = CreateOutput(out, name);
        if (!f) return false;
        if (!StartTrackWav(f, name, track, &out->tracks[t])) return WriteFailed(name);
    }
    return true;
}

bool OpenPictureOutputs(const std::vector<std::string> &names, const QvxInfo &info, Outputs *out) {
    if (names.empty()) return true;
    const std::string &target = names[0];
    // Only the first name is looked at for .bmp; frames are written later, one file each, so
    // nothing is opened here.
    if (EndsWith(target, ".bmp")) {
        if (info.frameCount > 1 && target.find('?') == std::string::npos) {
            fprintf(stderr, "qvxdec: '%s' needs ? placeholders for the frame number.\n", target.c_str());
            return false;
        }
        out->bmpPattern = target;
        return true;
    }
    // The first name is the picture stream and the second, when given, is the alpha stream.
    for (size_t i = 0; i < names.size(); ++i) {
        Y4mOutput &stream = i == 0 ? out->y4m : out->alpha;
        stream.name = names[i];
        if (!(stream.file = CreateOutput(out, names[i]))) return false;
        if (!StartY4mOutput(&stream, info.width, info.height, info.rateNum, info.rateDen)) return WriteFailed(names[i]);
    }
    return true;
}

// Every track's packet of frame f, in track order.
bool WriteSound(QvxDecoder *d, uint32_t f, Outputs *out) {
    // Each frame's audio is decoded for every track opened, and a decode failure names the frame
    // and the track counted from 1.
    for (uint32_t t = 0; t < out->tracks.size(); ++t) {
        QvxAudio audio;
        int status = QvxDecodeAudio(d, f, t, &audio);
        if (status != QVXD_OK) {
            fprintf(stderr, "qvxdec: frame %u, audio track %u: %s\n", f, t + 1, QvxStatusText(status));
            return false;
        }
        if (!AppendTrackWav(&out->tracks[t], audio)) return WriteFailed(out->tracks[t].name);
    }
    return true;
}

bool CloseOutputs(Outputs *out) {
    bool ok = true;
    // Every output is closed even after one fails, so no handle is left open; ok only ever goes to
    // false.
    for (Y4mOutput *stream : {&out->y4m, &out->alpha})
        if (stream->file && fclose(stream->file) != 0) ok = WriteFailed(stream->name);
    for (TrackWavFile &track : out->tracks)
        if (track.file && !FinishTrackWav(&track)) ok = WriteFailed(track.name);
    return ok;
}

// Without picture outputs only the sound is decoded.
int DecodeSoundOnly(QvxDecoder *d, const QvxInfo &info, Outputs *out, uint32_t *decoded) {
    // decoded counts every frame whose sound was written. QVXD_ERR_AUDIO tells the caller the
    // failure was already reported.
    for (uint32_t f = 0; f < info.framesPresent; ++f, ++*decoded)
        if (!WriteSound(d, f, out)) return QVXD_ERR_AUDIO;
    // Fewer frames present than declared is a truncation, which the caller reports as it would a
    // decoding error.
    return info.framesPresent < info.frameCount ? QVXD_ERR_TRUNCATED : QVXD_END;
}

int ToolMain(int argc, char **argv) {
    CommandWords command;
    std::string problem;
    if (!SplitCommandWords(argc, argv, ToolOptionSet{true, false, {}}, &command, &problem)) {
        fprintf(stderr, "qvxdec: %s\n", problem.c_str());
        return kExitUsage;
    }
    if (AnswerHelpOrVersion(command.common, kUsage, VersionText("qvxdec", {{"quarvdec", QUARVDEC_VERSION}})))
        return kExitWritten;
    Targets targets;
    // words[0] is the input, so at least one target must follow it.
    if (command.words.size() < 2 || !SplitTargets(command.words, &targets)) {
        fputs(kUsage, stderr);
        return kExitUsage;
    }
    const char *input = command.words[0].c_str();
    int status = QVXD_OK;
    QvxDecoder *d = QvxOpenFile(input, &status);
    if (!d) {
        fprintf(stderr, "qvxdec: %s: %s\n", input, QvxStatusText(status));
        if (status == QVXD_ERR_OPEN)
            fprintf(stderr, "qvxdec: %s\n", FileFailure("cannot open", input, ReasonCannotRead(input)).c_str());
        return kExitFailed;
    }
    QvxInfo info;
    QvxGetInfo(d, &info);
    Outputs out;
    out.input = input;
    // Sound outputs open before picture outputs, and a failure in either stops the run before
    // anything is decoded.
    bool ok = OpenSoundOutputs(d, targets.sound, info, &out) && OpenPictureOutputs(targets.pictures, info, &out);
    QvxPicture picture;
    std::vector<uint32_t> pixels;
    uint32_t decoded = 0;
    if (ok && targets.pictures.empty()) {
        status = DecodeSoundOnly(d, info, &out, &decoded);
        // Only an audio failure clears ok here, so a truncation keeps ok true and is reported by
        // the status check below.
        ok = status != QVXD_ERR_AUDIO;
    }
    // Frames are decoded only when pictures are named; each frame's picture is written before its
    // sound.
    while (ok && !targets.pictures.empty() && (status = QvxDecodeNextFrame(d, &picture)) == QVXD_OK) {
        ok = WriteFrame(&out, picture, &pixels) && WriteSound(d, picture.frame, &out);
        ++decoded;
    }
    // A full decode ends with QVXD_END; any other status, such as a truncation or a damaged frame,
    // is reported with the number of frames already decoded.
    if (ok && status != QVXD_END) {
        fprintf(stderr, "qvxdec: %s, frame %u: %s\n", input, decoded, QvxStatusText(status));
        ok = false;
    }
    // Outputs are closed before any removal, and a failed close also fails the run.
    if (!CloseOutputs(&out)) ok = false;
    QvxClose(d);
    if (!ok) RemovePartialOutputs(out);
    // Status on standard error: standard output may be the picture stream.
    if (ok && !command.common.quiet)
        fprintf(stderr, "%s: %u frames decoded, %zu audio tracks\n", input, decoded, out.tracks.size());
    // Zero only when every output was written and closed.
    return ok ? kExitWritten : kExitFailed;
}
}  // namespace

int QvxdecToolMain(int argc, char **argv) {
    // ToolMain runs inside RunGuarded under the tool's name.
    return RunGuarded("qvxdec", [&] { return ToolMain(argc, argv); });
}
