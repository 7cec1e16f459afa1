/* Resolves every export of quarvmake.dll by its decorated name and runs a
 * create / put / flush / close cycle, as the toolkit's command-line tools do. */
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "quarvmake.h"

typedef EncoderInstance *(QUARV_CALL *MakeFn)(const char *, int32_t, uint32_t, uint32_t, uint32_t, int32_t, uint32_t,
                                              uint32_t, uint32_t, uint32_t, const AudioTrackDesc *, int32_t,
                                              ProgressCallback);
typedef void(QUARV_CALL *PutVideoFn)(EncoderInstance *, uint32_t, uint32_t, int32_t, const void *);
typedef int32_t(QUARV_CALL *FlushFn)(EncoderInstance *);
typedef uint64_t(QUARV_CALL *CloseFn)(EncoderInstance *, int32_t);
typedef uint32_t(QUARV_CALL *TimerFn)(void);
typedef void(QUARV_CALL *AbortFn)(EncoderInstance *);
typedef int32_t (*SetMaxCpusFn)(int32_t);
typedef int32_t(QUARV_CALL *SetSpeedFn)(EncoderInstance *, int32_t);
typedef uint32_t(QUARV_CALL *MixFn)(const char *, const char *, uint32_t, uint32_t, uint32_t, int32_t, uint32_t,
                                    const AudioTrackDesc *, ProgressCallback);

/* Incremented by each failed Check; a nonzero count both aborts the run after resolving and sets
   exit status 1. */
static int failures = 0;

static void Check(int ok, const char *what) {
    printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    if (!ok) ++failures;
}

static FARPROC Resolve(HMODULE dll, const char *name) {
    FARPROC p = GetProcAddress(dll, name);
    Check(p != NULL, name);
    return p;
}

static int QUARV_CALL Progress(int code, void *status, const char *text) {
    (void)status;
    printf("callback %d: %s\n", code, text);
    return 0;
}

int main(void) {
    HMODULE dll = LoadLibraryA("quarvmake.dll");
    Check(dll != NULL, "LoadLibrary quarvmake.dll");
    if (!dll) return 1;
    /* Each name must match the export exactly, e.g. PutVideo's five four-byte arguments give @20. */
    MakeFn make = (MakeFn)(void *)Resolve(dll, "_QuarvMake@52");
    PutVideoFn put = (PutVideoFn)(void *)Resolve(dll, "_QuarvMakePutVideo@20");
    FlushFn flush = (FlushFn)(void *)Resolve(dll, "_QuarvMakeFlush@4");
    CloseFn close = (CloseFn)(void *)Resolve(dll, "_QuarvMakeClose@8");
    TimerFn timer = (TimerFn)(void *)Resolve(dll, "_OzmTimerRead@0");
    AbortFn abortFn = (AbortFn)(void *)Resolve(dll, "_QuarvMakeAbort@4");
    SetMaxCpusFn setMax = (SetMaxCpusFn)(void *)Resolve(dll, "QuarvMakeSetMaxCPUs");
    MixFn mix = (MixFn)(void *)Resolve(dll, "_QuarvMix@36");
    SetSpeedFn setSpeed = (SetSpeedFn)(void *)Resolve(dll, "_QuarvMakeSetSpeed@8");
    /* Stop here so no null function pointer is ever called below. */
    if (failures) return 1;

    /* On 64-bit the first clause is true, so the size is only enforced for 32-bit builds. */
    Check(sizeof(void *) != 4 || sizeof(AudioTrackDesc) == 28, "AudioTrackDesc is 28 bytes on 32-bit");
    /* Passing 0 is expected to read the limit without setting it; the answer must lie in 1..32. */
    int32_t before = setMax(0);
    Check(before >= 1 && before <= 32, "QuarvMakeSetMaxCPUs reads the limit");
    uint32_t t0 = timer();
    Sleep(30);
    /* The 30 ms sleep must move the timer by at least 20, leaving slack for coarse ticks. */
    Check(timer() - t0 >= 20, "OzmTimerRead advances");

    AudioTrackDesc track = {1, 22050, 16, 2, 40, NULL, NULL};
    static uint32_t pixels[32 * 24];
    EncoderInstance *e = make("smoke.qvx", 32 * 4, 32, 24, 2, 0, 0, 60, 2, 1, &track, 2, Progress);
    Check(e != NULL, "QuarvMake");
    if (!e) return 1;
    /* The instance pointer is read directly as its status block, so that block must sit at its
       start. */
    EncoderStatus *status = (EncoderStatus *)e;
    Check(status->rateNum == 30 && status->rateDen == 1, "status block: rate reduced to 30/1");
    Check(strcmp(status->tempName, "smoke.qvx.tmp") == 0, "status block: temporary name");
    /* 99 lies beyond the speed levels and must come back clamped. */
    Check(setSpeed(e, 99) == QUARVMAKE_FASTEST_SPEED, "QuarvMakeSetSpeed clamps to the fastest level");
    memset(pixels, 0x80, sizeof pixels);
    put(e, 1000, 4000, 1, pixels);
    Check(flush(e) == 1, "QuarvMakeFlush");
    /* A null instance must be ignored; encoding of e carries on below. */
    abortFn(NULL);
    /* The second frame completes the promise: both are compressed. */
    put(e, 1000, 4000, 0, pixels);
    Check(status->framesWritten == 2, "both frames written");
    /* The 64-bit size is printed and compared through its low 32 bits only. */
    uint64_t size = close(e, 0);
    WIN32_FILE_ATTRIBUTE_DATA written;
    printf("output size %u\n", (unsigned)size);
    /* The file must exceed 44 + 12 + 12 = 68 bytes. */
    Check(GetFileAttributesExA("smoke.qvx", GetFileExInfoStandard, &written) && written.nFileSizeLow == size &&
              size > 44 + 12 + 4 * 3,
          "QuarvMakeClose returns the size of the file it renamed into place");
    Check(GetFileAttributesA("smoke.qvx.tmp") == INVALID_FILE_ATTRIBUTES, "temporary file gone");
    /* Removing the one track: the returned size is the mixed file's. */
    AudioTrackDesc removal = {1, 0, 0, 0, 0, NULL, NULL};
    Check(mix("smoke.qvx", "mixed.qvx", 0, 0, 0, 0, 0, &removal, Progress) == 0, "QuarvMix of no tracks");
    uint32_t mixed = mix("smoke.qvx", "mixed.qvx", 0, 0, 0, 0, 1, &removal, Progress);
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    Check(mixed > 44 && GetFileAttributesExA("mixed.qvx", GetFileExInfoStandard, &attributes) &&
              attributes.nFileSizeLow == mixed,
          "QuarvMix removes a track");
    /* Cleanup happens only on this path; early returns leave the files behind. */
    DeleteFileA("mixed.qvx");
    DeleteFileA("smoke.qvx");
    FreeLibrary(dll);
    printf("%d failed\n", failures);
    return failures ? 1 : 0;
}
