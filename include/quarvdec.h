/*
 * quarvdec — reader and decoder of Quarv video files (.qvx).
 *
 * Open a file (QvxOpenFile) or bytes already in memory (QvxOpenMemory), read
 * what the header, track table and index say (QvxGetInfo, QvxGetTrack,
 * QvxGetFrame), then decode the frames in order with QvxDecodeNextFrame.
 * Frames other than key frames are predicted from the previous frame, so the
 * decoder keeps each plane's last reconstruction; QvxSeekFrame restarts at a
 * frame by decoding from the key frame before it.
 *
 * Every frame record also holds one audio packet per track (QvxGetAudioPacket);
 * QvxDecodeAudio rebuilds its PCM. A track's packets, decoded in frame order
 * and put end to end, are the track's sound from the start of the first
 * frame; the encoder sends the sound up to 0.75 s ahead of the pictures.
 *
 * Damaged or truncated input never makes a call read outside the file's
 * bytes: every failure is a negative status (QVXD_ERR_...) that QvxStatusText
 * turns into a sentence. A decoder whose frame failed stays usable; the next
 * key frame decodes cleanly again.
 *
 * Revisions "QVXf" to "QVXi" are read. Frames are at most 4032 pixels wide and
 * hold at most 4032 x 4032 luma samples.
 *
 * Threads: a decoder is used by one thread at a time (calls on it change its
 * read buffer and references, even the reading ones); separate decoders are
 * independent and may run on separate threads at once. The decoder starts
 * no threads and sends no messages: every function reports through its
 * return value, and QvxStatusText words it.
 *
 * Linking: pkg-config --cflags --libs quarvdec, or in CMake
 * find_package(quarvdec CONFIG REQUIRED) and quarvdec::quarvdec.
 */
#ifndef QUARVDEC_H
#define QUARVDEC_H

#include <stdint.h>

/* The library's version, "major.minor.patch": the Ozm Video Tools release it
 * comes from. */
#define QUARVDEC_VERSION "0.1.0"

#ifdef __cplusplus
extern "C" {
#endif

/* Status codes: 0 success, 1 the end of the frames, negative failures. */
#define QVXD_OK 0
#define QVXD_END 1                      /* no further frame to decode */
#define QVXD_ERR_ARGUMENT (-1)          /* null decoder or output, frame number out of range */
#define QVXD_ERR_OPEN (-2)              /* the file cannot be opened or read */
#define QVXD_ERR_NOT_QUARV (-3)         /* the first bytes are not "QVX" */
#define QVXD_ERR_REVISION (-4)          /* "QVX" of a revision other than f..i */
#define QVXD_ERR_TRUNCATED (-5)         /* the file ends inside the header, table, index or a frame */
#define QVXD_ERR_HEADER (-6)            /* impossible header values (size, rate, frame count) */
#define QVXD_ERR_INDEX (-7)             /* frame index entries out of order or outside the file */
#define QVXD_ERR_FRAME (-8)             /* a frame record's length words do not fit the record */
#define QVXD_ERR_PLANE (-9)             /* a plane's bit stream is damaged */
#define QVXD_ERR_MEMORY (-10)           /* memory for the planes could not be had */
#define QVXD_ERR_NO_PLANE_DECODER (-11) /* this build cannot decode plane bit streams yet */
#define QVXD_ERR_AUDIO (-12)            /* an audio packet is damaged, or its track names no coder */

/* Plane kinds of QvxPicture, in the encoder's order. */
#define QVXD_PLANE_Y 0
#define QVXD_PLANE_CR 1
#define QVXD_PLANE_CB 2
#define QVXD_PLANE_ALPHA 3

/* Video flags of QvxInfo.videoFlags (the file header's word). */
#define QVXD_FLAG_GRAYSCALE 0x20000u
#define QVXD_FLAG_ALPHA 0x100000u

/* Audio flags in QvxTrack.rateAndFlags above the 16-bit sample rate. */
#define QVXD_AUDIO_DCT 0x10000000u
#define QVXD_AUDIO_STEREO 0x20000000u
#define QVXD_AUDIO_16BIT 0x40000000u
#define QVXD_AUDIO_RDFT 0x80000000u

typedef struct QvxDecoder QvxDecoder; /* opaque */

typedef struct QvxInfo {
    char revision;          /* 'f' .. 'i' */
    uint32_t width, height; /* pixels */
    uint32_t rateNum, rateDen;
    uint32_t frameCount;    /* frame records the header declares */
    uint32_t framesPresent; /* of those, records wholly inside the file (less when truncated) */
    uint32_t capacity;      /* frames promised when the file was created */
    uint32_t largestFrame;  /* as the header says, bytes */
    uint32_t videoFlags;    /* QVXD_FLAG_..., bits 28..31 scaling mode */
    uint32_t scalingMode;   /* 0..15 */
    uint32_t trackCount;
    uint64_t fileSize;     /* bytes actually present */
    uint64_t declaredSize; /* header size field + 8 (low 32 bits of the size when written) */
    uint64_t frameDataOffset;
} QvxInfo;

typedef struct QvxTrack {
    uint32_t trackId;
    uint32_t sampleRate;        /* Hz, bits 0..15 of rateAndFlags */
    uint32_t rateAndFlags;      /* QVXD_AUDIO_... */
    uint32_t maxPacketPcmBytes; /* largest PCM byte count of one packet */
    uint32_t channels;          /* 1 or 2 */
    uint32_t bitsPerSample;     /* 8 or 16 as the encoder's caller declared; packets hold 16-bit samples */
} QvxTrack;

typedef struct QvxFrame {
    uint64_t offset; /* of the record in the file */
    uint32_t bytes;  /* record length, audio included */
    int32_t key;     /* nonzero for a key frame */
    int32_t present; /* nonzero when the record lies wholly inside the file */
} QvxFrame;

/* Bytes of one record by part; filled by QvxGetFrameParts, which reads the
 * record's length words. */
typedef struct QvxFrameParts {
    uint32_t audioBytes;  /* all audio blocks, their length words included */
    uint32_t alphaBytes;  /* alpha length word and plane, 0 without alpha */
    uint32_t lumaBytes;   /* luma length word and plane */
    uint32_t chromaBytes; /* Cr and Cb planes together */
} QvxFrameParts;

/* A decoded frame. planes[k] is null for a plane the file does not have
 * (chroma of a greyscale file, alpha without QVXD_FLAG_ALPHA). Every plane is
 * stride[k] bytes per row; width[k] x height[k] samples are the picture (the
 * rest is edge padding). Cr and Cb are half size, rounded up. The pointers
 * stay valid until the next decode, seek or close. */
typedef struct QvxPicture {
    const uint8_t *planes[4]; /* indexed by QVXD_PLANE_... */
    uint32_t stride[4];
    uint32_t width[4], height[4];
    uint32_t frame; /* number of this frame, from 0 */
    int32_t key;
} QvxPicture;

/* Block types of QvxBlockMap: how the encoder coded an 8x8 block of a plane,
 * as the plane's bit stream names them. QvxBlockTypeName names them. */
#define QVXD_BLOCK_SKIP 0    /* the previous frame's block, unchanged */
#define QVXD_BLOCK_SCALED 1  /* part of a 16x16 area coded at half resolution */
#define QVXD_BLOCK_MOTION 2  /* the previous frame's block from elsewhere */
#define QVXD_BLOCK_RUN 3     /* runs of colours along a scan pattern */
#define QVXD_BLOCK_RESIDUE 4 /* a moved block with a per-pixel correction */
#define QVXD_BLOCK_INTRA 5   /* transform of the pixels */
#define QVXD_BLOCK_FILL 6    /* one colour */
#define QVXD_BLOCK_INTER 7   /* a moved block with a transform of the difference */
#define QVXD_BLOCK_PATTERN 8 /* two colours, one bit per pixel */
#define QVXD_BLOCK_RAW 9     /* 64 colours as they are */
#define QVXD_BLOCK_TYPES 10

/* A 16x16 area of a plane coded as one 8x8 block at half resolution, in
 * block units: it starts on an even column and row and is 2 x 2 blocks. */
typedef struct QvxBlockArea {
    uint32_t column, row;   /* its top-left block */
    uint32_t columns, rows; /* blocks it covers */
    uint32_t subType;       /* how its half-resolution block is coded: RUN, INTRA, FILL, PATTERN or RAW */
} QvxBlockArea;

/* The block types of one plane: types[row * stride + column] for columns x
 * rows blocks, each QVXD_BLOCK_...; a scaled area's four blocks hold
 * QVXD_BLOCK_SCALED and the area is listed in areas. */
typedef struct QvxPlaneBlocks {
    const uint8_t *types; /* null for a plane the file does not have */
    uint32_t columns;     /* the plane's width in blocks, rounded up */
    uint32_t rows;
    uint32_t stride;
    const QvxBlockArea *areas; /* areaCount areas in raster order */
    uint32_t areaCount;
} QvxPlaneBlocks;

/* How the encoder coded each 8x8 block of a decoded frame, for analysis. */
typedef struct QvxBlockMap {
    QvxPlaneBlocks planes[4]; /* indexed by QVXD_PLANE_...; Cr and Cb are half size, rounded up */
    uint32_t frame;           /* number of the frame the map belongs to */
} QvxBlockMap;

/* The audio packet of one track in one frame record, as stored. */
typedef struct QvxAudioPacket {
    const uint8_t *data; /* word L, then (L > 0) word D and the coded blocks */
    uint32_t bytes;      /* 4 + L */
    uint32_t pcmBytes;   /* D: PCM bytes the packet decodes to; 0 when the frame has no audio for the track */
} QvxAudioPacket;

/* The decoded sound of one packet. */
typedef struct QvxAudio {
    const uint8_t *pcm;   /* interleaved little-endian 16-bit samples of the track's channels */
    uint32_t bytes;       /* PCM bytes: the packet's D, 0 for a frame without audio */
    uint32_t packetBytes; /* the packet's size in the record, its length word included */
    uint32_t blocks;      /* coded blocks the packet holds */
} QvxAudio;

/* Opens the Quarv file name (not copied; read during the call) and checks
 * its header, track table and index. status may be null; otherwise it
 * receives QVXD_OK or the reason of a failure: QVXD_ERR_OPEN (missing,
 * unreadable, null name), QVXD_ERR_NOT_QUARV, QVXD_ERR_REVISION,
 * QVXD_ERR_TRUNCATED, QVXD_ERR_HEADER, QVXD_ERR_INDEX or QVXD_ERR_MEMORY.
 * Returns the decoder, owned by the caller until QvxClose, which keeps the
 * file open; or null. */
QvxDecoder *QvxOpenFile(const char *name, int *status);

/* Like QvxOpenFile for a Quarv video that starts offset bytes into the file
 * name, as a self-playing executable carries one after its program: the
 * video's header is at offset, and every offset the video holds (the index,
 * QvxFrame.offset, QvxInfo.frameDataOffset) and QvxInfo.fileSize count from
 * there. An offset at or beyond the file's end leaves no bytes: the open
 * fails as it does for an empty file. QvxOpenFileAt(name, 0, status) is QvxOpenFile. */
QvxDecoder *QvxOpenFileAt(const char *name, uint64_t offset, int *status);

/* Like QvxOpenFile over the size bytes of a file already in memory. data
 * stays the caller's: it must stay valid and unchanged until QvxClose, and
 * it is neither copied nor freed. */
QvxDecoder *QvxOpenMemory(const void *data, uint64_t size, int *status);

/* Frees the decoder and closes its file; every pointer it handed out
 * (pictures, packets, sound) becomes invalid. Null is allowed. */
void QvxClose(QvxDecoder *d);

/* The file's header facts, copied into *info (caller's storage). Returns
 * QVXD_OK, or QVXD_ERR_ARGUMENT for a null d or info. */
int QvxGetInfo(const QvxDecoder *d, QvxInfo *info);
/* The track table entry of track (0 .. trackCount - 1) into *out. Returns
 * QVXD_OK, or QVXD_ERR_ARGUMENT for a null pointer or a track out of range. */
int QvxGetTrack(const QvxDecoder *d, uint32_t track, QvxTrack *out);
/* Where the record of frame (0 .. frameCount - 1) lies, and whether it is a
 * key frame, from the index; reads nothing. Returns QVXD_OK, or
 * QVXD_ERR_ARGUMENT for a null pointer or a frame out of range. */
int QvxGetFrame(const QvxDecoder *d, uint32_t frame, QvxFrame *out);
/* Reads the record of frame (0 .. frameCount - 1) and splits it by its
 * length words into *out. Returns QVXD_OK; QVXD_ERR_ARGUMENT;
 * QVXD_ERR_TRUNCATED for a record beyond the file's end; QVXD_ERR_FRAME for
 * length words that do not fit the record; QVXD_ERR_OPEN or QVXD_ERR_MEMORY
 * when the record cannot be read. Does not disturb the decoding order. */
int QvxGetFrameParts(QvxDecoder *d, uint32_t frame, QvxFrameParts *out);

/* Decodes the next frame (the first after open or the one QvxSeekFrame
 * chose) and describes it in *picture (caller's storage; its plane pointers
 * are the decoder's, see QvxPicture). Returns QVXD_OK; QVXD_END once every
 * frame the header declares has been returned; or a failure: QVXD_ERR_PLANE
 * or QVXD_ERR_FRAME (damaged record), QVXD_ERR_TRUNCATED (the record lies
 * beyond the file's end), QVXD_ERR_OPEN, QVXD_ERR_MEMORY, QVXD_ERR_ARGUMENT.
 * A failed frame is passed over, so the next call goes on with the frame
 * after it; frames predicted from a failed one show its damage until the
 * next key frame. *picture is written only on QVXD_OK. */
int QvxDecodeNextFrame(QvxDecoder *d, QvxPicture *picture);

/* Makes frame (0 .. frameCount; frameCount means the end) the next one
 * QvxDecodeNextFrame returns, decoding the frames from the key frame at or
 * before it up to it. Returns QVXD_OK; QVXD_ERR_ARGUMENT for a frame out of
 * range; or the failure of a frame on the way, after which decoding goes on
 * from the frame after the failed one. */
int QvxSeekFrame(QvxDecoder *d, uint32_t frame);

/* Converts the visible picture (picture->width[0] x height[0]) to 32-bit
 * pixels (byte 0 blue, 1 green, 2 red, 3 alpha; alpha 255 without an alpha
 * plane): the studio-range BT.601 inverse of the encoder's conversion.
 * pixels is the caller's buffer, its top row first, rows pitch bytes apart
 * (negative for a bottom-up buffer); picture must come from a successful
 * QvxDecodeNextFrame of a decoder not used since. */
void QvxPictureToBgra(const QvxPicture *picture, void *pixels, int32_t pitch);

/* The block map of the last frame decoded (by QvxDecodeNextFrame, or the
 * last one QvxSeekFrame decoded on its way), into *map (caller's storage;
 * its pointers are the decoder's and stay valid until the next decode, seek
 * or close). Recording it costs the decoding nothing worth measuring.
 * Returns QVXD_OK; QVXD_ERR_ARGUMENT for a null pointer or when no frame has
 * been decoded; the failure of the last decode (QVXD_ERR_PLANE, ...), whose
 * map would be partial; or QVXD_ERR_MEMORY. */
int QvxGetBlockMap(QvxDecoder *d, QvxBlockMap *map);

/* A short English name of a block type for legends ("skip", "intra", ...):
 * a static string, never null, never to be freed; "unknown" for a value
 * that is no QVXD_BLOCK_... Any thread. */
const char *QvxBlockTypeName(int type);

/* The audio packet track (0 .. trackCount - 1) carries in frame. out->data
 * stays valid until the next call on d. */
int QvxGetAudioPacket(QvxDecoder *d, uint32_t frame, uint32_t track, QvxAudioPacket *out);

/* Decodes the packet of track in frame to PCM; out->pcm stays valid until the
 * next call on d. Consecutive blocks of a track share samples, so call this
 * for every frame in order, frames without audio included: a frame other
 * than the one after the track's last decoded frame starts the track's sound
 * afresh (the first samples then lack their cross-fade). Returns QVXD_OK when
 * the packet parsed to its exact end and gave the PCM its D announces;
 * QVXD_ERR_AUDIO for a damaged packet (out holds the PCM of the blocks before
 * the damage, and the track starts afresh at its next packet); or the
 * record's failure (QVXD_ERR_FRAME, QVXD_ERR_TRUNCATED, ...). Independent of
 * the video decoding: pictures and sound may be decoded in any interleaving. */
int QvxDecodeAudio(QvxDecoder *d, uint32_t frame, uint32_t track, QvxAudio *out);

/* A sentence for a status code (any value, unknown ones included): a static
 * string, never null, never to be freed. Any thread. */
const char *QvxStatusText(int status);

/* The instruction sets the kernels run at in this process, as the processor
 * and the environment variable QUARV_CPU allow: one line per kernel of the
 * table the decoder and the encoder share, "NAME LEVEL\n", LEVEL being
 * "plain", "sse2", "sse4.1" or "avx2" (a form that needs the bit count
 * instruction is listed with sse2, beside which it is chosen). A static
 * string, never null, never to be freed. Any thread. */
const char *QvxKernelReport(void);

#ifdef __cplusplus
}
#endif

#endif /* QUARVDEC_H */
