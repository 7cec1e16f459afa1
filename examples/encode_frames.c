/*
 * encode_frames — compresses a generated clip with one audio track into a
 * Quarv file through quarvmake.h.
 *
 *   encode_frames OUTPUT.qvx [FRAMES]
 *
 * The pictures are a drifting colour gradient with a bouncing square, the
 * sound a stereo triangle tone. The library's progress messages drive a
 * progress line; Ctrl-C makes the callback ask for a stop, after which the
 * library finishes the frame in hand and QuarvMakeClose completes a shorter,
 * valid file (exit status 130).
 *
 * Build against an installed toolkit:
 *   cc encode_frames.c $(pkg-config --cflags --libs quarvmake)
 */
#include <quarvmake.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>

enum { WIDTH = 160, HEIGHT = 120, FPS = 30, SAMPLE_RATE = 22050, CHANNELS = 2 };
enum { DATA_RATE = 300000 /* bytes per second */, KEY_INTERVAL = 2 * FPS, LOOK_AHEAD = 8 };

/* Set by the signal handler, read by the progress callback: the only thing a
 * handler may safely do is store to a sig_atomic_t. */
static volatile sig_atomic_t interrupted = 0;

/* Frames the library has begun. Each one begun is finished and written, the
 * one during which a stop is asked for included, so after the close this is
 * the file's frame count. */
static uint32_t frames_begun = 0;

static void OnInterrupt(int signal_number) {
    (void)signal_number;
    interrupted = 1;
}

/* Progress callback. The library calls it on the thread that called
 * QuarvMakePutVideo or QuarvMakeClose. "Compressing" comes once per frame
 * with the frame's number in the status block; the plane stages that follow
 * have currentFrame -1 and are not shown. */
static int QUARV_CALL Progress(int code, void *status, const char *text) {
    if (code == MSG_ERROR) {
        fprintf(stderr, "\nquarvmake: %s\n", text);
        return 0;
    }
    const EncoderStatus *s = (const EncoderStatus *)status;
    if (s && s->currentFrame >= 0) {
        frames_begun = (uint32_t)s->currentFrame + 1;
        fprintf(stderr, "\r%s frame %d of %u, %u bytes so far", text, s->currentFrame + 1, (unsigned)s->totalFrames,
                (unsigned)s->outputSize);
    }
    return interrupted; /* nonzero: stop after this frame */
}

/* The tone's state: how many sample frames it still has and where the wave is. */
typedef struct Tone {
    uint32_t samplesLeft;
    uint32_t phase;
} Tone;

/* Audio source: fills buffer with interleaved 16-bit little-endian stereo PCM.
 * Delivering fewer bytes than asked tells the library the sound has ended. */
static uint32_t QUARV_CALL ToneSource(void *status, void *userData, void *buffer, uint32_t bytes) {
    (void)status;
    Tone *tone = (Tone *)userData;
    unsigned char *out = (unsigned char *)buffer;
    uint32_t frames = bytes / (2 * CHANNELS);
    if (frames > tone->samplesLeft) frames = tone->samplesLeft;
    for (uint32_t i = 0; i < frames; ++i) {
        /* A triangle wave of 441 Hz: 50 samples per period at 22050 Hz. */
        uint32_t step = tone->phase++ % 50;
        int value = (step < 25 ? (int)step : 50 - (int)step) * 1000 - 12500;
        for (int c = 0; c < CHANNELS; ++c) {
            int sample = c == 0 ? value : value / 2; /* right channel quieter */
            out[0] = (unsigned char)(sample & 0xFF);
            out[1] = (unsigned char)((sample >> 8) & 0xFF);
            out += 2;
        }
    }
    tone->samplesLeft -= frames;
    return frames * 2 * CHANNELS;
}

/* Frame n of the clip as 32-bit pixels: byte 0 blue, 1 green, 2 red, 3 alpha. */
static void DrawFrame(unsigned char *pixels, uint32_t n) {
    int boxX = (int)(n * 3 % (2 * (WIDTH - 24))), boxY = (int)(n * 2 % (2 * (HEIGHT - 24)));
    if (boxX >= WIDTH - 24) boxX = 2 * (WIDTH - 24) - boxX;
    if (boxY >= HEIGHT - 24) boxY = 2 * (HEIGHT - 24) - boxY;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            unsigned char *p = pixels + ((size_t)y * WIDTH + (size_t)x) * 4;
            int inBox = x >= boxX && x < boxX + 24 && y >= boxY && y < boxY + 24;
            p[0] = (unsigned char)(inBox ? 255 : (x * 255 / WIDTH + n) & 0xFF);
            p[1] = (unsigned char)(inBox ? 255 : (y * 255 / HEIGHT) & 0xFF);
            p[2] = (unsigned char)(inBox ? 40 : ((x + y) / 2 + 2 * n) & 0xFF);
            p[3] = 255;
        }
    }
}

int main(int argc, char **argv) {
    if (argc < 2 || argc > 3) {
        fprintf(stderr, "usage: %s OUTPUT.qvx [FRAMES]\n", argv[0]);
        return 2;
    }
    uint32_t frames = argc == 3 ? (uint32_t)strtoul(argv[2], NULL, 10) : 90;
    static unsigned char pixels[WIDTH * HEIGHT * 4];
    Tone tone = {(uint32_t)((uint64_t)frames * SAMPLE_RATE / FPS), 0};
    /* id 1, 22050 Hz, 16 bits, stereo, level 4 of the DCT coder. The array is
     * read during QuarvMake; tone must live until QuarvMakeClose returns. */
    AudioTrackDesc track = {1, SAMPLE_RATE, 16, CHANNELS, 4, &tone, ToneSource};

    signal(SIGINT, OnInterrupt);
    EncoderInstance *e =
        QuarvMake(argv[1], WIDTH * 4, WIDTH, HEIGHT, frames, KEY_INTERVAL, 0, FPS, 1, 1, &track, LOOK_AHEAD, Progress);
    if (!e) return 1; /* the reason went to Progress */

    const EncoderStatus *status = (const EncoderStatus *)e;
    uint32_t target = DATA_RATE / FPS;
    for (uint32_t n = 0; n < frames && !interrupted; ++n) {
        DrawFrame(pixels, n);
        QuarvMakePutVideo(e, target, 3 * target, 0, pixels);
        if (status->errorFlag) break;
    }
    /* A signal after the last frame's progress report reaches the library
     * only at the close, which then finishes one more frame: the file's count
     * is known once the close has returned. */
    int failed = status->errorFlag != 0;
    uint64_t size = QuarvMakeClose(e, 0);
    uint32_t written = frames_begun;
    fprintf(stderr, "\n");
    if (failed || size == 0) {
        fprintf(stderr, "%s was not written\n", argv[1]);
        return 1;
    }
    printf("%s: %u of %u frames, %llu bytes%s\n", argv[1], (unsigned)written, (unsigned)frames,
           (unsigned long long)size, interrupted ? " (interrupted)" : "");
    return interrupted ? 130 : 0;
}
