/*
 * Opens a Quarv file, or takes over a decoder already opened, and turns each decoded frame into an
 * AnalysedFrame that owns its own copies. OpenAnalysisFile or AttachAnalysisFile must come first,
 * since they fill in the description and size chart that AnalyseFrame reads. nextDecoded remembers
 * where the decoder stands, so that stepping forward avoids a seek.
 */
#include "tools/ozmana/core/analysis_file.h"

PlaneBlockTypes CopyPlaneBlocks(const QvxPlaneBlocks &plane) {
    PlaneBlockTypes copy;
    // A plane without a type map is returned as not present, with no rows and no areas.
    if (plane.types == nullptr) return copy;
    copy.present = true;
    copy.columns = plane.columns;
    copy.rows = plane.rows;
    for (uint32_t row = 0; row < plane.rows; ++row) {
        // The decoder's rows are stride bytes apart, and only columns bytes of each are kept, so
        // the copy is packed. With 40 columns and a stride of 48, row 2 starts at byte 96 and 40
        // bytes are taken.
        const uint8_t *line = plane.types + size_t{row} * plane.stride;
        copy.types.insert(copy.types.end(), line, line + plane.columns);
    }
    copy.areas.assign(plane.areas, plane.areas + plane.areaCount);
    return copy;
}

int OpenAnalysisFile(const char *name, uint64_t offset, AnalysisFile *file) {
    int status = QVXD_OK;
    QvxDecoder *decoder = QvxOpenFileAt(name, offset, &status);
    // On failure *file is left as it was.
    if (!decoder) return status;
    AttachAnalysisFile(decoder, name, file);
    return QVXD_OK;
}

void AttachAnalysisFile(QvxDecoder *decoder, const char *name, AnalysisFile *file) {
    file->decoder = decoder;
    file->description = DescribeQuarvFile(decoder, name, false);
    file->sizes = ChartFrameSizes(file->description.frames);
    // Where the decoder stands is its caller's business: the first frame
    // asked for is sought.
    file->nextDecoded = UINT32_MAX;
}

void CloseAnalysisFile(AnalysisFile *file) {
    QvxClose(file->decoder);
    file->decoder = nullptr;
}

uint32_t AnalysisFrameCount(const AnalysisFile &file) { return file.description.info.frameCount; }

namespace {
// The decoder at frame: onward from the last one when it is the next,
// else from the key frame before it.
int DecodeAt(AnalysisFile *file, uint32_t frame, QvxPicture *picture) {
    int status = QVXD_OK;
    if (file->nextDecoded != frame) status = QvxSeekFrame(file->decoder, frame);
    if (status == QVXD_OK) status = QvxDecodeNextFrame(file->decoder, picture);
    // After frame 5 decodes, asking for 6 goes straight on while asking for 9 seeks. Any failure
    // forgets the position, so the next call seeks.
    file->nextDecoded = status == QVXD_OK ? frame + 1 : UINT32_MAX;
    return status;
}
}  // namespace

int AnalyseFrame(AnalysisFile *file, uint32_t frame, AnalysedFrame *out) {
    if (frame >= AnalysisFrameCount(*file)) return QVXD_ERR_ARGUMENT;
    QvxPicture picture;
    int status = DecodeAt(file, frame, &picture);
    QvxBlockMap map;
    if (status == QVXD_OK) status = QvxGetBlockMap(file->decoder, &map);
    if (status != QVXD_OK) return status;
    *out = AnalysedFrame{};
    out->frame = frame;
    out->frameCount = AnalysisFrameCount(*file);
    out->width = picture.width[QVXD_PLANE_Y];
    out->height = picture.height[QVXD_PLANE_Y];
    out->bgra.resize(size_t{out->width} * out->height * 4);
    QvxPictureToBgra(&picture, out->bgra.data(), static_cast<int32_t>(out->width * 4));
    for (int kind = 0; kind < 4; ++kind) out->planes[kind] = CopyPlaneBlocks(map.planes[kind]);
    const FrameRecordSize &size = file->description.frames[frame];
    out->bytes = size.bytes;
    out->key = picture.key != 0;
    out->budgetBytes = file->sizes.budgetBytes;
    out->largestField = file->description.info.largestFrame;
    return QVXD_OK;
}
