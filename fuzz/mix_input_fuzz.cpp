// libFuzzer target for the mixer's reading of its input: any bytes as the
// input file, mixed with one of a table of track changes. Besides the
// sanitizers' findings it checks what a mix promises: a returned size is the
// output's size, and no temporary file outlives the call.
//
// Input: byte 0 picks the track changes, byte 1 the start offset (times 4),
// byte 2 the audio start (signed); the rest is the file.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "quarvmake.h"

namespace {
uint32_t QUARV_CALL Silence(void *, void *, void *buffer, uint32_t bytes) {
    auto *out = static_cast<uint8_t *>(buffer);
    for (uint32_t i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(i * 37);
    return bytes;
}

struct Changes {
    uint32_t count;
    AudioTrackDesc tracks[2];
    uint32_t rateNum, rateDen;  // new audio is timed at a sane rate so that a damaged rate cannot make it huge
};

const Changes kChanges[] = {
    {1, {{1, 0, 0, 0, 0, nullptr, nullptr}}, 0, 0},
    {1, {{7, 0, 0, 0, 0, nullptr, nullptr}}, 0, 0},
    {1, {{1, 8000, 16, 1, 30, nullptr, Silence}}, 30, 1},
    {2, {{2, 0, 0, 0, 0, nullptr, nullptr}, {9, 8000, 8, 2, 140, nullptr, Silence}}, 25, 2},
};

std::string gDir;

int QUARV_CALL Quiet(int, void *, const char *) { return 0; }

uint64_t SizeOf(const std::string &name) {
    struct stat st;
    return stat(name.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : ~uint64_t{0};
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 3) return 0;
    if (gDir.empty()) {
        char pattern[] = "/tmp/quarvmixfuzz.XXXXXX";
        if (!mkdtemp(pattern)) abort();
        gDir = pattern;
    }
    std::string in = gDir + "/in.qvx", out = gDir + "/out.qvx", temp = out + ".tmp";
    FILE *f = fopen(in.c_str(), "wb");
    if (!f) abort();
    if (size > 3 && fwrite(data + 3, 1, size - 3, f) != size - 3) abort();
    fclose(f);
    const Changes &c = kChanges[data[0] % (sizeof kChanges / sizeof kChanges[0])];
    uint32_t offset = uint32_t{data[1]} * 4;
    int32_t audioStart = static_cast<int8_t>(data[2]);
    uint32_t result =
        QuarvMix(in.c_str(), out.c_str(), offset, c.rateNum, c.rateDen, audioStart, c.count, c.tracks, Quiet);
    if (SizeOf(temp) != ~uint64_t{0}) abort();  // a temporary file outlived the call
    if (result != 0 && SizeOf(out) != result) abort();
    unlink(out.c_str());
    return 0;
}
