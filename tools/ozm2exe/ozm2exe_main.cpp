// ozm2exe (OZM2EXE.EXE beside the tool shell): makes a self-playing program
// from a player stub and Quarv videos, started by the shell's "Make EXE".
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/common/common_options.h"
#include "tools/common/exit_codes.h"
#include "tools/common/help_or_version.h"
#include "tools/common/reported_main.h"
#include "tools/common/same_file.h"
#include "tools/common/self_playing_exe.h"
#include "tools/common/version_text.h"
#include "tools/ozm2exe/compile_command.h"
#include "tools/ozm2exe/program_writing.h"
#include "tools/ozm2exe/quarv_video_check.h"

namespace {

// Players are small programs; anything far larger is no stub.
constexpr uint64_t kMaxStubBytes = 64u << 20;

int Fail(const std::string &sentence, int code = kExitFailed) {
    fprintf(stderr, "ozm2exe: %s\n", sentence.c_str());
    return code;
}

bool Exists(const std::string &name) {
    struct stat st;
    return stat(name.c_str(), &st) == 0;
}

// The output may be none of the files it is made from.
std::string OutputProblem(const CompileCommand &c) {
    if (Exists(c.output) && !c.overwrite) return "'" + c.output + "' exists; add /o to overwrite it.";
    if (SameFile(c.output.c_str(), c.stub.c_str()))
        return "the output '" + c.output + "' is the player stub itself; name another output.";
    for (const std::string &input : c.inputs) {
        if (SameFile(c.output.c_str(), input.c_str()))
            return "the output '" + c.output + "' is the video '" + input + "'; name another output.";
    }
    return "";
}

std::string InputsProblem(const std::vector<std::string> &inputs) {
    for (const std::string &input : inputs) {
        uint64_t size = 0;
        std::string problem = QuarvVideoProblem(input, &size);
        if (!problem.empty()) return problem;
    }
    return "";
}

// The stub read and filled in with the first video's offset, its size.
std::string FilledStub(const CompileCommand &c, std::vector<uint8_t> *stub) {
    std::string problem = ReadWholeStub(c.stub, kMaxStubBytes, stub);
    if (!problem.empty()) return problem;
    problem = PlayerTextProblem(stub->size(), c.playerSwitches);
    if (!problem.empty()) return problem;
    problem = WritePlayerString(stub, stub->size(), c.playerSwitches);
    if (!problem.empty()) return "cannot use '" + c.stub + "' as the player: " + problem;
    return "";
}

int ToolMain(int argc, char **argv) {
    CommandWords command;
    std::string problem;
    if (!SplitCommandWords(argc, argv, ToolOptionSet{true, false, {}}, &command, &problem))
        return Fail(problem, kExitUsage);
    if (AnswerHelpOrVersion(command.common, kCompileUsage, VersionText("ozm2exe", {}))) return kExitWritten;
    if (argc == 1) {
        fputs(kCompileUsage, stderr);
        return kExitUsage;
    }
    CompileCommand c;
    problem = ParseCompileCommand(command.words, &c);
    // The switches' own faults show before anything is read; their length
    // depends on the stub's size, which is checked once it is known.
    if (problem.empty()) problem = PlayerTextProblem(1, c.playerSwitches);
    if (!problem.empty()) return Fail(problem, kExitUsage);
    problem = MissingPlayerProblem(c.stub);
    if (problem.empty()) problem = OutputProblem(c);
    if (problem.empty()) problem = InputsProblem(c.inputs);
    std::vector<uint8_t> stub;
    if (problem.empty()) problem = FilledStub(c, &stub);
    uint64_t size = 0;
    if (problem.empty()) problem = WriteProgram(stub, c.inputs, c.output, &size);
    if (!problem.empty()) return Fail(problem);
    if (!command.common.quiet)
        printf("%s: %llu bytes, %zu video%s from byte %zu\n", c.output.c_str(), static_cast<unsigned long long>(size),
               c.inputs.size(), c.inputs.size() == 1 ? "" : "s", stub.size());
    return kExitWritten;
}

}  // namespace

int main(int argc, char **argv) {
    return RunReported("ozm2exe", argc, argv, [&] { return ToolMain(argc, argv); });
}
