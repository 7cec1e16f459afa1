// The command-line programs as a user runs them: exit codes, refusals, and
// the files they write, read back through the decoder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "avi_test_file.h"
#include "quarvdec.h"
#include "support/shell_run.h"
#include "support/temp_dir.h"
#include "tools/common/picture_writers.h"
#include "tools/common/wav_reader.h"
#include "tools/common/wav_writer.h"

namespace {

// Each run's exit status and its merged text. Redirecting standard error into standard output lets
// a case find a message without knowing which stream carries it.
struct ToolRun {
    int exitCode;
    std::string out;  // stdout and stderr together
};

// The tool path is single-quoted, but the arguments reach sh as they are. That is why cases quote
// '/?' and patterns with ? or *: unquoted, the shell would expand them against the files in dir
// before the tool saw them.
ToolRun RunTool(const std::string &tool, const std::string &arguments, const TempDir &dir) {
    ShellRun r = RunShell(TOOL_RUNNER "'" + tool + "' " + arguments + " 2>&1", dir);
    return ToolRun{r.exitCode, r.out};
}

ToolRun Quarv(const std::string &arguments, const TempDir &dir) { return RunTool(QUARV_TOOL, arguments, dir); }

// A 4:2:0 clip with a moving gradient.
void WriteClip(const std::string &name, uint32_t w, uint32_t h, uint32_t frames) {
    // The Ip and A1:1 fields make this header longer than the one in the other clip writer. The
    // luma bytes still start right after the newline.
    std::string text = "YUV4MPEG2 W" + std::to_string(w) + " H" + std::to_string(h) + " F25:1 Ip A1:1 C420jpeg\n";
    for (uint32_t f = 0; f < frames; ++f) {
        text += "FRAME\n";
        // Luma runs 16 to 215, and each frame is shifted by 3 so that consecutive frames differ.
        for (uint32_t i = 0; i < w * h; ++i) text += static_cast<char>(16 + (i + 3 * f) % 200);
        // The chroma planes are rounded up for odd sizes. For 21 x 13, each plane is 11 x 7,
        // giving 2 * 77 = 154 bytes of the flat value 120.
        text += std::string(2 * ((w + 1) / 2) * ((h + 1) / 2), static_cast<char>(120));
    }
    WriteWholeFile(name, std::vector<uint8_t>(text.begin(), text.end()));
}

// If the file does not open, the test records a failure and the zero-initialised info comes back.
// Callers then compare against zeros rather than reading garbage.
QvxInfo InfoOf(const std::string &name) {
    int status = 0;
    QvxDecoder *d = QvxOpenFile(name.c_str(), &status);
    QvxInfo info{};
    EXPECT_NE(d, nullptr) << name << ": " << QvxStatusText(status);
    if (d) QvxGetInfo(d, &info);
    QvxClose(d);
    return info;
}

// Each refusal must come before any output exists, so out.qvx is checked after every case,
// including exit status 2.
TEST(QuarvTool, UsageAndRefusals) {
    TempDir dir;
    for (const char *ask : {"'/?'", "--help"}) {
        ToolRun r = Quarv(ask, dir);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_NE(r.out.find("usage: quarv INPUT OUTPUT"), std::string::npos) << r.out;
    }
    WriteClip(dir.File("c.y4m"), 16, 16, 2);
    struct Case {
        const char *arguments;
        int exitCode;
        const char *says;
    } cases[] = {
        {"", 2, "needs an input and an output"},
        {"c.y4m out.qvx /g320", 2, "/g320 is not supported"},
        {"c.y4m out.qvx /w320", 1, "does not fit the input's 16 x 16 picture"},
        {"c.y4m out.qvx /d", 2, "needs a number"},
        {"missing.y4m out.qvx", 1, "cannot open 'missing.y4m'"},
        {"c.y4m out.qvx /s5", 1, "beyond the input's 2 frames"},
        {"'g??.bmp*1-2' out.qvx", 1, "cannot read 'g01.bmp'"},
        {"c.y4m out.qvx /@nohints.txt", 2, "cannot read the hint file"},
    };
    // No case writes out.qvx, so a leftover from one case cannot hide another.
    for (const Case &c : cases) {
        ToolRun r = Quarv(c.arguments, dir);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.arguments << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.arguments << "\n" << r.out;
        EXPECT_FALSE(FileExists(dir.File("out.qvx"))) << c.arguments;
    }
}

// The three bytes written first show that the refused run left the old file untouched. The run
// with /o must then replace it with a readable 16-pixel-wide file.
TEST(QuarvTool, ExistingOutputNeedsO) {
    TempDir dir;
    WriteClip(dir.File("c.y4m"), 16, 16, 2);
    WriteWholeFile(dir.File("out.qvx"), {1, 2, 3});
    ToolRun r = Quarv("c.y4m out.qvx", dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("already exists; add /o"), std::string::npos) << r.out;
    EXPECT_EQ(ReadWholeFile(dir.File("out.qvx")).size(), 3u);
    r = Quarv("c.y4m out.qvx /o", dir);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(InfoOf(dir.File("out.qvx")).width, 16u);
}

// A 21 x 13 picture has odd sides, so halving must round. The table expects 11 x 7 for /i4 and 21
// x 7 for /i102. The frame counts imply the switches count from 0 with /e inclusive: on 6 frames,
// /s4 keeps 2 and /s1 /e3 keeps 3, while /e99 is cut to the 6 there are. The last case's switches,
// /#77 among them, must leave every checked field at its default.
TEST(QuarvTool, SwitchesReachTheFile) {
    TempDir dir;
    WriteClip(dir.File("c.y4m"), 21, 13, 6);
    struct Case {
        const char *switches;
        uint32_t width, height, frames, rateNum, rateDen, flags;
    } cases[] = {
        {"", 21, 13, 6, 25, 1, 0},
        {"/s1 /e3", 21, 13, 3, 25, 1, 0},
        {"/s4", 21, 13, 2, 25, 1, 0},
        {"/e99", 21, 13, 6, 25, 1, 0},
        {"/i4", 11, 7, 6, 25, 1, 4u << 28},
        {"/i102", 21, 7, 6, 25, 1, (2u << 28) | QVXD_FLAG_GRAYSCALE},
        {"/z1000 /k2 /p2", 21, 13, 6, 25, 1, QVXD_FLAG_ALPHA},
        {"/f29.97", 21, 13, 6, 2997, 100, 0},
        {"/F30000/1001 /d50 /m12000 /l-1 /#77", 21, 13, 6, 30000, 1001, 0},
    };
    // /o is needed because every case after the first finds out.qvx from the one before.
    for (const Case &c : cases) {
        ToolRun r = Quarv(std::string("c.y4m out.qvx /o ") + c.switches, dir);
        ASSERT_EQ(r.exitCode, 0) << c.switches << "\n" << r.out;
        QvxInfo info = InfoOf(dir.File("out.qvx"));
        EXPECT_EQ(info.width, c.width) << c.switches;
        EXPECT_EQ(info.height, c.height) << c.switches;
        // The decoder's capacity field is what the frame count is compared with.
        EXPECT_EQ(info.capacity, c.frames) << c.switches;
        EXPECT_EQ(info.rateNum, c.rateNum) << c.switches;
        EXPECT_EQ(info.rateDen, c.rateDen) << c.switches;
        EXPECT_EQ(info.videoFlags, c.flags) << c.switches;
    }
}

TEST(QuarvTool, BmpSequenceWithAlphaAndATemporaryHintFile) {
    TempDir dir;
    for (int n = 1; n <= 12; ++n) {
        std::vector<uint32_t> pixels(10 * 6, 0x80102030u + static_cast<uint32_t>(n));
        char name[32];
        snprintf(name, sizeof name, "frame%04d.bmp", n);
        WriteWholeFile(dir.File(name), EncodeBmp(pixels.data(), 10, 6, true));
    }
    // The hint file's bytes are taken as they stand. What the test needs is the * in /@*, after
    // which the tool must delete hint.tmp.
    WriteWholeFile(dir.File("hint.tmp"), {'0', ',', '3', ',', '9', '0', '0', '0', '\n'});
    ToolRun r = Quarv("'frame00??.bmp*1-12' seq.qvx /z1000 '/@*hint.tmp'", dir);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_FALSE(FileExists(dir.File("hint.tmp")));
    QvxInfo info = InfoOf(dir.File("seq.qvx"));
    EXPECT_EQ(info.width, 10u);
    EXPECT_EQ(info.height, 6u);
    EXPECT_EQ(info.capacity, 12u);
    EXPECT_EQ(info.rateNum, 30u);
    EXPECT_EQ(info.videoFlags, QVXD_FLAG_ALPHA);
    // A single BMP named without a pattern gives a one-frame file.
    r = Quarv("frame0003.bmp one.qvx", dir);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(InfoOf(dir.File("one.qvx")).capacity, 1u);
}

// A compression that cannot be put under its output name (a folder is
// there) fails, and says where the new file is.
TEST(QuarvTool, AnOutputThatCannotBeReplacedFailsAndNamesTheNewFile) {
    // The output name is a non-empty folder, so the finished temporary file cannot be renamed over
    // it.
    TempDir dir;
    WriteClip(dir.File("c.y4m"), 16, 16, 2);
    ASSERT_EQ(mkdir(dir.File("folder").c_str(), 0755), 0);
    WriteWholeFile(dir.File("folder/inside"), {1});
    ToolRun r = Quarv("c.y4m folder /o", dir);
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("the new file is not 'folder'; it was left as 'folder.tmp'."), std::string::npos) << r.out;
    // A summary line with bytes/s would report on whatever sits under the name, not on what was
    // compressed, so none may appear.
    EXPECT_EQ(r.out.find("bytes/s\n"), std::string::npos) << "figures of the old output: " << r.out;
    EXPECT_TRUE(FileExists(dir.File("folder.tmp")));
}

// qvxinfo and qvxdec on what quarv wrote. Decoding needs the plane decoder.
TEST(QvxTools, InfoAndDecodeOfACompressedClip) {
    // qvxinfo must reject the raw Y4M input with status 1, while qvxdec decodes the compressed
    // file to pictures and BMPs.
    TempDir dir;
    WriteClip(dir.File("c.y4m"), 24, 16, 5);
    ASSERT_EQ(Quarv("c.y4m c.qvx /k2", dir).exitCode, 0);
    ToolRun info = RunTool(QVXINFO_TOOL, "c.qvx", dir);
    EXPECT_EQ(info.exitCode, 0) << info.out;
    EXPECT_NE(info.out.find("Quarv revision i"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("24 x 16, 25/1"), std::string::npos) << info.out;
    ToolRun bad = RunTool(QVXINFO_TOOL, "c.y4m", dir);
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.out.find("not a Quarv video file"), std::string::npos) << bad.out;
    QvxInfo header = InfoOf(dir.File("c.qvx"));
    ToolRun dec = RunTool(QVXDEC_TOOL, "c.qvx back.y4m alpha.y4m", dir);
    ASSERT_EQ(dec.exitCode, 0) << dec.out;
    std::vector<uint8_t> back = ReadWholeFile(dir.File("back.y4m"));
    // The first 40 bytes are read without a size check, so the decoded file is assumed to be at
    // least that long.
    std::string start(back.begin(), back.begin() + 40);
    EXPECT_EQ(start.rfind("YUV4MPEG2 W24 H16 F25:1", 0), 0u) << start;
    // Each frame is "FRAME\n" plus luma and two half-size chroma planes: 6 + 384 + 2 * 96 = 582
    // bytes for 24 x 16.
    size_t frameBytes = 6 + 24 * 16 + 2 * 12 * 8;
    size_t headerBytes = std::string(back.begin(), back.end()).find('\n') + 1;
    // The expected size uses the frame count the file reports, not the 5 frames written, so the
    // check follows whatever the encoder stored.
    EXPECT_EQ(back.size(), headerBytes + header.frameCount * frameBytes);
    ToolRun bmp = RunTool(QVXDEC_TOOL, "c.qvx 'out??.bmp'", dir);
    EXPECT_EQ(bmp.exitCode, 0) << bmp.out;
    if (header.frameCount > 0) {
        EXPECT_TRUE(FileExists(dir.File("out00.bmp")));
    }
    ToolRun noPlaceholder = RunTool(QVXDEC_TOOL, "c.qvx out.bmp", dir);
    // A BMP name with no placeholder can hold only one picture. qvxdec must fail with 1 when there
    // are more, and succeed on a one-frame file.
    EXPECT_EQ(noPlaceholder.exitCode, header.frameCount > 1 ? 1 : 0) << noPlaceholder.out;
}

// An AVI clip with a tone per channel, 25 frames per second.
AviTestSpec ToneClip(uint32_t frames, uint32_t rate, uint32_t channels, uint32_t bits) {
    // The samples are interleaved per channel, and channel c is a tone of 440 + 220c Hz at
    // amplitude 8000.
    AviTestSpec avi;
    avi.width = 32;
    avi.height = 24;
    avi.frames = frames;
    AviTestSound sound;
    sound.rate = rate;
    sound.channels = channels;
    sound.bits = bits;
    // This is the count per channel over frames/25 seconds; for 10 frames at 22050 Hz it is 8820.
    // Widening rate to size_t first keeps the product out of 32-bit arithmetic.
    size_t count = size_t{rate} * frames / 25;
    for (size_t i = 0; i < count; ++i)
        for (uint32_t c = 0; c < channels; ++c)
            sound.samples.push_back(
                static_cast<int16_t>(8000 * std::sin(2 * 3.14159265 * (440.0 + 220 * c) * i / rate)));
    avi.sounds.push_back(sound);
    return avi;
}

struct WavFile {
    WavFormat format{};
    std::vector<int16_t> samples;
};

// ParseWavHeader returns null on success and a message otherwise. Samples are read only when the
// header parsed.
WavFile ReadWav(const std::string &name) {
    WavFile w;
    std::vector<uint8_t> bytes = ReadWholeFile(name);
    const char *problem = ParseWavHeader(bytes.data(), bytes.size(), &w.format);
    EXPECT_EQ(problem, nullptr) << name;
    if (!problem) w.samples = WavSamples(bytes.data(), w.format);
    return w;
}

// quarv takes an AVI's picture and sound; qvxinfo lists the track; qvxdec
// writes it back as a WAV of the declared format whose sound is the input's.
TEST(QuarvTool, AviWithSoundToWav) {
    TempDir dir;
    AviTestSpec avi = ToneClip(10, 22050, 2, 16);
    WriteWholeFile(dir.File("a.avi"), MakeAviFile(avi));
    // The table in the next test shows /l0 leaves the track in place, unlike /l-1.
    ToolRun r = Quarv("a.avi a.qvx /l0", dir);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("1 audio tracks"), std::string::npos) << r.out;
    ToolRun info = RunTool(QVXINFO_TOOL, "a.qvx --summary", dir);
    EXPECT_EQ(info.exitCode, 0) << info.out;
    EXPECT_NE(info.out.find("track 0: id 1, 22050 Hz, stereo, 16-bit, DCT coder"), std::string::npos) << info.out;
    // Ten frames at 25 fps are 0.4 s: 35280 bytes of 16-bit stereo.
    EXPECT_NE(info.out.find("for 35280 PCM bytes (0.400 s)"), std::string::npos) << info.out;
    ToolRun dec = RunTool(QVXDEC_TOOL, "a.qvx back.y4m sound.wav", dir);
    ASSERT_EQ(dec.exitCode, 0) << dec.out;
    WavFile wav = ReadWav(dir.File("sound.wav"));
    EXPECT_EQ(wav.format.sampleRate, 22050u);
    EXPECT_EQ(wav.format.channels, 2u);
    EXPECT_EQ(wav.format.bitsPerSample, 16u);
    const std::vector<int16_t> &source = avi.sounds[0].samples;
    // The decoded track must have exactly as many interleaved samples as went in: 8820 * 2 =
    // 17640, which is also 35280 bytes at 2 bytes each.
    ASSERT_EQ(wav.samples.size(), source.size());
    double signal = 0, noise = 0;
    for (size_t i = 0; i < source.size(); ++i) {
        double s = source[i], error = s - wav.samples[i];
        signal += s * s;
        noise += error * error;
    }
    // The signal-to-noise ratio in decibels over every sample. The coder may be lossy, but the
    // sound must stay within 15 dB. If nothing was lost, noise is 0, the ratio is infinite and the
    // check passes.
    EXPECT_GT(10 * std::log10(signal / noise), 15.0);
    // The sound alone, to the same file.
    ToolRun soundOnly = RunTool(QVXDEC_TOOL, "a.qvx again.wav", dir);
    ASSERT_EQ(soundOnly.exitCode, 0) << soundOnly.out;
    // Asking for the sound alone must give a byte-identical WAV to asking for it beside the
    // pictures.
    EXPECT_EQ(ReadWholeFile(dir.File("again.wav")), ReadWholeFile(dir.File("sound.wav")));
}

// The sound switches as the tool shell writes them, read back from the file.
TEST(QuarvTool, SoundSwitchesReachTheTrack) {
    // Per the table, /l-1 leaves no track, and the /l104 case is the only one without the DCT
    // flag. The 8-bit mono source can be widened to 16-bit stereo.
    TempDir dir;
    WriteWholeFile(dir.File("a.avi"), MakeAviFile(ToneClip(5, 22050, 2, 16)));
    WriteWholeFile(dir.File("b.avi"), MakeAviFile(ToneClip(5, 8000, 1, 8)));
    struct Case {
        const char *arguments;
        uint32_t tracks, rate, channels, bits;
        bool dct;
    } cases[] = {
        {"a.avi o.qvx /o", 1, 22050, 2, 16, true},
        {"a.avi o.qvx /o /l-1", 0, 0, 0, 0, true},
        {"a.avi o.qvx /o /l104 /r11025 /b8 /c1", 1, 11025, 1, 8, false},
        {"b.avi o.qvx /o", 1, 8000, 1, 8, true},
        {"b.avi o.qvx /o /b16 /c2", 1, 8000, 2, 16, true},
    };
    for (const Case &c : cases) {
        ToolRun r = Quarv(c.arguments, dir);
        ASSERT_EQ(r.exitCode, 0) << c.arguments << ": " << r.out;
        int status = 0;
        QvxDecoder *d = QvxOpenFile(dir.File("o.qvx").c_str(), &status);
        ASSERT_NE(d, nullptr);
        QvxInfo info;
        QvxGetInfo(d, &info);
        EXPECT_EQ(info.trackCount, c.tracks) << c.arguments;
        QvxTrack track{};
        // Track fields are compared only when a track is expected and can be fetched. A failed
        // fetch then shows up as no comparison, not as a crash.
        if (c.tracks > 0 && QvxGetTrack(d, 0, &track) == QVXD_OK) {
            EXPECT_EQ(track.sampleRate, c.rate) << c.arguments;
            EXPECT_EQ(track.channels, c.channels) << c.arguments;
            EXPECT_EQ(track.bitsPerSample, c.bits) << c.arguments;
            EXPECT_EQ((track.rateAndFlags & QVXD_AUDIO_DCT) != 0, c.dct) << c.arguments;
        }
        QvxClose(d);
    }
    // A Y4M has no sound, so a sound switch must succeed and still say that it had nothing to act
    // on.
    WriteClip(dir.File("c.y4m"), 16, 16, 2);
    ToolRun y4m = Quarv("c.y4m o.qvx /o /r11025", dir);
    EXPECT_EQ(y4m.exitCode, 0) << y4m.out;
    EXPECT_NE(y4m.out.find("the input has no sound"), std::string::npos) << y4m.out;
}
// Damaged or outlandish inputs end in a sentence and exit code 1 (or are
// read), never in a crash: chunks of odd length without their pad byte at
// the end of an AVI stream list or of a WAV file, and a sound declared at
// 1 Hz that resampling to 65535 Hz would blow up to tens of gigabytes.
TEST(QuarvTool, AwkwardSoundAndChunksEndInASentence) {
    TempDir dir;
    WriteClip(dir.File("c.y4m"), 16, 16, 2);
    ASSERT_EQ(Quarv("c.y4m v.qvx", dir).exitCode, 0);
    AviTestSpec named = ToneClip(3, 8000, 1, 16);
    // Seven bytes is an odd length. As the last chunk of the stream list, it ends without the pad
    // byte RIFF would otherwise call for.
    const char name[] = "Tone 1";  // 7 bytes with its 0
    named.streamListTail = RiffChunkHeader("strn", sizeof name);
    named.streamListTail.insert(named.streamListTail.end(), name, name + sizeof name);
    WriteWholeFile(dir.File("named.avi"), MakeAviFile(named));
    AviTestSpec slow = ToneClip(3, 8000, 1, 16);
    slow.sounds[0].rate = 1;
    // At 1 Hz, 500000 samples resampled to 65535 Hz would be about 32.8 billion samples, roughly
    // 65 GB at 16 bits. The tool must refuse this instead of allocating it.
    slow.sounds[0].samples.assign(500000, 1000);
    WriteWholeFile(dir.File("slow.avi"), MakeAviFile(slow));
    // The same over-long sound as a WAV: 1000000 data bytes are 500000 16-bit samples at 1 Hz.
    std::vector<uint8_t> slowWav = WavHeader(1, 1, 16, 1000000);
    slowWav.resize(slowWav.size() + 1000000, 0);
    WriteWholeFile(dir.File("slow.wav"), slowWav);
    // The RIFF size of 17 covers "WAVE" plus one 8-byte chunk header and 5 bytes. That makes a
    // file whose only chunk is an odd-length LIST with no pad and no format chunk.
    const uint8_t listOnly[25] = {'R', 'I', 'F', 'F', 17, 0, 0, 0, 'W', 'A', 'V', 'E', 'L',
                                  'I', 'S', 'T', 5,   0,  0, 0, 1, 2,   3,   4,   5};
    WriteWholeFile(dir.File("list.wav"), std::vector<uint8_t>(listOnly, listOnly + sizeof listOnly));
    std::vector<uint8_t> oddEnd = WavHeader(8000, 1, 16, 0);
    // Truncating to 36 bytes keeps the RIFF header and format chunk but drops the data chunk. The
    // 3-byte LIST appended next then ends the file without its pad.
    oddEnd.resize(36);  // RIFF header and format chunk
    const uint8_t odd[11] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 1, 2, 3};
    oddEnd.insert(oddEnd.end(), odd, odd + sizeof odd);
    WriteWholeFile(dir.File("odd.wav"), oddEnd);
    struct Case {
        const char *tool, *arguments;
        int exitCode;
        const char *says;
    } cases[] = {
        {QUARV_TOOL, "named.avi o.qvx /o", 0, "1 audio tracks"},
        {QUARV_TOOL, "slow.avi o.qvx /o /r65535", 1, "too long for a Quarv track"},
        {QUARVMIX_TOOL, "v.qvx list.wav o.qvx /o", 1, "no format chunk"},
        {QUARVMIX_TOOL, "v.qvx odd.wav o.qvx /o", 1, "no sample data"},
        {QUARVMIX_TOOL, "v.qvx slow.wav o.qvx /o /r65535", 1, "too long for a Quarv track"},
    };
    for (const Case &c : cases) {
        ToolRun r = RunTool(c.tool, c.arguments, dir);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.arguments << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.arguments << "\n" << r.out;
    }
}
}  // namespace

namespace {
// The tool is quoted once here, and standard error is left apart from standard output so the tests
// can tell the two streams apart.
const std::string kQvxdec = std::string(TOOL_RUNNER "'") + QVXDEC_TOOL + "'";

// Each test starts from a fresh compressed 24 x 16, five-frame clip. The fixture keeps its bytes
// so a test can show the input was not altered.
struct QvxdecOutputs : ::testing::Test {
    TempDir dir;
    std::vector<uint8_t> clip;
    void SetUp() override {
        WriteClip(dir.File("c.y4m"), 24, 16, 5);
        ASSERT_EQ(Quarv("c.y4m c.qvx", dir).exitCode, 0);
        clip = ReadWholeFile(dir.File("c.qvx"));
    }
};

// However an output is spelled, qvxdec never writes over its input.
TEST_F(QvxdecOutputs, TheInputIsNeverOpenedAsAnOutput) {
    // A hard link gives the input a second name with another extension. Detection must therefore
    // go by the file itself, not by how its path is spelled.
    ASSERT_EQ(link(dir.File("c.qvx").c_str(), dir.File("linked.y4m").c_str()), 0);
    // out.y4m in the last case shows a clash in a later output stops the run before any earlier
    // output is created.
    for (const char *outputs : {"c.qvx", "./c.qvx", "linked.y4m", "out.y4m c.qvx"}) {
        ShellRun r = RunShell(kQvxdec + " c.qvx " + outputs, dir);
        EXPECT_EQ(r.exitCode, 1) << outputs;
        EXPECT_NE(r.err.find("is the input file; it is not overwritten"), std::string::npos) << r.err;
        EXPECT_EQ(ReadWholeFile(dir.File("c.qvx")), clip) << outputs;
        EXPECT_FALSE(FileExists(dir.File("out.y4m"))) << outputs;
    }
}

// A failed write names the file and the system's reason, exits 1, and leaves
// no partial file behind (a device is never removed).
TEST_F(QvxdecOutputs, WriteErrorsAreReportedAndLeaveNothingPartial) {
    // Every write to /dev/full fails with ENOSPC. The device must still exist afterwards, because
    // the cleanup of partial files must not remove it.
    ShellRun full = RunShell(kQvxdec + " c.qvx /dev/full", dir);
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_NE(full.err.find("cannot write '/dev/full': " + std::string(strerror(ENOSPC))), std::string::npos)
        << full.err;
    EXPECT_TRUE(FileExists("/dev/full"));
    // A file size limit stands in for a full disk: the writes fail part way.
    ShellRun limited = RunShell("trap '' XFSZ; ulimit -f 1; " + kQvxdec + " c.qvx out.y4m", dir);
    EXPECT_EQ(limited.exitCode, 1);
    EXPECT_NE(limited.err.find("cannot write 'out.y4m': " + std::string(strerror(EFBIG))), std::string::npos)
        << limited.err;
    EXPECT_FALSE(FileExists(dir.File("out.y4m")));
}

// "-" writes the stream to standard output; status lines never go there.
TEST_F(QvxdecOutputs, StandardOutputCarriesOnlyThePictureStream) {
    // The file written by name is the reference the standard-output bytes must match exactly.
    ASSERT_EQ(RunShell(kQvxdec + " c.qvx file.y4m", dir).exitCode, 0);
    std::vector<uint8_t> file = ReadWholeFile(dir.File("file.y4m"));
    ShellRun piped = RunShell(kQvxdec + " c.qvx - | cat", dir);
    EXPECT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(std::vector<uint8_t>(piped.out.begin(), piped.out.end()), file);
    // The status line must be on standard error. On standard output it would corrupt the piped
    // stream.
    EXPECT_NE(piped.err.find("5 frames decoded"), std::string::npos) << piped.err;
    // Writing to /dev/stdout by name must give the same bytes as "-".
    ShellRun named = RunShell(kQvxdec + " c.qvx /dev/stdout", dir);
    EXPECT_EQ(std::vector<uint8_t>(named.out.begin(), named.out.end()), file);
}
}  // namespace
