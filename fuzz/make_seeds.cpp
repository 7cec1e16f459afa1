// Writes the seed corpora of the fuzz targets from real encoder output:
//   make_seeds <corpus folder>
// Small clips (colour with a mono DCT track, greyscale with alpha and a
// stereo real-FFT track, a single block with a stereo DCT track) become whole files for the
// file reader; their planes (width and height bytes in front) seed the plane
// decoder and their audio blocks (coder byte in front) the packet parser. The
// shell's seeds are typical texts. Run it again after a format change and
// check the folders in.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "quarvdec.h"
#include "quarvmake.h"
#include "tests/support/test_clips.h"

namespace {
struct Clip {
    const char *name;
    ClipSpec shape;
    uint32_t formatCode;
    bool audio;
    AudioTrackDesc track;
    uint8_t coderByte;  // the audio target's index of this track's coder
};

uint32_t QUARV_CALL Tone(void *, void *user, void *buffer, uint32_t bytes) {
    auto *sample = static_cast<uint32_t *>(user);
    auto *out = static_cast<uint8_t *>(buffer);
    for (uint32_t i = 0; i + 1 < bytes; i += 2, ++*sample) {
        int32_t value = static_cast<int32_t>((*sample * 97) % 4000) - 2000;
        out[i] = static_cast<uint8_t>(value & 0xFF);
        out[i + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
    }
    return bytes & ~1u;
}

void Write(const std::string &name, const std::vector<uint8_t> &bytes) {
    FILE *f = fopen(name.c_str(), "wb");
    if (!f || (bytes.size() && fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())) {
        fprintf(stderr, "cannot write %s\n", name.c_str());
        exit(1);
    }
    fclose(f);
}

std::vector<uint8_t> Read(const std::string &name) {
    std::vector<uint8_t> bytes;
    FILE *f = fopen(name.c_str(), "rb");
    if (!f) return bytes;
    int c;
    while ((c = fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
    fclose(f);
    return bytes;
}

std::vector<uint8_t> Encode(const std::string &name, const Clip &c) {
    uint32_t sample = 0;
    AudioTrackDesc track = c.track;
    track.userData = &sample;
    track.source = Tone;
    EncoderInstance *e =
        QuarvMake(name.c_str(), static_cast<int32_t>(c.shape.width * 4), c.shape.width, c.shape.height, c.shape.frames,
                  0, c.formatCode, 25, 1, c.audio ? 1 : 0, c.audio ? &track : nullptr, 2, nullptr);
    for (uint32_t f = 0; e && f < c.shape.frames; ++f) {
        std::vector<uint32_t> pixels = RenderClipFrame(c.shape, f);
        QuarvMakePutVideo(e, 300, 3000, 0, pixels.data());
    }
    if (!e || !QuarvMakeClose(e, 0)) {
        fprintf(stderr, "cannot encode %s\n", name.c_str());
        exit(1);
    }
    return Read(name);
}

std::vector<uint8_t> Slice(const std::vector<uint8_t> &file, uint64_t offset, uint64_t bytes) {
    return std::vector<uint8_t>(file.begin() + static_cast<long>(offset),
                                file.begin() + static_cast<long>(offset + bytes));
}

// Each plane of each frame, behind its width and height bytes.
void WritePlaneSeeds(const std::string &folder, const Clip &c, const std::vector<uint8_t> &file) {
    QvxDecoder *d = QvxOpenMemory(file.data(), file.size(), nullptr);
    QvxInfo info;
    QvxGetInfo(d, &info);
    uint32_t lumaW = (info.width + 7) / 8, lumaH = (info.height + 7) / 8;
    uint32_t chromaW = ((info.width + 1) / 2 + 7) / 8, chromaH = ((info.height + 1) / 2 + 7) / 8;
    for (uint32_t f = 0; f < info.frameCount; ++f) {
        QvxFrame frame;
        QvxFrameParts parts;
        QvxGetFrame(d, f, &frame);
        QvxGetFrameParts(d, f, &parts);
        uint64_t at = frame.offset + parts.audioBytes;
        auto seed = [&](const char *plane, uint32_t w, uint32_t h, uint64_t offset, uint64_t bytes) {
            std::vector<uint8_t> s = {static_cast<uint8_t>(w - 1), static_cast<uint8_t>(h - 1)};
            std::vector<uint8_t> payload = Slice(file, offset, bytes);
            s.insert(s.end(), payload.begin(), payload.end());
            Write(folder + "/" + c.name + "-" + plane + "-" + std::to_string(f), s);
        };
        if (parts.alphaBytes) seed("alpha", lumaW, lumaH, at + 4, parts.alphaBytes - 4);
        at += parts.alphaBytes;
        seed("luma", lumaW, lumaH, at + 4, parts.lumaBytes - 4);
        // Cr runs on into Cb; the decoder stops at the end of Cr.
        if (parts.chromaBytes) seed("chroma", chromaW, chromaH, at + parts.lumaBytes, parts.chromaBytes);
    }
    QvxClose(d);
}

void WriteAudioSeeds(const std::string &folder, const Clip &c, const std::vector<uint8_t> &file) {
    if (!c.audio) return;
    QvxDecoder *d = QvxOpenMemory(file.data(), file.size(), nullptr);
    QvxInfo info;
    QvxGetInfo(d, &info);
    for (uint32_t f = 0; f < info.frameCount; ++f) {
        QvxAudioPacket packet;
        if (QvxGetAudioPacket(d, f, 0, &packet) != QVXD_OK) continue;
        std::vector<uint8_t> s = {c.coderByte};
        s.insert(s.end(), packet.data, packet.data + packet.bytes);
        Write(folder + "/" + c.name + "-packet-" + std::to_string(f), s);
    }
    QvxClose(d);
}

void WriteText(const std::string &name, const std::string &text) {
    Write(name, std::vector<uint8_t>(text.begin(), text.end()));
}

void WriteShellSeeds(const std::string &corpus) {
    const char *switches[] = {
        "d /d400000 /m3.0 /o /q90 /k30",
        "L /l-1 /s12 /e240 \"C:\\Clips\\my clip.qvx\" /#4242",
        "f /f29.97 /r2.5 \"a b.bmp\" \"c.qvx\" plain name.avi",
        "T /tC:\\temp\\hint.txt /x /T",
    };
    int n = 0;
    for (const char *s : switches) WriteText(corpus + "/shell_switch/text-" + std::to_string(n++), s);
    WriteText(corpus + "/shell_list/list-plain",
              "C:\\Clips\\intro.qvx\r\nC:\\Clips\\frame00??.bmp*1-12 /S3 /E9\r\n"
              "music.wav /L2\r\n");
    WriteText(corpus + "/shell_list/list-relative", "sub\\a.qvx\r\n..\\b.qvx /S0 /E-1 /L0\r\n\r\n  \r\nc.y4m");
    WriteText(corpus + "/sequence/pattern", std::string("\x01") + "frame00??.bmp*1-12");
    WriteText(corpus + "/sequence/numbered", std::string("\x02") + "f0002.bmp");
    WriteText(corpus + "/sequence/growing", std::string("\x09") + "x9.tga");
    WriteText(corpus + "/sequence/two-runs", std::string("\x05") + "take?_????.bmp*20010-20012");
}
}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: make_seeds <corpus folder>\n");
        return 2;
    }
    std::string corpus = argv[1];
    for (const char *target :
         {"", "/qvx_file", "/plane_decoder", "/audio_packet", "/shell_switch", "/shell_list", "/sequence"})
        mkdir((corpus + target).c_str(), 0755);
    QuarvMakeSetMaxCPUs(1);
    const Clip clips[] = {
        {"colour-mono-dct", {16, 16, 3, 2, false}, 0, true, {1, 8000, 16, 1, 30, nullptr, nullptr}, 0},
        {"grey-alpha-stereo-fft", {24, 16, 3, 0, true}, 1100, true, {2, 11025, 8, 2, 140, nullptr, nullptr}, 3},
        // Long enough for packets after the first, which carries the audio lead.
        {"one-block-stereo-dct", {8, 8, 24, 0, false}, 0, true, {3, 22050, 16, 2, 20, nullptr, nullptr}, 4},
    };
    std::string scratch = corpus + "/scratch.qvx";
    for (const Clip &c : clips) {
        std::vector<uint8_t> file = Encode(scratch, c);
        Write(corpus + "/qvx_file/" + c.name, file);
        WritePlaneSeeds(corpus + "/plane_decoder", c, file);
        WriteAudioSeeds(corpus + "/audio_packet", c, file);
    }
    remove(scratch.c_str());
    WriteShellSeeds(corpus);
    return 0;
}
