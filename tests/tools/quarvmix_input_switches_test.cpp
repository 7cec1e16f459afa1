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
#include "tools/common/pcm_source.h"
#include "tools/quarvmix/mix_command_line.h"
#include "tools/quarvmix/mix_sound_input.h"
#include "tools/quarvmix/track_sound.h"

namespace {

// Writes a 44-byte header, with PCM format 1, the byte rate, the block align and 16 bits, and then
// the samples. A test further down relies on that size to strip the header.
std::vector<uint8_t> Wav16(uint16_t channels, uint32_t rate, const std::vector<int16_t> &samples) {
    std::vector<uint8_t> w = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    auto word = [&](uint32_t v) {
        // Numbers are written least significant byte first, as WAV expects.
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
    // Every channel of a sample frame gets the same value. The square wave has a period of 40
    // frames, which is 200 Hz at 8000 Hz, and its mean square is 6.4e7.
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>((i / channels) % 40 < 20 ? 8000 : -8000);
    return s;
}

// Holds a temp folder with a 5-argument test video and runs the mixer on it. dir must stay
// declared before video and out, because their initialisers call dir.File.
struct MixRun {
    TempDir dir;
    std::string video = dir.File("v.qvx"), out = dir.File("o.qvx");
    MixRun() { WriteWholeFile(video, BuildQvx(MakeTestQvx(30, {}, 5))); }
    // Standard output is thrown away and standard error goes to err.txt, which Errors reads. Every
    // run writes o.qvx with /o, replacing the result of the run before.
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
    // One second of mono tone at 22050 Hz.
    WriteWholeFile(sound, Wav16(1, 22050, Tone(22050, 1)));
    for (const Pin &p : pins) {
        SCOPED_TRACE(p.switches);
        // Each pin hashes the whole output file, so any byte that changes fails it.
        ASSERT_EQ(mix.Run(sound, p.switches), 0) << mix.Errors();
        EXPECT_EQ(Sha256Hex(ReadWholeFile(mix.out)), p.hash);
    }
}

TEST(QuarvmixInputSwitches, CommandLines) {
    struct Case {
        std::string switches;
        std::string problemStart;  // empty when accepted
        MixInputSettings expected;
    };
    // The expected settings are given by position as loop, rate, track, skip bytes and raw layout,
    // the order the checks read them in. For example, /d8000 /k100 becomes {false, 8000, 0, 100,
    // 0}. /D and /Y are accepted like their lower-case forms.
    const Case cases[] = {
        {"", "", {}},
        {"/p", "", {true, 0, 0, 0, 0}},
        {"/d8000 /k100", "", {false, 8000, 0, 100, 0}},
        {"/i2 /p", "", {true, 0, 2, 0, 0}},
        {"/y3 /D11025", "", {false, 11025, 0, 0, 3}},
        {"/Y2 /d65535 /k7", "", {false, 65535, 0, 7, 2}},
        {"/y5 /d8000", "switch /y5 (mix as non-sound) is not supported: every Quarv track holds coded sound.", {}},
        {"/y1", "the switch /y1 needs the rate of the raw samples with /d", {}},
        {"/y0 /d8000", "the switch /y0 needs 1, 2, 3 or 4.", {}},
        {"/y6 /d8000", "the switch /y6 needs 1, 2, 3 or 4.", {}},
        {"/y", "the switch /y needs 1, 2, 3 or 4.", {}},
        {"/i1 /y1 /d8000", "the switches /i and /y do not go together", {}},
        {"/d0", "the switch /d0 needs a rate of 1 to 65535", {}},
        {"/d65536", "the switch /d65536 needs a rate of 1 to 65535", {}},
        {"/i0", "the switch /i0 needs a track number from 1.", {}},
        {"/i", "the switch /i needs a track number from 1.", {}},
        {"/k-1", "the switch /k-1 needs a count of bytes.", {}},
        {"/p1", "the switch /p takes no value.", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.switches);
        std::vector<std::string> args = {"v.qvx", "s.wav", "o.qvx"};
        // The switches are split on single spaces, so an empty string adds no arguments.
        for (size_t at = 0, end; at < c.switches.size(); at = end + 1) {
            end = c.switches.find(' ', at);
            if (end == std::string::npos) end = c.switches.size();
            args.push_back(c.switches.substr(at, end - at));
        }
        MixCommand got;
        std::string problem = ParseMixCommandLine(args, &got);
        if (!c.problemStart.empty()) {
            // rfind from position 0 returning 0 means the message starts with the expected text;
            // refused lines skip the settings checks.
            EXPECT_EQ(problem.rfind(c.problemStart, 0), 0u) << problem;
            continue;
        }
        ASSERT_EQ(problem, "");
        EXPECT_EQ(got.input.loop, c.expected.loop);
        EXPECT_EQ(got.input.rate, c.expected.rate);
        EXPECT_EQ(got.input.track, c.expected.track);
        EXPECT_EQ(got.input.skipBytes, c.expected.skipBytes);
        EXPECT_EQ(got.input.rawLayout, c.expected.rawLayout);
    }
}

// Raw layouts, skips rounded to whole frames and the rate override, read from
// the bytes of a file.
TEST(QuarvmixInputSwitches, SamplesOfRawAndWavFiles) {
    std::vector<uint8_t> wav = Wav16(1, 22050, {10, 20, 30});
    struct Case {
        const char *name;
        std::vector<uint8_t> bytes;
        MixInputSettings settings;
        std::vector<int16_t> samples;
        uint32_t rate, channels, bits;
    };
    // Raw layouts 1 to 4 are 8-bit mono, 8-bit stereo, 16-bit mono and 16-bit stereo. 8-bit bytes
    // map as (b - 128) x 256, so 0, 128, 255 become -32768, 0, 32512. A 7-byte skip in 16-bit
    // stereo rounds down to one 4-byte frame. A rate of 0 keeps the WAV's own rate.
    const Case cases[] = {
        {"8-bit mono", {0, 128, 255}, {false, 8000, 0, 0, 1}, {-32768, 0, 32512}, 8000, 1, 8},
        {"8-bit stereo drops half a frame", {0, 255, 128}, {false, 8000, 0, 0, 2}, {-32768, 32512}, 8000, 2, 8},
        {"16-bit mono skipped by one sample", {1, 0, 2, 0, 3, 0}, {false, 11025, 0, 2, 3}, {2, 3}, 11025, 1, 16},
        {"16-bit stereo skip rounded down to a frame",
         {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0},
         {false, 44100, 0, 7, 4},
         {3, 4, 5, 6},
         44100,
         2,
         16},
        {"a WAV keeps its rate", wav, {}, {10, 20, 30}, 22050, 1, 16},
        {"a WAV at another rate, skipped into its data", wav, {false, 11025, 0, 2, 0}, {20, 30}, 11025, 1, 16},
        {"a skip past the end leaves nothing", wav, {false, 0, 0, 1000, 0}, {}, 22050, 1, 16},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PcmSound sound{};
        uint32_t bits = 0;
        // An empty message means the bytes were accepted, even when nothing is left after the
        // skip.
        ASSERT_EQ(SoundFromFileBytes("in", c.bytes, c.settings, &sound, &bits), "");
        EXPECT_EQ(sound.samples, c.samples);
        EXPECT_EQ(sound.rate, c.rate);
        EXPECT_EQ(sound.channels, c.channels);
        EXPECT_EQ(bits, c.bits);
    }
    PcmSound sound{};
    uint32_t bits = 0;
    // With no raw layout the bytes must be a WAV file; the message names the file and says it is
    // not one.
    EXPECT_EQ(SoundFromFileBytes("in.wav", {1, 2, 3}, {}, &sound, &bits), "'in.wav': the sound file isn't a WAV file.");
}

TEST(QuarvmixInputSwitches, ALoopingSourceStartsAgainAtItsEnd) {
    PcmSound sound{{1, 2, 3}, 8000, 1};
    // The source starts at sample 0 and is set to loop, and it keeps its position from one read to
    // the next.
    PcmSoundSource source{&sound, 0, true};
    int16_t out[4];
    // Each read asks for 8 bytes (4 samples). The first read wraps after the third sample, and the
    // second carries on from there: 2, 3, 1, 2.
    for (const std::vector<int16_t> &expected : {std::vector<int16_t>{1, 2, 3, 1}, std::vector<int16_t>{2, 3, 1, 2}}) {
        ASSERT_EQ(ReadPcmSound(nullptr, &source, out, sizeof out), sizeof out);
        EXPECT_EQ(std::vector<int16_t>(out, out + 4), expected);  // little-endian host
    }
    PcmSound empty{{}, 8000, 1};
    PcmSoundSource none{&empty, 0, true};
    // An empty looping sound returns 0 bytes rather than looping without end.
    EXPECT_EQ(ReadPcmSound(nullptr, &none, out, sizeof out), 0u);
}

// The mean square of samples [from, to) of a decoded track.
double Power(const PcmSound &s, double fromSeconds, double toSeconds) {
    // Seconds are turned into whole sample frames and then scaled by the channel count into the
    // interleaved array; for example, 0.5 s at 8000 Hz mono is index 4000.
    size_t from = static_cast<size_t>(fromSeconds * s.rate) * s.channels;
    size_t to = static_cast<size_t>(toSeconds * s.rate) * s.channels;
    // A track that is too short is reported, but the sum stops at its end, which lowers the mean
    // instead of reading past the data.
    EXPECT_LE(to, s.samples.size()) << "the decoded track is shorter than " << toSeconds << " s";
    double sum = 0;
    for (size_t i = from; i < to && i < s.samples.size(); ++i) sum += double(s.samples[i]) * s.samples[i];
    // An empty or reversed range gives 0.
    return to > from ? sum / double(to - from) : 0;
}

PcmSound DecodedTrack(const std::string &file, uint32_t number, uint32_t *bits) {
    PcmSound sound{};
    // On failure the problem is recorded and the empty sound is still returned.
    std::string problem = ReadTrackSound(file, number, &sound, bits);
    EXPECT_EQ(problem, "");
    return sound;
}

// The video lasts a second; the sound a quarter of it. Looped, it still
// sounds at the end; not looped, the rest is silence.
TEST(QuarvmixInputSwitches, LoopingFillsTheVideo) {
    MixRun mix;
    std::string sound = mix.dir.File("short.wav");
    // 2000 frames at 8000 Hz last 0.25 s of the one-second video.
    WriteWholeFile(sound, Wav16(1, 8000, Tone(2000, 1)));
    uint32_t bits = 0;
    ASSERT_EQ(mix.Run(sound, "/l0"), 0) << mix.Errors();
    // Without /p the second half is close to silence, below 1e4, far under the tone's 6.4e7.
    EXPECT_LT(Power(DecodedTrack(mix.out, 1, &bits), 0.5, 0.95), 1e4);
    ASSERT_EQ(mix.Run(sound, "/l0 /p"), 0) << mix.Errors();
    PcmSound looped = DecodedTrack(mix.out, 1, &bits);
    EXPECT_GT(Power(looped, 0.0, 0.25), 1e7);
    // With /p the tone is heard both at the start and long after its first 0.25 s have ended.
    EXPECT_GT(Power(looped, 0.5, 0.95), 1e7);
}

TEST(QuarvmixInputSwitches, RateOverrideAndRawInputMakeTheTrackTheyDescribe) {
    struct Case {
        const char *switches;
        bool raw;
        uint32_t rate, channels, bits;
    };
    // The same tone is read in different ways: /d16000 overrides the WAV's 8000. The raw bytes are
    // read as 16-bit mono with /y3, as 8-bit stereo with /y2, and as 8-bit mono with /y1 after a
    // 100-byte skip, with looping.
    const Case cases[] = {
        {"/d16000", false, 16000, 1, 16},
        {"/y3 /d11025", true, 11025, 1, 16},
        {"/y2 /d8000", true, 8000, 2, 8},
        {"/y1 /d12000 /k100 /s100 /p", true, 12000, 1, 8},
    };
    MixRun mix;
    std::vector<int16_t> tone = Tone(8000, 1);
    // The raw file is the WAV without its 44-byte header, so it holds only the 16-bit samples.
    std::vector<uint8_t> wav = Wav16(1, 8000, tone), raw(wav.begin() + 44, wav.end());
    WriteWholeFile(mix.dir.File("in.wav"), wav);
    WriteWholeFile(mix.dir.File("in.raw"), raw);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.switches);
        ASSERT_EQ(mix.Run(mix.dir.File(c.raw ? "in.raw" : "in.wav"), c.switches), 0) << mix.Errors();
        uint32_t bits = 0;
        PcmSound track = DecodedTrack(mix.out, 1, &bits);
        EXPECT_EQ(track.rate, c.rate);
        EXPECT_EQ(track.channels, c.channels);
        EXPECT_EQ(bits, c.bits);
        // Each track must carry sound in its first half second, whatever layout it was read with.
        EXPECT_GT(Power(track, 0.0, 0.5), 1e6);
    }
}

// A track of one mixed file is the input of the next mix.
TEST(QuarvmixInputSwitches, InputFromATrack) {
    MixRun mix;
    std::string sound = mix.dir.File("in.wav"), first = mix.dir.File("first.qvx");
    WriteWholeFile(sound, Wav16(2, 11025, Tone(11025, 2)));
    // The first mix codes the stereo tone as 8-bit.
    ASSERT_EQ(mix.Run(sound, "/b8"), 0) << mix.Errors();
    // The result is renamed so the next run's o.qvx does not overwrite its own input.
    ASSERT_EQ(rename(mix.out.c_str(), first.c_str()), 0);
    // Track 1 of the first file is mixed again as track 3, with 4410 bytes skipped.
    ASSERT_EQ(mix.Run(first, "/i1 /t3 /k4410"), 0) << mix.Errors();
    uint32_t bits = 0;
    PcmSound again = DecodedTrack(mix.out, 1, &bits);
    EXPECT_EQ(again.rate, 11025u);
    EXPECT_EQ(again.channels, 2u);
    EXPECT_EQ(bits, 8u);
    EXPECT_GT(Power(again, 0.0, 0.8), 1e7);
    // A tenth of a second (4410 bytes) skipped: the sound ends that much earlier.
    EXPECT_GT(Power(DecodedTrack(first, 1, &bits), 0.9, 0.95), 1e7);
    EXPECT_LT(Power(again, 0.92, 0.97), 1e6);

    // Asking for a track the file does not have exits with 1, and the message gives the count the
    // file does have.
    EXPECT_EQ(mix.Run(first, "/i2"), 1);
    EXPECT_NE(mix.Errors().find("has no track 2 (it has 1)"), std::string::npos) << mix.Errors();
    EXPECT_EQ(mix.Run(sound, "/i1"), 1);  // a WAV file is not a Quarv file
    EXPECT_NE(mix.Errors().find("in.wav"), std::string::npos) << mix.Errors();
}

TEST(QuarvmixInputSwitches, RefusalsExitWithUsage) {
    MixRun mix;
    std::string sound = mix.dir.File("in.raw");
    WriteWholeFile(sound, {1, 2, 3, 4});
    // Refusals on the command line exit with 2, unlike the run failures above, which exit with 1.
    EXPECT_EQ(mix.Run(sound, "/y5 /d8000"), 2);
    EXPECT_NE(mix.Errors().find("quarvmix: switch /y5 (mix as non-sound) is not supported: every Quarv track holds "
                                "coded sound."),
              std::string::npos)
        << mix.Errors();
    // /y4 without a rate with /d is refused in the same way, and no output file is created.
    EXPECT_EQ(mix.Run(sound, "/y4"), 2);
    EXPECT_FALSE(FileExists(mix.out));
}

}  // namespace
