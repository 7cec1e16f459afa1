// A Quarv file opened for analysis: the decoder, the sizes of its frames
// and their average (qvxinfo's description), and the frame by frame walk,
// which decodes onward where it can and seeks where it must.
#pragma once

#include <cstdint>

#include "quarvdec.h"
#include "tools/ozmana/core/analysed_frame.h"
#include "tools/qvxinfo/file_description.h"
#include "tools/qvxinfo/frame_size_chart.h"

struct AnalysisFile {
    QvxDecoder *decoder = nullptr;
    FileDescription description;
    FrameSizeChart sizes;
    uint32_t nextDecoded = UINT32_MAX;  // the frame the decoder gives next; UINT32_MAX: unknown
};

// QVXD_OK, or the decoder's reason the file cannot be opened. offset is that
// of a video inside a self-playing program (0 for a plain file).
int OpenAnalysisFile(const char *name, uint64_t offset, AnalysisFile *file);
// The same over a decoder its caller opened and keeps (not closed here;
// CloseAnalysisFile is then not called).
void AttachAnalysisFile(QvxDecoder *decoder, const char *name, AnalysisFile *file);
void CloseAnalysisFile(AnalysisFile *file);
uint32_t AnalysisFrameCount(const AnalysisFile &file);

// Decodes frame (0 .. count - 1) into *out. QVXD_OK, QVXD_ERR_ARGUMENT for a
// frame out of range, or the failure of the frame (or of one before it, from
// its key frame on), when *out is not meaningful.
int AnalyseFrame(AnalysisFile *file, uint32_t frame, AnalysedFrame *out);
