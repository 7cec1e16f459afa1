/*
 * Decodes an FLC or FLI byte image into a sequence of full pictures. ReadFlc checks the 128-byte
 * header and walks the frame chunks from the first-frame offset. ApplyFrame hands each sub-chunk
 * to a decoder that paints into one shared Canvas, so each delta applies to the picture the frame
 * before left behind. After each frame the canvas is snapshotted whole. Reads go through a Cursor
 * limited to its chunk, and the run and delta decoders write through Canvas::Put, so damaged data
 * ends a frame with false.
 */
#include "tools/common/flc_reader.h"

#include <algorithm>

#include "format/bits/byte_order.h"

namespace {
constexpr size_t kHeaderBytes = 128, kFrameHeaderBytes = 16, kChunkHeaderBytes = 6;
constexpr uint16_t kFlcMagic = 0xAF12, kFliMagic = 0xAF11, kFrameType = 0xF1FA;
enum : uint16_t {
    kColour256 = 4,
    kDeltaWords = 7,
    kColour64 = 11,
    kDeltaLines = 12,
    kBlack = 13,
    kByteRuns = 15,
    kCopy = 16
};

// Bounds-checked reading of a chunk's data: a short read marks it damaged.
struct Cursor {
    const uint8_t *at, *end;
    bool ok = true;
    uint32_t Byte() {
        // Past the end it returns 0 and clears ok, so callers check ok once instead of after every
        // byte.
        if (at >= end) return ok = false, 0u;
        return *at++;
    }
    uint32_t Word() {
        // The low byte is read in its own statement because, within one expression, the two Byte
        // calls could run in either order.
        uint32_t lo = Byte();
        return lo | Byte() << 8;
    }
};

struct Canvas {
    uint32_t width, height;
    std::vector<uint8_t> indices;
    std::vector<uint32_t> palette;
    // Returns false for a pixel outside the picture, which the decoders report as a damaged chunk.
    bool Put(uint32_t x, uint32_t y, uint8_t value) {
        if (x >= width || y >= height) return false;
        indices[size_t{y} * width + x] = value;
        return true;
    }
};

// Reads packets of a skip byte, a count byte (0 meaning 256) and that many RGB triples. Skips
// accumulate across packets, and entries past 255 are dropped. A shift of 2 scales 64-level
// values, so 63 becomes 252.
bool Palette(Cursor c, Canvas *k, int shift) {
    uint32_t packets = c.Word(), entry = 0;
    for (uint32_t p = 0; p < packets && c.ok; ++p) {
        entry += c.Byte();
        uint32_t count = c.Byte();
        if (count == 0) count = 256;
        for (uint32_t i = 0; i < count && entry < 256; ++i, ++entry) {
            uint32_t r = c.Byte() << shift, g = c.Byte() << shift, b = c.Byte() << shift;
            // Entries are opaque, with 0xFF as the top byte; the mask drops bits that a 64-level
            // value shifted past 8 bits.
            k->palette[entry] = 0xFF000000u | (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF);
        }
    }
    return c.ok;
}

// Each line is a count byte followed by packets until the width is filled. A non-negative count
// repeats the next byte; a negative count copies that many bytes.
bool ByteRuns(Cursor c, Canvas *k) {
    for (uint32_t y = 0; y < k->height; ++y) {
        c.Byte();  // packet count, unreliable past 255
        for (uint32_t x = 0; x < k->width && c.ok;) {
            auto count = static_cast<int8_t>(c.Byte());
            if (count >= 0) {
                uint8_t value = static_cast<uint8_t>(c.Byte());
                for (int i = 0; i < count; ++i)
                    if (!k->Put(x++, y, value)) return false;
            } else {
                for (int i = 0; i < -count; ++i)
                    if (!k->Put(x++, y, static_cast<uint8_t>(c.Byte()))) return false;
            }
        }
    }
    return c.ok;
}

// Reads packets of a column skip in bytes and a signed word count. A positive count copies that
// many words; a negative count repeats one word. Each word fills two pixels, low byte on the left.
bool DeltaWordPackets(Cursor *c, Canvas *k, uint32_t y, uint32_t packets) {
    uint32_t x = 0;
    for (uint32_t p = 0; p < packets && c->ok; ++p) {
        x += c->Byte();
        auto count = static_cast<int8_t>(c->Byte());
        uint32_t words = count >= 0 ? count : -count;
        uint32_t repeated = count < 0 ? c->Word() : 0;
        for (uint32_t i = 0; i < words; ++i) {
            uint32_t word = count < 0 ? repeated : c->Word();
            if (!k->Put(x++, y, static_cast<uint8_t>(word)) || !k->Put(x++, y, static_cast<uint8_t>(word >> 8)))
                return false;
        }
    }
    return c->ok;
}

bool DeltaWords(Cursor c, Canvas *k) {
    // lines counts only the lines that have packets; skip words move y further in between.
    uint32_t lines = c.Word(), y = 0;
    for (uint32_t l = 0; l < lines && c.ok; ++l, ++y) {
        uint32_t op = c.Word();
        // Op words come before the packet count. Top bits 11 skip 0x10000 - op lines (0xFFFF skips
        // 1). Other nonzero top bits put the low byte in the last column. The first word whose top
        // bits are 00 is the packet count.
        for (; (op & 0xC000) != 0 && c.ok; op = c.Word()) {
            if ((op & 0xC000) == 0xC000)
                y += 0x10000 - op;
            else if (!k->Put(k->width - 1, y, static_cast<uint8_t>(op)))
                return false;
        }
        if (!DeltaWordPackets(&c, k, y, op)) return false;
    }
    return c.ok;
}

// The FLI line delta: a start line and a line count, then for each line a packet-count byte and
// packets of a column skip and a signed count. Unlike byte runs, a positive count copies bytes and
// a negative count repeats one byte.
bool DeltaLines(Cursor c, Canvas *k) {
    uint32_t y = c.Word(), lines = c.Word();
    for (uint32_t l = 0; l < lines && c.ok; ++l, ++y) {
        uint32_t packets = c.Byte(), x = 0;
        for (uint32_t p = 0; p < packets && c.ok; ++p) {
            x += c.Byte();
            auto count = static_cast<int8_t>(c.Byte());
            if (count >= 0) {
                for (int i = 0; i < count; ++i)
                    if (!k->Put(x++, y, static_cast<uint8_t>(c.Byte()))) return false;
            } else {
                uint8_t value = static_cast<uint8_t>(c.Byte());
                for (int i = 0; i < -count; ++i)
                    if (!k->Put(x++, y, value)) return false;
            }
        }
    }
    return c.ok;
}

bool Copy(Cursor c, Canvas *k) {
    // Holds raw indices for the whole picture, row by row. A shorter chunk is damaged; a longer
    // chunk has its tail ignored.
    if (static_cast<size_t>(c.end - c.at) < k->indices.size()) return false;
    std::copy_n(c.at, k->indices.size(), k->indices.begin());
    return true;
}

// The Cursor is passed by value, so each decoder reads its own chunk from the start. Types not
// listed return true and leave the picture as it is.
bool ApplyChunk(uint16_t type, Cursor c, Canvas *k) {
    switch (type) {
    case kColour256: return Palette(c, k, 0);
    case kColour64: return Palette(c, k, 2);
    case kByteRuns: return ByteRuns(c, k);
    case kDeltaWords: return DeltaWords(c, k);
    case kDeltaLines: return DeltaLines(c, k);
    case kBlack: return std::fill(k->indices.begin(), k->indices.end(), 0), true;
    case kCopy: return Copy(c, k);
    default: return true;  // stamps and the like do not change the picture
    }
}

// One frame chunk at data[at..end): its sub-chunks applied in order.
bool ApplyFrame(const uint8_t *frame, size_t size, Canvas *k) {
    // The frame header's word at offset 6 counts its sub-chunks, and the first sub-chunk starts
    // after the 16-byte header.
    uint32_t chunks = LoadLe16(frame + 6);
    size_t at = kFrameHeaderBytes;
    for (uint32_t i = 0; i < chunks; ++i) {
        // size - at cannot wrap, because at only grows by sizes already checked against what
        // remains.
        if (size - at < kChunkHeaderBytes) return false;
        uint32_t chunkSize = LoadLe32(frame + at);
        if (chunkSize < kChunkHeaderBytes || chunkSize > size - at) return false;
        Cursor c{frame + at + kChunkHeaderBytes, frame + at + chunkSize};
        if (!ApplyChunk(LoadLe16(frame + at + 4), c, k)) return false;
        at += chunkSize;
    }
    return true;
}

IndexedPicture Snapshot(const Canvas &k) { return IndexedPicture{k.width, k.height, k.indices, k.palette}; }
}  // namespace

bool ReadFlc(const uint8_t *data, size_t size, FlcAnimation *out, std::string *error) {
    // The depth word at offset 12 must be 8. The frame count sits at offset 6, width at 8, height
    // at 10 and speed at 16.
    if (size < kHeaderBytes || (LoadLe16(data + 4) != kFlcMagic && LoadLe16(data + 4) != kFliMagic) ||
        LoadLe16(data + 12) != 8) {
        *error = "not an 8-bit FLC or FLI animation (or cut short).";
        return false;
    }
    FlcAnimation a;
    a.width = LoadLe16(data + 8);
    a.height = LoadLe16(data + 10);
    a.speedMs = LoadLe32(data + 16);
    uint32_t frames = LoadLe16(data + 6);
    Canvas k{a.width, a.height, std::vector<uint8_t>(size_t{a.width} * a.height, 0),
             std::vector<uint32_t>(256, 0xFF000000u)};
    // An FLC may name its first frame's offset at 80. A zero there, or any FLI, means the frames
    // begin right after the header.
    size_t at = LoadLe16(data + 4) == kFlcMagic && LoadLe32(data + 80) ? LoadLe32(data + 80) : kHeaderBytes;
    // One frame beyond the header's count is read as the ring frame. Chunks of other types are
    // stepped over.
    while (a.frames.size() <= frames && at + kFrameHeaderBytes <= size) {
        uint32_t chunkSize = LoadLe32(data + at);
        // A chunk size below a frame header, or one that runs past the data, ends the walk; the
        // count check below then reports a file that is cut short.
        if (chunkSize < kFrameHeaderBytes || chunkSize > size - at) break;
        if (LoadLe16(data + at + 4) == kFrameType) {
            if (!ApplyFrame(data + at, chunkSize, &k)) {
                *error = "FLC frame " + std::to_string(a.frames.size() + 1) + " is damaged.";
                return false;
            }
            // Frames up to the header's count are kept; the next one becomes afterRing and the
            // walk stops.
            if (a.frames.size() < frames)
                a.frames.push_back(Snapshot(k));
            else
                a.hasRingFrame = true, a.afterRing = Snapshot(k);
            if (a.hasRingFrame) break;
        }
        at += chunkSize;
    }
    if (a.frames.size() < frames) {
        *error = "the FLC animation is cut short: " + std::to_string(a.frames.size()) + " of " +
                 std::to_string(frames) + " frames.";
        return false;
    }
    *out = std::move(a);
    return true;
}
