// The toolkit's built-in demo: renders a short clip, compresses it, decodes
// the file back and reports its size, data rate and picture quality.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "quarvdec.h"
#include "quarvmake.h"
#include "tools/common/common_options.h"
#include "tools/common/exit_codes.h"
#include "tools/common/guarded_main.h"
#include "tools/common/help_or_version.h"
#include "tools/common/library_file_lines.h"
#include "tools/common/progress_choice.h"
#include "tools/common/version_text.h"

namespace {
// The encoder, the renderer and the decoding check all use these constants, so the frames
// re-rendered for comparison match the frames that were encoded.
constexpr uint32_t kWidth = 320, kHeight = 240, kFrames = 60, kRate = 30;
// At kRate of 30, this gives a target of 150000 / 30 = 5000 bytes per frame.
constexpr uint32_t kBytesPerSecond = 150000;  // 1.2 Mbit/s

const char kUsage[] =
    "usage: quarvdemo [OUTPUT.qvx] [--quiet] [--progress]\n"
    "       quarvdemo --help | --version\n"
    "Renders a clip of 60 frames of 320 x 240 pixels, compresses it into OUTPUT.qvx (demo.qvx when\n"
    "not named; an older file of that name is replaced), decodes the file back and prints its size,\n"
    "data rate and picture quality (PSNR).\n"
    "Options:\n"
    "  --quiet      no progress line and no report; errors still show\n"
    "  --progress   the progress line on standard error even when it is not a terminal; without\n"
    "               --progress it shows only when standard error is a terminal\n"
    "  --version    the versions of quarvdemo and of its quarvmake and quarvdec libraries\n"
    "  --help, -h   this text (also /?)\n"
    "Exit status: 0 when OUTPUT.qvx was written and decoded back whole, 1 when it was not (the\n"
    "message says why), 2 when the command line was refused.\n";

// Run state shared by ToolMain and the library's message callback; the callback receives only a
// code, a status and a text, so this state has to be global.
struct Run {
    std::string output;
    bool showProgress;
    bool quiet;
    bool progressShown;
};
Run gRun;

// Ends the carriage-return progress line with a newline so the next output starts on a fresh line;
// when no progress line is shown, it writes nothing.
void EndProgressLine() {
    if (gRun.progressShown) fputc('\n', stderr);
    gRun.progressShown = false;
}

// Encoder message callback. Errors are always printed, even with --quiet, after any progress line
// is closed. Progress is shown only for the "Compressing" message, and only when it was wanted.
int QUARV_CALL ShowMessage(int code, void *status, const char *text) {
    if (code == MSG_ERROR) {
        EndProgressLine();
        fprintf(stderr, "error: %s\n", text);
        // Prints a second error line only when FileLineAfterLibraryMessage returns text for this
        // message and output name.
        std::string fileLine = FileLineAfterLibraryMessage(text, "", gRun.output);
        if (!fileLine.empty()) fprintf(stderr, "error: %s\n", fileLine.c_str());
    }
    if (code == MSG_PROGRESS && gRun.showProgress && strcmp(text, "Compressing") == 0) {
        // currentFrame counts from 0, so adding 1 shows frames 1 to 60, and the leading \r
        // rewrites the same line each time.
        fprintf(stderr, "\rcompressing frame %d of %u", static_cast<EncoderStatus *>(status)->currentFrame + 1,
                kFrames);
        gRun.progressShown = true;
    }
    return 0;
}

// A textured picture panning right with a bright square moving across it,
// and a cut to a smooth gradient half way.
void RenderFrame(std::vector<uint32_t> &pixels, uint32_t frame) {
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x) {
            // u moves 2 pixels each frame, which makes the first half's texture pan.
            uint32_t u = x + frame * 2, r, g, b;
            // Frames 0 to 29 get the texture and frames 30 to 59 get the gradient, which puts a
            // hard cut at frame 30.
            if (frame < kFrames / 2) {
                r = (u * 3 + y) & 0xFF;
                g = ((u / 8) ^ (y / 8)) * 20 & 0xFF;
                b = (y * 2) & 0xFF;
            } else {
                r = x * 255 / kWidth;
                g = y * 255 / kHeight;
                b = (x + y + frame * 4) & 0xFF;
            }
            // The 32-pixel square moves 5 pixels a frame: at frame 59 it starts at x 295, and the
            // columns past 319 are not drawn because the loop ends at kWidth.
            uint32_t left = frame * 5 % kWidth;
            if (x >= left && x < left + 32 && y >= kHeight / 3 && y < kHeight / 3 + 32) r = g = b = 250;
            // Alpha is set to opaque in the top byte, with r in bits 16 to 23, g in bits 8 to 15
            // and b in bits 0 to 7.
            pixels[y * kWidth + x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
}

// Peak signal-to-noise ratio over the red, green and blue bytes.
struct ErrorSum {
    double squared = 0;
    uint64_t samples = 0;
    // Compares only the low three bytes of each pixel and skips alpha; b must hold at least as
    // many pixels as a, since it is indexed by a's size.
    void Add(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b) {
        for (size_t i = 0; i < a.size(); ++i)
            for (int shift = 0; shift < 24; shift += 8) {
                int d = static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF);
                squared += d * d;
                ++samples;
            }
    }
    // Zero total error would make the ratio infinite, so identical pictures report 99. For
    // example, a mean squared error of 1 gives 10 * log10(65025), about 48.13 dB.
    double Psnr() const { return squared ? 10 * std::log10(255.0 * 255.0 * samples / squared) : 99; }
};

bool Encode(const char *output) {
    // The stride is kWidth * 4 bytes because each pixel is a 32-bit word.
    EncoderInstance *e = QuarvMake(output, static_cast<int32_t>(kWidth * 4), kWidth, kHeight, kFrames, 30, 0, kRate, 1,
                                   0, nullptr, 8, ShowMessage);
    if (!e) return false;
    std::vector<uint32_t> pixels(kWidth * kHeight);
    // Every frame gets the same two byte figures: 5000 as the target and four times that, 20000,
    // as the next value.
    uint32_t target = kBytesPerSecond / kRate;
    for (uint32_t f = 0; f < kFrames; ++f) {
        RenderFrame(pixels, f);
        QuarvMakePutVideo(e, target, target * 4, 0, pixels.data());
    }
    // A size of 0 counts as failure; the progress line is closed in either case.
    uint64_t size = QuarvMakeClose(e, 0);
    EndProgressLine();
    return size > 0;
}

bool DecodeAndCompare(const char *output) {
    int status = 0;
    // Reads back the file just written; if opening fails, status holds the code that QvxStatusText
    // turns into a message.
    QvxDecoder *d = QvxOpenFile(output, &status);
    if (!d) {
        fprintf(stderr, "error: %s\n", QvxStatusText(status));
        return false;
    }
    QvxInfo info;
    QvxGetInfo(d, &info);
    std::vector<uint32_t> source(kWidth * kHeight), decoded(kWidth * kHeight);
    ErrorSum error;
    uint32_t frames = 0;
    QvxPicture picture;
    // Each decoded frame is compared with a fresh render of the same frame number, so no source
    // frames need to be kept in memory.
    while ((status = QvxDecodeNextFrame(d, &picture)) == QVXD_OK) {
        RenderFrame(source, frames++);
        QvxPictureToBgra(&picture, decoded.data(), static_cast<int32_t>(kWidth * 4));
        error.Add(source, decoded);
    }
    QvxClose(d);
    // The loop stops on any status other than QVXD_OK; only QVXD_END counts as a clean end, and
    // every other status is reported as an error.
    if (status != QVXD_END) {
        fprintf(stderr, "error: %s\n", QvxStatusText(status));
        return false;
    }
    // Seconds are computed from the decoded frame count and the header's rate: 60 frames at 30/1
    // is 2 seconds.
    double seconds = static_cast<double>(frames) * info.rateDen / info.rateNum;
    if (!gRun.quiet) {
        printf("%s: %u x %u, %u frames at %u/%u fps, %llu bytes\n", output, info.width, info.height, frames,
               info.rateNum, info.rateDen, static_cast<unsigned long long>(info.fileSize));
        // fileSize * 8 / seconds / 1000 gives kbit/s; the requested figure shown is 150000 * 8 /
        // 1000 = 1200.
        printf("data rate %.0f kbit/s (asked %u), PSNR %.2f dB\n", info.fileSize * 8 / seconds / 1000,
               kBytesPerSecond * 8 / 1000, error.Psnr());
    }
    // A file that decodes cleanly but holds a number of frames other than 60 still counts as a
    // failure.
    return frames == kFrames;
}

int ToolMain(int argc, char **argv) {
    CommandWords command;
    std::string problem;
    // Splits the common options from the other words; the words left in command.words are the
    // positional arguments.
    if (!SplitCommandWords(argc, argv, ToolOptionSet{true, true, {}}, &command, &problem)) {
        fprintf(stderr, "quarvdemo: %s\n", problem.c_str());
        return kExitUsage;
    }
    if (AnswerHelpOrVersion(
            command.common, kUsage,
            VersionText("quarvdemo", {{"quarvmake", QUARVMAKE_VERSION}, {"quarvdec", QUARVDEC_VERSION}})))
        return kExitWritten;
    // At most one positional word, the output name, is accepted.
    if (command.words.size() > 1) {
        fputs(kUsage, stderr);
        return kExitUsage;
    }
    // demo.qvx is used when no name is given; ProgressWanted makes the progress decision from the
    // common options.
    gRun = Run{command.words.empty() ? "demo.qvx" : command.words[0], ProgressWanted(command.common),
               command.common.quiet, false};
    const char *output = gRun.output.c_str();
    // Because of the &&, decoding runs only after encoding succeeded.
    return Encode(output) && DecodeAndCompare(output) ? kExitWritten : kExitFailed;
}
}  // namespace

int main(int argc, char **argv) {
    return RunGuarded("quarvdemo", [&] { return ToolMain(argc, argv); });
}
