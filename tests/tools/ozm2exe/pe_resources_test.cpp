// Resources found in executables made in memory (PE32 and PE32+), and the
// player's string written into a stub in place and read back as the
// recogniser reads it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pe_fixture.h"
#include "support/opaque_qvx.h"
#include "tools/common/pe_resources.h"
#include "tools/common/self_playing_exe.h"

namespace {

// Two language IDs under which the same block is stored; FindResourceData is expected to list
// English before German because that is the order the fixture writes them in the directory.
constexpr uint32_t kEnglish = 0x409, kGerman = 0x407;

// Block 1 as a stub carries it: string 0 is "Play", string 1 is absent, string 2 is "Quit", and
// the remaining strings of the 16 are written as zero words.
std::vector<uint8_t> BlockOne() { return StringBlock({{'P', 'l', 'a', 'y'}, {}, {'Q', 'u', 'i', 't'}}); }

// A stub as the player's build makes it: an icon, block 1 with the player's
// own strings, block 2 with the placeholder.
std::vector<FixtureResource> StubResources() {
    // Resource types 3 (icon) and 6 (string table); the icon's 40 bytes of 0x11 only have to be
    // some other resource placed before the string tables.
    return {{3, 1, kEnglish, std::vector<uint8_t>(40, 0x11)},
            {6, 1, kEnglish, BlockOne()},
            {6, kPlayerStringBlock, kEnglish, PlaceholderBlock()}};
}

// Copies the bytes a ResourcePlace points at, so a test can compare them with a block built on its
// own; it expects offset + size to lie inside image.
std::vector<uint8_t> At(const std::vector<uint8_t> &image, const ResourcePlace &p) {
    return std::vector<uint8_t>(image.begin() + p.offset, image.begin() + p.offset + p.size);
}

TEST(PeResources, FindsEachLanguageOfABlockInBothHeaderKinds) {
    // The same stub is built with PE32 headers and with PE32+ headers, so the lookup is checked
    // against both layouts of the optional header.
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "PE32+" : "PE32");
        std::vector<FixtureResource> resources = StubResources();
        // A German copy of block 2 holding ":1" makes the lookup return two places for one type
        // and id.
        resources.push_back({6, kPlayerStringBlock, kGerman, StringBlock({Units16(":1")})});
        PeFixture f = BuildPeFixture(resources, wide);
        std::vector<ResourcePlace> places;
        ASSERT_EQ(FindResourceData(f.image, kStringTableResource, kPlayerStringBlock, &places), RESOURCE_FOUND);
        ASSERT_EQ(places.size(), 2u);
        EXPECT_EQ(places[0].language, kEnglish);  // in the directory's order
        EXPECT_EQ(At(f.image, places[0]), PlaceholderBlock());
        EXPECT_EQ(places[1].language, kGerman);
        EXPECT_EQ(At(f.image, places[1]), StringBlock({Units16(":1")}));
        // The same places vector is passed again, and places[0] must now be block 1, so the call
        // must replace what places held rather than append to it.
        ASSERT_EQ(FindResourceData(f.image, kStringTableResource, 1, &places), RESOURCE_FOUND);
        EXPECT_EQ(At(f.image, places[0]), BlockOne());
    }
}

TEST(PeResources, SaysWhyAResourceIsNotThere) {
    PeFixture stub = BuildPeFixture(StubResources(), false);
    std::vector<uint8_t> noPe = stub.image;
    // The fixture's PE signature begins at 0x80, so overwriting its first byte leaves an MZ file
    // that has no PE header.
    noPe[0x80] = 'X';
    std::vector<uint8_t> noDirectory = stub.image;
    // 0x98 is 0x80 plus the 4-byte signature and the 20-byte file header, which is where the
    // optional header starts. In a PE32 header the data directories begin 96 bytes into it, and
    // the resource directory is entry 2 of 8 bytes, which gives +16. This holds only because the
    // stub is built with wide false.
    PutWordAt(noDirectory, 0x98 + 96 + 16, 0);  // the resource directory's RVA
    std::vector<uint8_t> cutSection = stub.image;
    // Offset 16 in a section header is SizeOfRawData. A value of 32 covers the root directory's
    // 16-byte header and its two 8-byte type entries (3 and 6), so the lower directory levels lie
    // outside the section.
    PutWordAt(cutSection, stub.sectionHeader + 16, 0x20);  // its file bytes end inside the directories
    // The file ends 8 bytes into the first resource's data, so that resource's recorded size runs
    // past the end of the file.
    std::vector<uint8_t> cutFile(stub.image.begin(), stub.image.begin() + stub.resourceData + 8);
    struct Case {
        const char *what;
        std::vector<uint8_t> image;
        uint32_t type, id;
        ResourceLookup expected;
    };
    const Case cases[] = {
        {"no block 3", stub.image, kStringTableResource, 3, RESOURCE_MISSING},
        {"no type 5", stub.image, 5, 1, RESOURCE_MISSING},
        {"no string table at all", BuildPeFixture({{3, 1, kEnglish, {1}}}, true).image, kStringTableResource, 2,
         RESOURCE_MISSING},
        {"empty file", {}, kStringTableResource, 2, RESOURCE_NOT_EXECUTABLE},
        {"text", std::vector<uint8_t>(600, 'x'), kStringTableResource, 2, RESOURCE_NOT_EXECUTABLE},
        {"MZ without PE", noPe, kStringTableResource, 2, RESOURCE_NOT_EXECUTABLE},
        {"no resource directory", noDirectory, kStringTableResource, 2, RESOURCE_NO_RESOURCES},
        {"section cut short", cutSection, kStringTableResource, 2, RESOURCE_DAMAGED},
        {"file cut in the data", cutFile, kStringTableResource, 2, RESOURCE_DAMAGED},
    };
    // Each case states its own reason: MISSING when the type or id is absent, NOT_EXECUTABLE when
    // no MZ/PE header is found, NO_RESOURCES when the directory RVA is zero, DAMAGED when offsets
    // run out of bounds.
    for (const Case &c : cases) {
        std::vector<ResourcePlace> places;
        EXPECT_EQ(FindResourceData(c.image, c.type, c.id, &places), c.expected) << c.what;
        // A failed lookup must leave places empty, so a caller cannot use stale places after any
        // result other than FOUND.
        EXPECT_TRUE(places.empty()) << c.what;
    }
}

TEST(PlayerStringInStub, ReplacesOnlyThePlaceholderInEveryLanguage) {
    std::vector<FixtureResource> resources = StubResources();
    // A second language of block 2 also holds the placeholder, so the write has to cover every
    // language.
    resources.push_back({6, kPlayerStringBlock, kGerman, PlaceholderBlock()});
    PeFixture f = BuildPeFixture(resources, true);
    std::vector<uint8_t> image = f.image;
    // An empty string means success; any other result is the text of the problem.
    ASSERT_EQ(WritePlayerString(&image, 123456, "/f /l2"), "");
    // The string is written in place over the placeholder, so the file keeps its size.
    ASSERT_EQ(image.size(), f.image.size());

    std::vector<ResourcePlace> places;
    ASSERT_EQ(FindResourceData(image, kStringTableResource, kPlayerStringBlock, &places), RESOURCE_FOUND);
    ASSERT_EQ(places.size(), 2u);
    std::vector<uint16_t> written = PlayerStringUnits(123456, "/f /l2");
    for (const ResourcePlace &p : places) {
        for (size_t i = 0; i < written.size(); ++i) {
            // The +2 skips string 16's length word; each unit is stored little-endian, two bytes
            // per unit.
            size_t at = p.offset + 2 + 2 * i;
            EXPECT_EQ(image[at] | image[at + 1] << 8, written[i]) << i;
            // Each written unit is restored from the original, so the comparison after the loop
            // checks every byte the writer was not meant to touch.
            image[at] = f.image[at];  // put back, to compare what is left
            image[at + 1] = f.image[at + 1];
        }
    }
    EXPECT_EQ(image, f.image);  // nothing else changed

    EmbeddedPlayerText text;
    // A fresh copy is used because image was put back to the original above.
    std::vector<uint8_t> again = f.image;
    ASSERT_EQ(WritePlayerString(&again, 123456, "/f /l2"), "");
    ASSERT_TRUE(ReadPlayerString(again, &text));
    EXPECT_EQ(text.offset, 123456);
    EXPECT_EQ(text.switches, "/f /l2");
}

TEST(PlayerStringInStub, RefusesAStubWithoutThePlaceholder) {
    std::vector<FixtureResource> german = StubResources();
    // English still holds the placeholder, but German does not, so the whole write must be
    // refused.
    german.push_back({6, kPlayerStringBlock, kGerman, StringBlock({Units16("done")})});
    // A block that was already filled, with its '~' padding cut short, does not match the
    // placeholder.
    std::vector<FixtureResource> used = {{6, kPlayerStringBlock, kEnglish, StringBlock({Units16(":512/f~~")})}};
    std::vector<FixtureResource> blockOneOnly = {{6, 1, kEnglish, BlockOne()}};
    struct Case {
        const char *what;
        std::vector<uint8_t> image;
        std::string says;
    };
    const Case cases[] = {
        {"a language without it", BuildPeFixture(german, false).image, "is not the placeholder of 256 '~'"},
        {"a stub filled in already", BuildPeFixture(used, false).image, "is not the placeholder"},
        {"no block 2", BuildPeFixture(blockOneOnly, false).image, "no string table for strings 16 to 31"},
        {"no executable", std::vector<uint8_t>(1000, 'Q'), "not a Windows executable"},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> image = c.image;
        std::string problem = WritePlayerString(&image, 4096, "/f");
        EXPECT_NE(problem.find(c.says), std::string::npos) << c.what << ": " << problem;
        // Every refusal leaves the image byte for byte as it was, so the writer checks all
        // languages before it writes anything.
        EXPECT_EQ(image, c.image) << c.what;
    }
}

TEST(PlayerStringInStub, IsReadFromBlockOneWhereBlockTwoIsMissing) {
    // 256 characters, so that the length word's low byte is 0 and not read.
    std::vector<uint16_t> filled = Units16(":99/x" + std::string(251, '~'));
    // The only string table is block 1, holding the text as string 0.
    std::vector<uint8_t> image = BuildPeFixture({{6, 1, kEnglish, StringBlock({filled})}}, false).image;
    EmbeddedPlayerText text;
    ASSERT_TRUE(ReadPlayerString(image, &text));
    EXPECT_EQ(text.offset, 99);
    EXPECT_EQ(text.switches, "/x");
    // A file with only an icon has no string table to read from, so the read fails.
    EXPECT_FALSE(ReadPlayerString(BuildPeFixture({{3, 1, kEnglish, {1}}}, false).image, &text));
}

}  // namespace
