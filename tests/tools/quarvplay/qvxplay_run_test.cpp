// The built qvxplay on SDL's dummy video driver and its disk sound driver:
// the sound it plays is the file's track from the first frame, its command
// line follows the toolkit's conventions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/shell_run.h"
#include "support/temp_dir.h"
#include "tools/quarvplay/play_test_clips.h"

namespace {

#ifdef QVXPLAY_TOOL
const char *const kPlayer = QVXPLAY_TOOL;
#else
const char *const kPlayer = nullptr;
#endif

#define REQUIRE_QVXPLAY() \
    ASSERT_TRUE(kPlayer) << "qvxplay was not built: SDL2 is missing (install libsdl2-dev, as scripts/setup.sh does)"

// qvxplay with no screen and the sound written to sound.raw; in the
// sanitizer builds, what SDL's libraries keep to the end is not our leak.
ShellRun RunPlayer(const std::string &arguments, const TempDir &dir) {
    std::string env = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + dir.File("sound.raw") + "' ";
#ifdef QVXPLAY_LEAK_SUPPRESSIONS
    env += "LSAN_OPTIONS=suppressions='" QVXPLAY_LEAK_SUPPRESSIONS "' ";
#endif
    return RunShell(env + "'" + kPlayer + "' " + arguments, dir);
}

std::vector<int16_t> ReadSamples(const std::string &name) {
    std::vector<uint8_t> bytes = ReadWholeFile(name);
    std::vector<int16_t> samples;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        samples.push_back(static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8));
    return samples;
}

TEST(Qvxplay, PlaysTheTrackFromTheFirstFrameThroughTheSoundDevice) {
    REQUIRE_QVXPLAY();
    TempDir dir;
    std::string clip = dir.File("clip.qvx");
    PlayClipRecipe recipe;
    recipe.clip = ClipSpec{32, 16, 12, 0, false};
    recipe.tracks = 2;
    ASSERT_TRUE(MakePlayClip(clip, recipe));
    for (uint32_t track : {1u, 2u}) {
        ShellRun run = RunPlayer("/s /t" + std::to_string(track) + " '" + clip + "'", dir);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.err.find("qvxplay: frames shown "), std::string::npos) << run.err;
        std::vector<int16_t> played = ReadSamples(dir.File("sound.raw"));
        std::vector<int16_t> reference = DecodedTrack(clip, track - 1);
        // The clip lasts 0.48 s; the device played at least that.
        uint32_t channels = track == 1 ? 2 : 1;
        ASSERT_GE(played.size(), size_t{22050} * channels * 48 / 100) << "track " << track;
        ASSERT_NE(reference.at(0), 0) << "the test signal starts with sound";
        // SDL writes silence while a device is paused, and it opens paused:
        // a buffer of it (1024 frames, as qvxplay asks; two on a busy
        // machine) may come before the first samples queued.
        size_t lead = std::find_if(played.begin(), played.end(), [](int16_t v) { return v != 0; }) - played.begin();
        EXPECT_LE(lead, size_t{2048} * channels) << "track " << track;
        EXPECT_EQ(lead % (size_t{1024} * channels), 0u) << "track " << track << ": not whole device buffers";
        played.erase(played.begin(), played.begin() + static_cast<std::ptrdiff_t>(lead));
        size_t common = std::min(played.size(), reference.size());
        size_t first =
            std::mismatch(reference.begin(), reference.begin() + common, played.begin()).first - reference.begin();
        EXPECT_EQ(first, common) << "track " << track << " differs at sample " << first;
        EXPECT_GE(common, size_t{22050} * channels * 40 / 100) << "track " << track;
    }
}

TEST(Qvxplay, CommandLineConventions) {
    REQUIRE_QVXPLAY();
    TempDir dir;
    ShellRun unknown = RunPlayer("/v clip.qvx", dir);
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.err, "qvxplay: unknown switch /v.\n");
    ShellRun help = RunPlayer("/?", dir);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.find("usage: qvxplay [switches] FILE"), 0u) << help.out;
    ShellRun version = RunPlayer("--version", dir);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_NE(version.out.find("quarvdec library"), std::string::npos);
    ShellRun missing = RunPlayer("missing.qvx", dir);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("qvxplay: cannot play 'missing.qvx': "), std::string::npos) << missing.err;
}

TEST(Qvxplay, PlaysAVideoAtAnOffsetFullScreenWithoutSound) {
    REQUIRE_QVXPLAY();
    TempDir dir;
    std::string clip = dir.File("clip.qvx"), packed = dir.File("show.exe");
    ASSERT_TRUE(MakePlayClip(clip, PlayClipRecipe{}));
    uint64_t offset = CopyWithJunkBefore(clip, packed, 5000);
    ShellRun run = RunPlayer("/s /d8 /a4 /q /c /r /t0 '" + packed + "|" + std::to_string(offset) + "'", dir);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("qvxplay: frames shown "), std::string::npos) << run.err;
}

}  // namespace
