// Every sentence the decoder can say about a status.
#include "quarvdec.h"

// Maps each status code to a sentence held in a string literal, so the text lasts for the whole
// program and is never freed. Any value not listed gets the last sentence.
const char *QvxStatusText(int status) {
    switch (status) {
    case QVXD_OK: return "No error.";
    // QVXD_END is how QvxDecodeNextFrame signals that the frames have run out, not damage.
    case QVXD_END: return "There are no more frames.";
    case QVXD_ERR_ARGUMENT: return "Invalid argument (no decoder, no output, or a frame number beyond the file).";
    case QVXD_ERR_OPEN: return "The file cannot be opened or read.";
    case QVXD_ERR_NOT_QUARV: return "This is not a Quarv video file.";
    case QVXD_ERR_REVISION: return "This Quarv file uses an old or beta file format (only revisions f to i are read).";
    case QVXD_ERR_TRUNCATED:
        return "The Quarv file is truncated: it ends before the data its header and index announce.";
    case QVXD_ERR_HEADER: return "The Quarv file's header is damaged (impossible size, frame rate or frame count).";
    case QVXD_ERR_INDEX: return "The Quarv file's frame index is damaged (offsets out of order or outside the file).";
    case QVXD_ERR_FRAME: return "A frame record is damaged: its length words do not fit the record.";
    case QVXD_ERR_PLANE: return "A plane of the frame is damaged: its bit stream cannot be decoded.";
    case QVXD_ERR_MEMORY: return "Out of memory for the decoder's planes.";
    case QVXD_ERR_AUDIO: return "An audio packet is damaged, or its track's rate and coder cannot be decoded.";
    case QVXD_ERR_NO_PLANE_DECODER: return "This build of the decoder cannot decode video planes yet.";
    default: return "Unknown decoder status.";
    }
}
