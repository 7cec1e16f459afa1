/*
 * Builds AVI bytes from the inside out: Put lays out little-endian fields, RiffChunkBytes and
 * RiffListBytes wrap payloads into chunks and lists, and MakeAviFile nests an hdrl list of stream
 * lists, a JUNK chunk, a movi list of per-frame chunks and a zeroed idx1 inside one RIFF. Frame
 * and sound bytes are computed from AviTestPixel and the spec's samples, so a test can predict
 * every byte the reader should return.
 */
#include "avi_test_file.h"

namespace {
void Put(std::vector<uint8_t> *out, uint32_t value, int bytes) {
    // Fields wider than a word (runs of zeros) take the value's bytes, then zeros.
    for (int i = 0; i < bytes; ++i) out->push_back(i < 4 ? static_cast<uint8_t>(value >> (8 * i)) : 0);
}

void Append(std::vector<uint8_t> *out, const std::vector<uint8_t> &more) {
    out->insert(out->end(), more.begin(), more.end());
}

// The fields add up to 56 bytes, with scale at offset 20 and rate at offset 24.
std::vector<uint8_t> StreamHeader(const char *type, uint32_t scale, uint32_t rate, uint32_t length) {
    std::vector<uint8_t> h(type, type + 4);
    Put(&h, 0, 4);  // handler
    Put(&h, 0, 4);  // flags
    Put(&h, 0, 4);  // priority, language
    Put(&h, 0, 4);  // initial frames
    Put(&h, scale, 4);
    Put(&h, rate, 4);
    Put(&h, 0, 4);  // start
    Put(&h, length, 4);
    Put(&h, 0, 16);  // buffer size, quality, sample size, frame rectangle (first half)
    Put(&h, 0, 4);
    return h;
}

std::vector<uint8_t> BitmapHeader(const AviTestSpec &s) {
    std::vector<uint8_t> b;
    Put(&b, 40, 4);
    Put(&b, s.width, 4);
    // Top-down pictures store the height negated, e.g. 6 becomes 0xFFFFFFFA.
    Put(&b, s.topDown ? static_cast<uint32_t>(-static_cast<int32_t>(s.height)) : s.height, 4);
    Put(&b, 1, 2);
    Put(&b, s.bits, 2);
    Put(&b, 0, 4);  // BI_RGB
    Put(&b, 0, 20);
    return b;
}

// 18 bytes: the 16-byte format followed by a cbSize of zero.
std::vector<uint8_t> WaveFormat(const AviTestSound &a) {
    std::vector<uint8_t> w;
    uint32_t block = a.channels * a.bits / 8;
    Put(&w, a.formatTag, 2);
    Put(&w, a.channels, 2);
    Put(&w, a.rate, 4);
    Put(&w, a.rate * block, 4);
    Put(&w, block, 2);
    Put(&w, a.bits, 2);
    Put(&w, 0, 2);
    return w;
}

std::vector<uint8_t> FrameBytes(const AviTestSpec &s, uint32_t f) {
    // Each row is rounded up to whole 32-bit words, e.g. width 5 at 24 bits gives (120 + 31) / 32
    // × 4 = 16 bytes, one of them padding.
    uint32_t step = s.bits / 8, stride = (s.width * s.bits + 31) / 32 * 4;
    std::vector<uint8_t> bytes(size_t{stride} * s.height);
    for (uint32_t y = 0; y < s.height; ++y) {
        uint8_t *row = bytes.data() + size_t{stride} * (s.topDown ? y : s.height - 1 - y);
        for (uint32_t x = 0; x < s.width; ++x)
            for (uint32_t b = 0; b < step; ++b)
                row[x * step + b] = static_cast<uint8_t>(AviTestPixel(x, y, f) >> (8 * b));
    }
    return bytes;
}

// The samples of frame f's share of the sound, in the stream's format.
std::vector<uint8_t> SoundBytes(const AviTestSpec &s, const AviTestSound &a, uint32_t f) {
    size_t frames = a.samples.size() / a.channels;
    // Boundaries scale with f, so shares differ by at most one frame and together cover every
    // sample; 2939 frames over 4 give 734, 735, 735 and 735.
    size_t first = frames * f / s.frames, last = frames * (f + 1) / s.frames;
    std::vector<uint8_t> bytes;
    for (size_t i = first * a.channels; i < last * a.channels; ++i) {
        auto v = static_cast<uint16_t>(a.samples[i]);
        // 8-bit samples are the top byte plus 128, wrapped to a byte, e.g. −256 (0xFF00) gives
        // 0x7F.
        if (a.bits == 8)
            bytes.push_back(static_cast<uint8_t>((v >> 8) + 128));
        else
            Put(&bytes, v, 2);
    }
    return bytes;
}

std::vector<uint8_t> MovieChunks(const AviTestSpec &s, uint32_t first, uint32_t last) {
    std::vector<uint8_t> movie;
    for (uint32_t f = first; f < last; ++f) {
        std::vector<uint8_t> group;
        std::vector<uint8_t> frame;
        // A dropped frame still gets its 00db chunk, with no data in it.
        if (static_cast<int32_t>(f) != s.droppedFrame) frame = FrameBytes(s, f);
        Append(&group, RiffChunkBytes("00db", frame));
        for (size_t k = 0; k < s.sounds.size(); ++k) {
            // Sound streams are numbered from 1, after video stream 0, giving 01wb, 02wb and so
            // on.
            std::string tag = "0" + std::to_string(k + 1) + "wb";
            Append(&group, RiffChunkBytes(tag.c_str(), SoundBytes(s, s.sounds[k], f)));
        }
        if (s.recLists) group = RiffListBytes("rec ", group);
        Append(&movie, group);
    }
    return movie;
}
}  // namespace

uint32_t AviTestPixel(uint32_t x, uint32_t y, uint32_t f) {
    // Each channel mixes position and frame number, so a wrong row, column or frame shows up; the
    // top byte is always zero.
    return uint32_t{(x * 29 + f * 7) & 0xFF} | uint32_t{(y * 37 + f) & 0xFF} << 8 | uint32_t{(x * y + 50) & 0xFF} << 16;
}

std::vector<uint8_t> RiffChunkHeader(const char *tag, uint32_t length) {
    std::vector<uint8_t> out(tag, tag + 4);
    Put(&out, length, 4);
    return out;
}

std::vector<uint8_t> RiffChunkBytes(const char *tag, const std::vector<uint8_t> &payload) {
    std::vector<uint8_t> out = RiffChunkHeader(tag, static_cast<uint32_t>(payload.size()));
    Append(&out, payload);
    // The pad byte keeps the next chunk at an even offset and is not counted in the length.
    if (payload.size() & 1) out.push_back(0);
    return out;
}

std::vector<uint8_t> RiffListBytes(const char *type, const std::vector<uint8_t> &children, const char *tag) {
    std::vector<uint8_t> payload(type, type + 4);
    Append(&payload, children);
    return RiffChunkBytes(tag, payload);
}

std::vector<uint8_t> MakeAviFile(const AviTestSpec &s) {
    std::vector<uint8_t> avih(56, 0);
    std::vector<uint8_t> header = RiffChunkBytes("avih", avih);
    std::vector<uint8_t> video = RiffChunkBytes("strh", StreamHeader("vids", s.scale, s.rate, s.frames));
    Append(&video, RiffChunkBytes("strf", BitmapHeader(s)));
    Append(&video, s.streamListTail);
    Append(&header, RiffListBytes("strl", video));
    for (const AviTestSound &a : s.sounds) {
        std::vector<uint8_t> sound = RiffChunkBytes("strh", StreamHeader("auds", 1, a.rate, 0));
        Append(&sound, RiffChunkBytes("strf", WaveFormat(a)));
        Append(&sound, s.streamListTail);
        Append(&header, RiffListBytes("strl", sound));
    }
    Append(&header, s.headerListTail);
    // With continuation, frames before frames / 2 stay in the first RIFF and the rest go into a
    // second RIFF of form AVIX.
    uint32_t split = s.continuation ? s.frames / 2 : s.frames;
    std::vector<uint8_t> body = RiffListBytes("hdrl", header);
    // 13 bytes make an odd-length chunk, so a pad byte is written after it.
    Append(&body, RiffChunkBytes("JUNK", std::vector<uint8_t>(13, 0)));
    Append(&body, RiffListBytes("movi", MovieChunks(s, 0, split)));
    Append(&body, RiffChunkBytes("idx1", std::vector<uint8_t>(16, 0)));
    std::vector<uint8_t> file = RiffListBytes("AVI ", body, "RIFF");
    if (s.continuation)
        Append(&file, RiffListBytes("AVIX", RiffListBytes("movi", MovieChunks(s, split, s.frames)), "RIFF"));
    return file;
}
