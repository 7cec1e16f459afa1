// One table over what the player shows as fast as it can (/f): the play
// list's order, loops, a video at a byte offset (read from the file or
// preloaded), and every scaling mode and plane choice, each picture held to
// the decoder's frame made as the mode says.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "quarvdec.h"
#include "support/temp_dir.h"
#include "tools/quarvplay/play_test_clips.h"
#include "tools/quarvplay/player_test_hooks.h"

namespace {

// The clip's file and size, with the decoder's BGRA frames and its Y and alpha planes for every
// frame, from which every expected picture is built.
struct Reference {
    std::string name;
    uint32_t width, height;
    std::vector<std::vector<uint32_t>> bgra;
    std::vector<std::vector<uint8_t>> luma, alpha;
};

// What the player is to show: a clip's frames, scaled, of some planes.
struct Expect {
    const char *clip;
    // The number follows Presented's reading: 1, 2, 4 and 5 double the rows; 3, 4 and 5 double the
    // columns; 2, 5 and 6 dim the odd rows; 0 and 7 change nothing.
    uint32_t scaling;    // PlayScaling 1..7 as applied, 0 unscaled
    const char *planes;  // "colour", "grey", "alpha", "alpha as Y"
};

struct Row {
    const char *what;
    // Words that are keys of the made clips are replaced by their file names, and "JUNK" by the
    // file-with-offset word.
    std::vector<std::string> words;  // clip keys are replaced by their files
    std::vector<Expect> shown;
};

// An opaque grey with the byte in all three colour channels: 0x80 gives 0xFF808080.
uint32_t Grey(uint8_t v) { return 0xFF000000u | v << 16 | v << 8 | v; }

// As documented: luma (16..235) spread to 0..255; the alpha plane as it is.
uint32_t GreyOfLuma(uint8_t y) {
    // y = 16 gives 0, y = 235 gives 255, and y = 126 gives 110 * 255 / 219 = 128; values outside
    // 16..235 are clamped, so 255 gives 278 and is clamped to 255.
    int v = (y - 16) * 255 / 219;
    return Grey(static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v));
}

uint32_t StoredPixel(const Reference &r, uint32_t frame, const std::string &planes, size_t i) {
    if (planes == "grey") return GreyOfLuma(r.luma[frame][i]);
    // A frame without an alpha plane counts as fully opaque, which shows as white.
    if (planes == "alpha") return Grey(r.alpha[frame].empty() ? 255 : r.alpha[frame][i]);
    return r.bgra[frame][i];
}

// The picture of a mode: doubled columns or rows, interlaced rows dimmed
// to half.
std::vector<uint32_t> Presented(const Reference &r, uint32_t frame, const Expect &e, uint32_t *w, uint32_t *h) {
    bool wide = e.scaling == 3 || e.scaling == 4 || e.scaling == 5;
    bool tall = e.scaling == 1 || e.scaling == 2 || e.scaling == 4 || e.scaling == 5;
    bool dim = e.scaling == 2 || e.scaling == 5 || e.scaling == 6;
    *w = r.width << (wide ? 1 : 0);
    *h = r.height << (tall ? 1 : 0);
    std::vector<uint32_t> out;
    for (uint32_t y = 0; y < *h; ++y)
        for (uint32_t x = 0; x < *w; ++x) {
            // Halves the coordinates along doubled axes: in mode 4, output pixel (5, 3) reads
            // stored pixel (2, 1).
            uint32_t p = StoredPixel(r, frame, e.planes, size_t{y >> (tall ? 1 : 0)} * r.width + (x >> (wide ? 1 : 0)));
            // On odd rows each colour channel is halved and alpha is kept: 0xFF808080 becomes
            // 0xFF404040, and the 0x7F mask stops a bit from spilling into the next channel.
            out.push_back(dim && (y & 1) ? (p & 0xFF000000u) | ((p >> 1) & 0x7F7F7Fu) : p);
        }
    return out;
}

struct Shown {
    uint32_t width, height, frame;
    std::vector<uint32_t> pixels;
};

std::vector<Shown> PlayAll(const std::vector<std::string> &words) {
    ManualClock clock;
    // With a null sink the player has no sound output.
    Player *p = OpenTestPlayer(words, &clock, nullptr);
    std::vector<Shown> shown;
    PlayTick tick;
    // Ticks until TickUntilPicture returns a negative value; each picture's width * height pixels
    // are copied as it arrives.
    while (p && TickUntilPicture(p, &tick) >= 0) {
        const PlayPicture &pic = tick.picture;
        shown.push_back({pic.width, pic.height, pic.frame,
                         std::vector<uint32_t>(pic.pixels, pic.pixels + size_t{pic.width} * pic.height)});
    }
    ClosePlayer(p);
    return shown;
}

TEST(PlayerTable, OrderLoopsOffsetsScalingAndPlanes) {
    TempDir dir;
    struct ClipMade {
        const char *key;
        PlayClipRecipe recipe;
    };
    // Fields in order: clip spec, format code (scaling mode, plus 100 for grey, plus 1000 for
    // alpha), rate, tracks and key interval. A has 6 frames.
    const ClipMade made[] = {
        {"A", {ClipSpec{48, 32, 6, 3, false}, 0, 25, 0, 0}},
        {"B", {ClipSpec{32, 16, 4, 0, false}, 0, 25, 0, 0}},
        {"ALPHA", {ClipSpec{32, 16, 3, 0, true}, 1000, 25, 0, 0}},
        {"H2", {ClipSpec{32, 16, 3, 0, false}, 2, 25, 0, 0}},    // header scaling mode 2
        {"H4", {ClipSpec{32, 16, 3, 0, false}, 104, 25, 0, 0}},  // mode 4, greyscale
        {"H9", {ClipSpec{32, 16, 3, 0, false}, 9, 25, 0, 0}},    // no mode the player knows
    };
    std::map<std::string, Reference> refs;
    for (const ClipMade &m : made) {
        Reference r{dir.File(std::string(m.key) + ".qvx"), m.recipe.clip.width, m.recipe.clip.height, {}, {}, {}};
        ASSERT_TRUE(MakePlayClip(r.name, m.recipe)) << m.key;
        r.bgra = DecodedFrames(r.name);
        r.luma = DecodedPlane(r.name, QVXD_PLANE_Y);
        r.alpha = DecodedPlane(r.name, QVXD_PLANE_ALPHA);
        ASSERT_EQ(r.bgra.size(), m.recipe.clip.frames) << m.key;
        refs[m.key] = r;
    }
    std::string junked = dir.File("player.exe");
    // 4099 junk bytes, whose first three bytes form a false start, so the clip sits at offset
    // 4099.
    uint64_t offset = CopyWithJunkBefore(refs["A"].name, junked, 4099);
    std::string atOffset = junked + "|" + std::to_string(offset);
    // The embedded copy decodes like A, so JUNK shares A's reference.
    refs["JUNK"] = refs["A"];

    // /l2 plays the list twice, and slow-drive reads must show the same pictures as normal reads.
    // A forcing /a switch overrides the header's mode: /a7 shows H2 unscaled and /a1 shows H4 with
    // only its height doubled. H9's unknown mode shows unscaled. With /a1000 only ALPHA swaps its
    // planes, while A, having no alpha plane, is shown in colour.
    const Row rows[] = {
        {"list order", {"A", "B", "A"}, {{"A", 0, "colour"}, {"B", 0, "colour"}, {"A", 0, "colour"}}},
        {"loops", {"/l2", "B", "A"}, {{"B", 0, "colour"}, {"A", 0, "colour"}, {"B", 0, "colour"}, {"A", 0, "colour"}}},
        {"at an offset", {"JUNK"}, {{"A", 0, "colour"}}},
        {"preloaded at an offset", {"/p", "JUNK"}, {{"A", 0, "colour"}}},
        {"slow drive", {"/m2000000", "/e1000", "A"}, {{"A", 0, "colour"}}},
        {"no reading thread", {"/m2000000", "/k", "A"}, {{"A", 0, "colour"}}},
        {"as the file says", {"H2", "H4", "H9"}, {{"H2", 2, "colour"}, {"H4", 4, "colour"}, {"H9", 0, "colour"}}},
        {"forced unscaled", {"/a7", "H2"}, {{"H2", 0, "colour"}}},
        {"height doubled", {"/a1", "H4"}, {{"H4", 1, "colour"}}},
        {"height interlaced", {"/a2", "A"}, {{"A", 2, "colour"}}},
        {"width doubled", {"/a3", "A"}, {{"A", 3, "colour"}}},
        {"both doubled", {"/a4", "A"}, {{"A", 4, "colour"}}},
        {"both interlaced", {"/a5", "A"}, {{"A", 5, "colour"}}},
        {"1x interlaced", {"/a6", "A"}, {{"A", 6, "colour"}}},
        {"grey", {"/a100", "A"}, {{"A", 0, "grey"}}},
        {"grey, width doubled", {"/a103", "ALPHA"}, {{"ALPHA", 3, "grey"}}},
        {"alpha only", {"/a1100", "ALPHA", "A"}, {{"ALPHA", 0, "alpha"}, {"A", 0, "alpha"}}},
        {"alpha for Y", {"/a1000", "ALPHA", "A"}, {{"ALPHA", 0, "alpha as Y"}, {"A", 0, "colour"}}},
    };
    for (const Row &row : rows) {
        // /f shows each picture as fast as possible, so the manual clock never has to move.
        std::vector<std::string> words = {"/f"};
        for (const std::string &w : row.words)
            words.push_back(w == "JUNK" ? atOffset : refs.count(w) ? refs[w].name : w);
        std::vector<Shown> shown = PlayAll(words);
        // A running index over every picture shown, across the row's clips in order.
        size_t at = 0;
        for (const Expect &e : row.shown) {
            const Reference &r = refs[e.clip];
            for (uint32_t f = 0; f < r.bgra.size(); ++f, ++at) {
                ASSERT_LT(at, shown.size()) << row.what << ": too few pictures";
                EXPECT_EQ(shown[at].frame, f) << row.what;
                // Only the top byte of each pixel is checked, against the clip's luma; the whole
                // picture must still differ from the normal colour frame.
                if (std::string(e.planes) == "alpha as Y") {
                    // The alpha plane stands for Y, so Y stands for alpha.
                    for (size_t i = 0; i < r.luma[f].size(); ++i)
                        ASSERT_EQ(shown[at].pixels[i] >> 24, r.luma[f][i]) << row.what << " frame " << f;
                    EXPECT_NE(shown[at].pixels, r.bgra[f]) << row.what;
                    continue;
                }
                uint32_t w, h;
                std::vector<uint32_t> expected = Presented(r, f, e, &w, &h);
                EXPECT_EQ(shown[at].width, w) << row.what;
                EXPECT_EQ(shown[at].height, h) << row.what;
                EXPECT_TRUE(shown[at].pixels == expected) << row.what << " frame " << f;
            }
        }
        // Pictures beyond the listed clips fail the row.
        EXPECT_EQ(at, shown.size()) << row.what << ": pictures beyond the list";
    }
}

TEST(PlayerTable, FilesThatDoNotOpenAreNamedAndPassedOver) {
    TempDir dir;
    std::string good = dir.File("good.qvx"), missing = dir.File("missing.qvx");
    ASSERT_TRUE(MakePlayClip(good, PlayClipRecipe{}));
    ManualClock clock;
    // The good clip has 20 frames, and the missing one shows nothing on each pass.
    Player *p = OpenTestPlayer({"/f", "/l", good, missing}, &clock, nullptr);
    ASSERT_TRUE(p);
    PlayTick tick;
    uint32_t pictures = 0;
    // /l plays for ever: three passes are enough to see the missing file named each time.
    while (pictures < 3 * 20 && TickUntilPicture(p, &tick) >= 0) ++pictures;
    // Exactly 60 pictures: the missing file adds none on any pass.
    EXPECT_EQ(pictures, 60u);
    std::string messages = TakePlayerMessages(p);
    EXPECT_NE(messages.find("cannot play '" + missing + "': "), std::string::npos) << messages;
    // At least two failures, since at least two passes reached the missing file.
    EXPECT_GE(PlayerSummary(p).filesFailed, 2u);
    ClosePlayer(p);

    PlayCommand alone;
    std::string message;
    // Parsing does not check that the file exists; the failure only comes from OpenPlayer.
    ASSERT_EQ(ParsePlayCommandLine({missing}, &alone), "");
    // With no playable file, OpenPlayer returns null and leaves its reason in message, including
    // the system's "No such file" text.
    EXPECT_EQ(OpenPlayer(alone, ManualHooks(&clock, nullptr), &message), nullptr);
    EXPECT_EQ(message.find("cannot play '" + missing + "': "), 0u) << message;
    EXPECT_NE(message.find("No such file"), std::string::npos) << message;
}

TEST(PlayerTable, QvxOpenFileAtReadsAVideoInsideAnotherFile) {
    TempDir dir;
    std::string name = dir.File("clip.qvx"), packed = dir.File("packed.exe");
    ASSERT_TRUE(MakePlayClip(name, PlayClipRecipe{}));
    uint64_t offset = CopyWithJunkBefore(name, packed, 777);
    int status = 1;
    QvxDecoder *plain = QvxOpenFile(name.c_str(), &status), *inside = QvxOpenFileAt(packed.c_str(), offset, &status);
    ASSERT_TRUE(plain && inside) << QvxStatusText(status);
    QvxInfo a, b;
    QvxGetInfo(plain, &a);
    QvxGetInfo(inside, &b);
    EXPECT_EQ(a.fileSize, b.fileSize);  // counted from the video's start
    EXPECT_EQ(a.frameDataOffset, b.frameDataOffset);
    QvxPicture pa, pb;
    while (QvxDecodeNextFrame(plain, &pa) == QVXD_OK) {
        ASSERT_EQ(QvxDecodeNextFrame(inside, &pb), QVXD_OK);
        // Compares plane 0 over its full stride, padding included, for every frame of both
        // decoders.
        EXPECT_EQ(0, memcmp(pa.planes[0], pb.planes[0], size_t{pa.stride[0]} * pa.height[0]));
    }
    QvxClose(plain);
    QvxClose(inside);
    // An offset one byte off on either side, or one far past the end of the file, must fail with a
    // negative status.
    for (uint64_t wrong : {offset - 1, offset + 1, uint64_t{1} << 40}) {
        EXPECT_EQ(QvxOpenFileAt(packed.c_str(), wrong, &status), nullptr) << wrong;
        EXPECT_LT(status, 0);
    }
}

}  // namespace
