/* The zip-ready Windows folder as a user unpacks it: quarvmake.dll is loaded
 * from the folder by path and its decorated exports compress a short clip
 * with a sound track; quarvdec.dll from the same folder decodes every frame;
 * the tools start under the names the shell uses.
 *   package_smoke FOLDER   (a Windows path) */
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "quarvdec.h"
#include "quarvmake.h"

/* On 32-bit stdcall, the number after @ in an export name is the bytes of arguments. MakeFn's 13
   four-byte arguments give "_QuarvMake@52", PutVideoFn's five give @20, and CloseFn's two give @8. */
typedef EncoderInstance *(QUARV_CALL *MakeFn)(const char *, int32_t, uint32_t, uint32_t, uint32_t, int32_t, uint32_t,
                                              uint32_t, uint32_t, uint32_t, const AudioTrackDesc *, int32_t,
                                              ProgressCallback);
typedef void(QUARV_CALL *PutVideoFn)(EncoderInstance *, uint32_t, uint32_t, int32_t, const void *);
typedef uint64_t(QUARV_CALL *CloseFn)(EncoderInstance *, int32_t);
/* The decoder types carry no QUARV_CALL, and their exports are looked up by plain names. */
typedef QvxDecoder *(*OpenFileFn)(const char *, int *);
typedef int (*DecodeNextFn)(QvxDecoder *, QvxPicture *);
typedef void (*CloseDecoderFn)(QvxDecoder *);

enum { WIDTH = 48, HEIGHT = 32, FRAMES = 4 };

static int failures = 0;

/* Prints one ok or FAILED line per check and counts failures for the exit status. */
static void Check(int ok, const char *what) {
    printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    if (!ok) ++failures;
}

/* Only MSG_ERROR messages are printed, and 0 is always returned. */
static int QUARV_CALL Progress(int code, void *status, const char *text) {
    (void)status;
    if (code == MSG_ERROR) printf("error: %s\n", text);
    return 0;
}

/* userData points at the count of sound bytes still owed. Each call zero-fills at most that many
   and subtracts them, so calls return 0 once it reaches zero. */
static uint32_t QUARV_CALL Silence(void *status, void *userData, void *buffer, uint32_t bytes) {
    uint32_t *left = (uint32_t *)userData;
    (void)status;
    if (bytes > *left) bytes = *left;
    memset(buffer, 0, bytes);
    *left -= bytes;
    return bytes;
}

/* Loads FOLDER\name by its full path and checks that the module really came
 * from there, not from a copy elsewhere on the search path. */
static HMODULE LoadFromFolder(const char *folder, const char *name) {
    char path[MAX_PATH], loaded[MAX_PATH];
    snprintf(path, sizeof path, "%s\\%s", folder, name);
    /* LOAD_WITH_ALTERED_SEARCH_PATH makes the DLL's own folder the place its dependencies are
       resolved from. */
    HMODULE module = LoadLibraryExA(path, NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
    Check(module != NULL, path);
    if (!module) return NULL;
    DWORD n = GetModuleFileNameA(module, loaded, sizeof loaded);
    /* The comparison ignores case, as Windows paths do. */
    Check(n > 0 && lstrcmpiA(loaded, path) == 0, "loaded from the folder");
    return module;
}

static int Compress(HMODULE dll, const char *output) {
    MakeFn make = (MakeFn)(void *)GetProcAddress(dll, "_QuarvMake@52");
    PutVideoFn put = (PutVideoFn)(void *)GetProcAddress(dll, "_QuarvMakePutVideo@20");
    CloseFn close = (CloseFn)(void *)GetProcAddress(dll, "_QuarvMakeClose@8");
    Check(make && put && close, "decorated exports");
    if (!make || !put || !close) return 0;
    static uint32_t pixels[WIDTH * HEIGHT];
    /* 22050 * 2 * 4 / 10 = 17640 bytes of silence. */
    uint32_t soundLeft = 22050 * 2 * FRAMES / 10;
    AudioTrackDesc track = {1, 22050, 16, 1, 4, &soundLeft, Silence};
    /* The stride is WIDTH * 4 = 192 bytes, one 32-bit pixel per column. */
    EncoderInstance *e = make(output, WIDTH * 4, WIDTH, HEIGHT, FRAMES, 0, 0, 10, 1, 1, &track, 2, Progress);
    Check(e != NULL, "QuarvMake");
    if (!e) return 0;
    for (int f = 0; f < FRAMES; ++f) {
        /* Alpha is forced to FF, and the colour depends on both the pixel index and the frame, so
           no two frames are alike. */
        for (int i = 0; i < WIDTH * HEIGHT; ++i) pixels[i] = 0xFF000000u | (uint32_t)(i * 3 + f * 40) * 0x010203u;
        put(e, 2000, 8000, 0, pixels);
    }
    /* The 64-bit size is cast to unsigned only for printing. Any size up to 44 counts as a
       failure. */
    uint64_t size = close(e, 0);
    printf("compressed %u bytes\n", (unsigned)size);
    Check(size > 44, "QuarvMakeClose wrote the file");
    return size > 44;
}

static void Decode(HMODULE dll, const char *input) {
    OpenFileFn open = (OpenFileFn)(void *)GetProcAddress(dll, "QvxOpenFile");
    DecodeNextFn next = (DecodeNextFn)(void *)GetProcAddress(dll, "QvxDecodeNextFrame");
    CloseDecoderFn closeDecoder = (CloseDecoderFn)(void *)GetProcAddress(dll, "QvxClose");
    Check(open && next && closeDecoder, "decoder exports");
    if (!open || !next || !closeDecoder) return;
    int status = 0;
    QvxDecoder *d = open(input, &status);
    Check(d != NULL, "QvxOpenFile");
    if (!d) return;
    QvxPicture picture;
    int frames = 0;
    while ((status = next(d, &picture)) == QVXD_OK) ++frames;
    closeDecoder(d);
    Check(status == QVXD_END && frames == FRAMES, "every frame decodes");
}

/* Starts FOLDER\name with /? as the shell would start it, from the folder. */
static void RunsFromFolder(const char *folder, const char *name) {
    /* CreateProcessA may write into its command buffer, so the command is built in a local array. */
    char command[2 * MAX_PATH], what[MAX_PATH];
    snprintf(command, sizeof command, "\"%s\\%s\" /?", folder, name);
    snprintf(what, sizeof what, "%s /? exits with 0", name);
    STARTUPINFOA startup;
    PROCESS_INFORMATION process;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    /* code starts at 1, so a process that never starts fails. After a 60-second timeout,
       GetExitCodeProcess reports STILL_ACTIVE, which is non-zero and also fails. */
    DWORD code = 1;
    if (CreateProcessA(NULL, command, NULL, NULL, FALSE, 0, NULL, folder, &startup, &process)) {
        WaitForSingleObject(process.hProcess, 60000);
        GetExitCodeProcess(process.hProcess, &code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    Check(code == 0, what);
}

int main(int argc, char **argv) {
    if (argc != 2) {
        printf("usage: package_smoke FOLDER\n");
        return 2;
    }
    const char *folder = argv[1];
    char readme[MAX_PATH];
    snprintf(readme, sizeof readme, "%s\\readme.txt", folder);
    Check(GetFileAttributesA(readme) != INVALID_FILE_ATTRIBUTES, "readme.txt");

    HMODULE encoder = LoadFromFolder(folder, "quarvmake.dll");
    /* The decoder is only tried on a file that compression actually wrote. The file is written in
       the current directory. */
    if (encoder && Compress(encoder, "package_smoke.qvx")) {
        HMODULE decoder = LoadFromFolder(folder, "quarvdec.dll");
        if (decoder) Decode(decoder, "package_smoke.qvx");
    }
    RunsFromFolder(folder, "Quarv.EXE");
    RunsFromFolder(folder, "QuarvMix.EXE");
    RunsFromFolder(folder, "QuarvPlay.exe");
    RunsFromFolder(folder, "OZM2EXE.EXE");
    RunsFromFolder(folder, "qvxdec.exe");
    RunsFromFolder(folder, "qvxinfo.exe");
    printf("%d failures\n", failures);
    return failures ? 1 : 0;
}
