// quarv: compresses a Y4M stream, an uncompressed AVI file (with its sound),
// a BMP picture or a numbered BMP sequence into a Quarv video file through
// the quarvmake library.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "format/container/container_format.h"
#include "quarvmake.h"
#include "tools/common/common_options.h"
#include "tools/common/exit_codes.h"
#include "tools/common/file_failure.h"
#include "tools/common/frame_source.h"
#include "tools/common/help_or_version.h"
#include "tools/common/library_file_lines.h"
#include "tools/common/new_file_place.h"
#include "tools/common/pcm_source.h"
#include "tools/common/progress_choice.h"
#include "tools/common/reported_main.h"
#include "tools/common/version_text.h"
#include "tools/quarv/input_chain.h"
#include "tools/quarv/progress_line.h"
#include "tools/quarv/rate_plan.h"
#include "tools/quarv/scene_change.h"
#include "tools/quarv/sound_tracks.h"
#include "tools/quarv/speed_option.h"
#include "tools/quarv/switches.h"

namespace {
// This numerator, over 1, is used when the rate is neither forced nor given by the input.
constexpr uint32_t kDefaultRateNum = 30;

// Set by the SIGINT handler and polled by OnMessage and the compress loop; volatile sig_atomic_t
// keeps the write valid from a handler.
volatile sig_atomic_t gInterrupted = 0;

void OnInterrupt(int) { gInterrupted = 1; }

// Filled by Compress before QuarvMake, since OnMessage gets only the library's status and finds
// the run's total, start time and rate here.
struct ProgressContext {
    uint32_t total;
    uint32_t startMs;
    uint32_t rateNum, rateDen;
    bool wanted;  // see ProgressWanted
    bool shown;   // a progress line is on the screen and needs its end
};
ProgressContext gProgress;
// The output name, used for the file line that OnMessage adds after a library error.
std::string gOutput;
// An error reported even by a close that returns a size: the new file could
// not replace the old one and is not under the output name.
bool gErrorReported = false;

// Ends a rewritten progress line with a newline so the next message starts on its own line.
void EndProgressLine() {
    if (gProgress.shown) fputc('\n', stderr);
    gProgress.shown = false;
}

// Library callback. An error closes any progress line, is printed with a possible file line, and
// sets gErrorReported. Other calls redraw progress when the status carries a frame. It returns 1
// once interrupted, 0 otherwise.
int QUARV_CALL OnMessage(int code, void *status, const char *text) {
    if (code == MSG_ERROR) {
        EndProgressLine();
        fprintf(stderr, "quarv: %s\n", text);
        std::string fileLine = FileLineAfterLibraryMessage(text, "", gOutput);
        if (!fileLine.empty()) fprintf(stderr, "quarv: %s\n", fileLine.c_str());
        gErrorReported = true;
        return 0;
    }
    const auto *s = static_cast<const EncoderStatus *>(status);
    if (gProgress.wanted && s && s->currentFrame >= 0) {
        gProgress.shown = true;
        ProgressFigures p{static_cast<uint32_t>(s->currentFrame),
                          gProgress.total,
                          OzmTimerRead() - gProgress.startMs,
                          s->outputSize,
                          gProgress.rateNum,
                          gProgress.rateDen};
        // "\r" returns to the start of the line, and the trailing spaces cover characters left by
        // a slightly longer earlier line.
        fprintf(stderr, "\r%s   ", ProgressLine(p).c_str());
        fflush(stderr);
    }
    return gInterrupted ? 1 : 0;
}

int Fail(int code, const std::string &sentence) {
    fprintf(stderr, "quarv: %s\n", sentence.c_str());
    return code;
}

// With no hint file there are no hints; otherwise the file is read whole before parsing.
bool LoadHints(const QuarvOptions &o, std::vector<HintEntry> *hints, std::string *error) {
    if (o.hintFile.empty()) return true;
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(o.hintFile, &bytes)) {
        *error = FileFailure("cannot read the hint file", o.hintFile, ReasonCannotRead(o.hintFile));
        return false;
    }
    // The tool shell writes a temporary hint file for each run and leaves it to us.
    if (o.hintIsTemporary) remove(o.hintFile.c_str());
    // The temporary file is removed before parsing, so even a parse error leaves no file behind.
    return ParseHints(std::string(bytes.begin(), bytes.end()), hints, error);
}

// Tests only whether the name opens for reading; a file that exists but cannot be read counts as
// absent.
bool Exists(const std::string &name) {
    FILE *f = fopen(name.c_str(), "rb");
    if (f) fclose(f);
    return f != nullptr;
}

// The run's figures, worked out once before compressing: the input range and rates, the output
// count and rate after retiming, and the size, format code and frame bytes for the encoder.
struct Plan {
    uint32_t first, count;
    uint32_t inputRateNum, inputRateDen;  // what the sound is cut by
    uint32_t rateNum, rateDen;
    InputChain chain;
    uint32_t width, height;
    uint32_t formatCode;
    uint64_t uncompressedFrameBytes;
};

bool MakePlan(const QuarvOptions &o, const FrameSource &source, Plan *plan, std::string *error) {
    if (source.frameCount == 0) {
        *error = "the input holds no frames.";
        return false;
    }
    // Example: 100 frames with /s10 /e49 keep last at 49 and count 40; an /e beyond the end is
    // clipped to 99.
    uint64_t last = source.frameCount - 1;
    // firstFrame is signed; a negative one passes this check and is taken as 0 below.
    if (o.firstFrame > static_cast<int64_t>(last)) {
        *error = "the start frame (/s" + std::to_string(o.firstFrame) + ") lies beyond the input's " +
                 std::to_string(source.frameCount) + " frames.";
        return false;
    }
    if (o.lastFrame >= 0 && static_cast<uint64_t>(o.lastFrame) < last) last = static_cast<uint64_t>(o.lastFrame);
    plan->first = o.firstFrame > 0 ? static_cast<uint32_t>(o.firstFrame) : 0;
    plan->count = static_cast<uint32_t>(last - plan->first + 1);
    // The rate comes from the forced rate first, then the input's own, then 30/1; a source rateNum
    // of 0 means the input gave none.
    plan->inputRateNum = o.forceRate ? o.rateNum : source.rateNum ? source.rateNum : kDefaultRateNum;
    plan->inputRateDen = o.forceRate ? o.rateDen : source.rateNum ? source.rateDen : 1;
    if (!AssembleInputChain(o, source.width, source.height, plan->first, plan->count, plan->inputRateNum,
                            plan->inputRateDen, &plan->chain, error))
        return false;
    // From here count is the number of output frames after retiming, while first stays an input
    // frame number.
    plan->count = plan->chain.outputCount;
    plan->rateNum = o.adjustRate ? o.adjustNum : plan->inputRateNum;
    plan->rateDen = o.adjustRate ? o.adjustDen : plan->inputRateDen;
    plan->width = plan->chain.width;
    plan->height = plan->chain.height;
    // The format code adds the scaling mode, 100 for grayscale and 1000 for alpha; for example,
    // mode 2 in grayscale with alpha gives 1102.
    plan->formatCode = o.scalingMode + (o.grayscale ? 100 : 0) + (o.keepAlpha ? 1000 : 0);
    // Three bytes per pixel, or four with alpha: the base that percentage data rates in BudgetFor
    // are taken of.
    plan->uncompressedFrameBytes = uint64_t{plan->width} * plan->height * (o.keepAlpha ? 4 : 3);
    return true;
}

// The input's sound, one track per stream, read and converted before
// compressing starts; the library pulls it through the descriptors.
struct SoundTracks {
    std::vector<PcmSound> sounds;
    std::vector<PcmSoundSource> sources;
    std::vector<AudioTrackDesc> descs;
};

// An audioLevel below 0 drops all sound. Each track is read, then converted and cut from
// plan.first at the input rate, so the sound matches the /s range.
bool LoadSoundTracks(const QuarvOptions &o, FrameSource *source, const Plan &plan, SoundTracks *tracks,
                     std::string *error) {
    uint32_t count = o.audioLevel < 0 ? 0 : SourceSoundCount(*source);
    if (count == 0 && o.audioLevel >= 0 && o.audioSwitches)
        fprintf(stderr, "quarv: note: the input has no sound; /r, /b and /c have nothing to convert\n");
    tracks->sounds.resize(count);
    tracks->sources.resize(count);
    SoundConversion conversion{o.audioRate, o.audioBits, o.audioChannels};
    for (uint32_t k = 0; k < count; ++k) {
        PcmSound &sound = tracks->sounds[k];
        uint32_t inputBits = 16, trackBits = 16;
        if (!ReadSourceSound(source, k, &sound, &inputBits, error) ||
            !PrepareTrackSound(conversion, inputBits, plan.first, plan.inputRateNum, plan.inputRateDen, &sound,
                               &trackBits, error))
            return false;
        // sounds and sources are sized before the loop and never resized after, so the pointers
        // held in descs stay valid while compressing.
        tracks->sources[k] = PcmSoundSource{&sound, 0};
        // Track numbers start at 1.
        tracks->descs.push_back(AudioTrackDesc{k + 1, sound.rate, trackBits, sound.channels,
                                               static_cast<uint32_t>(o.audioLevel), &tracks->sources[k], ReadPcmSound});
    }
    return true;
}

// Loads the sound and opens the encoder. It then hands frames in output order until all are given,
// Ctrl+C is pressed or the encoder sets errorFlag. A read failure, encoder failure or failed
// placement ends with kExitFailed.
int Compress(const QuarvOptions &o, int32_t speed, bool showProgress, FrameSource *source, const Plan &plan,
             const std::vector<HintEntry> &hints) {
    SoundTracks sound;
    std::string error;
    if (!LoadSoundTracks(o, source, plan, &sound, &error)) return Fail(kExitFailed, error);
    // Set before QuarvMake, which already receives OnMessage.
    gProgress = ProgressContext{plan.count, OzmTimerRead(), plan.rateNum, plan.rateDen, showProgress, false};
    gOutput = o.output;
    // The row stride is width * 4 bytes because frames are handed over as 32-bit pixels whatever
    // the format code.
    EncoderInstance *e =
        QuarvMake(o.output.c_str(), static_cast<int32_t>(plan.width * 4), plan.width, plan.height, plan.count,
                  o.keyInterval, plan.formatCode, plan.rateNum, plan.rateDen, static_cast<uint32_t>(sound.descs.size()),
                  sound.descs.data(), o.lookAhead, OnMessage);
    if (!e) return kExitFailed;
    QuarvMakeSetSpeed(e, speed);
    // The encoder handle is read as an EncoderStatus, so errorFlag and framesWritten can be polled
    // between frames.
    const auto *status = reinterpret_cast<const EncoderStatus *>(e);
    Picture frame, previous;
    PictureStepWork work;
    bool failed = false;
    uint32_t handed = 0;
    for (; handed < plan.count && !gInterrupted && !status->errorFlag; ++handed) {
        if (!ReadSourceFrame(source, ChainSourceFrame(plan.chain, handed), &frame.pixels, &error)) {
            failed = true;
            break;
        }
        // The size is reset to the source's before the steps, because cropping, scaling and
        // halving change it in frame.
        frame.width = source->width;
        frame.height = source->height;
        RunPictureSteps(plan.chain, FiltersForFrame(plan.chain.filters, hints, handed), &frame, &work);
        // A key frame is forced by a hint whose range starts here or, with /j, by a change of at
        // least keyChange percent from the previous processed frame; frame 0 has no previous.
        bool key = KeyRequested(hints, handed) ||
                   (o.keyChange != 0 && handed > 0 && ChangedPercent(previous, frame) >= o.keyChange);
        // previous is kept only when /j is on, which spares a copy per frame otherwise.
        if (o.keyChange != 0) previous.pixels.assign(frame.pixels.begin(), frame.pixels.end());
        // Hints may replace rate and peak for this frame before they are turned into byte figures.
        FrameBudget b = BudgetFor(SettingsForFrame(RateSettings{o.dataRate, o.peak}, hints, handed),
                                  plan.uncompressedFrameBytes, plan.rateNum, plan.rateDen);
        QuarvMakePutVideo(e, b.target, b.maximum, key ? 1 : 0, frame.pixels.data());
    }
    uint32_t written = status->framesWritten;
    bool encoderFailed = status->errorFlag != 0;
    // A frame that cannot be read would leave a hole: the output is discarded.
    uint64_t size = QuarvMakeClose(e, failed ? 1 : 0);
    EndProgressLine();
    if (failed) return Fail(kExitFailed, error + " Nothing was written.");
    if (encoderFailed || size == 0) return Fail(kExitFailed, "compression failed; nothing was written.");
    if (gErrorReported) {
        std::string where = NewFileLeftAsTemporary(o.output);
        // When NewFileLeftAsTemporary gives no sentence, a sentence naming the output name is used
        // instead.
        return Fail(kExitFailed,
                    where.empty() ? "the new file could not be put in place as '" + o.output + "'." : where);
    }
    // An interrupted run still ends with kExitWritten and keeps the frames handed so far.
    if (gInterrupted) fprintf(stderr, "quarv: interrupted; the output holds the frames compressed so far.\n");
    (void)written;
    return kExitWritten;
}

// Prints the frames, tracks, bytes and average bytes per second from the written file's header and
// size; a file that cannot be opened or is too short for the header prints nothing.
void Report(const std::string &output) {
    FILE *f = fopen(output.c_str(), "rb");
    if (!f) return;
    uint8_t bytes[kHeaderBytes];
    size_t got = fread(bytes, 1, sizeof bytes, f);
    fseek(f, 0, SEEK_END);
    long size = ftell(f);
    fclose(f);
    if (got != sizeof bytes) return;
    ContainerHeader header;
    ParseHeader(bytes, &header);
    // Seconds = frames * den / num; for example, 300 frames at 30000/1001 gives about 10.01 s, and
    // a zero rate gives 0, which prints 0 bytes/s.
    double seconds = header.rateNum ? static_cast<double>(header.frameCount) * header.rateDen / header.rateNum : 0;
    printf("%s: %u frames, %u audio tracks, %ld bytes, %.0f bytes/s\n", output.c_str(), header.frameCount,
           header.trackCount, size, seconds > 0 ? static_cast<double>(size) / seconds : 0.0);
}

// The run goes in this order: common options and --speed, help or version, quarv's own switches,
// notes, hints, the overwrite check, opening and planning the input, then compressing and the
// report.
int ToolMain(int argc, char **argv) {
    CommandWords command;
    std::string error;
    int32_t speed = 0;
    if (!SplitCommandWords(argc, argv, ToolOptionSet{true, true, {"--speed"}}, &command, &error) ||
        !TakeSpeedOption(&command.words, &speed, &error))
        return Fail(kExitUsage, error);
    if (AnswerHelpOrVersion(command.common, QuarvUsage(), VersionText("quarv", {{"quarvmake", QUARVMAKE_VERSION}})))
        return kExitWritten;
    // Rebuilds argv from the words left after the common options and --speed, with the program
    // name first, for ParseCommandLine.
    std::vector<const char *> words{argv[0]};
    for (const std::string &word : command.words) words.push_back(word.c_str());
    QuarvOptions o;
    switch (ParseCommandLine(static_cast<int>(words.size()), words.data(), &o, &error)) {
    case ParseOutcome::HELP: fputs(QuarvUsage(), stdout); return kExitWritten;
    case ParseOutcome::FAILED: return Fail(kExitUsage, error);
    case ParseOutcome::RUN: break;
    }
    for (const std::string &note : o.notes) fprintf(stderr, "quarv: note: %s\n", note.c_str());
    std::vector<HintEntry> hints;
    if (!LoadHints(o, &hints, &error)) return Fail(kExitUsage, error);
    // Checked before the input is opened, so an existing output stops the run without reading the
    // input.
    if (!o.overwrite && Exists(o.output))
        return Fail(kExitFailed, "'" + o.output + "' already exists; add /o to overwrite it.");
    FrameSource source;
    Plan plan;
    if (!OpenFrameSource(o.input, &source, &error) || !MakePlan(o, source, &plan, &error)) {
        // MakePlan can fail after the input was opened, so the source is closed on either failure.
        CloseFrameSource(&source);
        return Fail(kExitFailed, error);
    }
    if (source.partialLastFrame)
        fprintf(stderr, "quarv: note: the input ends inside a frame; that frame is left out\n");
    for (const std::string &note : source.avi.notes) fprintf(stderr, "quarv: note: %s\n", note.c_str());
    if (o.keepAlpha && source.kind == SourceKind::Y4M)
        fprintf(stderr, "quarv: note: Y4M input has no alpha; the alpha plane is opaque\n");
    // The handler is set only now, so Ctrl+C before compressing still ends the program in the
    // default way.
    signal(SIGINT, OnInterrupt);
    int result = Compress(o, speed, ProgressWanted(command.common), &source, plan, hints);
    CloseFrameSource(&source);
    // The report is skipped with the quiet option and after any failure.
    if (result == kExitWritten && !command.common.quiet) Report(o.output);
    return result;
}
}  // namespace

int main(int argc, char **argv) {
    return RunReported("quarv", argc, argv, [&] { return ToolMain(argc, argv); });
}
