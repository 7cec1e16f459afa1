// The converter's 256-colour reduction on 640x480 frames: the optimised
// palette alone, and frames mapped to a palette already made (the usual case
// between /u frames), with nearest colours and with error diffusion. Two
// pictures: a smooth gradient (long runs, few cells) and a busy grainy one
// (a new colour at nearly every pixel, the search's worst case).
#include <benchmark/benchmark.h>

#include <string>

#include "tests/tools/qvxconv/palette/palette_test_pictures.h"
#include "tools/qvxconv/palette/optimised_colours.h"
#include "tools/qvxconv/palette/palette_reduction.h"

namespace {

Picture PictureOf(int64_t kind) { return kind == 0 ? SmoothGradient(640, 480) : BusyPicture(640, 480, 1); }

void OptimisedPalette(benchmark::State &state) {
    Picture picture = PictureOf(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(OptimisedColours(picture, 236));
}

// A reduction whose palette is made from the first frame and kept.
void MappedFrame(benchmark::State &state) {
    Picture picture = PictureOf(state.range(0));
    PaletteSettings settings;
    settings.halftoning = state.range(1) ? 1 : 2;
    PaletteReduction reduction;
    std::string error;
    StartPaletteReduction(settings, &reduction, &error);
    IndexedPicture out;
    bool changed = false;
    ReduceFrame(&reduction, picture, nullptr, &out, &changed);
    for (auto _ : state) ReduceFrame(&reduction, picture, nullptr, &out, &changed);
}

// A new palette every frame: /u 1.
void FrameWithNewPalette(benchmark::State &state) {
    Picture picture = PictureOf(state.range(0));
    PaletteSettings settings;
    settings.newEvery = 1;
    PaletteReduction reduction;
    std::string error;
    StartPaletteReduction(settings, &reduction, &error);
    IndexedPicture out;
    bool changed = false;
    for (auto _ : state) ReduceFrame(&reduction, picture, nullptr, &out, &changed);
}

}  // namespace

BENCHMARK(OptimisedPalette)->ArgNames({"busy"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(MappedFrame)->ArgNames({"busy", "diffused"})->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(FrameWithNewPalette)->ArgNames({"busy"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
