/*
 * Tests `RecogniseFile`, which classifies a file by its first bytes as Quarv, Drovel, old Quarv or
 * nothing. When asked to look inside executables, it reads a string-table resource for the video's
 * byte offset and player switches and checks the magic found there. The helpers build a minimal
 * 32-bit executable byte by byte: headers, one resource section, and a three-level directory
 * leading to one string block. `ParseEmbeddedVideo` is also tested alone on a long string.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "shell/launch/recognise.h"
#include "tests/shell/shell_fixture.h"

namespace {

// Writes value low byte first over `size` bytes, growing the image when it is too short.
void Put(std::string *image, size_t at, uint32_t value, int size) {
    if (image->size() < at + static_cast<size_t>(size)) image->resize(at + static_cast<size_t>(size));
    for (int i = 0; i < size; ++i) (*image)[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// A minimal 32-bit executable: headers, and one ".rsrc" section holding one
// string-table block when units are given.
std::string SmallExecutable(unsigned block, const std::vector<uint16_t> &units) {
    // Section data sits at file offset 0x200, mapped at RVA 0x1000. Inside it the directory levels
    // lie at 0, 0x18 and 0x30, the data entry at 0x48 and the string units at 0x58.
    std::string image(0x200, '\0');  // headers and section table
    Put(&image, 0, 0x5A4D, 2);       // "MZ"
    Put(&image, 60, 0x40, 4);        // e_lfanew
    Put(&image, 0x40, 0x4550, 4);    // "PE\0\0"
    Put(&image, 0x44, 0x14C, 2);     // i386
    Put(&image, 0x46, 1, 2);         // one section
    Put(&image, 0x54, 224, 2);       // optional header size
    Put(&image, 0x58, 0x10B, 2);     // PE32
    const uint32_t rva = 0x1000, raw = 0x200, data = 0x58;
    uint32_t dataSize = static_cast<uint32_t>(units.size() * 2);
    // With no units the resource data directory stays zero, so the image has no resources to find.
    if (!units.empty()) {
        Put(&image, 0x58 + 96 + 16, rva, 4);
        Put(&image, 0x58 + 96 + 20, data + dataSize, 4);
    }
    size_t section = 0x58 + 224;
    memcpy(&image[section], ".rsrc", 5);
    Put(&image, section + 8, data + dataSize, 4);
    Put(&image, section + 12, rva, 4);
    Put(&image, section + 16, data + dataSize, 4);
    Put(&image, section + 20, raw, 4);
    // An entry offset with the top bit set points to the next directory level. The last one points
    // to the data entry at 0x48.
    Put(&image, raw + 14, 1, 2);  // root: one numbered entry, the string tables
    Put(&image, raw + 16, 6, 4);
    Put(&image, raw + 20, 0x80000018, 4);
    Put(&image, raw + 0x18 + 14, 1, 2);
    Put(&image, raw + 0x18 + 16, block, 4);
    Put(&image, raw + 0x18 + 20, 0x80000030, 4);
    Put(&image, raw + 0x30 + 14, 1, 2);
    Put(&image, raw + 0x30 + 16, 1033, 4);
    Put(&image, raw + 0x30 + 20, 0x48, 4);
    // The data entry holds the strings' RVA and byte size.
    Put(&image, raw + 0x48, rva + data, 4);
    Put(&image, raw + 0x48 + 4, dataSize, 4);
    for (size_t i = 0; i < units.size(); ++i) Put(&image, raw + data + 2 * i, units[i], 2);
    Put(&image, raw + data + dataSize, 0, 1);
    return image;
}

// A string-table block whose first string is text; the other 15 are empty.
std::vector<uint16_t> Block(const char *text) {
    // The first unit is the string's length, then one unit per byte. Fifteen zero lengths complete
    // the 16-string block.
    std::vector<uint16_t> units = {static_cast<uint16_t>(strlen(text))};
    for (const char *p = text; *p; ++p) units.push_back(static_cast<uint8_t>(*p));
    units.resize(units.size() + 15, 0);
    return units;
}

}  // namespace

// QVXf to QVXi are Quarv, DRL2 and DRL4 are Drovel, and QVXe and QVXj are the old Quarv format. A
// quoted name is accepted; a missing file is nothing.
TEST_F(ShellTest, RecognisesEachMagic) {
    struct Case {
        const char *bytes;
        VideoKind kind;
    } cases[] = {
        {"QVXf....", VIDEO_QUARV}, {"QVXg", VIDEO_QUARV},  {"QVXh", VIDEO_QUARV},     {"QVXi", VIDEO_QUARV},
        {"DRL2", VIDEO_DROVEL},    {"DRL4", VIDEO_DROVEL}, {"DRL3", VIDEO_NONE},      {"RIFF....WAVE", VIDEO_NONE},
        {"QVX", VIDEO_NONE},       {"", VIDEO_NONE},       {"QVXe", VIDEO_OLD_QUARV}, {"QVXj", VIDEO_OLD_QUARV},
    };
    for (const Case &c : cases) {
        MakeFile("clip.qvx", c.bytes);
        EXPECT_EQ(RecogniseFile(&shell, "clip.qvx", false), c.kind) << c.bytes;
    }
    EXPECT_EQ(RecogniseFile(&shell, "\"missing.qvx\"", false), VIDEO_NONE);
    // Only the old formats speak; a 3-byte file is silently nothing.
    ASSERT_EQ(port.boxes.size(), 2u);
    EXPECT_EQ(port.boxes[0].text, kOldQuarvFormat);
    EXPECT_EQ(port.boxes[0].caption, "Notice...");
    EXPECT_EQ(port.boxes[0].style, BOX_ICON_ERROR);
}

// The number after ':' is the offset where the QVXi magic is placed. The switches are the text
// before ':'.
TEST_F(ShellTest, FindsTheVideoInsideAnExecutable) {
    std::string exe = SmallExecutable(2, Block("/s2:5000~~"));
    exe.resize(5000);
    exe += "QVXi";
    MakeFile("player.exe", exe);
    EXPECT_EQ(RecogniseFile(&shell, "\"player.exe\"", true), VIDEO_QUARV);
    EXPECT_EQ(shell.embedded.offset, 5000);
    EXPECT_EQ(shell.embedded.playerSwitches, "\x0A/s2");  // the string's length unit is kept
    // Without looking inside, the executable's own first bytes decide.
    EXPECT_EQ(RecogniseFile(&shell, "player.exe", false), VIDEO_NONE);
    EXPECT_EQ(shell.embedded.offset, 0);
}

// The block id is 1 here, and the upper-case .SCR name is still searched.
TEST_F(ShellTest, StringBlockOneServesWhenTwoIsMissing) {
    std::string saver = SmallExecutable(1, Block(":1000"));
    saver.resize(1000);
    saver += "DRL4";
    MakeFile("saver.SCR", saver);
    EXPECT_EQ(RecogniseFile(&shell, "saver.SCR", true), VIDEO_DROVEL);
    EXPECT_EQ(shell.embedded.offset, 1000);
}

// With no string table the offset stays 0 and the switches empty, and the executable's own bytes
// are no magic.
TEST_F(ShellTest, ExecutableWithoutStringTableIsReadFromItsStart) {
    MakeFile("tool.exe", SmallExecutable(2, {}));
    EXPECT_EQ(RecogniseFile(&shell, "tool.exe", true), VIDEO_NONE);
    EXPECT_EQ(shell.embedded.offset, 0);
    EXPECT_EQ(shell.embedded.playerSwitches, "");
}

// The offset after ':' is still read from a 602-unit string, while the switch text is capped at
// 255.
TEST(EmbeddedVideo, SwitchTextIsCutTo255) {
    std::vector<uint16_t> units(600, 'a');
    units.push_back(':');
    units.push_back('9');
    EmbeddedVideo video = ParseEmbeddedVideo(units.data(), static_cast<int>(units.size()));
    EXPECT_EQ(video.offset, 9);
    EXPECT_EQ(video.playerSwitches.size(), 255u);
}
