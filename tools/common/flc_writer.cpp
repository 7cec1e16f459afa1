/*
 * Streams an FLC file. StartFlc writes a placeholder header and remembers where it starts,
 * AddFlcFrame writes each frame as it comes, and FinishFlc appends the ring frame and rewrites the
 * header with the final size, frame count and second-frame offset. The calls must come in that
 * order on one FlcWriter. It carries the start position, the first frame for the ring, and the
 * previous frame for deltas. Header offsets are relative to start, so the animation can sit inside
 * a larger file.
 */
#include "tools/common/flc_writer.h"

#include "format/bits/byte_order.h"
#include "format/io/file_position.h"
#include "tools/common/flc_chunks.h"

namespace {
constexpr size_t kHeaderBytes = 128, kFrameHeaderBytes = 16;
constexpr uint16_t kFlcMagic = 0xAF12, kFrameType = 0xF1FA;
constexpr uint32_t kMostFrames = 65535;

// Only the low 24 bits (the colour) count. Entries missing from either palette compare as 0, which
// is how AppendFlcPalette writes them.
bool SamePalette(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b) {
    for (size_t i = 0; i < 256; ++i) {
        uint32_t x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
        if ((x & 0xFFFFFF) != (y & 0xFFFFFF)) return false;
    }
    return true;
}

// The smaller of the delta and the whole frame as runs; nothing when the
// indices are the same.
void AppendPictureChunk(const IndexedPicture *before, const IndexedPicture &frame, std::vector<uint8_t> *out) {
    // The first frame has no predecessor, so it is always written as byte runs.
    if (!before) return AppendFlcByteRuns(frame, out);
    std::vector<uint8_t> delta, runs;
    AppendFlcDeltaWords(*before, frame, &delta);
    // When the indices are identical, the frame carries no picture chunk.
    if (delta.empty()) return;
    AppendFlcByteRuns(frame, &runs);
    // On a tie the delta is kept.
    const std::vector<uint8_t> &smaller = delta.size() <= runs.size() ? delta : runs;
    out->insert(out->end(), smaller.begin(), smaller.end());
}

// A frame chunk: its header, then a palette chunk when the palette changed
// and the picture chunk.
std::vector<uint8_t> FrameBytes(const IndexedPicture *before, const IndexedPicture &frame) {
    std::vector<uint8_t> out(kFrameHeaderBytes, 0);
    uint16_t chunks = 0;
    // The first frame always carries a palette; later frames carry one only when a colour changed.
    if (!before || !SamePalette(before->palette, frame.palette)) {
        AppendFlcPalette(frame.palette, &out);
        ++chunks;
    }
    size_t pictureAt = out.size();
    AppendPictureChunk(before, frame, &out);
    // An unchanged frame with an unchanged palette ends up with zero chunks, a bare 16-byte frame
    // header.
    if (out.size() > pictureAt) ++chunks;
    StoreLe32(&out[0], static_cast<uint32_t>(out.size()));
    StoreLe16(&out[4], kFrameType);
    StoreLe16(&out[6], chunks);
    return out;
}

bool WriteAll(FILE *file, const std::vector<uint8_t> &bytes) {
    return fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

std::vector<uint8_t> Header(const FlcWriter &w, uint64_t size) {
    std::vector<uint8_t> h(kHeaderBytes, 0);
    StoreLe32(&h[0], static_cast<uint32_t>(size));
    StoreLe16(&h[4], kFlcMagic);
    // The frame count leaves out the ring frame, which the reader finds right after the counted
    // frames.
    StoreLe16(&h[6], static_cast<uint16_t>(w.frames));
    StoreLe16(&h[8], static_cast<uint16_t>(w.width));
    StoreLe16(&h[10], static_cast<uint16_t>(w.height));
    StoreLe16(&h[12], 8);  // bits per pixel
    StoreLe16(&h[14], 3);  // written completely, header patched
    StoreLe32(&h[16], w.speedMs);
    StoreLe16(&h[72], 1);  // square pixels
    StoreLe16(&h[74], 1);
    // The first-frame offset is measured from the start of the header, always just past it.
    StoreLe32(&h[80], static_cast<uint32_t>(kHeaderBytes));
    StoreLe32(&h[84], static_cast<uint32_t>(w.secondFrame));
    return h;
}
}  // namespace

bool StartFlc(FlcWriter *w, FILE *file, uint32_t width, uint32_t height, uint32_t rateNum, uint32_t rateDen,
              std::string *error) {
    if (width == 0 || height == 0 || width > 65535 || height > 65535 || rateNum == 0 || rateDen == 0) {
        *error = "an FLC animation needs a size of 1 to 65535 pixels each way and a frame rate.";
        return false;
    }
    *w = FlcWriter{};
    w->file = file;
    w->width = width;
    w->height = height;
    // Milliseconds per frame, rounded to the nearest. 30000/1001 gives (1001000 + 15000) / 30000 =
    // 33, and 25/1 gives 40.
    w->speedMs = static_cast<uint32_t>((uint64_t{rateDen} * 1000 + rateNum / 2) / rateNum);
    // The header goes out with size 0 and is rewritten by FinishFlc.
    if (!FilePosition(file, &w->start) || !WriteAll(file, Header(*w, 0))) {
        *error = "cannot write the FLC header.";
        return false;
    }
    return true;
}

bool AddFlcFrame(FlcWriter *w, const IndexedPicture &frame, std::string *error) {
    if (frame.width != w->width || frame.height != w->height || frame.indices.size() != size_t{w->width} * w->height ||
        frame.palette.size() > 256) {
        *error = "an FLC frame differs in size from the animation or has more than 256 colours.";
        return false;
    }
    // The header's frame count is a 16-bit field.
    if (w->frames == kMostFrames) {
        *error = "an FLC animation holds at most 65535 frames.";
        return false;
    }
    std::vector<uint8_t> bytes = FrameBytes(w->frames ? &w->previous : nullptr, frame);
    uint64_t at = 0;
    if (!FilePosition(w->file, &at) || !WriteAll(w->file, bytes)) {
        *error = "cannot write an FLC frame.";
        return false;
    }
    if (w->frames == 0) w->first = frame;
    // Frame 2's offset is recorded as it is written. A one-frame animation takes the ring frame's
    // offset instead, in FinishFlc.
    if (w->frames == 1) w->secondFrame = at - w->start;
    w->previous = frame;
    ++w->frames;
    return true;
}

bool FinishFlc(FlcWriter *w, std::string *error) {
    if (w->frames == 0) {
        *error = "an FLC animation needs at least one frame.";
        return false;
    }
    uint64_t at = 0, end = 0;
    bool ok = FilePosition(w->file, &at);
    if (w->frames == 1) w->secondFrame = at - w->start;
    // The ring frame is coded from the last frame back to the first, with a palette chunk when
    // their palettes differ.
    ok = ok && WriteAll(w->file, FrameBytes(&w->previous, w->first)) && FilePosition(w->file, &end);
    if (ok && end - w->start > UINT32_MAX) {
        *error = "the FLC animation is larger than 4 GB, more than its header can say.";
        return false;
    }
    // Seeking back to end leaves the file position after the animation, where it was before the
    // header was patched.
    ok = ok && SeekTo(w->file, w->start) && WriteAll(w->file, Header(*w, end - w->start)) && SeekTo(w->file, end);
    if (!ok) *error = "cannot finish the FLC file.";
    return ok;
}
