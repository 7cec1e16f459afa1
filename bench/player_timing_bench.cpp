// How closely the player core shows frames at their times on the machine's
// clock: 300 frames at 100 frames per second on the timer clock, each
// picture's time taken when its tick hands it out. Counters: the mean and
// largest lateness in microseconds, the drift (lateness of the last frames
// less that of the first) and the frames skipped.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "quarvmake.h"
#include "tools/quarvplay/core/frame_schedule.h"
#include "tools/quarvplay/core/player_session.h"

namespace {

// 300 frames at 100 frames per second make 3 seconds of playback on a small 64x48 picture.
constexpr uint32_t kFrames = 300, kWidth = 64, kHeight = 48, kRate = 100;

std::vector<uint32_t> Picture(uint32_t frame) {
    std::vector<uint32_t> pixels(kWidth * kHeight);
    // Alpha is always 0xFF. The other 24 bits come from the pixel index offset by frame * 5, so
    // each frame differs from the one before.
    for (uint32_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | ((i + frame * 5) * 2654435761u >> 8);
    return pixels;
}

std::string MakeClip() {
    char name[] = "/tmp/quarvplay_bench_XXXXXX";
    // mkstemp only reserves a unique name, and the file is closed at once so QuarvMake can write
    // to that name. If QuarvMake fails, the name is still returned and OpenPlayer's error then
    // skips the benchmark.
    int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    EncoderInstance *e = QuarvMake(name, kWidth * 4, kWidth, kHeight, kFrames, 50, 0, kRate, 1, 0, nullptr, 4, nullptr);
    for (uint32_t f = 0; e && f < kFrames; ++f) QuarvMakePutVideo(e, 4000, 20000, 0, Picture(f).data());
    if (e) QuarvMakeClose(e, 0);
    return name;
}

void BM_PresentedTime(benchmark::State &state) {
    std::string clip = MakeClip();
    PlayClock clock = SystemPlayClock();
    // Iterations(1) in the registration means this body runs once.
    for (auto _ : state) {
        PlayCommand command;
        command.files.push_back(PlayFile{clip, 0});
        std::string message;
        Player *p = OpenPlayer(command, PlayerHooks{}, &message);
        if (!p) {
            state.SkipWithError(message.c_str());
            break;
        }
        std::vector<int64_t> lateness;
        uint64_t start = 0;
        PlayTick tick;
        do {
            PlayerTick(p, &tick);
            if (tick.picture.pixels) {
                uint64_t now = clock.nowMicroseconds(clock.context);
                // Lateness is measured from the first shown picture's time, so the clock's
                // start-up delay is left out.
                if (lateness.empty()) start = now;
                uint64_t due = FrameTimeMicroseconds(FrameRate{kRate, 1}, tick.picture.frame);
                // For example, frame 50 is due at 500000 microseconds; shown 500300 microseconds
                // after start, it is 300 late. Early frames give negative values.
                lateness.push_back(static_cast<int64_t>(now - start) - static_cast<int64_t>(due));
            }
            // Sleeping for the time the tick asks for lets the player set the pace.
            std::this_thread::sleep_for(std::chrono::microseconds(tick.waitMicroseconds));
        } while (!tick.finished);
        PlaySummary summary = PlayerSummary(p);
        ClosePlayer(p);
        int64_t sum = 0, largest = 0;
        // largest starts at 0, so max_late_us is never negative.
        for (int64_t l : lateness) sum += l, largest = std::max(largest, l);
        // tenth is at least 1. With 300 frames it is 30, and drift is the mean lateness of the
        // last 30 frames minus that of the first 30; with no frames, both sums stay 0.
        size_t n = lateness.size(), tenth = std::max<size_t>(1, n / 10);
        int64_t first = 0, last = 0;
        for (size_t i = 0; i < tenth && n; ++i) first += lateness[i], last += lateness[n - 1 - i];
        state.counters["mean_late_us"] = n ? static_cast<double>(sum) / static_cast<double>(n) : 0;
        state.counters["max_late_us"] = static_cast<double>(largest);
        state.counters["drift_us"] = static_cast<double>(last - first) / static_cast<double>(tenth);
        state.counters["skipped"] = static_cast<double>(summary.framesSkipped);
    }
    remove(clip.c_str());
}
BENCHMARK(BM_PresentedTime)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
