/*
 * Builds minimal Windows PE images in memory whose only section holds resources, for the
 * player-string tests. BuildPeFixture groups the given resources by type and id in ordered maps,
 * ResourceSection lays out the three directory levels, the data entries and the data, and the
 * headers are written around that section at file offset 0x400 and address 0x3000. The fixture
 * records where the section header and the first resource's data sit. StringBlock,
 * PlaceholderBlock and Units16 make string-table contents.
 */
#include "pe_fixture.h"

#include <map>

namespace {

constexpr size_t kPeHeader = 0x80;
constexpr size_t kSectionFileOffset = 0x400;
constexpr uint32_t kSectionRva = 0x3000;

// Writes size bytes of value little-endian at at, growing bytes with zeros first, so fields can be
// filled in any order.
void Put(std::vector<uint8_t> &bytes, size_t at, uint32_t value, int size) {
    if (bytes.size() < at + size) bytes.resize(at + size, 0);
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A directory is a 16-byte header and one 8-byte entry per child.
size_t DirectoryBytes(size_t entries) { return 16 + 8 * entries; }

// Type, then id, then one resource per language; the maps keep ids ascending in each directory.
// The pointers refer into the caller's vector and are used only within BuildPeFixture.
typedef std::map<uint32_t, std::map<uint32_t, std::vector<const FixtureResource *>>> Tree;

// The resource section: directories, then data entries, then the data, all
// offsets from the section's start.
std::vector<uint8_t> ResourceSection(const Tree &tree, size_t *firstData) {
    // First pass: the size of all directories and the number of leaves, so the 16-byte data
    // entries follow the directories and the data follows the entries.
    size_t directories = DirectoryBytes(tree.size()), leaves = 0;
    for (const auto &type : tree) {
        directories += DirectoryBytes(type.second.size());
        for (const auto &id : type.second) {
            directories += DirectoryBytes(id.second.size());
            leaves += id.second.size();
        }
    }
    std::vector<uint8_t> s(directories + 16 * leaves, 0);
    size_t nextDirectory = DirectoryBytes(tree.size()), nextEntry = directories, nextData = s.size();
    *firstData = nextData;
    // Offset 14 of a directory counts its id entries; the named-entry count at 12 stays 0.
    Put(s, 14, static_cast<uint32_t>(tree.size()), 2);
    size_t typeSlot = 16;
    for (const auto &type : tree) {
        size_t typeDirectory = nextDirectory;
        nextDirectory += DirectoryBytes(type.second.size());
        Put(s, typeSlot, type.first, 4);
        // The high bit marks an entry pointing to a subdirectory; language entries point to data
        // entries without it.
        Put(s, typeSlot + 4, 0x80000000u | static_cast<uint32_t>(typeDirectory), 4);
        typeSlot += 8;
        Put(s, typeDirectory + 14, static_cast<uint32_t>(type.second.size()), 2);
        size_t idSlot = typeDirectory + 16;
        for (const auto &id : type.second) {
            size_t idDirectory = nextDirectory;
            nextDirectory += DirectoryBytes(id.second.size());
            Put(s, idSlot, id.first, 4);
            Put(s, idSlot + 4, 0x80000000u | static_cast<uint32_t>(idDirectory), 4);
            idSlot += 8;
            Put(s, idDirectory + 14, static_cast<uint32_t>(id.second.size()), 2);
            size_t languageSlot = idDirectory + 16;
            for (const FixtureResource *r : id.second) {
                Put(s, languageSlot, r->language, 4);
                Put(s, languageSlot + 4, static_cast<uint32_t>(nextEntry), 4);
                languageSlot += 8;
                // A data entry holds the data's address in memory, section address plus offset,
                // then its size.
                Put(s, nextEntry, kSectionRva + static_cast<uint32_t>(nextData), 4);
                Put(s, nextEntry + 4, static_cast<uint32_t>(r->data.size()), 4);
                nextEntry += 16;
                // Padding from the previous resource is added first and the next start rounds up
                // to 4: 34 bytes at 200 end at 234, so the next begins at 236.
                s.resize(nextData);
                s.insert(s.end(), r->data.begin(), r->data.end());
                nextData = (s.size() + 3) & ~size_t{3};
            }
        }
    }
    s.resize(nextData, 0);
    return s;
}

}  // namespace

PeFixture BuildPeFixture(const std::vector<FixtureResource> &resources, bool wide) {
    Tree tree;
    for (const FixtureResource &r : resources) tree[r.type][r.id].push_back(&r);
    size_t firstData = 0;
    std::vector<uint8_t> section = ResourceSection(tree, &firstData);

    PeFixture f;
    std::vector<uint8_t> &b = f.image;
    // DOS signature, at 60 the PE header's offset, there the PE signature, the 64-bit or 32-bit
    // machine and one section.
    Put(b, 0, 0x5A4D, 2);
    Put(b, 60, kPeHeader, 4);
    Put(b, kPeHeader, 0x4550, 4);
    Put(b, kPeHeader + 4, wide ? 0x8664 : 0x14C, 2);
    Put(b, kPeHeader + 6, 1, 2);
    uint32_t optionalBytes = wide ? 240 : 224;
    Put(b, kPeHeader + 20, optionalBytes, 2);
    size_t optional = kPeHeader + 24;
    // PE32+ or PE32 magic; 16 data directories are declared, and directory 2, the resources,
    // points to the section.
    Put(b, optional, wide ? 0x20B : 0x10B, 2);
    Put(b, optional + (wide ? 108 : 92), 16, 4);
    size_t directories = optional + (wide ? 112 : 96);
    Put(b, directories + 16, kSectionRva, 4);
    Put(b, directories + 20, static_cast<uint32_t>(section.size()), 4);
    // The section header follows the optional header; fields not set stay zero.
    f.sectionHeader = optional + optionalBytes;
    const char name[] = ".rsrc";
    for (size_t i = 0; i < 5; ++i) Put(b, f.sectionHeader + i, static_cast<uint8_t>(name[i]), 1);
    Put(b, f.sectionHeader + 8, static_cast<uint32_t>(section.size()), 4);
    Put(b, f.sectionHeader + 12, kSectionRva, 4);
    Put(b, f.sectionHeader + 16, static_cast<uint32_t>(section.size()), 4);
    Put(b, f.sectionHeader + 20, kSectionFileOffset, 4);
    // Zero fill up to the section's file offset, then the section.
    b.resize(kSectionFileOffset, 0);
    b.insert(b.end(), section.begin(), section.end());
    f.resourceData = kSectionFileOffset + firstData;
    return f;
}

// 16 strings, each a 16-bit length and that many 16-bit units; strings not given are empty.
std::vector<uint8_t> StringBlock(const std::vector<std::vector<uint16_t>> &strings) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < 16; ++i) {
        const std::vector<uint16_t> none;
        const std::vector<uint16_t> &s = i < strings.size() ? strings[i] : none;
        Put(bytes, bytes.size(), static_cast<uint32_t>(s.size()), 2);
        for (uint16_t unit : s) Put(bytes, bytes.size(), unit, 2);
    }
    return bytes;
}

// The first string is 256 tildes; the other 15 are empty.
std::vector<uint8_t> PlaceholderBlock() { return StringBlock({std::vector<uint16_t>(256, '~')}); }

// One 16-bit unit per byte of text.
std::vector<uint16_t> Units16(const std::string &text) { return std::vector<uint16_t>(text.begin(), text.end()); }
