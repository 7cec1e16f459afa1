// The built qvxconv over a Quarv video with sound, made by the built quarv
// from a generated AVI clip: every output kind read back and held to the
// decoder's frames and sound (exactly for lossless outputs, above a stated
// PSNR floor for JPEG and 256-colour outputs, which are measured on a second,
// smooth clip such as cameras give), the picture steps, the refusals, and an
// 8-bit input keeping its palette.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "quarvdec.h"
#include "support/shell_run.h"
#include "support/smooth_clip.h"
#include "support/temp_dir.h"
#include "tools/avi_test_file.h"
#include "tools/common/bmp_format.h"
#include "tools/common/flc_reader.h"
#include "tools/common/frame_source.h"
#include "tools/common/pcx_format.h"
#include "tools/common/picture_crop.h"
#include "tools/common/picture_writers.h"
#include "tools/common/sound_timing.h"
#include "tools/common/tga_format.h"
#include "tools/common/wav_reader.h"
#if QVXCONV_TEST_HAS_LIBRARIES
#include "tools/picture_files/library_readers.h"
#endif

namespace {
// The clip is 48x32 with 8 frames at 10 a second, so it lasts 0.8 s, and its sound runs at 8000
// samples a second.
constexpr uint32_t kWidth = 48, kHeight = 32, kFrames = 8, kRate = 10, kSoundRate = 8000;
// Floors for what is not kept exactly, on the smooth clip: JPEG at quality
// 90, and 256 colours with error diffusion.
constexpr double kJpegFloorDb = 36;
constexpr double kPaletteFloorDb = 30;

// TOOL_RUNNER is put in front as given; the path is quoted so the shell keeps it as one word.
std::string Tool(const char *path) { return std::string(TOOL_RUNNER) + "'" + path + "'"; }

struct Reference {
    std::vector<Picture> frames;
    std::vector<int16_t> sound;  // the track as decoded, mono
};

// One clip for the whole suite: compressed once, decoded once.
class ConverterRun : public ::testing::Test {
protected:
    // Runs once for the suite: writes an AVI with a sine-plus-steps track, compresses it with
    // quarv, and decodes the result as the reference; then writes eight smooth BMP frames,
    // compresses those and decodes them too. The statics are raw pointers freed in
    // TearDownTestSuite.
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        AviTestSpec avi;
        avi.width = kWidth;
        avi.height = kHeight;
        avi.frames = kFrames;
        avi.rate = kRate;
        AviTestSound sound;
        sound.rate = kSoundRate;
        // The track runs 400 samples past the video's 8000 * 8 / 10 = 6400, so every frame's span
        // has sound.
        for (uint32_t i = 0; i < kSoundRate * kFrames / kRate + 400; ++i)
            sound.samples.push_back(static_cast<int16_t>(8000 * std::sin(i * 0.05) + (i % 7) * 300));
        avi.sounds.push_back(sound);
        WriteWholeFile(dir_->File("clip.avi"), MakeAviFile(avi));
        ShellRun run = RunShell(Tool(QUARV_TOOL) + " clip.avi clip.qvx /d40000 --quiet", *dir_);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        reference_ = new Reference(Decode(dir_->File("clip.qvx")));
        for (uint32_t f = 0; f < kFrames; ++f) {
            std::vector<uint32_t> pixels = SmoothClipFrame(kWidth, kHeight, f);
            WriteWholeFile(dir_->File("smooth0" + std::to_string(f) + ".bmp"),
                           EncodeBmp(pixels.data(), kWidth, kHeight, false));
        }
        // The files written above are smooth00.bmp to smooth07.bmp, which the quoted pattern names
        // for quarv.
        run = RunShell(Tool(QUARV_TOOL) + " 'smooth??.bmp*0-7' smooth.qvx /d40000 --quiet", *dir_);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        smooth_ = new Reference(Decode(dir_->File("smooth.qvx")));
    }
    static void TearDownTestSuite() {
        delete reference_;
        delete smooth_;
        delete dir_;
    }

    // Decodes every frame to BGRA and, when the file has tracks, appends track 0's sound for that
    // frame; a file that does not open fails the test and gives an empty reference.
    static Reference Decode(const std::string &path) {
        Reference r;
        int status = 0;
        QvxDecoder *d = QvxOpenFile(path.c_str(), &status);
        EXPECT_NE(d, nullptr) << QvxStatusText(status);
        if (!d) return r;
        QvxInfo info;
        QvxGetInfo(d, &info);
        QvxPicture p;
        while (QvxDecodeNextFrame(d, &p) == QVXD_OK) {
            Picture frame{p.width[0], p.height[0], std::vector<uint32_t>(size_t{p.width[0]} * p.height[0])};
            // The stride is four bytes a pixel across the frame's width, with no padding.
            QvxPictureToBgra(&p, frame.pixels.data(), static_cast<int32_t>(frame.width * 4));
            QvxAudio audio;
            if (info.trackCount > 0) {
                EXPECT_EQ(QvxDecodeAudio(d, p.frame, 0, &audio), QVXD_OK);
                // i + 1 < bytes leaves out a last odd byte; each pair is read low byte first as a
                // signed 16-bit sample.
                for (uint32_t i = 0; i + 1 < audio.bytes; i += 2)
                    r.sound.push_back(static_cast<int16_t>(audio.pcm[i] | audio.pcm[i + 1] << 8));
            }
            r.frames.push_back(std::move(frame));
        }
        QvxClose(d);
        return r;
    }

    ShellRun Convert(const std::string &arguments) {
        return RunShell(Tool(QVXCONV_TOOL) + " " + arguments + " --quiet", *dir_);
    }
    std::vector<uint8_t> Bytes(const std::string &name) { return ReadWholeFile(dir_->File(name)); }

    static TempDir *dir_;
    static Reference *reference_, *smooth_;
};
// The suite's shared state stays null until SetUpTestSuite runs.
TempDir *ConverterRun::dir_ = nullptr;
Reference *ConverterRun::reference_ = nullptr;
Reference *ConverterRun::smooth_ = nullptr;

// Drops the top byte, the alpha in BGRA, so pictures that differ only in it compare equal.
uint32_t Rgb(uint32_t pixel) { return pixel & 0xFFFFFFu; }

bool SameColours(const Picture &a, const Picture &b) {
    if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) return false;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        if (Rgb(a.pixels[i]) != Rgb(b.pixels[i])) return false;
    return true;
}

// Averages the squared differences over the three low bytes of every pixel; a mean squared error
// of 1 gives 10 log10(65025), about 48.1 dB. Equal pictures return 99 in place of infinity, and
// different sizes return 0, below every floor.
double PsnrDb(const Picture &a, const Picture &b) {
    if (a.width != b.width || a.height != b.height) return 0;
    double sum = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        for (int shift : {0, 8, 16}) {
            double d = double((a.pixels[i] >> shift) & 0xFF) - double((b.pixels[i] >> shift) & 0xFF);
            sum += d * d;
        }
    double mse = sum / (3.0 * a.pixels.size());
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

Picture Expand(const IndexedPicture &in) {
    Picture out{in.width, in.height, std::vector<uint32_t>(in.indices.size())};
    // Each index looks up its palette colour, and the top byte is set to 0xFF.
    for (size_t i = 0; i < in.indices.size(); ++i) out.pixels[i] = in.palette[in.indices[i]] | 0xFF000000u;
    return out;
}

// A picture file read back by our readers, or the library's.
using PictureReader = std::function<bool(const std::vector<uint8_t> &, Picture *)>;

bool ReadBmpBack(const std::vector<uint8_t> &bytes, Picture *out) {
    BmpPicture p;
    std::string error;
    if (!ParseBmp(bytes.data(), bytes.size(), &p, &error)) return false;
    *out = Picture{p.width, p.height, p.pixels};
    return true;
}

bool ReadTgaBack(const std::vector<uint8_t> &bytes, Picture *out) {
    TgaPicture p;
    std::string error;
    // The comma expression copies the picture only when parsing succeeded and still yields true.
    return ParseTga(bytes.data(), bytes.size(), &p, &error) && (*out = p.picture, true);
}

bool ReadPcxBack(const std::vector<uint8_t> &bytes, Picture *out) {
    PcxPicture p;
    std::string error;
    return ParsePcx(bytes.data(), bytes.size(), &p, &error) && (*out = p.picture, true);
}

#if QVXCONV_TEST_HAS_LIBRARIES
// Adapts a library's read function to PictureReader, keeping only the pixels.
PictureReader LibraryReader(bool (*read)(const std::vector<uint8_t> &, LibraryPicture *, std::string *)) {
    return [read](const std::vector<uint8_t> &bytes, Picture *out) {
        LibraryPicture p;
        std::string error;
        return read(bytes, &p, &error) && (*out = p.pixels, true);
    };
}
#endif

struct PictureCase {
    const char *extension;
    PictureReader read;
    double floorDb;  // 0: exact
};

std::vector<PictureCase> PictureCases() {
    // BMP, TGA and PCX are always checked, exactly; the library kinds are added only when the
    // build has them, JPEG and GIF against their floors.
    std::vector<PictureCase> cases = {{"bmp", ReadBmpBack, 0}, {"tga", ReadTgaBack, 0}, {"pcx", ReadPcxBack, 0}};
#if QVXCONV_TEST_HAS_LIBRARIES
    cases.push_back({"png", LibraryReader(ReadPngBytes), 0});
    cases.push_back({"tif", LibraryReader(ReadTiffBytes), 0});
    cases.push_back({"jpg", LibraryReader(ReadJpegBytes), kJpegFloorDb});
    cases.push_back({"gif", LibraryReader(ReadGifBytes), kPaletteFloorDb});
#endif
    return cases;
}

// The first picture of each kind, and each single file, kept for people to
// look at (scripts/test.sh gathers them).
void KeepSample(const std::string &from, const std::string &name) {
    WriteWholeFile(std::string(QVXCONV_SAMPLES) + "/" + name, ReadWholeFile(from));
}

TEST_F(ConverterRun, EveryPictureKindHoldsTheDecodedFrames) {
    for (const PictureCase &c : PictureCases()) {
        bool exact = c.floorDb == 0;
        // Exact kinds convert the clip made from the AVI, lossy ones the smooth clip, and each
        // output is held to the reference decoded from that same input.
        ShellRun run = Convert(std::string(exact ? "clip.qvx" : "smooth.qvx") + " shot." + c.extension);
        ASSERT_EQ(run.exitCode, 0) << c.extension << ": " << run.err;
        for (uint32_t f = 0; f < kFrames; ++f) {
            // Outputs are numbered in four digits from 0000; with 8 frames, shot000 plus one digit
            // names each.
            std::string name = "shot000" + std::to_string(f) + "." + c.extension;
            Picture written;
            ASSERT_TRUE(c.read(Bytes(name), &written)) << name << " cannot be read back";
            const Picture &decoded = (exact ? reference_ : smooth_)->frames[f];
            if (c.floorDb == 0)
                EXPECT_TRUE(SameColours(written, decoded)) << name;
            else
                EXPECT_GT(PsnrDb(written, decoded), c.floorDb) << name;
        }
        // Only frame 0 of each kind is kept as a sample.
        KeepSample(dir_->File(std::string("shot0000.") + c.extension), std::string("qvxconv_shot0000.") + c.extension);
    }
}

#if !QVXCONV_TEST_HAS_LIBRARIES
// A build without the picture libraries refuses their kinds and says which
// library it lacks.
TEST_F(ConverterRun, KindsWithoutTheirLibraryAreRefused) {
    for (const char *extension : {"png", "jpg", "tif", "gif"}) {
        ShellRun run = Convert(std::string("clip.qvx nolib.") + extension);
        EXPECT_EQ(run.exitCode, 1) << extension;
        EXPECT_NE(run.err.find("lib"), std::string::npos) << run.err;
    }
}
#endif

// The sound of frames 0..n-1 at the clip's rate, as the decoder gives it.
std::vector<int16_t> SoundOfFrames(const std::vector<int16_t> &track, uint32_t first, uint32_t end) {
    // end is one past the last frame, so (2, 6) gives the sound of frames 2 to 5; both sample
    // positions are clamped to the track's length.
    size_t from = std::min<size_t>(track.size(), SampleFrameOfVideoFrame(kSoundRate, first, kRate, 1));
    size_t to = std::min<size_t>(track.size(), SampleFrameOfVideoFrame(kSoundRate, end, kRate, 1));
    return std::vector<int16_t>(track.begin() + static_cast<ptrdiff_t>(from),
                                track.begin() + static_cast<ptrdiff_t>(to));
}

struct WrittenAvi {
    std::vector<Picture> frames;
    PcmSound sound{{}, 0, 0};
    uint32_t bits = 0;
};

// Reads every frame and, only when the file has exactly one sound track, its samples and bit
// depth; each failure marks the test and the rest is returned as read.
WrittenAvi ReadAviBack(const std::string &path) {
    WrittenAvi avi;
    FrameSource source;
    std::string error;
    EXPECT_TRUE(OpenFrameSource(path, &source, &error)) << error;
    for (uint32_t f = 0; f < source.frameCount; ++f) {
        Picture frame{source.width, source.height, {}};
        EXPECT_TRUE(ReadSourceFrame(&source, f, &frame.pixels, &error)) << error;
        avi.frames.push_back(std::move(frame));
    }
    if (SourceSoundCount(source) == 1) {
        EXPECT_TRUE(ReadSourceSound(&source, 0, &avi.sound, &avi.bits, &error)) << error;
    }
    CloseFrameSource(&source);
    return avi;
}

TEST_F(ConverterRun, AviHoldsTheFramesAndTheirSound) {
    ShellRun run = Convert("clip.qvx whole.avi");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    KeepSample(dir_->File("whole.avi"), "qvxconv_whole.avi");
    WrittenAvi avi = ReadAviBack(dir_->File("whole.avi"));
    ASSERT_EQ(avi.frames.size(), kFrames);
    for (uint32_t f = 0; f < kFrames; ++f) EXPECT_TRUE(SameColours(avi.frames[f], reference_->frames[f])) << f;
    EXPECT_EQ(avi.sound.rate, kSoundRate);
    EXPECT_EQ(avi.sound.channels, 1u);
    // The whole output carries, sample for sample, the sound the decoder gives for frames 0 to 7.
    EXPECT_EQ(avi.sound.samples, SoundOfFrames(reference_->sound, 0, kFrames));

    // A range: the frames of /s2../e5 and the sound that plays with them.
    run = Convert("clip.qvx part.avi /s2 /e5");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    avi = ReadAviBack(dir_->File("part.avi"));
    // /s2 /e5 include both ends: frames 2, 3, 4 and 5.
    ASSERT_EQ(avi.frames.size(), 4u);
    EXPECT_TRUE(SameColours(avi.frames[0], reference_->frames[2]));
    // The sound is that of frames 2 up to, not including, 6.
    EXPECT_EQ(avi.sound.samples, SoundOfFrames(reference_->sound, 2, 6));
}

TEST_F(ConverterRun, PaletteOutputsStayAboveTheirFloor) {
    // The blob moves into colours the first frame does not have: a palette
    // every other frame keeps up with it.
    ASSERT_EQ(Convert("smooth.qvx anim.flc /u2").exitCode, 0);
    KeepSample(dir_->File("anim.flc"), "qvxconv_anim.flc");
    FlcAnimation flc;
    std::string error;
    std::vector<uint8_t> bytes = Bytes("anim.flc");
    ASSERT_TRUE(ReadFlc(bytes.data(), bytes.size(), &flc, &error)) << error;
    ASSERT_EQ(flc.frames.size(), kFrames);
    for (uint32_t f = 0; f < kFrames; ++f)
        EXPECT_GT(PsnrDb(Expand(flc.frames[f]), smooth_->frames[f]), kPaletteFloorDb) << "FLC frame " << f;

    ShellRun run = Convert("smooth.qvx indexed.avi /z2 /u4");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    WrittenAvi avi = ReadAviBack(dir_->File("indexed.avi"));
    ASSERT_EQ(avi.frames.size(), kFrames);
    for (uint32_t f = 0; f < kFrames; ++f)
        EXPECT_GT(PsnrDb(avi.frames[f], smooth_->frames[f]), kPaletteFloorDb) << "8-bit AVI frame " << f;
}

TEST_F(ConverterRun, WavHoldsTheTrackOrItsConversion) {
    ASSERT_EQ(Convert("clip.qvx sound.wav").exitCode, 0);
    KeepSample(dir_->File("sound.wav"), "qvxconv_sound.wav");
    std::vector<uint8_t> bytes = Bytes("sound.wav");
    WavFormat format{};
    ASSERT_EQ(ParseWavHeader(bytes.data(), bytes.size(), &format), nullptr);
    // With no sound switches the WAV holds exactly the sound of the frames, sample for sample.
    EXPECT_EQ(WavSamples(bytes.data(), format), SoundOfFrames(reference_->sound, 0, kFrames));

    ASSERT_EQ(Convert("clip.qvx small.wav /r4000 /b8 /c2").exitCode, 0);
    bytes = Bytes("small.wav");
    ASSERT_EQ(ParseWavHeader(bytes.data(), bytes.size(), &format), nullptr);
    EXPECT_EQ(format.sampleRate, 4000u);
    EXPECT_EQ(format.bitsPerSample, 8u);
    EXPECT_EQ(format.channels, 2u);
    // 4000 samples a second, two channels and one byte a sample for 0.8 s of video give 6400
    // bytes, with 4 allowed for rounding.
    EXPECT_NEAR(double(format.dataBytes), 4000.0 * 2 * kFrames / kRate, 4);

    // /j /k choose the sound by time instead of by the frames.
    ASSERT_EQ(Convert("clip.qvx cut.wav /j100 /k300").exitCode, 0);
    bytes = Bytes("cut.wav");
    ASSERT_EQ(ParseWavHeader(bytes.data(), bytes.size(), &format), nullptr);
    // /j100 /k300 are milliseconds: at 8000 samples a second they give samples 800 up to 2400.
    std::vector<int16_t> expected(reference_->sound.begin() + 800, reference_->sound.begin() + 2400);
    EXPECT_EQ(WavSamples(bytes.data(), format), expected);
}

TEST_F(ConverterRun, PictureStepsAndRetimingChooseAndShapeTheFrames) {
    ShellRun run = Convert("clip.qvx step.bmp /s2 /e5 /a20 /x8 /y4 /w16 /h12");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (uint32_t k = 0; k < 8; ++k) {  // four frames at twice the rate
        Picture written;
        ASSERT_TRUE(ReadBmpBack(Bytes("step000" + std::to_string(k) + ".bmp"), &written)) << k;
        Picture expected;
        // Output k is input frame 2 + k / 2, so k = 5 is frame 4, cropped to 16x12 at 8,4.
        ApplyCrop(reference_->frames[2 + k / 2], CropSettings{8, 4, 16, 12}, &expected);
        EXPECT_TRUE(SameColours(written, expected)) << "output frame " << k;
    }
    // Eight outputs are written, step0000 to step0007; a ninth would mean an extra frame.
    EXPECT_FALSE(FileExists(dir_->File("step0008.bmp")));
}

TEST_F(ConverterRun, RefusalsLeaveFilesAsTheyWere) {
    // A file in the way of the first refusal; it must still hold these three bytes afterwards.
    WriteWholeFile(dir_->File("taken.avi"), {1, 2, 3});
    struct Case {
        const char *arguments;
        int exitCode;
        const char *message;
    };
    // Every refusal here exits with 1 except the unsupported /p4, which exits with 2; each message
    // is matched as a part of the error output.
    const Case cases[] = {
        {"clip.qvx taken.avi", 1, "'taken.avi' already exists; add /o to overwrite it."},
        {"clip.qvx nothing.avi /v", 1, "/v leaves out the video"},
        {"clip.qvx mute.wav /n-1", 1, "needs the sound, which /n-1 leaves out"},
        {"clip.qvx other.wav /n2", 1, "the input has 1 sound track; /n2 asks for another."},
        {"clip.qvx late.bmp /s20", 1, "lies beyond the input's 8 frames"},
        {"clip.qvx clip.qvx", 1, "names no kind qvxconv writes"},
        {"clip.avi clip.avi /o", 1, "is the input file"},
        {"missing.qvx out.avi", 1, "missing.qvx"},
        {"clip.qvx out.avi /p4", 2, "not supported by this qvxconv"},
    };
    for (const Case &c : cases) {
        ShellRun run = Convert(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << ": " << run.err;
    }
    EXPECT_EQ(Bytes("taken.avi"), (std::vector<uint8_t>{1, 2, 3}));
    // Neither the refused output nor a temporary file beside the taken name may be left behind.
    EXPECT_FALSE(FileExists(dir_->File("nothing.avi")) || FileExists(dir_->File("taken.avi.tmp")));
    // With /o the same conversion replaces the three bytes with a full AVI.
    ASSERT_EQ(Convert("clip.qvx taken.avi /o").exitCode, 0);
    EXPECT_GT(Bytes("taken.avi").size(), 1000u);
}

// An 8-bit picture converted under /z1 keeps its palette and indices.
TEST_F(ConverterRun, EightBitInputKeepsItsPalette) {
    IndexedPicture source{6, 4, {}, {}};
    // Indices go 0, 7, 14, ... wrapping at 40, so each of the 24 pixels points into the 40-entry
    // palette.
    for (uint32_t i = 0; i < 24; ++i) source.indices.push_back(static_cast<uint8_t>(i * 7 % 40));
    // Entries are i times 6151 modulo 0xFFFFFF with alpha set; 39 * 6151 stays below that modulus,
    // so all 40 colours differ.
    for (uint32_t i = 0; i < 40; ++i) source.palette.push_back(0xFF000000u | (i * 6151u) % 0xFFFFFFu);
    WriteWholeFile(dir_->File("eight.bmp"), EncodeIndexedBmp(source));
    ShellRun run = Convert("eight.bmp kept.pcx /z1");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    PcxPicture written;
    std::string error;
    std::vector<uint8_t> bytes = Bytes("kept.pcx");
    ASSERT_TRUE(ParsePcx(bytes.data(), bytes.size(), &written, &error)) << error;
    // indexedFile shows the PCX was written with a palette, so indices can be compared directly
    // and not only colours.
    ASSERT_TRUE(written.indexedFile);
    EXPECT_EQ(written.indexed.indices, source.indices);
    // Palette entries are compared on their colour bytes only, leaving out the top byte.
    for (uint32_t i = 0; i < 40; ++i) EXPECT_EQ(Rgb(written.indexed.palette[i]), Rgb(source.palette[i])) << i;
}
}  // namespace
