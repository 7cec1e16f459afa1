// The decoding and inspecting tools as a user runs them: standard output and
// input, sound outputs that cannot be written, the alpha of a file without
// one, a mix into a video without frames, and the strict check of qvxinfo.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "avi_test_file.h"
#include "format/bits/byte_order.h"
#include "support/quarv_file_builder.h"
#include "support/shell_run.h"
#include "support/temp_dir.h"
#include "tools/common/wav_reader.h"
#include "tools/common/wav_writer.h"

namespace {

// The path is single-quoted so that the shell keeps it as one word behind the runner.
std::string Tool(const char *path) { return std::string(TOOL_RUNNER "'") + path + "'"; }
const std::string kQuarv = Tool(QUARV_TOOL), kQvxdec = Tool(QVXDEC_TOOL), kQvxinfo = Tool(QVXINFO_TOOL),
                  kQuarvmix = Tool(QUARVMIX_TOOL);

std::vector<uint8_t> Bytes(const std::string &text) { return std::vector<uint8_t>(text.begin(), text.end()); }

void WriteClip(const std::string &name, uint32_t w, uint32_t h, uint32_t frames) {
    // Writes a 4:2:0 YUV4MPEG2 stream. Luma varies by pixel and frame, and each chroma plane is
    // ((w+1)/2) × ((h+1)/2) bytes of 120.
    std::string text = "YUV4MPEG2 W" + std::to_string(w) + " H" + std::to_string(h) + " F25:1 Ip C420jpeg\n";
    for (uint32_t f = 0; f < frames; ++f) {
        text += "FRAME\n";
        for (uint32_t i = 0; i < w * h; ++i) text += static_cast<char>(16 + (i * 7 + 5 * f) % 200);
        text += std::string(2 * ((w + 1) / 2) * ((h + 1) / 2), static_cast<char>(120));
    }
    WriteWholeFile(name, Bytes(text));
}

// An AVI of 10 frames with a mono tone.
std::vector<uint8_t> ToneAvi() {
    AviTestSpec avi;
    avi.width = 16;
    avi.height = 8;
    avi.frames = 10;
    AviTestSound sound;
    sound.rate = 8000;
    // 3200 samples at 8000 Hz are 0.4 s of a 440 Hz tone.
    for (size_t i = 0; i < 3200; ++i)
        sound.samples.push_back(static_cast<int16_t>(6000 * std::sin(2 * 3.14159265 * 440.0 * i / 8000)));
    avi.sounds.push_back(sound);
    return MakeAviFile(avi);
}

// c.qvx: 5 frames of 24 x 16, no sound, no alpha. a.qvx: 10 frames with one track.
struct ToolBehaviours : ::testing::Test {
    TempDir dir;
    // Both inputs are compressed with default switches; if either fails, each test stops here.
    void SetUp() override {
        WriteClip(dir.File("c.y4m"), 24, 16, 5);
        WriteWholeFile(dir.File("a.avi"), ToneAvi());
        ShellRun c = RunShell(kQuarv + " c.y4m c.qvx", dir), a = RunShell(kQuarv + " a.avi a.qvx", dir);
        ASSERT_EQ(c.exitCode, 0) << c.err << c.out;
        ASSERT_EQ(a.exitCode, 0) << a.err << a.out;
    }
};

// Asking for the sound of a file without sound fails before anything is
// written, whatever else was asked for.
TEST_F(ToolBehaviours, SoundOfAFileWithoutSoundIsAnError) {
    // The sound is asked for alone, next to a Y4M output, and on standard output; every form must
    // fail with nothing written.
    for (const char *outputs : {"x.wav", "out.y4m x.wav", "-.wav"}) {
        ShellRun r = RunShell(kQvxdec + " c.qvx " + outputs, dir);
        EXPECT_EQ(r.exitCode, 1) << outputs;
        EXPECT_NE(r.err.find("the file has no audio tracks"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("frames decoded"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << outputs;
        EXPECT_FALSE(FileExists(dir.File("x.wav")));
        EXPECT_FALSE(FileExists(dir.File("out.y4m")));
    }
}

TEST_F(ToolBehaviours, TheTrackNumberFillsThePlaceholdersOfOneTrack) {
    ASSERT_EQ(RunShell(kQvxdec + " a.qvx plain.wav", dir).exitCode, 0);
    // The quotes keep the shell from expanding '?'. The decoder fills it with the track number, 1,
    // and the result must equal the plain name's output.
    ShellRun r = RunShell(kQvxdec + " a.qvx 'track?.wav'", dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(FileExists(dir.File("track?.wav")));
    EXPECT_EQ(ReadWholeFile(dir.File("track1.wav")), ReadWholeFile(dir.File("plain.wav")));
}

TEST_F(ToolBehaviours, TheAlphaOfAFileWithoutAlphaIsOpaque) {
    ShellRun r = RunShell(kQvxdec + " c.qvx out.y4m alpha.y4m", dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<uint8_t> alpha = ReadWholeFile(dir.File("alpha.y4m"));
    std::string text(alpha.begin(), alpha.end());
    // Skips the stream header line to reach the first frame.
    size_t at = text.find('\n') + 1;
    // A 24 × 16 picture has 12 × 8 chroma planes, and each frame starts with the 6 bytes of
    // "FRAME\n".
    const size_t luma = 24 * 16, chroma = 12 * 8;
    ASSERT_EQ(alpha.size(), at + 5 * (6 + luma + 2 * chroma));
    for (int f = 0; f < 5; ++f, at += 6 + luma + 2 * chroma) {
        EXPECT_EQ(text.substr(at, 6), "FRAME\n");
        // Opaque alpha is all 0xFF luma with neutral 0x80 chroma.
        EXPECT_EQ(text.substr(at + 6, luma), std::string(luma, '\xFF')) << "frame " << f;
        EXPECT_EQ(text.substr(at + 6 + luma, 2 * chroma), std::string(2 * chroma, '\x80')) << "frame " << f;
    }
}

// Standard output carries the Y4M stream or the WAV of a file with one
// track; the WAV's sizes are right although nothing is rewritten.
TEST_F(ToolBehaviours, StandardOutputCarriesTheSoundOfOneTrack) {
    ASSERT_EQ(RunShell(kQvxdec + " a.qvx file.wav", dir).exitCode, 0);
    ShellRun piped = RunShell(kQvxdec + " a.qvx -.wav | cat", dir);
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(Bytes(piped.out), ReadWholeFile(dir.File("file.wav")));
    WavFormat format{};
    ASSERT_EQ(ParseWavHeader(reinterpret_cast<const uint8_t *>(piped.out.data()), piped.out.size(), &format), nullptr);
    // The data size at byte 40 matches the bytes that came through the pipe, although a pipe
    // cannot be rewound to patch it.
    EXPECT_EQ(LoadLe32(reinterpret_cast<const uint8_t *>(piped.out.data()) + 40), piped.out.size() - 44);
    // Video and sound cannot share standard output: exit 2, and nothing is written there.
    ShellRun both = RunShell(kQvxdec + " a.qvx - -.wav", dir);
    EXPECT_EQ(both.exitCode, 2) << both.err;
    EXPECT_TRUE(both.out.empty());
}

TEST_F(ToolBehaviours, QvxinfoReadsStandardInput) {
    ShellRun named = RunShell(kQvxinfo + " a.qvx", dir), piped = RunShell("cat a.qvx | " + kQvxinfo + " -", dir);
    ASSERT_EQ(named.exitCode, 0) << named.err;
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    // The first line names the input, so only what follows it is compared; piped input is named
    // "-".
    EXPECT_EQ(piped.out.substr(piped.out.find('\n')), named.out.substr(named.out.find('\n')));
    EXPECT_EQ(piped.out.rfind("-: Quarv revision i", 0), 0u) << piped.out;
    ShellRun check = RunShell(kQvxinfo + " --check - < a.qvx", dir);
    EXPECT_EQ(check.exitCode, 0) << check.out;
    EXPECT_EQ(check.out, "-: 0 errors, 0 warnings\n");
}

TEST_F(ToolBehaviours, SoundMixedIntoAVideoWithoutFramesIsNotAdded) {
    QuarvFileParts none;
    // The file has room for 3 frames but holds none.
    none.capacity = 3;
    WriteWholeFile(dir.File("none.qvx"), BuildQuarvFile(none));
    std::vector<uint8_t> wav = WavHeader(8000, 1, 16, 1600);
    wav.resize(wav.size() + 1600, 0x10);
    WriteWholeFile(dir.File("s.wav"), wav);
    ShellRun r = RunShell(kQuarvmix + " none.qvx s.wav out.qvx", dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("quarvmix: 'none.qvx' has no frames, so no sound was added."), std::string::npos) << r.err;
    ShellRun framed = RunShell(kQuarvmix + " c.qvx s.wav out2.qvx", dir);
    EXPECT_EQ(framed.exitCode, 0) << framed.err;
    EXPECT_EQ(framed.err.find("no sound was added"), std::string::npos) << framed.err;
}

// Faults the decoder reads past without a word: --check lists them with
// their offsets and exits 1, warnings alone exit 0, and quarvmix refuses a
// file whose faults it would copy, naming the first.
TEST_F(ToolBehaviours, CheckFindsWhatTheDecoderPassesOver) {
    std::vector<uint8_t> file = ReadWholeFile(dir.File("a.qvx"));
    ASSERT_GT(file.size(), 100u);
    std::vector<uint8_t> damaged = file, unreduced = file;
    const uint32_t frames = LoadLe32(&file[8]);
    // The index follows the 44-byte header and the single 12-byte track entry. With one entry a
    // frame plus an end entry, the end entry sits at 56 + 4 × frames.
    const size_t endEntry = 44 + 12 + 4 * size_t{frames};
    // 0x8 is a video flag bit the format leaves undefined.
    StoreLe32(&damaged[36], LoadLe32(&damaged[36]) | 0x8u);
    StoreLe32(&damaged[endEntry], LoadLe32(&damaged[endEntry]) | 1u);
    StoreLe32(&unreduced[28], 50);
    StoreLe32(&unreduced[32], 2);
    WriteWholeFile(dir.File("damaged.qvx"), damaged);
    WriteWholeFile(dir.File("unreduced.qvx"), unreduced);

    ShellRun decoded = RunShell(kQvxdec + " damaged.qvx out.y4m", dir);
    // The decoder passes over both faults and exits 0.
    EXPECT_EQ(decoded.exitCode, 0) << decoded.err;
    ShellRun check = RunShell(kQvxinfo + " --check damaged.qvx a.qvx unreduced.qvx", dir);
    // Files are reported in the order given, each with its total. An error in any of them makes
    // the exit code 1.
    EXPECT_EQ(check.exitCode, 1);
    const std::string expected =
        "damaged.qvx: byte 36: error: the video flags set undefined bits 0x00000008\n"
        "damaged.qvx: byte " +
        std::to_string(endEntry) + ": error: index entry " + std::to_string(frames) +
        " ends the last record but carries the key-frame bit\n"
        "damaged.qvx: 2 errors, 0 warnings\n"
        "a.qvx: 0 errors, 0 warnings\n"
        "unreduced.qvx: byte 28: warning: the frame rate 50/2 is not in lowest terms\n"
        "unreduced.qvx: 0 errors, 1 warnings\n";
    EXPECT_EQ(check.out, expected);
    // Warnings alone leave the exit code at 0.
    EXPECT_EQ(RunShell(kQvxinfo + " --check unreduced.qvx", dir).exitCode, 0);
    ShellRun missing = RunShell(kQvxinfo + " --check nothing.qvx", dir);
    EXPECT_EQ(missing.exitCode, 1);
    // A file that cannot be opened counts as a failure and is named on standard error.
    EXPECT_NE(missing.err.find("nothing.qvx"), std::string::npos) << missing.err;

    // quarvmix names the first fault by its byte and writes no output file.
    ShellRun mix = RunShell(kQuarvmix + " damaged.qvx - out.qvx", dir);
    EXPECT_EQ(mix.exitCode, 1);
    EXPECT_NE(mix.err.find("its video flags (byte 36) set bits that Quarv files don't use."), std::string::npos)
        << mix.err;
    EXPECT_FALSE(FileExists(dir.File("out.qvx")));
}
}  // namespace
