// quarv's files without the picture switches, pinned by their SHA-256: the
// input chain in front of the library must leave them byte for byte as they
// were before it existed. A changed hash here means a default run changed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "avi_test_file.h"
#include "sha256.h"
#include "support/temp_dir.h"
#include "tools/common/picture_writers.h"

namespace {
// Runs quarv inside the temp folder with all of its output in run.log. Returns the exit code, or
// -1 if the process did not exit normally.
int RunQuarv(const std::string &arguments, const TempDir &dir) {
    std::string line = "cd '" + dir.path + "' && " TOOL_RUNNER "'" QUARV_TOOL "' " + arguments + " > run.log 2>&1";
    int status = system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A 4:2:0 clip whose gradient moves and whose colour drifts.
void WriteY4m(const std::string &name, uint32_t w, uint32_t h, uint32_t frames) {
    std::string text = "YUV4MPEG2 W" + std::to_string(w) + " H" + std::to_string(h) + " F25:1 Ip A1:1 C420jpeg\n";
    // The chroma planes round up; for 37 x 29 they are 19 x 15.
    uint32_t cw = (w + 1) / 2, ch = (h + 1) / 2;
    for (uint32_t f = 0; f < frames; ++f) {
        text += "FRAME\n";
        // Luma rises by 5 per column and 3 per row and moves by 7 per frame; the modulus keeps it
        // within 16..235.
        for (uint32_t i = 0; i < w * h; ++i) text += static_cast<char>(16 + (i % w * 5 + i / w * 3 + 7 * f) % 220);
        // U climbs and V, on the next line, falls, and both move by one step per frame, so the
        // colour drifts over the clip.
        for (uint32_t i = 0; i < cw * ch; ++i) text += static_cast<char>(100 + (i + f) % 40);
        for (uint32_t i = 0; i < cw * ch; ++i) text += static_cast<char>(140 - (i * 3 + f) % 40);
    }
    WriteWholeFile(name, std::vector<uint8_t>(text.begin(), text.end()));
}

// Numbered 32-bit BMPs with a square that walks across and a graded alpha.
void WriteBmpSequence(const TempDir &dir, uint32_t w, uint32_t h, int frames) {
    // Files are numbered from 1 with three digits: seq001.bmp, seq002.bmp and so on.
    for (int n = 1; n <= frames; ++n) {
        std::vector<uint32_t> pixels(size_t{w} * h);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                // A 6 x 6 square starts at column n, so it moves one pixel to the right in each
                // file.
                bool square = x >= static_cast<uint32_t>(n) && x < static_cast<uint32_t>(n) + 6 && y >= 4 && y < 10;
                uint32_t grey = square ? 230 : 30 + (x * 4 + y * 2) % 120;
                // Alpha falls by 8 per column; in the 24-wide files it goes from 255 at column 0
                // to 71 at column 23.
                uint32_t alpha = 255 - (x * 8) % 256;
                // Packs alpha into the top byte, then grey, half of grey and its inverse, so the
                // three colour bytes all differ.
                pixels[size_t{y} * w + x] = (alpha << 24) | (grey << 16) | ((grey / 2) << 8) | (255 - grey);
            }
        char name[32];
        snprintf(name, sizeof name, "seq%03d.bmp", n);
        WriteWholeFile(dir.File(name), EncodeBmp(pixels.data(), w, h, true));
    }
}

AviTestSpec AviWithTone() {
    AviTestSpec avi;
    avi.width = 32;
    avi.height = 24;
    avi.frames = 8;
    AviTestSound sound;
    sound.rate = 11025;
    // 11025 x 8 / 25 = 3528 samples of a 330 Hz sine at amplitude 6000, the length of 8 frames at
    // 25 per second.
    for (size_t i = 0; i < size_t{11025} * 8 / 25; ++i)
        sound.samples.push_back(static_cast<int16_t>(6000 * std::sin(2 * 3.14159265 * 330.0 * i / 11025)));
    avi.sounds.push_back(sound);
    return avi;
}

TEST(QuarvPinnedOutput, Sha256OfAKnownString) {
    // The hash helper is checked on two fixed inputs first, so a broken helper shows up here and
    // not as every pin below failing.
    EXPECT_EQ(Sha256Hex({'a', 'b', 'c'}), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256Hex({}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(QuarvPinnedOutput, RunsWithoutPictureSwitchesKeepTheirBytes) {
    TempDir dir;
    WriteY4m(dir.File("clip.y4m"), 37, 29, 9);
    WriteBmpSequence(dir, 24, 16, 10);
    WriteWholeFile(dir.File("tone.avi"), MakeAviFile(AviWithTone()));
    // The hint line has five columns: 2, 5, 2000, an empty one and 1.
    WriteWholeFile(dir.File("hints.txt"), {'2', ',', '5', ',', '2', '0', '0', '0', ',', ',', '1', '\n'});
    struct Case {
        const char *arguments;
        const char *sha256;
    } cases[] = {
        {"clip.y4m out.qvx", "3720eb8c088dad9fa13378655a0d441e383ec8622b2e79643a1054f27b44ee4d"},
        // Picture switches at the values that change nothing: the steps stay out.
        {"clip.y4m out.qvx /x0 /y0 /w37 /h0 '/(37' /z200 /a25 /{0 /[100 /]1.0 /}0 /:0 /~0 '/;0' /j0",
         "3720eb8c088dad9fa13378655a0d441e383ec8622b2e79643a1054f27b44ee4d"},
        // Speed level 0 is the encoder without levels.
        {"clip.y4m out.qvx --speed 0", "3720eb8c088dad9fa13378655a0d441e383ec8622b2e79643a1054f27b44ee4d"},
        {"clip.y4m out.qvx /d20 /m2 /k4", "fcb86b051f9b29a412f48da2e25ca1c989fdb00948789a5ae192475770a4d24d"},
        {"clip.y4m out.qvx /s2 /e6 /f30000/1001", "4d798b5b2c8d90327df7d061b75ec058593e527fe6df3a7d4858d2331a245739"},
        {"clip.y4m out.qvx /i4", "5072e9ff4fd88c3b3792d299fa1fba6027d721a59819fa86d331df1663862f08"},
        {"clip.y4m out.qvx /i102 /@hints.txt", "49898c1b5f1bcbba6305710cab57e47a9f99dd398c857410f60fa9c280e1ccec"},
        {"'seq???.bmp*1-10' out.qvx /z1000", "00196ab217b3591cd308136cc7dcc028ee008fe520a9525c2235c94b7d666839"},
        {"'seq???.bmp*1-10' out.qvx /i3 /d30000", "5de24f2e64a1b2fd2351332ce98d5a261813a5d2cdbe2704db979f7ebd3aee89"},
        {"tone.avi out.qvx /l4", "e1ad824f8f10290bf8e40a0a35ac5103bdf3837d912901d14d511173f7fd5de3"},
        {"tone.avi out.qvx /s3 /l104 /r8000 /c2", "983394fde75511555f05f5effd5892c6dc7c280f12c0036b73d191b70309c9ed"},
    };
    for (const Case &c : cases) {
        // /o is added to every case, so each run replaces the out.qvx written by the case before.
        ASSERT_EQ(RunQuarv(std::string(c.arguments) + " /o", dir), 0) << c.arguments;
        // The whole output file is hashed, so any changed byte anywhere in it fails the case.
        EXPECT_EQ(Sha256Hex(ReadWholeFile(dir.File("out.qvx"))), c.sha256) << c.arguments;
    }
}
}  // namespace
