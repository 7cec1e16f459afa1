// The C interface of the decoder over the container reader and the frame
// decoder.
#include <cstdlib>
#include <new>

#include "decoder/file/byte_source.h"
#include "decoder/file/container_reader.h"
#include "decoder/file/frame_decoder.h"
#include "decoder/file/quarvdec_internal.h"
#include "decoder/file/scaled_area_gathering.h"
#include "decoder/file/track_audio.h"
#include "quarvdec.h"

// Everything one open file needs: the source and its parsed index, the frame decoder, the
// per-track audio state, a buffer that caches one frame record for file sources, and the
// scaled-area lists of the last decoded frame, which QvxGetBlockMap fills only on request.
struct QvxDecoder {
    ByteSource source;
    ContainerIndex container;
    FrameDecoder frames;
    // Starts at 0 from the value-initialisation in Open. QvxDecodeNextFrame advances it before
    // decoding, and QvxSeekFrame sets it.
    uint32_t nextFrame;
    uint8_t *record;  // read buffer for file sources
    uint32_t recordCapacity;
    // UINT32_MAX whenever the buffer holds no complete record, including while a read is under way
    // and after one fails.
    uint32_t recordFrame;  // the frame whose record the buffer holds
    AudioTracks audio;
    // The block maps of the last frame decoded.
    uint32_t mapFrame;
    int mapStatus;        // of that frame's decode; QVXD_ERR_ARGUMENT before any
    bool mapsGathered;    // its scaled areas are listed and their marks cleared
    QvxBlockArea *areas;  // room for every plane's areas, made on the first request
    // Slices of areas, one per plane kind, each ScaledAreaCapacity entries long; areaCount says
    // how many entries the last gathering filled.
    QvxBlockArea *planeAreas[PLANE_KINDS];
    uint32_t areaCount[PLANE_KINDS];
};

// Lets the header's flag bits serve as public flags, so videoFlags is tested with QVXD_FLAG_ALPHA
// directly and handed out unchanged by QvxGetInfo.
static_assert(QVXD_FLAG_GRAYSCALE == kVideoGrayscale && QVXD_FLAG_ALPHA == kVideoAlpha,
              "the public flags are the header's");

namespace {
// The status out-parameter is optional: a null pointer drops the value.
void SetStatus(int *status, int value) {
    if (status) *status = value;
}

// Owns source from the call on: if allocation fails it is closed here, and on any later failure
// QvxClose closes it with the rest. The container is read first because the frame decoder and the
// audio tracks are sized from its header. A decoder is returned only when every step succeeds.
QvxDecoder *Open(ByteSource source, int *status) {
    // Value-initialised, so every pointer is null and every count zero; that lets QvxClose release
    // a decoder that failed half-way.
    QvxDecoder *d = new (std::nothrow) QvxDecoder{};
    if (!d) {
        CloseByteSource(&source);
        SetStatus(status, QVXD_ERR_MEMORY);
        return nullptr;
    }
    d->source = source;
    d->recordFrame = UINT32_MAX;
    // Until a frame has been decoded, QvxGetBlockMap reports this status.
    d->mapStatus = QVXD_ERR_ARGUMENT;
    int result = ReadContainer(d->source, &d->container);
    if (result == QVXD_OK) {
        const ContainerHeader &h = d->container.header;
        result = InitFrameDecoder(&d->frames, h.width, h.height, h.videoFlags, h.trackCount, BuiltInPlaneDecoder());
    } else {
        // With no header, the frame decoder is left empty, so QvxClose frees nothing of it.
        d->frames = FrameDecoder{};
    }
    // Audio state is made only once the video side succeeded; otherwise it stays zeroed and
    // FreeAudioTracks has nothing to release.
    if (result == QVXD_OK) result = InitAudioTracks(&d->audio, d->container.header.trackCount);
    SetStatus(status, result);
    if (result != QVXD_OK) {
        QvxClose(d);
        return nullptr;
    }
    return d;
}

// The record of frame f, from memory in place or read into the buffer.
int LoadRecord(QvxDecoder *d, uint32_t f, const uint8_t **record, uint32_t *size) {
    // A record's size is the distance to the next record's start, so recordStart needs entry f +
    // 1.
    const ContainerIndex &c = d->container;
    // Frames the header counts but the file does not hold give QVXD_ERR_TRUNCATED: with frameCount
    // 100 and framesPresent 60, frame 70 fails here.
    if (f >= c.framesPresent) return QVXD_ERR_TRUNCATED;
    uint32_t start = c.recordStart[f];
    *size = c.recordStart[f + 1] - start;
    // A memory source needs no copy: the record points straight into the caller's data.
    if (d->source.memory) {
        *record = d->source.memory + start;
        return QVXD_OK;
    }
    // Pictures and every track's sound read the same record one after another.
    if (f == d->recordFrame) {
        *record = d->record;
        return QVXD_OK;
    }
    // The buffer only grows, and then to the exact record size; if realloc fails, the old buffer
    // is kept and stays owned.
    if (*size > d->recordCapacity) {
        auto *grown = static_cast<uint8_t *>(realloc(d->record, *size));
        if (!grown) return QVXD_ERR_MEMORY;
        d->record = grown;
        d->recordCapacity = *size;
    }
    // The cached frame is forgotten before the read, so a failed read can never be served later as
    // frame f.
    d->recordFrame = UINT32_MAX;
    if (!ReadAt(d->source, start, *size, d->record)) return QVXD_ERR_OPEN;
    d->recordFrame = f;
    *record = d->record;
    return QVXD_OK;
}

// Whatever the outcome, the frame and its status become the block map's. mapsGathered is cleared
// so the next QvxGetBlockMap lists the areas of this decode's type maps, not the previous one's.
int DecodeFrame(QvxDecoder *d, uint32_t f) {
    const uint8_t *record = nullptr;
    uint32_t size = 0;
    int status = LoadRecord(d, f, &record, &size);
    if (status == QVXD_OK) status = DecodeFrameRecord(&d->frames, record, size);
    d->mapFrame = f;
    d->mapStatus = status;
    d->mapsGathered = false;
    return status;
}

// Called only after a successful decode. Chroma planes are half size rounded up: a 101 x 75
// picture has 51 x 38 chroma. Strides come from the frame decoder and visible sizes from the
// header.
void FillPicture(const QvxDecoder *d, uint32_t f, QvxPicture *p) {
    const FrameDecoder &fd = d->frames;
    const ContainerHeader &h = d->container.header;
    for (int kind = 0; kind < PLANE_KINDS; ++kind) {
        bool chroma = kind == PLANE_CR || kind == PLANE_CB;
        p->planes[kind] = LatestPlane(fd, kind);
        p->stride[kind] = PlaneWidth(fd, kind);
        p->width[kind] = chroma ? (h.width + 1) >> 1 : h.width;
        p->height[kind] = chroma ? (h.height + 1) >> 1 : h.height;
    }
    p->frame = f;
    p->key = d->container.key[f];
}
}  // namespace

// Same as QvxOpenFileAt with offset 0.
QvxDecoder *QvxOpenFile(const char *name, int *status) { return QvxOpenFileAt(name, 0, status); }

QvxDecoder *QvxOpenFileAt(const char *name, uint64_t offset, int *status) {
    ByteSource source;
    // A null name or an unopenable file stops here with QVXD_ERR_OPEN. Open is never reached, so
    // there is no source to close.
    if (!name || !OpenFileSource(&source, name, offset)) {
        SetStatus(status, QVXD_ERR_OPEN);
        return nullptr;
    }
    return Open(source, status);
}

QvxDecoder *QvxOpenMemory(const void *data, uint64_t size, int *status) {
    ByteSource source;
    OpenMemorySource(&source, data, size);
    return Open(source, status);
}

// Accepts null, and also the half-built decoders that Open hands over on failure.
void QvxClose(QvxDecoder *d) {
    if (!d) return;
    FreeFrameDecoder(&d->frames);
    FreeAudioTracks(&d->audio);
    free(d->record);
    free(d->areas);
    CloseByteSource(&d->source);
    delete d;
}

void QvxSetPlaneDecoder(QvxDecoder *d, PlaneDecodeFn decode) {
    if (d) d->frames.decodePlane = decode;
}

// Fills in the fields from the parsed header and index without reading the file. The revision is
// the fourth magic byte, and scalingMode is the flag bits from kVideoScalingShift up. declaredSize
// adds 8 in 64 bits, so a stored word of 0xFFFFFFFF gives 4294967303 instead of wrapping to 7.
int QvxGetInfo(const QvxDecoder *d, QvxInfo *info) {
    if (!d || !info) return QVXD_ERR_ARGUMENT;
    const ContainerIndex &c = d->container;
    const ContainerHeader &h = c.header;
    *info = QvxInfo{};
    info->revision = h.magic[3];
    info->width = h.width;
    info->height = h.height;
    info->rateNum = h.rateNum;
    info->rateDen = h.rateDen;
    info->frameCount = h.frameCount;
    info->framesPresent = c.framesPresent;
    info->capacity = h.capacity;
    info->largestFrame = h.largestFrame;
    info->videoFlags = h.videoFlags;
    info->scalingMode = h.videoFlags >> kVideoScalingShift;
    info->trackCount = h.trackCount;
    info->fileSize = c.fileSize;
    info->declaredSize = uint64_t{h.sizeMinus8} + 8;
    info->frameDataOffset = c.frameDataOffset;
    return QVXD_OK;
}

// track indexes the track table. The coding fields are read from the word even when TrackCodingOf
// rejects it, so an undecodable track is still described and only QvxDecodeAudio reports it.
int QvxGetTrack(const QvxDecoder *d, uint32_t track, QvxTrack *out) {
    if (!d || !out || track >= d->container.tracks.size()) return QVXD_ERR_ARGUMENT;
    const TrackEntry &t = d->container.tracks[track];
    TrackCoding coding;
    TrackCodingOf(t.rateAndFlags, &coding);
    *out = QvxTrack{t.trackId,           coding.sampleRate, t.rateAndFlags,
                    t.maxPacketPcmBytes, coding.channels,   coding.bitsPerSample};
    return QVXD_OK;
}

// Uses the index only and reads nothing: every frame below frameCount is described, and the last
// field is false for frames past framesPresent.
int QvxGetFrame(const QvxDecoder *d, uint32_t frame, QvxFrame *out) {
    if (!d || !out || frame >= d->container.header.frameCount) return QVXD_ERR_ARGUMENT;
    const ContainerIndex &c = d->container;
    *out = QvxFrame{c.recordStart[frame], c.recordStart[frame + 1] - c.recordStart[frame], c.key[frame],
                    frame < c.framesPresent};
    return QVXD_OK;
}

// Unlike QvxGetFrame, this loads and splits the record, so a damaged record gives QVXD_ERR_FRAME,
// and for file sources the cached record is replaced. The alpha part is 0 when the file has no
// alpha plane.
int QvxGetFrameParts(QvxDecoder *d, uint32_t frame, QvxFrameParts *out) {
    if (!d || !out || frame >= d->container.header.frameCount) return QVXD_ERR_ARGUMENT;
    const uint8_t *record = nullptr;
    uint32_t size = 0;
    int status = LoadRecord(d, frame, &record, &size);
    if (status != QVXD_OK) return status;
    FrameRecordLayout layout;
    if (!SplitFrameRecord(record, size, d->container.header.trackCount, d->container.header.videoFlags, &layout))
        return QVXD_ERR_FRAME;
    bool alpha = (d->container.header.videoFlags & QVXD_FLAG_ALPHA) != 0;
    *out =
        QvxFrameParts{layout.audio.size, alpha ? layout.alpha.size + 4 : 0, layout.luma.size + 4, layout.chroma.size};
    return QVXD_OK;
}

namespace {
// The record of frame, checked by its length words, and the span of track's
// audio block in it.
int LocateAudioBlock(QvxDecoder *d, uint32_t frame, uint32_t track, const uint8_t **record, RecordSpan *block) {
    // Frames past framesPresent pass this check and then fail in LoadRecord with
    // QVXD_ERR_TRUNCATED.
    const ContainerHeader &h = d->container.header;
    if (frame >= h.frameCount || track >= h.trackCount) return QVXD_ERR_ARGUMENT;
    uint32_t size = 0;
    int status = LoadRecord(d, frame, record, &size);
    if (status != QVXD_OK) return status;
    FrameRecordLayout layout;
    // The layout itself is discarded. Splitting first checks the record's length words before
    // AudioBlockOfTrack reads them.
    if (!SplitFrameRecord(*record, size, h.trackCount, h.videoFlags, &layout)) return QVXD_ERR_FRAME;
    *block = AudioBlockOfTrack(*record, track);
    return QVXD_OK;
}
}  // namespace

// out is cleared first, so any failure leaves an empty packet. data points into the caller's
// memory or into the record buffer, which loading another frame's record overwrites or moves. The
// last field is the little-endian word at byte 4 when the block is longer than 4 bytes, otherwise
// 0.
int QvxGetAudioPacket(QvxDecoder *d, uint32_t frame, uint32_t track, QvxAudioPacket *out) {
    if (!d || !out) return QVXD_ERR_ARGUMENT;
    *out = QvxAudioPacket{};
    const uint8_t *record = nullptr;
    RecordSpan block{};
    int status = LocateAudioBlock(d, frame, track, &record, &block);
    if (status != QVXD_OK) return status;
    const uint8_t *data = record + block.offset;
    *out = QvxAudioPacket{data, block.size, block.size > 4 ? LoadLe32(data + 4) : 0};
    return QVXD_OK;
}

// The PCM lies in the one output buffer all tracks share; the next decode of any track overwrites
// it and may move it. On failure, out still carries the PCM of the blocks decoded before the
// damage.
int QvxDecodeAudio(QvxDecoder *d, uint32_t frame, uint32_t track, QvxAudio *out) {
    if (!d || !out) return QVXD_ERR_ARGUMENT;
    *out = QvxAudio{};
    const uint8_t *record = nullptr;
    RecordSpan block{};
    int status = LocateAudioBlock(d, frame, track, &record, &block);
    if (status != QVXD_OK) return status;
    TrackPacketPcm pcm;
    status = DecodeTrackPacket(&d->audio, track, d->container.tracks[track].rateAndFlags, frame, record + block.offset,
                               block.size, &pcm);
    *out = QvxAudio{d->audio.pcm, pcm.pcmBytes, block.size, pcm.blocks};
    return status;
}

// nextFrame advances before the decode, so a damaged frame is passed over on the next call rather
// than retried. The picture is filled only on success.
int QvxDecodeNextFrame(QvxDecoder *d, QvxPicture *picture) {
    if (!d || !picture) return QVXD_ERR_ARGUMENT;
    uint32_t f = d->nextFrame;
    if (f >= d->container.header.frameCount) return QVXD_END;
    d->nextFrame = f + 1;
    int status = DecodeFrame(d, f);
    if (status == QVXD_OK) FillPicture(d, f, picture);
    return status;
}

// frame may equal frameCount, which seeks to the end. Decoding restarts at the nearest key frame
// at or before frame and runs up to frame - 1; the next QvxDecodeNextFrame decodes frame itself.
// With key frames 0 and 10, seeking to 14 decodes 10 to 13, and seeking to 10 decodes nothing.
int QvxSeekFrame(QvxDecoder *d, uint32_t frame) {
    if (!d || frame > d->container.header.frameCount) return QVXD_ERR_ARGUMENT;
    uint32_t start = frame;
    while (start > 0 && (start == d->container.header.frameCount || !d->container.key[start])) --start;
    for (uint32_t f = start; f < frame; ++f) {
        int status = DecodeFrame(d, f);
        // After a failure, decoding resumes after the frame that failed, and the block map reports
        // that failure.
        if (status != QVXD_OK) {
            d->nextFrame = f + 1;
            return status;
        }
    }
    d->nextFrame = frame;
    return QVXD_OK;
}

namespace {
// Lays out the area lists of every plane in one allocation.
bool MakeAreaRoom(QvxDecoder *d) {
    // Made once per decoder and reused for every frame until QvxClose.
    if (d->areas) return true;
    const FrameDecoder &fd = d->frames;
    size_t total = 0;
    for (int kind = 0; kind < PLANE_KINDS; ++kind)
        if (HasPlane(fd, kind)) total += ScaledAreaCapacity(BlockColumns(fd, kind), BlockRows(fd, kind));
    // The extra entry keeps the request above zero when no plane has room for an area.
    d->areas = static_cast<QvxBlockArea *>(malloc((total + 1) * sizeof(QvxBlockArea)));
    if (!d->areas) return false;
    QvxBlockArea *next = d->areas;
    // An absent plane gets a slice of no length at the current position, and its count stays 0.
    for (int kind = 0; kind < PLANE_KINDS; ++kind) {
        d->planeAreas[kind] = next;
        if (HasPlane(fd, kind)) next += ScaledAreaCapacity(BlockColumns(fd, kind), BlockRows(fd, kind));
    }
    return true;
}

// Gathering clears the marks it lists, so it must run once per decoded frame. A second pass would
// find no marks and report no areas; mapsGathered prevents that.
void GatherAreas(QvxDecoder *d) {
    FrameDecoder &fd = d->frames;
    for (int kind = 0; kind < PLANE_KINDS; ++kind) {
        d->areaCount[kind] = HasPlane(fd, kind) ? GatherScaledAreas(fd.blockTypes[kind], BlockColumns(fd, kind),
                                                                    BlockRows(fd, kind), d->planeAreas[kind])
                                                : 0;
    }
    d->mapsGathered = true;
}
}  // namespace

// Describes the last frame decoded, whether by QvxDecodeNextFrame or during a seek, and fails with
// that decode's status. The type maps handed out are the frame decoder's own, with each
// scaled-area mark already turned into BLOCK_SCALED. Planes the decoder lacks stay zeroed.
int QvxGetBlockMap(QvxDecoder *d, QvxBlockMap *map) {
    if (!d || !map) return QVXD_ERR_ARGUMENT;
    if (d->mapStatus != QVXD_OK) return d->mapStatus;
    if (!MakeAreaRoom(d)) return QVXD_ERR_MEMORY;
    if (!d->mapsGathered) GatherAreas(d);
    const FrameDecoder &fd = d->frames;
    *map = QvxBlockMap{};
    for (int kind = 0; kind < PLANE_KINDS; ++kind) {
        if (!HasPlane(fd, kind)) continue;
        const uint32_t columns = BlockColumns(fd, kind);
        map->planes[kind] = QvxPlaneBlocks{fd.blockTypes[kind], columns,           BlockRows(fd, kind), columns,
                                           d->planeAreas[kind], d->areaCount[kind]};
    }
    map->frame = d->mapFrame;
    return QVXD_OK;
}
