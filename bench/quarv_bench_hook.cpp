// quarv_bench_hook: the side-by-side harness's --ours hook as a program.
//
//   quarv_bench_hook encode IN.bgra WIDTH HEIGHT FPS_NUM FPS_DEN FRAMES BYTES_PER_SEC OUT
//   quarv_bench_hook decode IN OUT.y4m
//
// The harness runs the hook through `bash -c`, and times the whole command.
// The peers' decoders are timed as bare programs; the wrapper script, started
// by a second shell, cost some 15 ms of each decode, as much as a short
// clip's whole decode. A program in its place lets `bash -c` hand over to it
// directly, and it decodes in its own process with qvxdec's code: on a
// machine where starting a process costs 5 ms, every start counts. The
// encode keeps going through quarv_bench_wrapper.sh, the one statement of the
// settings (a few milliseconds there are nothing against seconds of encode).
//
// QUARV_BUILD names the build folder holding tools/quarv (for the encode);
// by default it is the folder this program was built in.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/qvxdec/qvxdec_tool.h"

#ifndef QUARV_BENCH_WRAPPER_SCRIPT
#error "QUARV_BENCH_WRAPPER_SCRIPT names bench/quarv_bench_wrapper.sh"
#endif

namespace {
const char kUsage[] =
    "usage: quarv_bench_hook encode IN.bgra WIDTH HEIGHT FPS_NUM FPS_DEN FRAMES BYTES_PER_SEC OUT\n"
    "       quarv_bench_hook decode IN OUT.y4m\n";

// The build folder: QUARV_BUILD, or the parent of this program's own folder
// (the program lives in BUILD/bench). Plain C strings: the hook is timed with
// every decode, so it starts without the C++ library's set-up.
void FindBuildFolder(char *folder, size_t size) {
    if (const char *named = getenv("QUARV_BUILD"); named && *named) {
        snprintf(folder, size, "%s", named);
        return;
    }
    ssize_t length = readlink("/proc/self/exe", folder, size - 1);
    folder[length > 0 ? length : 0] = '\0';
    for (int level = 0; level < 2; ++level)
        if (char *slash = strrchr(folder, '/')) *slash = '\0';
    if (!*folder) snprintf(folder, size, ".");
}

int Refuse(const char *why) {
    fprintf(stderr, "quarv_bench_hook: %s\n%s", why, kUsage);
    return 2;
}

int RunDecode(char **argv) {
    char qvxdec[] = "qvxdec", quiet[] = "--quiet";
    char *args[] = {qvxdec, argv[2], argv[3], quiet, nullptr};
    return QvxdecToolMain(4, args);
}

int RunEncode(int argc, char **argv) {
    char build[PATH_MAX];
    FindBuildFolder(build, sizeof build);
    setenv("QUARV_BUILD", build, 0);
    char bash[] = "bash", script[] = QUARV_BENCH_WRAPPER_SCRIPT;
    char *args[12] = {bash, script};
    for (int i = 1; i < argc; ++i) args[i + 1] = argv[i];
    args[argc + 1] = nullptr;
    execvp(args[0], args);
    fprintf(stderr, "quarv_bench_hook: cannot run bash: %s\n", strerror(errno));
    return 1;
}
}  // namespace

int main(int argc, char **argv) {
    if (argc == 4 && strcmp(argv[1], "decode") == 0) return RunDecode(argv);
    if (argc == 10 && strcmp(argv[1], "encode") == 0) return RunEncode(argc, argv);
    return Refuse("expected the encode form (8 values) or the decode form (2 names)");
}
