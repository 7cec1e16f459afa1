// qvxinfo: what a Quarv file's header, track table and index say, the
// sizes of every audio track's packets, and the size of every frame record,
// also drawn as a chart.
#include <cstdio>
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
#include "tools/ozmsiw/system_facts.h"
#include "tools/qvxinfo/chart_pixels.h"
#include "tools/qvxinfo/check_command.h"
#include "tools/qvxinfo/file_description.h"
#if QVXINFO_HAS_PNG
#include "tools/qvxinfo/chart_png.h"
#endif

namespace {
const char kUsage[] =
    "usage: qvxinfo FILE.qvx [--summary] [--chart CHART.png]\n"
    "       qvxinfo --check FILE.qvx...\n"
    "       qvxinfo --system\n"
    "       qvxinfo --help | --version\n"
    "Prints the header, audio tracks, key frames, per-frame sizes (unless --summary) and data rate.\n"
    "--check reads each file strictly against the Quarv format and lists every inconsistency with\n"
    "its byte offset: errors (exit code 1) and warnings (an unreduced frame rate, which quarvmix\n"
    "may write). --chart draws every frame's size as a bar (key frames red, marked under the axis)\n"
    "with the average frame as a green line, as OzmInfo shows it. FILE.qvx may be -, standard input.\n"
    "Options:\n"
    "  --summary    leaves out the line per frame\n"
    "  --check      the strict check of every FILE.qvx named\n"
    "  --chart CHART.png  also writes the chart of frame sizes as a PNG picture\n"
    "  --system     the machine as the toolkit sees it: version, folder, processors usable,\n"
    "               memory and the instruction set each kernel uses (what OzmSIw.EXE shows)\n"
    "  --version    the versions of qvxinfo and of its quarvdec library\n"
    "  --help, -h   this text (also /?)\n"
    "Exit status: 0 when the whole file was read (with --check: no file has an error), 1 when it\n"
    "could not be opened or is damaged (the description goes as far as the file can be read), 2 when\n"
    "the command line was refused.\n";

// "-" is standard input, read whole into memory (the decoder reads it there).
QvxDecoder *OpenInput(const char *name, std::vector<uint8_t> *memory, int *status) {
    if (strcmp(name, "-") != 0) return QvxOpenFile(name, status);
    if (!ReadAllOfStandardInput(memory)) {
        *status = QVXD_ERR_OPEN;
        return nullptr;
    }
    return QvxOpenMemory(memory->data(), memory->size(), status);
}

bool WriteChart(const FileDescription &description, const std::string &path) {
#if QVXINFO_HAS_PNG
    ChartPixels pixels = RasteriseChart(ChartFrameSizes(description.frames), kChartWidth, kChartHeight);
    std::string problem;
    if (WriteChartPng(pixels, path.c_str(), &problem)) return true;
    fprintf(stderr, "qvxinfo: %s\n", problem.c_str());
#else
    (void)description;
    fprintf(stderr, "qvxinfo: %s: this qvxinfo was built without libpng and cannot write charts\n", path.c_str());
#endif
    return false;
}

int ToolMain(int argc, char **argv) {
    CommandWords command;
    std::string problem;
    if (!SplitCommandWords(argc, argv, ToolOptionSet{false, false, {"--summary", "--check", "--chart", "--system"}},
                           &command, &problem)) {
        fprintf(stderr, "qvxinfo: %s\n", problem.c_str());
        return kExitUsage;
    }
    if (AnswerHelpOrVersion(command.common, kUsage, VersionText("qvxinfo", {{"quarvdec", QUARVDEC_VERSION}})))
        return kExitWritten;
    bool listEach = true, check = false, system = false;
    std::vector<std::string> names;
    std::string chartPath;
    for (size_t w = 0; w < command.words.size(); ++w) {
        const std::string &word = command.words[w];
        if (word == "--chart" && w + 1 < command.words.size())
            chartPath = command.words[++w];
        else if (word == "--chart") {
            fprintf(stderr, "qvxinfo: --chart needs the name of the PNG file to write\n");
            return kExitUsage;
        } else if (word == "--summary")
            listEach = false;
        else if (word == "--check")
            check = true;
        else if (word == "--system")
            system = true;
        else
            names.push_back(word);
    }
    if (system && names.empty() && !check && listEach && chartPath.empty()) {
        fputs(SystemText(ReadSystemFacts()).c_str(), stdout);
        return kExitWritten;
    }
    if (system || names.empty() || (!check && names.size() != 1) || (check && !chartPath.empty())) {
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
        if (status == QVXD_ERR_OPEN && strcmp(name, "-") != 0)
            fprintf(stderr, "qvxinfo: %s\n", FileFailure("cannot open", name, ReasonCannotRead(name)).c_str());
        return kExitFailed;
    }
    FileDescription description = DescribeQuarvFile(d, name, listEach);
    QvxClose(d);
    fputs(description.text.c_str(), stdout);
    const QvxInfo &info = description.info;
    status = description.damage;
    if (!chartPath.empty() && !WriteChart(description, chartPath)) return kExitFailed;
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
