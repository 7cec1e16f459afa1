// The quarvmix tool: its command line, WAV reading and sound conversions as
// tables of cases, and one run of the program on a synthetic video.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/opaque_qvx.h"
#include "support/temp_dir.h"
#include "tools/common/pcm_convert.h"
#include "tools/common/wav_reader.h"
#include "tools/quarvmix/mix_command_line.h"

namespace {

// Holds one command line, the start of the expected problem (empty when the line is accepted), and
// the command the parser should give.
struct CommandCase {
    std::vector<std::string> args;
    std::string problemStart;  // empty when the line is accepted
    MixCommand expected;
};

// Starts from a default command with the three usual names, and the lambda changes only the fields
// the case expects. Lambdas without captures convert to this function pointer.
MixCommand Expect(void (*change)(MixCommand &)) {
    MixCommand c;
    c.video = "v.qvx";
    c.sound = "s.wav";
    c.output = "o.qvx";
    change(c);
    return c;
}

// The table is built once, on first use, and kept for later calls.
const std::vector<CommandCase> &CommandCases() {
    // In these cases /f29.97 gives 2997/100, /f12.5 reduces to 25/2 and /f60:2 reduces to 30/1.
    // "v.qvx|4096" keeps the name v.qvx and takes an offset of 4096. /L104 is accepted, while
    // /l200 is refused. "-" is accepted in place of the sound file.
    static const std::vector<CommandCase> cases = {
        {{"v.qvx", "s.wav", "o.qvx"}, "", Expect([](MixCommand &) {})},
        {{"v.qvx", "s.wav", "o.qvx", "/o", "/l40", "/t3", "/f29.97", "/n-500", "/s100", "/e900", "/r22050", "/b8",
          "/c1", "/#1234"},
         "",
         Expect([](MixCommand &c) {
             c.overwrite = true;
             c.compression = 40;
             c.trackId = 3;
             c.rateNum = 2997;
             c.rateDen = 100;
             c.audioStart = -500;
             c.rangeStartMs = 100;
             c.rangeEndMs = 900;
             c.sampleRate = 22050;
             c.bits = 8;
             c.channels = 1;
         })},
        {{"v.qvx", "s.wav", "o.qvx", "/f12.5"}, "", Expect([](MixCommand &c) {
             c.rateNum = 25;
             c.rateDen = 2;
         })},
        {{"v.qvx", "s.wav", "o.qvx", "/f60:2"}, "", Expect([](MixCommand &c) {
             c.rateNum = 30;
             c.rateDen = 1;
         })},
        {{"v.qvx|4096", "s.wav", "o.qvx", "/f30000/1001", "/n31", "/L104"}, "", Expect([](MixCommand &c) {
             c.videoOffset = 4096;
             c.rateNum = 30000;
             c.rateDen = 1001;
             c.audioStart = 31;
             c.compression = 104;
         })},
        {{"/tmp/v.qvx", "-", "/tmp/o.qvx"}, "", Expect([](MixCommand &c) {
             c.video = "/tmp/v.qvx";
             c.sound = "-";
             c.output = "/tmp/o.qvx";
         })},
        {{"v.qvx", "s.wav", "o.qvx", "/z"}, "unknown switch /z", {}},
        {{"v.qvx", "s.wav", "o.qvx", "/l200"}, "the switch /l200 needs", {}},
        {{"v.qvx", "s.wav", "o.qvx", "/r70000"}, "the switch /r70000 needs", {}},
        {{"v.qvx", "s.wav", "o.qvx", "/b12"}, "the switch /b12 needs", {}},
        {{"v.qvx", "s.wav", "o.qvx", "/c3"}, "the switch /c3 needs", {}},
        {{"v.qvx", "s.wav", "o.qvx", "/f0"}, "the switch /f0 needs", {}},
        {{"v.qvx", "s.wav", "o.qvx", "/nabc"}, "the switch /nabc needs", {}},
        {{"v.qvx", "s.wav", "o.qvx", "/s900", "/e100"}, "the end of the sound range", {}},
        {{"v.qvx", "s.wav"}, "expected VIDEO SOUND OUTPUT", {}},
    };
    return cases;
}

TEST(QuarvmixTool, CommandLines) {
    for (const CommandCase &c : CommandCases()) {
        std::string line;
        for (const std::string &a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        MixCommand got;
        std::string problem = ParseMixCommandLine(c.args, &got);
        if (!c.problemStart.empty()) {
            EXPECT_EQ(problem.rfind(c.problemStart, 0), 0u) << problem;
            continue;
        }
        ASSERT_EQ(problem, "");
        const MixCommand &e = c.expected;
        // Every field that a case can set is compared, so a switch that sets the wrong field is
        // caught even when the parse succeeds.
        EXPECT_EQ(got.video, e.video);
        EXPECT_EQ(got.videoOffset, e.videoOffset);
        EXPECT_EQ(got.sound, e.sound);
        EXPECT_EQ(got.output, e.output);
        EXPECT_EQ(got.overwrite, e.overwrite);
        EXPECT_EQ(got.compression, e.compression);
        EXPECT_EQ(got.trackId, e.trackId);
        EXPECT_EQ(got.rateNum, e.rateNum);
        EXPECT_EQ(got.rateDen, e.rateDen);
        EXPECT_EQ(got.audioStart, e.audioStart);
        EXPECT_EQ(got.rangeStartMs, e.rangeStartMs);
        EXPECT_EQ(got.rangeEndMs, e.rangeEndMs);
        EXPECT_EQ(got.sampleRate, e.sampleRate);
        EXPECT_EQ(got.bits, e.bits);
        EXPECT_EQ(got.channels, e.channels);
    }
    MixCommand help;
    // --help on its own is accepted without the three file names.
    EXPECT_EQ(ParseMixCommandLine({"--help"}, &help), "");
    EXPECT_TRUE(help.help);
}

TEST(QuarvmixTool, VideoInsideAnotherFile) {
    struct Split {
        const char *text, *name;
        uint32_t offset;
    };
    for (Split s : {Split{"player.exe|123456", "player.exe", 123456}, Split{"a|b.qvx", "a|b.qvx", 0},
                    Split{"clip.qvx", "clip.qvx", 0}, Split{"x|", "x|", 0}}) {
        std::string name;
        // The offset starts at 1 so the test shows it is written on every path, including no
        // split.
        uint32_t offset = 1;
        SplitVideoOffset(s.text, &name, &offset);
        EXPECT_EQ(name, s.name);
        EXPECT_EQ(offset, s.offset);
    }
}

// Can put a LIST chunk in front of fmt and change the declared data length without changing the
// bytes, so a reader can be tested on both. Byte rate and block align are worked out from the
// channels and bits.
std::vector<uint8_t> Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                         const std::vector<uint8_t> &data, bool listChunkFirst = false, int dataLengthDelta = 0) {
    std::vector<uint8_t> w = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    auto word = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto half = [&](uint16_t v) {
        w.push_back(static_cast<uint8_t>(v));
        w.push_back(static_cast<uint8_t>(v >> 8));
    };
    if (listChunkFirst) {
        w.insert(w.end(), {'L', 'I', 'S', 'T'});
        word(3);
        // The chunk says 3 bytes, and the fourth byte is the padding that keeps chunks on even
        // offsets.
        w.insert(w.end(), {1, 2, 3, 0});  // odd length, padded
    }
    w.insert(w.end(), {'f', 'm', 't', ' '});
    word(16);
    half(format);
    half(channels);
    word(rate);
    word(rate * channels * bits / 8);
    half(static_cast<uint16_t>(channels * bits / 8));
    half(bits);
    w.insert(w.end(), {'d', 'a', 't', 'a'});
    word(static_cast<uint32_t>(static_cast<int>(data.size()) + dataLengthDelta));
    w.insert(w.end(), data.begin(), data.end());
    return w;
}

TEST(QuarvmixTool, WavFiles) {
    struct Case {
        const char *name;
        std::vector<uint8_t> file;
        const char *problem;  // null when accepted
        uint32_t rate, channels, bits;
        std::vector<int16_t> samples;
    };
    // Read little-endian, these bytes are 1, -1, -32768 and 32767.
    const std::vector<uint8_t> pcm16 = {0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0x7F};
    const Case cases[] = {
        {"16-bit stereo", Wav(1, 2, 44100, 16, pcm16), nullptr, 44100, 2, 16, {1, -1, -32768, 32767}},
        {"8-bit mono", Wav(1, 1, 8000, 8, {0, 128, 255}), nullptr, 8000, 1, 8, {-32768, 0, 32512}},
        {"24-bit keeps the top 16 bits", Wav(1, 1, 48000, 24, {0xAA, 0x34, 0x12}), nullptr, 48000, 1, 24, {0x1234}},
        {"chunk before fmt, odd padding", Wav(1, 1, 22050, 16, {5, 0}, true), nullptr, 22050, 1, 16, {5}},
        {"data length past the end",
         Wav(1, 2, 11025, 16, pcm16, false, 1000),
         nullptr,
         11025,
         2,
         16,
         {1, -1, -32768, 32767}},
        {"half a sample frame dropped", Wav(1, 2, 11025, 16, {1, 0, 2, 0, 3, 0}), nullptr, 11025, 2, 16, {1, 2}},
        {"extensible without its sub-format",
         Wav(0xFFFE, 1, 8000, 16, {7, 0}),
         "the WAV file isn't integer PCM",
         0,
         0,
         0,
         {}},
        {"floating point", Wav(3, 1, 8000, 32, {0, 0, 0, 0}), "the WAV file isn't integer PCM", 0, 0, 0, {}},
        {"three channels", Wav(1, 3, 8000, 16, {}), "the WAV file must have 1 or 2 channels", 0, 0, 0, {}},
        {"12 bits", Wav(1, 1, 8000, 12, {}), "the WAV file must have 8, 16, 24 or 32 bits", 0, 0, 0, {}},
        {"rate 0", Wav(1, 1, 0, 16, {}), "the WAV file's sample rate is 0", 0, 0, 0, {}},
        {"not RIFF",
         {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'},
         "the sound file isn't a WAV file",
         0,
         0,
         0,
         {}},
        {"too short", {'R', 'I'}, "the sound file isn't a WAV file", 0, 0, 0, {}},
        {"no chunks",
         {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'},
         "the WAV file has no format chunk",
         0,
         0,
         0,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WavFormat format{};
        // Returns null when the header is accepted, or else a message.
        const char *problem = ParseWavHeader(c.file.data(), c.file.size(), &format);
        if (c.problem) {
            ASSERT_NE(problem, nullptr);
            EXPECT_EQ(std::string(problem).rfind(c.problem, 0), 0u) << problem;
            continue;
        }
        ASSERT_EQ(problem, nullptr) << problem;
        EXPECT_EQ(format.sampleRate, c.rate);
        EXPECT_EQ(format.channels, c.channels);
        EXPECT_EQ(format.bitsPerSample, c.bits);
        // The samples come from the file bytes using the format that was just parsed.
        EXPECT_EQ(WavSamples(c.file.data(), format), c.samples);
    }
}

TEST(QuarvmixTool, SoundConversions) {
    PcmSound s{{0, 100, 200, 300, 400, 500, 600, 700}, 1000, 2};  // 4 stereo frames at 1000 Hz
    // At 1000 Hz one millisecond is one frame, so 1 to 3 keeps frames 1 and 2, the values 200 to
    // 500.
    CutRange(&s, 1, 3);
    EXPECT_EQ(s.samples, (std::vector<int16_t>{200, 300, 400, 500}));
    // Going to mono averages each pair: (200 + 300) / 2 = 250. Going back to stereo doubles each
    // value.
    ConvertChannels(&s, 1);
    EXPECT_EQ(s.samples, (std::vector<int16_t>{250, 450}));
    ConvertChannels(&s, 2);
    EXPECT_EQ(s.samples, (std::vector<int16_t>{250, 250, 450, 450}));

    PcmSound ramp{{0, 1000, 2000, 3000}, 4, 1};
    // Going from 4 to 8 Hz fills in the midpoints, and the last value is repeated; going down to 2
    // Hz keeps every fourth sample.
    Resample(&ramp, 8);
    EXPECT_EQ(ramp.samples, (std::vector<int16_t>{0, 500, 1000, 1500, 2000, 2500, 3000, 3000}));
    Resample(&ramp, 2);
    EXPECT_EQ(ramp.samples, (std::vector<int16_t>{0, 2000}));
    PcmSound whole{{1, 2, 3}, 10, 1};
    // An end of 0 keeps everything up to the end. A start of 5000 ms at 10 Hz is frame 50, past
    // the end, so nothing is left.
    CutRange(&whole, 0, 0);
    EXPECT_EQ(whole.samples.size(), 3u);
    CutRange(&whole, 5000, 0);
    EXPECT_TRUE(whole.samples.empty());

    PcmSound eight{{-32768, -129, -128, 127, 128, 32767}, 8000, 1};
    // Rounds to a multiple of 256 with halves going up, and stops at 32512: -129 becomes -256,
    // -128 becomes 0, 128 becomes 256, and 32767 becomes 32512.
    ReduceTo8Bits(&eight);
    EXPECT_EQ(eight.samples, (std::vector<int16_t>{-32768, -256, 0, 0, 256, 32512}));
}

// The program itself: mixes a WAV file into a synthetic video, refuses to
// overwrite without /o, and removes the track again.
TEST(QuarvmixTool, ProgramRun) {
    TempDir dir;
    std::string video = dir.File("v.qvx"), sound = dir.File("s.wav"), out = dir.File("o.qvx");
    WriteWholeFile(video, BuildQvx(MakeTestQvx(30, {1}, 2)));
    // 44100 bytes are 22050 16-bit samples, one second of mono at 22050 Hz.
    std::vector<uint8_t> pcm(22050 * 2);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<uint8_t>(i * 7);
    WriteWholeFile(sound, Wav(1, 1, 22050, 16, pcm));
    std::string program = TOOL_RUNNER QUARVMIX_TOOL;
    // Returns the raw status from system, so the test only looks at whether it is zero.
    auto run = [&](const std::string &args) {
        return system((program + " " + args + " >/dev/null 2>" + dir.File("err.txt")).c_str());
    };
    ASSERT_EQ(run(video + " " + sound + " " + out + " /t7 /n-100"), 0);
    ParsedQvx mixed = ParseQvx(ReadWholeFile(out));
    ASSERT_EQ(mixed.tracks.size(), 2u);
    EXPECT_EQ(mixed.tracks[1].id, 7u);
    // The low 16 bits of the track's rate field hold the sample rate.
    EXPECT_EQ(mixed.tracks[1].rateAndFlags & 0xFFFF, 22050u);
    // The output already exists, so without /o the run fails.
    EXPECT_NE(run(video + " - " + out + " /t7"), 0);  // exists, no /o
    // Using the mixed file as both input and output, with "-" as the sound and /o, removes track 7
    // again; the result must be the original video byte for byte.
    ASSERT_EQ(run(out + " - " + out + " /t7 /o"), 0);
    EXPECT_EQ(ReadWholeFile(out), ReadWholeFile(video));
    EXPECT_NE(run(video + " " + sound + " " + out + " /o /y5"), 0);
    std::vector<uint8_t> err = ReadWholeFile(dir.File("err.txt"));
    EXPECT_NE(std::string(err.begin(), err.end()).find("/y5 (mix as non-sound) is not supported"), std::string::npos);
}

// A mix that cannot be put under its output name (a folder is there) fails,
// and says where the new file is.
TEST(QuarvmixTool, AnOutputThatCannotBeReplacedFailsAndNamesTheNewFile) {
    TempDir dir;
    std::string video = dir.File("v.qvx"), out = dir.File("folder");
    WriteWholeFile(video, BuildQvx(MakeTestQvx(3, {1}, 2)));
    // A folder with a file inside it stands at the output name, so the finished mix cannot be put
    // in its place.
    ASSERT_EQ(mkdir(out.c_str(), 0755), 0);
    WriteWholeFile(out + "/inside", {1});
    std::string command =
        TOOL_RUNNER QUARVMIX_TOOL " " + video + " - " + out + " /t1 /o >/dev/null 2>" + dir.File("err.txt");
    EXPECT_NE(system(command.c_str()), 0);
    std::vector<uint8_t> err = ReadWholeFile(dir.File("err.txt"));
    // The message must name the .tmp file the mix was left in, and that file must still exist.
    EXPECT_NE(std::string(err.begin(), err.end()).find("it was left as '" + out + ".tmp'"), std::string::npos)
        << std::string(err.begin(), err.end());
    EXPECT_TRUE(FileExists(out + ".tmp"));
}
}  // namespace
