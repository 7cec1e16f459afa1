// The compiler and the tool shell read the player's string alike: the
// shell's recogniser and tools/common's reader give the same offset and
// switches for any units, and the shell's own reading of an executable's
// string table finds what the compiler wrote into a stub.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pe_fixture.h"
#include "shell/launch/recognise.h"
#include "shell/util/pe_strings.h"
#include "support/temp_dir.h"
#include "tools/common/self_playing_exe.h"

namespace {

// Units drawn from what the rules look at: digits, ':', '~', zero and
// high bytes, and other characters.
std::vector<uint16_t> DrawnUnits(uint32_t *state, size_t count) {
    static const uint16_t kKinds[] = {':', '0', '7', '9', '~', '~', 'a', '/', ' ', 0, 0x0100, 0x3A00, 0x013A, 0x0131};
    std::vector<uint16_t> units;
    for (size_t i = 0; i < count; ++i) {
        *state = *state * 1664525u + 1013904223u;
        units.push_back(kKinds[(*state >> 16) % (sizeof kKinds / sizeof kKinds[0])]);
    }
    return units;
}

void ExpectSameReading(const std::vector<uint16_t> &units) {
    EmbeddedVideo shell = ParseEmbeddedVideo(units.data(), static_cast<int>(units.size()));
    EmbeddedPlayerText ours = EmbeddedPlayerTextOfUnits(units.data(), units.size());
    EXPECT_EQ(ours.offset, shell.offset);
    EXPECT_EQ(ours.switches, shell.playerSwitches);
}

TEST(ShellAgreement, TheRecogniserAndTheToolsReadAnyUnitsAlike) {
    uint32_t state = 12345;
    for (size_t count : {size_t{0}, size_t{1}, size_t{2}, size_t{5}, size_t{40}, size_t{300}, size_t{1023}}) {
        for (int draw = 0; draw < 50; ++draw) {
            SCOPED_TRACE(std::to_string(count) + " units, draw " + std::to_string(draw));
            ExpectSameReading(DrawnUnits(&state, count));
        }
    }
    for (const char *offset : {":2147483647", ":2147483648", ":99999999999999999999"})
        ExpectSameReading(Units16(offset));
}

TEST(ShellAgreement, TheShellFindsWhatTheCompilerWroteInAStub) {
    TempDir dir;
    for (bool wide : {false, true}) {
        std::vector<uint8_t> image = BuildPeFixture({{6, 1, 0x409, StringBlock({Units16("Quarv player")})},
                                                     {6, kPlayerStringBlock, 0x409, PlaceholderBlock()}},
                                                    wide)
                                         .image;
        ASSERT_EQ(WritePlayerString(&image, 70000, "/x10 /y20 /s"), "");
        WriteWholeFile(dir.File("movie.exe"), image);
        uint16_t units[1023];
        int count = ReadStringTableBlock(dir.File("movie.exe"), kPlayerStringBlock, units, 1023);
        ASSERT_GT(count, 0);
        EmbeddedVideo video = ParseEmbeddedVideo(units, count);
        EXPECT_EQ(video.offset, 70000);
        EXPECT_EQ(video.playerSwitches, "/x10 /y20 /s");
    }
}

}  // namespace
