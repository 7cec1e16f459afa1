// The toolkit's built-in demo: renders a short clip, hands it to the encoder
// and prints what the container says about the result.
#include <cstdio>
#include <cstring>
#include <vector>

#include "encoder/container/container_format.h"
#include "quarvmake.h"

namespace {
int QUARV_CALL ShowMessage(int code, void *, const char *text) {
    if (code == MSG_ERROR) fprintf(stderr, "error: %s\n", text);
    return 0;
}

// A textured picture panning right, with a moving bright square.
void RenderFrame(std::vector<uint32_t> &pixels, uint32_t w, uint32_t h, uint32_t frame) {
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            uint32_t u = x + frame * 2;
            uint32_t r = (u * 3 + y) & 0xFF, g = (u ^ y) & 0xFF, b = (y * 2) & 0xFF;
            bool square = x >= frame * 3 % w && x < frame * 3 % w + 24 && y >= h / 3 && y < h / 3 + 24;
            if (square) r = g = b = 250;
            pixels[y * w + x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
}

bool PrintHeader(const char *name) {
    FILE *f = fopen(name, "rb");
    if (!f) return false;
    uint8_t bytes[kHeaderBytes];
    size_t got = fread(bytes, 1, sizeof bytes, f);
    fseek(f, 0, SEEK_END);
    long size = ftell(f);
    fclose(f);
    if (got != sizeof bytes) return false;
    ContainerHeader h;
    ParseHeader(bytes, &h);
    printf("%s: %ld bytes, magic %.4s, %u x %u at %u/%u fps, %u of %u frames, %u audio tracks, flags 0x%08X\n",
           name, size, h.magic, h.width, h.height, h.rateNum, h.rateDen, h.frameCount, h.capacity, h.trackCount,
           h.videoFlags);
    return true;
}
}  // namespace

int main(int argc, char **argv) {
    const char *output = argc > 1 ? argv[1] : "demo.qvx";
    const uint32_t w = 320, h = 240, frames = 60;
    EncoderInstance *e = QuarvMake(output, static_cast<int32_t>(w * 4), w, h, frames, 30, 0, 30, 1, 0, nullptr, 8,
                                   ShowMessage);
    if (!e) return 1;
    std::vector<uint32_t> pixels(w * h);
    for (uint32_t f = 0; f < frames; ++f) {
        RenderFrame(pixels, w, h, f);
        QuarvMakePutVideo(e, 4000, 16000, 0, pixels.data());
    }
    uint64_t size = QuarvMakeClose(e, 0);
    printf("QuarvMakeClose: %llu bytes\n", static_cast<unsigned long long>(size));
    return size && PrintHeader(output) ? 0 : 1;
}
