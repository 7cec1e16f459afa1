/*
 * quarvmake — encoder library for Quarv video files (.qvx).
 *
 * A caller opens an encoder instance with QuarvMake, hands in frames one at a
 * time with QuarvMakePutVideo, may make the growing file consistent on disk
 * with QuarvMakeFlush, and finishes with QuarvMakeClose. Output is written
 * under the output name followed by ".tmp" and renamed onto the output name
 * only when it is complete.
 *
 * On 32-bit Windows every function except QuarvMakeSetMaxCPUs is __stdcall and
 * exported under its decorated name (_QuarvMake@52 ...); QuarvMakeSetMaxCPUs is
 * cdecl and undecorated. Callbacks are __stdcall there too. Elsewhere
 * QUARV_CALL is empty and the names are plain.
 *
 * Threads: instances are created and closed by one thread at a time (the
 * allocator and the thread limit are process-wide). While one thread hands in
 * frames, another may call QuarvMakeFlush or QuarvMakeAbort on the same
 * instance. The library starts worker threads only inside the analysis of a
 * frame and waits for them before the call returns; callbacks always run on
 * the thread that made the call (QuarvMake, QuarvMakePutVideo, QuarvMakeClose
 * or QuarvMix), never on a worker.
 *
 * Messages: everything the library has to say goes through the caller's
 * ProgressCallback. MSG_PROGRESS texts:
 *   "Compressing"                   before each frame; EncoderStatus.currentFrame
 *                                   is the frame's number (from 0)
 *   "Compressing Y plane" (Cr, Cb, alpha), "Compressing Y high-plane"
 *   (Cr, alpha), "Encoding Y plane" (Cr, Cb, alpha)
 *                                   the stages of a frame; currentFrame is -1
 *   "" (empty)                      QuarvMix, before each frame it copies
 * MSG_ERROR texts are sentences meant for the user, listed at the functions
 * that send them. With a null callback nothing is reported and nothing can be
 * cancelled through it.
 *
 * Linking: pkg-config --cflags --libs quarvmake, or in CMake
 * find_package(quarvmake CONFIG REQUIRED) and quarvmake::quarvmake.
 */
#ifndef QUARVMAKE_H
#define QUARVMAKE_H

#include <stdint.h>

/* The library's version, "major.minor.patch": the Ozm Video Tools release it
 * comes from. */
#define QUARVMAKE_VERSION "0.1.0"

#ifdef _WIN32
#define QUARV_CALL __stdcall
#else
#define QUARV_CALL
#endif

#if defined(QUARVMAKE_BUILDING) && !defined(_WIN32)
#define QUARV_API __attribute__((visibility("default")))
#else
#define QUARV_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Progress callback codes. */
#define MSG_PROGRESS 1 /* nonzero return cancels: the current frame is finished, no later one is compressed */
#define MSG_ERROR 2    /* return value ignored */

/* Format flags of EncoderStatus.formatFlags and the file header. */
#define FLAG_GRAYSCALE 0x20000u /* no chroma planes are coded */
#define FLAG_ALPHA 0x100000u    /* an alpha plane is coded */

/* code: MSG_PROGRESS or MSG_ERROR. status: the EncoderStatus of the instance
 * (a MixStatus from QuarvMix; null with "Out of memory!"; a provisional
 * status block valid during the call, zero but for the file names, with the
 * refusals of QuarvMake), owned by the library and only to be read, except
 * that the callback may pass the instance to QuarvMakeAbort. text: a
 * NUL-terminated message, owned by the library and valid only during the
 * call. The return value counts for MSG_PROGRESS only: nonzero asks to stop.
 * Runs on the thread that called into the library; it must not call
 * QuarvMakePutVideo, QuarvMakeClose or QuarvMix itself. */
typedef int(QUARV_CALL *ProgressCallback)(int code, void *status, const char *text);

/* Fills buffer (owned by the library, bytes long, valid during the call) with
 * up to bytes of interleaved little-endian 16-bit PCM of the track's
 * channels and returns the bytes delivered; fewer than asked means the
 * source has ended, and it is not asked again. status: the EncoderStatus (or
 * MixStatus) of the call in progress; userData: the descriptor's userData.
 * Called on the thread that hands in frames (or runs QuarvMix), as each
 * frame's audio packet is written: the sound runs up to about 0.75 s ahead
 * of the pictures. */
typedef uint32_t(QUARV_CALL *AudioSourceCallback)(void *status, void *userData, void *buffer, uint32_t bytes);

/* One audio track. The library reads the array during QuarvMake or QuarvMix
 * and keeps what it needs by value; userData, and whatever the source reads,
 * must stay valid until QuarvMakeClose (or QuarvMix) returns. */
typedef struct AudioTrackDesc { /* 28 bytes on 32-bit targets */
    uint32_t trackId;           /* any value; written to the file, QuarvMix matches tracks by it */
    uint32_t sampleRate;        /* Hz, below 65536 */
    uint32_t bitsPerSample;     /* 8 or 16: marks the file only, the source always gives 16-bit PCM */
    uint32_t channels;          /* 1 or 2 */
    uint32_t compression; /* % 100: level 0..99 (higher compresses more); < 100 DCT coder, >= 100 real-FFT coder */
    void *userData;       /* passed back to source, not owned */
    AudioSourceCallback source; /* in QuarvMix, null removes the track with this id */
} AudioTrackDesc;

/* The first fields of every EncoderInstance, in this order. The callback may
 * read them during a message; the thread that owns the instance may read
 * them between calls. They are the library's: never write them. */
typedef struct EncoderStatus {
    uint32_t errorFlag;     /* nonzero once a frame failed or a write fell short: the output is discarded at close */
    uint32_t totalFrames;   /* frames promised to QuarvMake; capacity of the frame index */
    uint32_t framesWritten; /* frame records in the output so far */
    uint32_t outputSize;    /* low 32 bits of the current output size in bytes */
    int32_t currentFrame;   /* frame being compressed during "Compressing"; -1 during plane stages */
    char outputName[256];
    char tempName[256]; /* outputName followed by ".tmp" */
    uint32_t width, height;
    uint32_t rateNum, rateDen; /* reduced to lowest terms */
    uint32_t formatFlags;      /* FLAG_GRAYSCALE, FLAG_ALPHA */
} EncoderStatus;

/* Status block QuarvMix hands to its callbacks; read-only, valid during the
 * call. */
typedef struct MixStatus {
    uint32_t currentFrame;     /* frame being copied, from 0 */
    uint32_t outputPosition;   /* low 32 bits of the output's size before this frame */
    uint32_t inputSize;        /* low 32 bits of the input file's size */
    uint32_t width, height;    /* of the video, pixels */
    void *changedTrack;        /* the library's state of the first new or replaced track; opaque */
    uint32_t frameCount;       /* frames in the input */
    uint32_t rateNum, rateDen; /* the output's frame rate (the forced one when given) */
} MixStatus;

typedef struct EncoderInstance EncoderInstance; /* opaque; castable to EncoderStatus* */

/* Opens an encoder instance and creates outputName + ".tmp" with a header of
 * 0 frames (readable at once).
 *   outputName  the final name; copied. At most 251 bytes, so that the
 *               ".tmp" name fits in 255.
 *   pitch       signed byte distance between the starts of two pixel rows of
 *               the frames given to QuarvMakePutVideo (negative: bottom-up).
 *   width, height  pixels: width 1..4032 (a plane's colour count has 15
 *               bits), height 1 or more. A width or height of 0 is refused
 *               before any file exists, with "Quarv can't encode frames of
 *               width or height 0."; other sizes whose buffers cannot be had
 *               fail as "Out of memory!".
 *   totalFrames frames that will be handed in; 0 gives a file without frames.
 *   keyInterval a key frame is forced after this many frames without one;
 *               0 never forces one (the first frame is always key).
 *   formatCode  decimal digits: % 100 the scaling mode 0..15 recorded for the
 *               player (the header holds four bits: 16..99 keep only their
 *               low four bits, so 17 records 1), (/ 100) % 10 nonzero
 *               greyscale (no chroma planes),
 *               / 1000 nonzero an alpha plane from byte 3 of the pixels.
 *   rateNum, rateDen  frames per second = rateNum / rateDen, both above 0;
 *               stored reduced to lowest terms.
 *   trackCount, tracks  0 or more audio tracks; read during this call only
 *               (see AudioTrackDesc for what must live longer). Each needs
 *               1 or 2 channels, 8 or 16 bits, 1..65535 Hz.
 *   lookAhead   frames queued for the data-rate control, clamped to 2..64;
 *               the pixels of that many frames are held in the instance.
 *   progress    ProgressCallback, or null.
 * Returns the instance, owned by the caller until QuarvMakeClose; or null,
 * leaving no file, after sending the reason with MSG_ERROR:
 *   "Quarv can't use this output file name: ..." (null or too long),
 *   "Quarv can't encode this frame rate: ...", "Quarv can't encode frames
 *   of width or height 0.", "Quarv can't encode frames wider than 4032
 *   pixels.", "Quarv can't encode this audio track: ...",
 *   "Couldn't create temporary file.\n\nSome possible reasons ...",
 *   "Out of memory!" (status null).
 * Thread: one at a time with QuarvMakeClose and QuarvMix of any instance. */
QUARV_API EncoderInstance *QUARV_CALL QuarvMake(const char *outputName, int32_t pitch, uint32_t width, uint32_t height,
                                                uint32_t totalFrames, int32_t keyInterval, uint32_t formatCode,
                                                uint32_t rateNum, uint32_t rateDen, uint32_t trackCount,
                                                const AudioTrackDesc *tracks, int32_t lookAhead,
                                                ProgressCallback progress);

/* Hands in the next frame.
 *   e           the instance; null is ignored.
 *   targetBytes the size this frame should take in the file, audio included;
 *               the data-rate control evens it out over the look-ahead.
 *   maxBytes    the size the frame's video must not exceed.
 *   keyFrame    nonzero requests a key frame (a frame decodable alone).
 *   pixels      the top row of width x height 32-bit pixels (byte 0 blue,
 *               1 green, 2 red, 3 alpha), rows pitch bytes apart; copied
 *               during the call, so the buffer may be reused at once. Null
 *               is ignored.
 * Nothing is compressed until the queue holds lookAhead frames; from then on
 * each call compresses the oldest queued frame, and the call that hands in
 * the last promised frame compresses all of them. The callback receives the
 * progress messages and the audio sources are asked for their sound during
 * the call. Ignored once all frames are written, after a stop request or
 * QuarvMakeAbort, and once EncoderStatus.errorFlag is set (a frame failed or
 * a write fell short; the output will be discarded at close).
 * Thread: the instance's frame thread; QuarvMakeFlush and QuarvMakeAbort may
 * run on others meanwhile. */
QUARV_API void QUARV_CALL QuarvMakePutVideo(EncoderInstance *e, uint32_t targetBytes, uint32_t maxBytes,
                                            int32_t keyFrame, const void *pixels);

/* Rewrites header, track table and index of the temporary file and forces it
 * to disk, so that a reader sees every frame written so far. Returns 1 when
 * done; 0 for a null instance, or when the frame thread held the file for
 * 250 ms (try again later). Sends no messages.
 * Thread: any, also while another thread is inside QuarvMakePutVideo; not
 * concurrently with QuarvMakeClose of the same instance. */
QUARV_API int32_t QUARV_CALL QuarvMakeFlush(EncoderInstance *e);

/* Finishes the file and frees the instance (e is invalid afterwards).
 * Unless stopped, compresses what is still queued (with progress messages);
 * after a stop request the queued frames are dropped and the file ends with
 * the frames written. Then writes the final header and index and moves the
 * temporary file onto the output name, replacing an older file of that name.
 *   discard  nonzero deletes the temporary file instead; so does an instance
 *            whose errorFlag is set or that was aborted mid-frame.
 * Returns the size of the file in bytes. With discard nonzero that is the
 * size the temporary file had when it was deleted (nothing is under the
 * output name); 0 for a null instance, an instance whose errorFlag is set
 * (its output is discarded whatever discard says) or a write that fell
 * short. MSG_ERROR texts:
 *   "Quarv couldn't write the whole output file (is the disk full?), so it
 *   was discarded: '<temporary name>'."
 *   "Quarv couldn't overwrite, '<output>', so the new Quarv file is called:
 *   '<temporary name>'." (the file is complete under that name, and the size
 *   is returned)
 *   "Quarv couldn't rename the temporary file." (likewise)
 * Thread: the frame thread, once no other thread uses the instance; one at a
 * time with QuarvMake and QuarvMix. */
QUARV_API uint64_t QUARV_CALL QuarvMakeClose(EncoderInstance *e, int32_t discard);

/* Stores the abort value 2 in the cancel state: no further frame is
 * compressed, and a frame being compressed is abandoned at its next plane
 * stage, which fails the instance, so that QuarvMakeClose discards the
 * output (returning 0). Stored while no frame is in progress, it only stops
 * like a nonzero return to a progress message: close keeps the frames
 * written; pass discard to QuarvMakeClose to drop them. A null instance is
 * ignored. Sends no messages.
 * Thread: any, the progress callback included; e must not have been closed. */
QUARV_API void QUARV_CALL QuarvMakeAbort(EncoderInstance *e);

/* Rewrites the Quarv file inputName into outputName with different audio,
 * copying the video and every untouched audio track byte for byte.
 *   inputName   the Quarv file, or a file holding one at startOffset.
 *   outputName  the result; may equal inputName, which is replaced only once
 *               the mix is complete. At most 251 bytes.
 *   startOffset byte offset of the Quarv header inside inputName (a video
 *               inside another file); 0 for a plain file.
 *   rateNum, rateDen  a new frame rate when both are nonzero; otherwise the
 *               input's.
 *   audioStart  n > 0 starts new and replaced tracks after n - 1 frames of
 *               silence, n < 0 after -n milliseconds, 0 at once.
 *   trackCount, tracks  1 or more descriptors, read during the call: one
 *               with a source replaces the input track of its id or, when no
 *               input track has it, is appended; one without a source
 *               removes the track of its id. Sources run during the call.
 *   progress    ProgressCallback or null; MSG_PROGRESS "" before each frame,
 *               where nonzero stops the mix and deletes the output.
 * Status pointers given to progress and to the sources are a MixStatus.
 * Returns the output size in bytes (low 32 bits; also after a stop, although
 * the output is then deleted); 0 when trackCount is 0 (nothing happens), or
 * after sending the reason with MSG_ERROR, in which case the input and any
 * older outputName are untouched:
 *   "Couldn't open input Quarv file.", "Input file isn't a Quarv file.",
 *   "Input file holds no Quarv file at the given offset: ...",
 *   "Input Quarv file is damaged: ..." (truncated, header, frame rate, index,
 *   frame size, an audio block of frame N),
 *   "Quarv can't use this output file name: ...", "Quarv can't encode this
 *   audio track: ...", "Quarv can't mix into '<output>': its temporary file
 *   would overwrite the input '<input>'.",
 *   "Couldn't create temporary file.\n\nSome possible reasons ...",
 *   "Out of memory!" (status null),
 *   "The mixed Quarv file would grow past 4 GB, ...",
 *   "Quarv couldn't write the whole output file (is the disk full?), so it
 *   was discarded: '<temporary name>'.",
 *   "Quarv couldn't overwrite, '<output>', so the new Quarv file is called:
 *   '<temporary name>'.", "Quarv couldn't rename the temporary file."
 * Thread: one at a time with QuarvMake, QuarvMakeClose and other QuarvMix
 * calls. */
QUARV_API uint32_t QUARV_CALL QuarvMix(const char *inputName, const char *outputName, uint32_t startOffset,
                                       uint32_t rateNum, uint32_t rateDen, int32_t audioStart, uint32_t trackCount,
                                       const AudioTrackDesc *tracks, ProgressCallback progress);

/* Sets the process-wide limit of threads one frame's analysis may use to
 * count when it is 1..32; returns the limit as it was before (the processor
 * count until first changed). Any other count only reads it. cdecl, and
 * exported undecorated on 32-bit Windows. Sends no messages.
 * Thread: not while any instance is compressing or QuarvMix runs. */
QUARV_API int32_t QuarvMakeSetMaxCPUs(int32_t count);

/* The fastest speed level QuarvMakeSetSpeed takes. */
#define QUARVMAKE_FASTEST_SPEED 3

/* Sets how much of the analysis the instance's frames go through, from the
 * next frame it compresses on (frames waiting in the look-ahead included).
 * Level 0, the default, is the full analysis: its files are the same, byte
 * for byte, as those of a library without levels. Each higher level leaves
 * out more, trading a little quality at the same data rate for speed:
 *   1  motion search within 8 pixels (instead of 15); run blocks tried at
 *      thresholds at least 16 apart; every second quantiser of the
 *      transform blocks; residue blocks of at most 32 events; off key
 *      frames, a block whose motion prediction is within a SAD of 512
 *      (8 per pixel) tries no fill, pattern, run or intra block
 *   2  as 1, with run thresholds at least 32 apart, no residue blocks, and
 *      scaled 16x16 areas tried only as fill (the median of the
 *      half-resolution image), intra and raw
 *   3  as 2, with every fourth quantiser and the motion prediction trusted
 *      within a SAD of 768 (12 per pixel)
 * Files of every level are ordinary Quarv files: any decoder shows them.
 * A level below 0 is taken as 0, one above QUARVMAKE_FASTEST_SPEED as
 * QUARVMAKE_FASTEST_SPEED. Returns the level now in force; with a null
 * instance, -1. Sends no messages.
 * Thread: the thread that hands in frames, between its calls. */
QUARV_API int32_t QUARV_CALL QuarvMakeSetSpeed(EncoderInstance *e, int32_t level);

/* Milliseconds since the first call in the process (which returns 0); never
 * decreases, and wraps after about 49 days. Thread: any. */
QUARV_API uint32_t QUARV_CALL OzmTimerRead(void);

#ifdef __cplusplus
}
#endif

#endif /* QUARVMAKE_H */
