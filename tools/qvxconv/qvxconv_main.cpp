// qvxconv (QuarvConv.EXE): converts videos, picture runs and sounds into
// AVI, WAV, FLC and picture files.
#include <cstdio>
#include <string>

#include "quarvdec.h"
#include "tools/common/common_options.h"
#include "tools/common/exit_codes.h"
#include "tools/common/help_or_version.h"
#include "tools/common/reported_main.h"
#include "tools/common/version_text.h"
#include "tools/qvxconv/conversion.h"

namespace {
// Prints the sentence after the tool's name on standard error and returns the exit code, so each
// failure takes a single return.
int Fail(int code, const std::string &sentence) {
    fprintf(stderr, "qvxconv: %s\n", sentence.c_str());
    return code;
}

int ToolMain(int argc, char **argv) {
    CommandWords command;
    std::string error;
    if (!SplitCommandWords(argc, argv, ToolOptionSet{true, false, {}}, &command, &error))
        return Fail(kExitUsage, error);
    // Help and version come from the common options and are answered before the converter's own
    // words are parsed; both end with the written status.
    if (AnswerHelpOrVersion(command.common, ConverterUsage(), VersionText("qvxconv", {{"quarvdec", QUARVDEC_VERSION}})))
        return kExitWritten;
    ConverterOptions o;
    switch (ParseConverterCommandLine(command.words, &o, &error)) {
    // The converter's parser can also ask for help: the usage then goes to standard output, and
    // the exit status is still a success.
    case ConverterParse::HELP: fputs(ConverterUsage(), stdout); return kExitWritten;
    case ConverterParse::FAILED: return Fail(kExitUsage, error);
    case ConverterParse::RUN: break;
    }
    ConversionSummary summary;
    if (!RunConversion(o, &summary, &error)) return Fail(kExitFailed, error);
    // The summary gives the number of files when the conversion wrote several of them, and the
    // bytes of sound otherwise; "frame" is singular only for exactly one.
    if (!command.common.quiet) {
        const char *frames = summary.frames == 1 ? "frame" : "frames";
        if (summary.files > 1)
            printf("%s: %u %s in %u files\n", o.output.c_str(), summary.frames, frames, summary.files);
        else
            printf("%s: %u %s, %llu bytes of sound\n", o.output.c_str(), summary.frames, frames,
                   static_cast<unsigned long long>(summary.soundBytes));
    }
    return kExitWritten;
}
}  // namespace

int main(int argc, char **argv) {
    // ToolMain runs inside RunReported under the tool's name; the lambda captures argc and argv by
    // reference.
    return RunReported("qvxconv", argc, argv, [&] { return ToolMain(argc, argv); });
}
