// libFuzzer target of the tools' input files. Byte 0 picks the kind (Y4M,
// AVI, BMP or WAV), the rest is the file: the compressor's frame source opens
// it and reads its first frames and every sound stream; WAV bytes go through
// the mixer's header parser and sample reader.
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_files.h"
#include "tools/common/frame_source.h"
#include "tools/common/wav_reader.h"

namespace {
void ReadAsFrameSource(const uint8_t *bytes, size_t size, const char *extension) {
    std::string name = FuzzFolder() + "/input" + extension;
    WriteFuzzFile(name, bytes, size);
    FrameSource source;
    std::string error;
    if (OpenFrameSource(name, &source, &error)) {
        std::vector<uint32_t> pixels;
        for (uint32_t i = 0; i < source.frameCount && i < 3; ++i) ReadSourceFrame(&source, i, &pixels, &error);
        for (uint32_t s = 0; s < SourceSoundCount(source); ++s) {
            PcmSound sound;
            uint32_t bits = 0;
            ReadSourceSound(&source, s, &sound, &bits, &error);
        }
        CloseFrameSource(&source);
    }
    unlink(name.c_str());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    const uint8_t *file = data + 1;
    size_t bytes = size - 1;
    switch (data[0] % 4) {
    case 0: ReadAsFrameSource(file, bytes, ".y4m"); break;
    case 1: ReadAsFrameSource(file, bytes, ".avi"); break;
    case 2: ReadAsFrameSource(file, bytes, ".bmp"); break;
    default: {
        WavFormat format;
        if (!ParseWavHeader(file, bytes, &format)) WavSamples(file, format);
    }
    }
    return 0;
}
