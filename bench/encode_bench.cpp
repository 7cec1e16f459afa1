// Whole-file encoding and decoding through the public interfaces: frames per
// second at 320x240 and 640x480, with one and two analysis threads.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "quarvdec.h"
#include "quarvmake.h"
#include "tests/support/test_clips.h"

namespace {
// Every clip has 24 frames; the fps and bit-rate counters divide by this count.
constexpr uint32_t kFrames = 24;

struct Clip {
    ClipSpec shape;
    std::vector<std::vector<uint32_t>> frames;
};

const Clip &ClipOf(uint32_t width, uint32_t height) {
    // The two clips are static and rendered on first request only, then shared by both benchmarks;
    // any width other than 320 selects the 640x480 clip.
    static Clip small{{320, 240, kFrames, 12, false}, {}}, large{{640, 480, kFrames, 12, false}, {}};
    Clip &clip = width == 320 ? small : large;
    if (clip.frames.empty())
        for (uint32_t f = 0; f < kFrames; ++f) clip.frames.push_back(RenderClipFrame(clip.shape, f));
    return clip;
}

// About 1 bit per pixel per frame: a mid data rate for such content.
uint32_t TargetBytes(const ClipSpec &c) { return c.width * c.height / 8; }

uint64_t EncodeOnce(const Clip &clip, const std::string &name) {
    const ClipSpec &c = clip.shape;
    // Pixels are 32-bit values, so a row spans width × 4 bytes.
    EncoderInstance *e = QuarvMake(name.c_str(), static_cast<int32_t>(c.width * 4), c.width, c.height, c.frames, 0, 0,
                                   30, 1, 0, nullptr, 8, nullptr);
    // At 320x240 the first size is 9600 bytes and the second 38400.
    for (const auto &pixels : clip.frames) QuarvMakePutVideo(e, TargetBytes(c), TargetBytes(c) * 4, 0, pixels.data());
    // The value returned by the close call is used as the file size in bytes.
    return QuarvMakeClose(e, 0);
}

void BM_Encode(benchmark::State &state) {
    const Clip &clip = ClipOf(static_cast<uint32_t>(state.range(0)), static_cast<uint32_t>(state.range(1)));
    // The call returns the previous thread limit, which is restored after the loop so later
    // benchmarks are not affected.
    int32_t before = QuarvMakeSetMaxCPUs(static_cast<int32_t>(state.range(2)));
    // Each frame size writes its own file, so the two sizes never share a path.
    std::string name = "/tmp/quarv_bench_encode_" + std::to_string(state.range(0)) + ".qvx";
    uint64_t bytes = 0;
    for (auto _ : state) bytes = EncodeOnce(clip, name);
    QuarvMakeSetMaxCPUs(before);
    state.counters["fps"] = benchmark::Counter(double(kFrames) * state.iterations(), benchmark::Counter::kIsRate);
    // Uses the size from the last iteration: 24000 bytes gives 24000 × 8 × 30 / 24 / 1000 = 240
    // kbit/s at 30 frames per second.
    state.counters["kbit/s@30"] = double(bytes) * 8 * 30 / kFrames / 1000;
    remove(name.c_str());
}
BENCHMARK(BM_Encode)
    ->Args({320, 240, 1})
    ->Args({320, 240, 2})
    ->Args({640, 480, 1})
    ->Args({640, 480, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Decode(benchmark::State &state) {
    const Clip &clip = ClipOf(static_cast<uint32_t>(state.range(0)), static_cast<uint32_t>(state.range(1)));
    std::string name = "/tmp/quarv_bench_decode_" + std::to_string(state.range(0)) + ".qvx";
    // The file is encoded, read fully into memory and deleted before timing, so decoding is
    // measured from memory without file input.
    EncodeOnce(clip, name);
    std::vector<uint8_t> file;
    if (FILE *f = fopen(name.c_str(), "rb")) {
        int ch;
        while ((ch = fgetc(f)) != EOF) file.push_back(static_cast<uint8_t>(ch));
        fclose(f);
    }
    remove(name.c_str());
    for (auto _ : state) {
        int status = 0;
        QvxDecoder *d = QvxOpenMemory(file.data(), file.size(), &status);
        QvxPicture picture;
        while (QvxDecodeNextFrame(d, &picture) == QVXD_OK) benchmark::DoNotOptimize(picture.planes[0]);
        QvxClose(d);
    }
    state.counters["fps"] = benchmark::Counter(double(kFrames) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Decode)->Args({320, 240})->Args({640, 480})->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
