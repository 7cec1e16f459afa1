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
 * instance.
 */
#ifndef QUARVMAKE_H
#define QUARVMAKE_H

#include <stdint.h>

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

/* code: MSG_PROGRESS or MSG_ERROR; status: the EncoderStatus of the instance
 * (or a MixStatus from QuarvMix, or null where a message says so); text: a
 * NUL-terminated message, valid only during the call. */
typedef int(QUARV_CALL *ProgressCallback)(int code, void *status, const char *text);

/* Fills buffer with up to bytes of interleaved little-endian 16-bit PCM and
 * returns the bytes delivered; fewer than asked means the source has ended. */
typedef uint32_t(QUARV_CALL *AudioSourceCallback)(void *status, void *userData, void *buffer,
                                                   uint32_t bytes);

typedef struct AudioTrackDesc { /* 28 bytes on 32-bit targets */
    uint32_t trackId;           /* any value; written to the file, QuarvMix matches tracks by it */
    uint32_t sampleRate;        /* Hz, below 65536 */
    uint32_t bitsPerSample;     /* 8 or 16: marks the file only, the source always gives 16-bit PCM */
    uint32_t channels;          /* 1 or 2 */
    uint32_t compression;       /* % 100: level 0..99 (higher compresses more); < 100 DCT coder, >= 100 real-FFT coder */
    void *userData;             /* passed back to source, not owned */
    AudioSourceCallback source; /* in QuarvMix, null removes the track with this id */
} AudioTrackDesc;

/* The first fields of every EncoderInstance, in this order. */
typedef struct EncoderStatus {
    uint32_t errorFlag;     /* nonzero once a frame failed or a write fell short: the output is discarded at close */
    uint32_t totalFrames;   /* frames promised to QuarvMake; capacity of the frame index */
    uint32_t framesWritten; /* frame records in the output so far */
    uint32_t outputSize;    /* low 32 bits of the current output size in bytes */
    int32_t currentFrame;   /* frame being compressed during "Compressing"; -1 during plane stages */
    char outputName[256];
    char tempName[256];     /* outputName followed by ".tmp" */
    uint32_t width, height;
    uint32_t rateNum, rateDen; /* reduced to lowest terms */
    uint32_t formatFlags;      /* FLAG_GRAYSCALE, FLAG_ALPHA */
} EncoderStatus;

/* Status block QuarvMix hands to its callback. */
typedef struct MixStatus {
    uint32_t currentFrame;
    uint32_t outputPosition;
    uint32_t inputSize;
    uint32_t width, height;
    void *changedTrack;
    uint32_t frameCount;
    uint32_t rateNum, rateDen;
} MixStatus;

typedef struct EncoderInstance EncoderInstance; /* opaque; castable to EncoderStatus* */

/* Opens an encoder instance writing outputName (copied; at most 251 bytes so
 * that the ".tmp" name fits). pitch: signed byte distance between pixel rows
 * of the frames given to QuarvMakePutVideo. width, height: 1..4032 pixels for
 * the luma plane (wider planes cannot be coded). totalFrames: frames that will
 * be handed in. keyInterval: force a key frame after this many frames without
 * one, 0 never. formatCode: % 100 scaling mode, (/ 100) % 10 nonzero
 * greyscale, / 1000 nonzero alpha. rateNum / rateDen: frames per second, not
 * both 0. tracks: trackCount descriptors, read during this call and kept by
 * value. lookAhead: clamped to 2..64. progress: may be null.
 * Returns the instance, or null after sending the reason with MSG_ERROR:
 * "Couldn't create temporary file. ...", "Out of memory!", or a refusal of
 * arguments that cannot be encoded. */
QUARV_API EncoderInstance *QUARV_CALL QuarvMake(const char *outputName, int32_t pitch, uint32_t width,
                                                uint32_t height, uint32_t totalFrames,
                                                int32_t keyInterval, uint32_t formatCode,
                                                uint32_t rateNum, uint32_t rateDen,
                                                uint32_t trackCount, const AudioTrackDesc *tracks,
                                                int32_t lookAhead, ProgressCallback progress);

/* Hands in the next frame: pixels points at the top row of width x height
 * 32-bit pixels (byte 0 blue, 1 green, 2 red, 3 alpha), rows pitch bytes
 * apart; read during the call only. targetBytes: the size this frame should
 * take; maxBytes: the size it must not exceed; keyFrame nonzero requests a key
 * frame. Ignored for a null instance, once all frames are written, after a
 * cancel or abort, or once the error flag is set. */
QUARV_API void QUARV_CALL QuarvMakePutVideo(EncoderInstance *e, uint32_t targetBytes, uint32_t maxBytes,
                                            int32_t keyFrame, const void *pixels);

/* Rewrites header, track table and index and forces the file to disk.
 * Returns 1 when done, 0 when the stream was busy for 250 ms (or e is null).
 * May be called from another thread while frames are handed in. */
QUARV_API int32_t QUARV_CALL QuarvMakeFlush(EncoderInstance *e);

/* Compresses what is still queued, writes the final header and index and
 * renames the temporary file onto the output name; discard nonzero (or a
 * failed instance) deletes it instead. Frees the instance. Returns the output
 * size in bytes, 0 for a null instance or when the output could not be
 * completed. */
QUARV_API uint64_t QUARV_CALL QuarvMakeClose(EncoderInstance *e, int32_t discard);

/* Stores the abort value 2 in the cancel state: the current frame is
 * abandoned at its next progress report and the output is discarded at
 * close. Safe from the progress callback and from another thread. */
QUARV_API void QUARV_CALL QuarvMakeAbort(EncoderInstance *e);

/* Rewrites the Quarv file inputName into outputName (which may be the same
 * name) with different audio, copying the video and every untouched audio
 * track byte for byte. startOffset: byte offset of the Quarv header inside
 * inputName (a video inside another file). rateNum / rateDen: a new frame
 * rate when both are nonzero. audioStart: n > 0 starts new and replaced
 * tracks after n - 1 frames of silence, n < 0 after -n milliseconds, 0 at
 * once. tracks: trackCount descriptors, read during the call: a descriptor
 * with a source replaces the input track of its id or, when no input track
 * has it, is appended; one without a source removes the track of its id.
 * The result is written under outputName followed by ".tmp" and renamed
 * when complete. Status pointers given to progress and to the sources are
 * a MixStatus, valid during the call only.
 * Returns the output size (low 32 bits, also after a cancel, when the
 * output is deleted), or 0 when trackCount is 0 or after sending the reason
 * with MSG_ERROR (input missing, not a Quarv file or damaged, temporary file
 * not creatable, a short write, a failed rename). */
QUARV_API uint32_t QUARV_CALL QuarvMix(const char *inputName, const char *outputName, uint32_t startOffset,
                                       uint32_t rateNum, uint32_t rateDen, int32_t audioStart,
                                       uint32_t trackCount, const AudioTrackDesc *tracks,
                                       ProgressCallback progress);

/* Sets the process-wide thread limit to count when it is 1..32; returns the
 * limit as it was before. Any other count only reads it. */
QUARV_API int32_t QuarvMakeSetMaxCPUs(int32_t count);

/* Milliseconds since the first call (which returns 0); never decreases. */
QUARV_API uint32_t QUARV_CALL OzmTimerRead(void);

#ifdef __cplusplus
}
#endif

#endif /* QUARVMAKE_H */
