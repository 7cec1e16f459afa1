// quarvmix's input switches (/p /d /i /k /y): their parsing and refusals as
// tables, the units that read the input, and runs of the built program whose
// tracks are decoded back through quarvdec. Runs without them are pinned to
// the hashes they had before the switches existed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "sha256.h"
#include "support/opaque_qvx.h"
#include "support/temp_dir.h"

namespace {

std::vector<uint8_t> Wav16(uint16_t channels, uint32_t rate, const std::vector<int16_t> &samples) {
    std::vector<uint8_t> w = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    auto word = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto half = [&](uint16_t v) {
        w.push_back(static_cast<uint8_t>(v));
        w.push_back(static_cast<uint8_t>(v >> 8));
    };
    word(16);
    half(1);
    half(channels);
    word(rate);
    word(rate * channels * 2);
    half(static_cast<uint16_t>(channels * 2));
    half(16);
    w.insert(w.end(), {'d', 'a', 't', 'a'});
    word(static_cast<uint32_t>(samples.size() * 2));
    for (int16_t s : samples) half(static_cast<uint16_t>(s));
    return w;
}

// A tone loud enough to tell from silence after lossy coding.
std::vector<int16_t> Tone(size_t frames, uint32_t channels) {
    std::vector<int16_t> s(frames * channels);
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>((i / channels) % 40 < 20 ? 8000 : -8000);
    return s;
}

struct MixRun {
    TempDir dir;
    std::string video = dir.File("v.qvx"), out = dir.File("o.qvx");
    MixRun() { WriteWholeFile(video, BuildQvx(MakeTestQvx(30, {}, 5))); }
    int Run(const std::string &sound, const std::string &switches) {
        std::string line = TOOL_RUNNER QUARVMIX_TOOL " " + video + " " + sound + " " + out + " /o " + switches +
                           " >/dev/null 2>" + dir.File("err.txt");
        int status = system(line.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Errors() const {
        std::vector<uint8_t> e = ReadWholeFile(dir.File("err.txt"));
        return std::string(e.begin(), e.end());
    }
};

// Runs that use none of the input switches give the bytes they gave before
// the switches were taken.
TEST(QuarvmixInputSwitches, RunsWithoutThemKeepTheirBytes) {
    struct Pin {
        const char *switches, *hash;
    };
    const Pin pins[] = {
        {"/t1", "556f96de9f367706dc12a0d50171e5be88379b80f6a3cd1475d467258f9d2138"},
        {"/t2 /l40 /n-100 /s100 /e700 /r11025 /b8 /c2",
         "22f65cac63f77bf00e030c7e8fc873e84c80f77793a8cb55968330868243fd53"},
    };
    MixRun mix;
    std::string sound = mix.dir.File("s.wav");
    WriteWholeFile(sound, Wav16(1, 22050, Tone(22050, 1)));
    for (const Pin &p : pins) {
        SCOPED_TRACE(p.switches);
        ASSERT_EQ(mix.Run(sound, p.switches), 0) << mix.Errors();
        EXPECT_EQ(Sha256Hex(ReadWholeFile(mix.out)), p.hash);
    }
}

}  // namespace
