// Small Windows executables made in memory for the tests: headers, one
// resource section and nothing else, enough for the resource directory to
// be walked exactly as in a linked program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FixtureResource {
    uint32_t type, id, language;
    std::vector<uint8_t> data;
};

struct PeFixture {
    std::vector<uint8_t> image;
    size_t sectionHeader;  // file offset of the resource section's header
    size_t resourceData;   // file offset of the first resource's bytes
};

// wide: PE32+ (64-bit) headers, else PE32.
PeFixture BuildPeFixture(const std::vector<FixtureResource> &resources, bool wide);

// A string-table block's bytes: for each of its 16 strings, the length word
// and the characters (absent strings are a zero word).
std::vector<uint8_t> StringBlock(const std::vector<std::vector<uint16_t>> &strings);

// The units of text, one per character.
std::vector<uint16_t> Units16(const std::string &text);

// String 16's placeholder of 256 "~", alone in block 2, as windres lays it out.
std::vector<uint8_t> PlaceholderBlock();
