// Whole-file encoding at equal targets, for weighing the half-resolution
// (high-plane) stages: frames per second, the data rate the rate control
// reached, the PSNR of the decoded planes against the encoder's input planes,
// and the share of encode time spent in the high-plane analysis and merge.
//
// Two clips: the toolkit's test clip (texture, a flat strip, a noisy corner)
// and a smooth low-detail one (soft gradients and blobs drifting slowly),
// where whole 16x16 areas at half resolution pay off most.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "encoder/input/frame_convert.h"
#include "quarvdec.h"
#include "quarvmake.h"
#include "tests/support/test_clips.h"

namespace {
constexpr uint32_t kFrames = 24;
constexpr uint32_t kWidth = 320;
constexpr uint32_t kHeight = 240;

struct Clip {
    std::vector<std::vector<uint32_t>> frames;              // BGRA
    std::vector<std::vector<uint8_t>> planes[PLANE_KINDS];  // the encoder's input planes per frame
};

uint32_t Clamp255(int v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// Soft shading with two drifting blobs and faint grain.
std::vector<uint32_t> SmoothFrame(uint32_t f) {
    std::vector<uint32_t> px(size_t{kWidth} * kHeight);
    uint32_t seed = 777 + f * 31;
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x) {
            double bx = x - (80.0 + 2.0 * f), by = y - 120.0, cx = x - 230.0, cy = y - (60.0 + 1.5 * f);
            double blob =
                70.0 * std::exp(-(bx * bx + by * by) / 1800.0) - 50.0 * std::exp(-(cx * cx + cy * cy) / 2600.0);
            seed = seed * 1103515245 + 12345;
            int grain = static_cast<int>((seed >> 16) % 5) - 2;
            int base = static_cast<int>(60 + x * 100 / kWidth + y * 60 / kHeight + blob) + grain;
            uint32_t r = Clamp255(base + 30), g = Clamp255(base), b = Clamp255(200 - base / 2);
            px[size_t{y} * kWidth + x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    return px;
}

const Clip &ClipNumber(int which) {
    static Clip clips[2];
    Clip &clip = clips[which];
    if (!clip.frames.empty()) return clip;
    const ClipSpec test{kWidth, kHeight, kFrames, 12, false};
    const PlaneGeometry g = GeometryFor(kWidth, kHeight);
    for (uint32_t f = 0; f < kFrames; ++f) {
        clip.frames.push_back(which == 0 ? RenderClipFrame(test, f) : SmoothFrame(f));
        PlaneSet set{};
        for (int kind = 0; kind < PLANE_KINDS; ++kind) {
            bool luma = kind == PLANE_Y || kind == PLANE_ALPHA;
            clip.planes[kind].emplace_back(luma ? size_t{g.lumaWidth} * g.lumaHeight
                                                : size_t{g.chromaWidth} * g.chromaHeight);
            set.planes[kind] = clip.planes[kind].back().data();
        }
        ConvertFrame(set, clip.frames.back().data(), static_cast<int32_t>(kWidth * 4), kWidth, kHeight);
    }
    return clip;
}

// Stage timing through the progress texts: the callback has no context, and
// the benchmark runs on one thread.
struct StageClock {
    std::chrono::steady_clock::time_point since;
    bool inHighPlane = false;
    double highPlaneSeconds = 0;
};
StageClock gClock;

bool HighPlaneStage(const char *text) {
    return strstr(text, "high-plane") != nullptr || strcmp(text, "Merging multi-resolution planes") == 0;
}

int QUARV_CALL TimeStages(int code, void *, const char *text) {
    if (code != 1 || !text) return 0;
    auto now = std::chrono::steady_clock::now();
    if (gClock.inHighPlane) gClock.highPlaneSeconds += std::chrono::duration<double>(now - gClock.since).count();
    gClock.inHighPlane = HighPlaneStage(text);
    gClock.since = now;
    return 0;
}

uint32_t TargetBytes(int bitsPerPixelSixteenths) { return kWidth * kHeight * bitsPerPixelSixteenths / 128; }

uint64_t EncodeOnce(const Clip &clip, const std::string &name, uint32_t target) {
    EncoderInstance *e = QuarvMake(name.c_str(), static_cast<int32_t>(kWidth * 4), kWidth, kHeight, kFrames, 0, 0, 30,
                                   1, 0, nullptr, 8, TimeStages);
    for (const auto &pixels : clip.frames) QuarvMakePutVideo(e, target, target * 4, 0, pixels.data());
    gClock.inHighPlane = false;
    return QuarvMakeClose(e, 0);
}

// PSNR of the decoded file's planes against the input planes: Y alone, and
// Cr and Cb together.
struct Quality {
    double lumaPsnr = 0, chromaPsnr = 0;
};

double Psnr(double squaredError, double samples) {
    return squaredError == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 * samples / squaredError);
}

Quality MeasureQuality(const Clip &clip, const std::string &name) {
    Quality q;
    int status = 0;
    QvxDecoder *d = QvxOpenFile(name.c_str(), &status);
    if (!d) return q;
    double error[2] = {0, 0}, samples[2] = {0, 0};
    QvxPicture picture;
    for (uint32_t f = 0; f < kFrames && QvxDecodeNextFrame(d, &picture) == QVXD_OK; ++f) {
        for (int kind = PLANE_Y; kind <= PLANE_CB; ++kind) {
            const std::vector<uint8_t> &input = clip.planes[kind][f];
            int group = kind == PLANE_Y ? 0 : 1;
            for (size_t i = 0; i < input.size(); ++i) {
                double diff = double(input[i]) - picture.planes[kind][i];
                error[group] += diff * diff;
            }
            samples[group] += double(input.size());
        }
    }
    QvxClose(d);
    q.lumaPsnr = Psnr(error[0], samples[0]);
    q.chromaPsnr = Psnr(error[1], samples[1]);
    return q;
}

// Args: clip (0 test clip, 1 smooth), target in sixteenths of a bit per
// pixel, thread limit.
void BM_EncodeAtTarget(benchmark::State &state) {
    const Clip &clip = ClipNumber(static_cast<int>(state.range(0)));
    const uint32_t target = TargetBytes(static_cast<int>(state.range(1)));
    int32_t before = QuarvMakeSetMaxCPUs(static_cast<int32_t>(state.range(2)));
    std::string name = "/tmp/quarv_bench_scaled_" + std::to_string(state.range(0)) + ".qvx";
    uint64_t bytes = 0;
    gClock.highPlaneSeconds = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) bytes = EncodeOnce(clip, name, target);
    double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    QuarvMakeSetMaxCPUs(before);
    Quality q = MeasureQuality(clip, name);
    state.counters["fps"] = benchmark::Counter(double(kFrames) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["kbit/s@30"] = double(bytes) * 8 * 30 / kFrames / 1000;
    state.counters["psnrY"] = q.lumaPsnr;
    state.counters["psnrC"] = q.chromaPsnr;
    state.counters["highplane%"] = total > 0 ? 100.0 * gClock.highPlaneSeconds / total : 0;
    remove(name.c_str());
}
BENCHMARK(BM_EncodeAtTarget)
    ->Args({0, 2, 1})
    ->Args({0, 8, 1})
    ->Args({1, 1, 1})
    ->Args({1, 4, 1})
    ->Args({1, 4, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
}  // namespace
