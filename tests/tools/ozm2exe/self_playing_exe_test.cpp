// The player's string: the recogniser's reading rules over tables of units,
// the writer's text read back by them at the limits of its length, the
// placeholder, and the block windres makes of the player's resource script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pe_fixture.h"
#include "support/temp_dir.h"
#include "tools/common/self_playing_exe.h"

namespace {

// Widens each char to one unit, with no decoding.
std::vector<uint16_t> Units(const std::string &text) { return std::vector<uint16_t>(text.begin(), text.end()); }

// Pairs bytes little-endian into units; an odd trailing byte is dropped.
std::vector<uint16_t> UnitsOfBlock(const std::vector<uint8_t> &block) {
    std::vector<uint16_t> units(block.size() / 2);
    for (size_t i = 0; i < units.size(); ++i) units[i] = static_cast<uint16_t>(block[2 * i] | block[2 * i + 1] << 8);
    return units;
}

EmbeddedPlayerText Read(const std::vector<uint16_t> &units) {
    return EmbeddedPlayerTextOfUnits(units.data(), units.size());
}

TEST(PlayerStringReading, FollowsTheRecognisersRules) {
    struct Case {
        const char *what;
        std::vector<uint16_t> units;
        int64_t offset;
        std::string switches;
    };
    // The low bytes are ':', 0x35, 0, '/', 0, 0x61. With the zero bytes skipped this reads ":5/a",
    // which gives offset 5 and switches "/a".
    std::vector<uint16_t> highBytes = {':', 0x0135, 0x3500, '/', 0x4100, 0x0161};
    // Only the first 1023 units are read, so ":5" is never seen. The switches are capped at 255
    // characters.
    std::vector<uint16_t> beyondTheLimit = Units(std::string(1023, 'a') + ":5");
    const Case cases[] = {
        {"the stub's placeholder", UnitsOfBlock(PlaceholderBlock()), 0, ""},
        {"offset and switches", Units(":40960/f /l~~~~"), 40960, "/f /l"},
        {"only the low bytes that are not 0", highBytes, 5, "/a"},
        {"every ':' goes with its digits", Units("/x:12:34y"), 12, "/xy"},
        {"a ':' without digits is dropped", Units("a:b:7c"), 7, "abc"},
        {"the largest offset", Units(":2147483647"), 2147483647, ""},
        {"an offset past 32 signed bits", Units(":2147483648"), -1, ""},
        {"no offset", Units("/f~"), 0, "/f"},
        {"only trailing '~' is padding", Units("a~b~~"), 0, "a~b"},
        {"1023 units at most", beyondTheLimit, 0, std::string(255, 'a')},
        // Why the placeholder is 256 long: a shorter string's length word is read as a character.
        {"a length word with a low byte", UnitsOfBlock(StringBlock({Units16(":9/x")})), 9, "\x04/x"},
    };
    // The read offset is -1 when the digits overflow 32 signed bits, and 0 when no offset is
    // present.
    for (const Case &c : cases) {
        EmbeddedPlayerText text = Read(c.units);
        EXPECT_EQ(text.offset, c.offset) << c.what;
        EXPECT_EQ(text.switches, c.switches) << c.what;
    }
}

TEST(PlayerStringWriting, ReadsBackAsWrittenUpToTheLongestSwitches) {
    struct Case {
        uint64_t offset;
        std::string switches, readBack;
    };
    // The offset's text plus the switches make up at most 255 characters. ":40960" (6) plus 249
    // gives 255, and ":2147483647" (11) plus 244 gives 255.
    const Case cases[] = {
        {1, "", ""},
        {40960, "/f /l", "/f /l"},
        // A digit after the offset would lengthen it: a blank keeps them apart.
        {40960, "5x", " 5x"},
        {40960, std::string(249, 's'), std::string(249, 's')},
        {2147483647, std::string(244, 's'), std::string(244, 's')},
        {7, "a~b \xe9", "a~b \xe9"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + " " + c.switches);
        ASSERT_EQ(PlayerTextProblem(c.offset, c.switches), "");
        std::vector<uint16_t> units = PlayerStringUnits(c.offset, c.switches);
        // The writer always gives exactly kPlayerStringUnits units, the placeholder's length, so
        // it can overwrite the placeholder in place.
        ASSERT_EQ(units.size(), kPlayerStringUnits);
        // As the stub holds it: the unchanged length word, the string, strings 17..31 empty.
        std::vector<uint16_t> block = {static_cast<uint16_t>(kPlayerStringUnits)};
        block.insert(block.end(), units.begin(), units.end());
        // Fifteen zero length words stand for the empty strings 17 to 31.
        block.resize(block.size() + 15, 0);
        EmbeddedPlayerText text = Read(block);
        EXPECT_EQ(text.offset, static_cast<int64_t>(c.offset));
        EXPECT_EQ(text.switches, c.readBack);
    }
}

TEST(PlayerStringWriting, RefusesWhatCouldNotBeReadBack) {
    struct Case {
        uint64_t offset;
        std::string switches, says;
    };
    // The limits mirror the reader's rules. A leading digit costs a blank, so only 248 fit. A ':'
    // would start a second offset. A trailing '~' would be stripped as padding. Offset 0 reads the
    // same as no offset, and 2147483648 reads back as -1.
    const Case cases[] = {
        {40960, std::string(250, 's'), "250 characters long; at most 249 fit beside the video's offset ':40960'"},
        {40960, "4" + std::string(248, 's'), "at most 248 fit"},
        {40960, "/c:5", "may not hold ':'"},
        {40960, "/f~", "may not end with '~'"},
        {0, "", "cannot be told"},
        {2147483648u, "", "cannot be told"},
    };
    for (const Case &c : cases) {
        std::string problem = PlayerTextProblem(c.offset, c.switches);
        EXPECT_NE(problem.find(c.says), std::string::npos) << c.switches << ": " << problem;
    }
}

TEST(PlayerPlaceholder, IsTheLengthWordAnd256TildesAloneInTheBlock) {
    const std::string notPlaceholder = "is not the placeholder of 256 '~'",
                      notAlone = "strings 17 to 31 are not all empty";
    std::vector<uint8_t> block = PlaceholderBlock();
    EXPECT_EQ(PlayerBlockProblem(block.data(), block.size()), "");
    std::vector<uint8_t> shorter = StringBlock({std::vector<uint16_t>(255, '~')});
    std::vector<uint8_t> withMore = StringBlock({std::vector<uint16_t>(256, '~'), {}, Units16("About")});
    struct Case {
        const char *what;
        std::vector<uint8_t> bytes;
        size_t size;
        std::string says;
    };
    // 2 * 256 bytes hold the length word and 255 tildes, so the last tilde is missing.
    std::vector<Case> cases = {
        {"cut before its last unit", block, 2 * 256, notPlaceholder},
        {"255 long", shorter, shorter.size(), notPlaceholder},
        {"string 18 present", withMore, withMore.size(), notAlone},
    };
    // The flipped bytes fall in the length word's low byte, both bytes of the first '~' unit, and
    // both bytes of the last '~' unit at bytes 512 and 513.
    for (size_t at : {size_t{0}, size_t{2}, size_t{3}, 2 * size_t{256}, 2 * size_t{256} + 1}) {
        cases.push_back({"a byte changed in it", block, block.size(), notPlaceholder});
        cases.back().bytes[at] ^= 0x01;
    }
    for (const Case &c : cases) {
        std::string problem = PlayerBlockProblem(c.bytes.data(), c.size);
        EXPECT_NE(problem.find(c.says), std::string::npos) << c.what << ": " << problem;
    }
}

// A .res file: entries of a header (data size, header size, type, name, ...)
// and data, each padded to 4 bytes; types and names here are numeric.
std::vector<uint8_t> ResourceOfResFile(const std::vector<uint8_t> &res, uint16_t type, uint16_t id) {
    // Walks the .res entries from the start and returns the first whose numeric type and id match;
    // an empty vector means none did.
    size_t at = 0;
    while (at + 16 <= res.size()) {
        uint32_t dataSize = WordAt(res, at), headerSize = WordAt(res, at + 4);
        uint32_t typeWords = WordAt(res, at + 8), nameWords = WordAt(res, at + 12);
        size_t data = at + headerSize;
        // A numeric type or name is the word 0xFFFF followed by the ID, so read as one
        // little-endian 32-bit word type 6 is 0x0006FFFF. An entry whose data runs past the end of
        // the file is skipped.
        if (typeWords == (0xFFFFu | uint32_t{type} << 16) && nameWords == (0xFFFFu | uint32_t{id} << 16) &&
            data + dataSize <= res.size())
            return std::vector<uint8_t>(res.begin() + data, res.begin() + data + dataSize);
        // The next entry starts where the data ends, rounded up to 4 bytes; for example, data
        // ending at 37 gives 40.
        at = (data + dataSize + 3) & ~size_t{3};
    }
    return {};
}

TEST(PlayerStubStrings, WindresMakesTheBlockThePlaceholderIsLookedForIn) {
    // STUB_STRINGS_RES is the path of the .res file built at configure time; it is empty when
    // windres was not available.
    const std::string res = STUB_STRINGS_RES;
    ASSERT_FALSE(res.empty()) << "missing prerequisite: windres (x86_64-w64-mingw32-windres, from Debian's "
                                 "binutils-mingw-w64-x86-64; scripts/setup.sh installs it), to compile "
                                 "tools/ozm2exe/player_stub_strings.rc";
    std::vector<uint8_t> block = ResourceOfResFile(ReadWholeFile(res), 6, kPlayerStringBlock);
    ASSERT_FALSE(block.empty()) << "no string-table block 2 in " << res;
    // The block windres produced must equal the fixture's placeholder byte for byte, which ties
    // the in-memory fixtures to the real build.
    EXPECT_EQ(block, PlaceholderBlock());
    EXPECT_EQ(PlayerBlockProblem(block.data(), block.size()), "");
}

}  // namespace
