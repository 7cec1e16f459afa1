// quarvmix: puts a sound (a WAV file, raw samples or a track of another
// Quarv file) into an audio track of a Quarv video (or removes the track)
// through the library's QuarvMix, copying the video and the other tracks
// unchanged.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "quarvmake.h"
#include "tools/common/common_options.h"
#include "tools/common/container_file.h"
#include "tools/common/exit_codes.h"
#include "tools/common/file_failure.h"
#include "tools/common/frame_source.h"
#include "tools/common/help_or_version.h"
#include "tools/common/library_file_lines.h"
#include "tools/common/new_file_place.h"
#include "tools/common/pcm_convert.h"
#include "tools/common/pcm_source.h"
#include "tools/common/progress_choice.h"
#include "tools/common/reported_main.h"
#include "tools/common/version_text.h"
#include "tools/common/wav_reader.h"
#include "tools/quarv/progress_line.h"
#include "tools/quarvmix/mix_command_line.h"
#include "tools/quarvmix/mix_sound_input.h"

namespace {

struct ProgressContext {
    uint32_t startMs;
    uint32_t lastShownMs;
    bool wanted;  // see ProgressWanted
    bool shown;
};
ProgressContext gProgress;
MixCommand gCommand;
// An error reported even by a mix that returns a size: the new file could
// not replace the old one and is not under the output name.
bool gErrorReported = false;

// The compressor's progress line, redrawn at most five times a second.
void ShowProgress(const MixStatus &s) {
    if (!gProgress.wanted) return;
    uint32_t now = OzmTimerRead();
    if (gProgress.shown && now - gProgress.lastShownMs < 200 && s.currentFrame + 1 < s.frameCount) return;
    gProgress.lastShownMs = now;
    gProgress.shown = true;
    ProgressFigures p{s.currentFrame, s.frameCount, now - gProgress.startMs, s.outputPosition, s.rateNum, s.rateDen};
    fprintf(stderr, "\r%s   ", ProgressLine(p).c_str());
}

int QUARV_CALL OnMessage(int code, void *status, const char *text) {
    if (code == MSG_PROGRESS) {
        if (status) ShowProgress(*static_cast<MixStatus *>(status));
        return 0;
    }
    if (gProgress.shown) fputc('\n', stderr);
    gProgress.shown = false;
    fprintf(stderr, "quarvmix: %s\n", text);
    std::string fileLine = FileLineAfterLibraryMessage(text, gCommand.video, gCommand.output);
    if (!fileLine.empty()) fprintf(stderr, "quarvmix: %s\n", fileLine.c_str());
    gErrorReported = true;
    return 0;
}

bool Exists(const std::string &name) {
    struct stat st;
    return stat(name.c_str(), &st) == 0;
}

// The input sound after the switches' conversions; false after saying why.
bool LoadSound(const MixCommand &c, PcmSound *sound, uint32_t *bitsPerSample) {
    uint32_t inputBits = 16;
    std::string problem = LoadInputSound(c.sound, c.input, sound, &inputBits);
    if (!problem.empty()) {
        fprintf(stderr, "quarvmix: %s\n", problem.c_str());
        return false;
    }
    CutRange(sound, c.rangeStartMs, c.rangeEndMs);
    *bitsPerSample = c.bits ? c.bits : inputBits;
    if (!ConvertSound(sound, c.channels, c.sampleRate, *bitsPerSample)) {
        fprintf(stderr,
                "quarvmix: the sound converted to %u Hz would be too long for a Quarv track (over 4 GB of samples); "
                "use a lower rate with /r or a shorter range with /s and /e.\n",
                c.sampleRate ? c.sampleRate : sound->rate);
        return false;
    }
    if (sound->rate > 65535) {
        fprintf(stderr, "quarvmix: the sound's rate of %u Hz is too high for a Quarv track; resample it with /r.\n",
                sound->rate);
        return false;
    }
    return true;
}

// A video of 0 frames has no packet for sound to go in; the mix copies it
// as it is.
bool VideoHasNoFrames(const MixCommand &c) {
    ContainerFile file{fopen(c.video.c_str(), "rb"), c.videoOffset};
    if (!file.file) return false;
    ContainerBytes bytes;
    ContainerHeader header;
    bool none = ContainerBytesOfFile(&file, &bytes) && ReadContainerHeader(bytes, &header) == CONTAINER_OK &&
                header.frameCount == 0;
    fclose(file.file);
    return none;
}

int ToolMain(int argc, char **argv) {
    CommandWords command;
    std::string problem;
    if (!SplitCommandWords(argc, argv, ToolOptionSet{true, true, {}}, &command, &problem)) {
        fprintf(stderr, "quarvmix: %s\n", problem.c_str());
        return kExitUsage;
    }
    if (AnswerHelpOrVersion(command.common, kMixUsage, VersionText("quarvmix", {{"quarvmake", QUARVMAKE_VERSION}})))
        return kExitWritten;
    if (argc == 1) {
        fputs(kMixUsage, stderr);
        return kExitUsage;
    }
    MixCommand &c = gCommand;
    problem = ParseMixCommandLine(command.words, &c);
    if (c.help) {
        fputs(kMixUsage, stdout);
        return kExitWritten;
    }
    if (!problem.empty()) {
        fprintf(stderr, "quarvmix: %s\n", problem.c_str());
        return kExitUsage;
    }
    if (Exists(c.output) && !c.overwrite) {
        fprintf(stderr, "quarvmix: '%s' exists; add /o to overwrite it.\n", c.output.c_str());
        return kExitFailed;
    }
    PcmSound sound{};
    PcmSoundSource source{&sound, 0, c.input.loop};
    AudioTrackDesc track{c.trackId, 0, 16, 1, c.compression, &source, ReadPcmSound};
    if (c.sound == "-") {
        track.source = nullptr;  // removes the track
    } else {
        if (!LoadSound(c, &sound, &track.bitsPerSample)) return kExitFailed;
        track.sampleRate = sound.rate;
        track.channels = sound.channels;
    }
    gProgress.startMs = OzmTimerRead();
    gProgress.wanted = ProgressWanted(command.common);
    uint32_t size = QuarvMix(c.video.c_str(), c.output.c_str(), c.videoOffset, c.rateNum, c.rateDen, c.audioStart, 1,
                             &track, OnMessage);
    if (gProgress.shown) fputc('\n', stderr);
    if (!size) return kExitFailed;
    if (gErrorReported) {
        std::string where = NewFileLeftAsTemporary(c.output);
        if (!where.empty()) fprintf(stderr, "quarvmix: %s\n", where.c_str());
        return kExitFailed;
    }
    if (c.sound != "-" && VideoHasNoFrames(c))
        fprintf(stderr, "quarvmix: '%s' has no frames, so no sound was added.\n", c.video.c_str());
    if (!command.common.quiet) printf("%s: %u bytes\n", c.output.c_str(), size);
    return kExitWritten;
}
}  // namespace

int main(int argc, char **argv) {
    return RunReported("quarvmix", argc, argv, [&] { return ToolMain(argc, argv); });
}
