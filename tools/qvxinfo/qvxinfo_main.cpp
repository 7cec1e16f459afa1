// qvxinfo: what a Quarv file's header, track table and index say, the
// sizes of every audio track's packets, and the size of every frame record,
// also drawn as a chart.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "quarvdec.h"
#include "tools/common/common_options.h"
#include "tools/common/exit_codes.h"
#include "tools/common/file_failure.h"
#include "tools/common/guarded_main.h"
#include "tools/common/help_or_version.h"
#include "tools/common/standard_input.h"
#include "tools/common/version_text.h"
#include "tools/ozmana/core/analysis_file.h"
#include "tools/ozmana/core/analysis_view.h"
#include "tools/ozmsiw/system_facts.h"
#include "tools/qvxinfo/chart_pixels.h"
#include "tools/qvxinfo/check_command.h"
#include "tools/qvxinfo/file_description.h"
#if QVXINFO_HAS_PNG
#include "tools/qvxinfo/chart_png.h"
#endif

namespace {
// The help text, printed to standard output for --help and to standard error when a command line
// is refused.
const char kUsage[] =
    "usage: qvxinfo FILE.qvx [--summary] [--chart CHART.png] [--blocks N MAP.png]\n"
    "       qvxinfo --check FILE.qvx...\n"
    "       qvxinfo --system\n"
    "       qvxinfo --help | --version\n"
    "Prints the header, audio tracks, key frames, per-frame sizes (unless --summary) and data rate.\n"
    "--check reads each file strictly against the Quarv format and lists every inconsistency with\n"
    "its byte offset: errors (exit code 1) and warnings (an unreduced frame rate, which quarvmix\n"
    "may write). --chart draws every frame's size as a bar (key frames red, marked under the axis)\n"
    "with the average frame as a green line, as OzmInfo shows it. --blocks draws frame N's picture\n"
    "and the block type of every 8x8 block of each plane, as OzmAna shows it. FILE.qvx may be -,\n"
    "standard input.\n"
    "Options:\n"
    "  --summary    leaves out the line per frame\n"
    "  --check      the strict check of every FILE.qvx named\n"
    "  --chart CHART.png  also writes the chart of frame sizes as a PNG picture\n"
    "  --blocks N MAP.png  also writes frame N (from 0, as the frame lines count) as a PNG picture:\n"
    "               the decoded picture, a map per plane with each block in its type's colour and\n"
    "               the scaled areas outlined, a legend, and the frame's size against the average\n"
    "               frame and the header's largest-frame field\n"
    "  --system     the machine as the toolkit sees it: version, folder, processors usable,\n"
    "               memory and the instruction set each kernel uses (what OzmSIw.EXE shows)\n"
    "  --version    the versions of qvxinfo and of its quarvdec library\n"
    "  --help, -h   this text (also /?)\n"
    "Exit status: 0 when the whole file was read (with --check: no file has an error), 1 when it\n"
    "could not be opened or is damaged (the description goes as far as the file can be read), 2 when\n"
    "the command line was refused.\n";

// What --blocks asked for. wanted stays false when the option is absent.
struct BlockMapRequest {
    bool wanted = false;
    uint32_t frame = 0;
    std::string path;
};

// "--blocks N MAP.png" from words[*w] on; false (with the message written)
// when N is not a frame number or a word is missing.
bool TakeBlockMapRequest(const std::vector<std::string> &words, size_t *w, BlockMapRequest *request) {
    // Two more words must follow --blocks itself: the frame number at *w + 1 and the path at *w +
    // 2.
    if (*w + 2 >= words.size()) {
        fprintf(stderr, "qvxinfo: --blocks needs a frame number and the name of the PNG file to write\n");
        return false;
    }
    const std::string &number = words[*w + 1];
    char *end = nullptr;
    const unsigned long frame = strtoul(number.c_str(), &end, 10);
    // The first-digit test refuses a sign or leading space that strtoul would accept, and *end
    // refuses trailing text, so "-1" and "12x" are both rejected.
    if (number.empty() || number[0] < '0' || number[0] > '9' || *end != '\0' || frame > UINT32_MAX) {
        fprintf(stderr, "qvxinfo: --blocks %s: not a frame number\n", number.c_str());
        return false;
    }
    *request = BlockMapRequest{true, static_cast<uint32_t>(frame), words[*w + 2]};
    *w += 2;
    // *w now points at the path word, so the caller's ++w moves past it.
    return true;
}

// "-" is standard input, read whole into memory (the decoder reads it there).
QvxDecoder *OpenInput(const char *name, std::vector<uint8_t> *memory, int *status) {
    // A named file is opened by the decoder directly. Only "-" is read into memory.
    if (strcmp(name, "-") != 0) return QvxOpenFile(name, status);
    if (!ReadAllOfStandardInput(memory)) {
        *status = QVXD_ERR_OPEN;
        return nullptr;
    }
    return QvxOpenMemory(memory->data(), memory->size(), status);
}

// what: the kind of picture, for the refusal of a build without libpng.
bool WritePng(const ChartPixels &pixels, const std::string &path, const char *what) {
#if QVXINFO_HAS_PNG
    (void)what;
    std::string problem;
    if (WriteChartPng(pixels, path.c_str(), &problem)) return true;
    fprintf(stderr, "qvxinfo: %s\n", problem.c_str());
#else
    (void)pixels;
    // Without libpng this always refuses, naming the kind of picture so that one message serves
    // both charts and block maps.
    fprintf(stderr, "qvxinfo: %s: this qvxinfo was built without libpng and cannot write %s\n", path.c_str(), what);
#endif
    return false;
}

bool WriteChart(const FileDescription &description, const std::string &path) {
    // The chart is always drawn at the fixed size kChartWidth by kChartHeight.
    return WritePng(RasteriseChart(ChartFrameSizes(description.frames), kChartWidth, kChartHeight), path, "charts");
}

// The analyser's view of one frame. The decoder is the description's, now
// walked to the frame.
bool WriteBlockMap(QvxDecoder *decoder, const char *name, const BlockMapRequest &request) {
    AnalysisFile file;
    // Attaches to the decoder that DescribeQuarvFile already used, so this must run before
    // QvxClose.
    AttachAnalysisFile(decoder, name, &file);
    // Frames are counted from 0, so a number equal to the frame count is already out of range.
    if (request.frame >= AnalysisFrameCount(file)) {
        fprintf(stderr, "qvxinfo: --blocks %u: %s has %u frames, counted from 0\n", request.frame, name,
                AnalysisFrameCount(file));
        return false;
    }
    AnalysedFrame frame;
    int status = AnalyseFrame(&file, request.frame, &frame);
    if (status != QVXD_OK) {
        fprintf(stderr, "qvxinfo: %s: frame %u: %s\n", name, request.frame, QvxStatusText(status));
        return false;
    }
    return WritePng(RasteriseAnalysisView(frame), request.path, "block maps");
}

int ToolMain(int argc, char **argv) {
    CommandWords command;
    std::string problem;
    if (!SplitCommandWords(argc, argv,
                           ToolOptionSet{false, false, {"--summary", "--check", "--chart", "--blocks", "--system"}},
                           &command, &problem)) {
        fprintf(stderr, "qvxinfo: %s\n", problem.c_str());
        return kExitUsage;
    }
    // Help and version are answered before the other options are looked at, and the version text
    // also names the decoder library's version.
    if (AnswerHelpOrVersion(command.common, kUsage, VersionText("qvxinfo", {{"quarvdec", QUARVDEC_VERSION}})))
        return kExitWritten;
    bool listEach = true, check = false, system = false;
    std::vector<std::string> names;
    std::string chartPath;
    BlockMapRequest blocks;
    for (size_t w = 0; w < command.words.size(); ++w) {
        const std::string &word = command.words[w];
        // --chart takes the next word as its path and is refused when it is the last word. A
        // repeated --chart keeps the last path.
        if (word == "--chart" && w + 1 < command.words.size())
            chartPath = command.words[++w];
        else if (word == "--chart") {
            fprintf(stderr, "qvxinfo: --chart needs the name of the PNG file to write\n");
            return kExitUsage;
        } else if (word == "--blocks") {
            if (!TakeBlockMapRequest(command.words, &w, &blocks)) return kExitUsage;
        } else if (word == "--summary")
            listEach = false;
        else if (word == "--check")
            check = true;
        else if (word == "--system")
            system = true;
        else
            names.push_back(word);
    }
    // --system is honoured only on its own. With a name, --check, --summary, --chart or --blocks,
    // it falls through to the refusal below.
    if (system && names.empty() && !check && listEach && chartPath.empty() && !blocks.wanted) {
        fputs(SystemText(ReadSystemFacts()).c_str(), stdout);
        return kExitWritten;
    }
    // Refused: --system mixed with anything else, no names, several names without --check, or
    // --check together with a chart or block map. --summary alongside --check is accepted and has
    // no effect.
    if (system || names.empty() || (!check && names.size() != 1) || (check && (!chartPath.empty() || blocks.wanted))) {
        fputs(kUsage, stderr);
        return kExitUsage;
    }
    if (check) return RunStrictChecks(names);
    const char *name = names[0].c_str();
    int status = QVXD_OK;
    std::vector<uint8_t> memory;
    QvxDecoder *d = OpenInput(name, &memory, &status);
    if (!d) {
        fprintf(stderr, "qvxinfo: %s: %s\n", name, QvxStatusText(status));
        // For a named file that could not be opened, a second line gives the reason it cannot be
        // read. Standard input gets no such line.
        if (status == QVXD_ERR_OPEN && strcmp(name, "-") != 0)
            fprintf(stderr, "qvxinfo: %s\n", FileFailure("cannot open", name, ReasonCannotRead(name)).c_str());
        return kExitFailed;
    }
    // The description is printed before any picture is written, so the text appears even if a PNG
    // fails afterwards.
    FileDescription description = DescribeQuarvFile(d, name, listEach);
    fputs(description.text.c_str(), stdout);
    const QvxInfo &info = description.info;
    status = description.damage;
    // The block map uses the still-open decoder, which is closed right after, whether or not the
    // map was written.
    const bool blocksWritten = !blocks.wanted || WriteBlockMap(d, name, blocks);
    QvxClose(d);
    if (!blocksWritten) return kExitFailed;
    // A failed picture returns at once and skips the truncation or damage message below.
    if (!chartPath.empty() && !WriteChart(description, chartPath)) return kExitFailed;
    // Missing frames are reported as truncation in place of the first damage status. Either one
    // makes the exit code kExitFailed.
    if (info.framesPresent < info.frameCount)
        fprintf(stderr, "qvxinfo: %s: %s\n", name, QvxStatusText(QVXD_ERR_TRUNCATED));
    else if (status != QVXD_OK)
        fprintf(stderr, "qvxinfo: %s: %s\n", name, QvxStatusText(status));
    return info.framesPresent < info.frameCount || status != QVXD_OK ? kExitFailed : kExitWritten;
}
}  // namespace

int main(int argc, char **argv) {
    return RunGuarded("qvxinfo", [&] { return ToolMain(argc, argv); });
}
