/*
 * Finds one string-table block in a Windows PE file by loading the whole file into memory and
 * walking its headers by hand. It checks the MZ and PE signatures, reads the section table and the
 * resource data directory, then goes down the three-level resource tree of type, name and
 * language. Image::Read decodes little-endian fields and, on any read past the end, sets a lasting
 * failed flag instead of stopping, so the caller checks that flag after groups of reads.
 * RvaToOffset turns the tree's relative addresses into file offsets through the section table.
 */
#include "shell/util/pe_strings.h"

#include <cstdio>
#include <vector>

#include "shell/util/disk_files.h"

namespace {

constexpr uint32_t kStringTableType = 6;
constexpr uint32_t kSubdirectoryBit = 0x80000000u;

struct Image {
    std::vector<uint8_t> bytes;
    bool failed = false;

    // Bytes are joined from the highest address down, which decodes a little-endian field: bytes
    // 4D 5A at offset 0 read as 0x5A4D. A failed read returns 0, and failed stays set for all
    // later reads.
    uint32_t Read(size_t at, int size) {
        if (at + static_cast<size_t>(size) > bytes.size()) {
            failed = true;
            return 0;
        }
        uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[at + static_cast<size_t>(i)];
        return value;
    }
};

// Executables with string tables are small; larger files are not searched.
constexpr long kMaxImageBytes = 64L << 20;

bool LoadImage(const std::string &path, Image *image) {
    FILE *f = fopen(NativePath(path).c_str(), "rb");
    if (!f) return false;
    fseek(f, 0, SEEK_END);
    long size = ftell(f);
    fseek(f, 0, SEEK_SET);
    // A failed ftell (-1), an empty file, and files over 64 MiB are all rejected here.
    bool ok = size > 0 && size <= kMaxImageBytes;
    if (ok) {
        image->bytes.resize(static_cast<size_t>(size));
        ok = fread(image->bytes.data(), 1, image->bytes.size(), f) == image->bytes.size();
    }
    fclose(f);
    return ok;
}

struct Section {
    uint32_t virtualAddress, virtualSize, rawOffset, rawSize;
};

// File offset of a relative virtual address, or 0 when no section holds it.
size_t RvaToOffset(const std::vector<Section> &sections, uint32_t rva) {
    for (const Section &s : sections) {
        // The section is bounded by the larger of its virtual and raw sizes, so an address past
        // the raw data, in the virtual tail, still maps to an offset.
        uint32_t extent = s.virtualSize > s.rawSize ? s.virtualSize : s.rawSize;
        if (rva >= s.virtualAddress && rva - s.virtualAddress < extent) {
            return s.rawOffset + (rva - s.virtualAddress);
        }
    }
    // 0 can mean "not found" because offset 0 holds the MZ header and so is never a mapped result
    // the caller accepts.
    return 0;
}

// Offset (from the resource root) of the entry with the given id in a
// directory, or 0 when the directory lacks it; id 0 asks for the first entry.
uint32_t FindEntry(Image *image, size_t root, uint32_t directory, uint32_t id) {
    size_t at = root + directory;
    // A resource directory has a 16-byte header with the named-entry and id-entry counts at 12 and
    // 14, then 8-byte entries with the named ones first. Only entries at index named or later are
    // compared against id.
    uint32_t named = image->Read(at + 12, 2);
    uint32_t numbered = image->Read(at + 14, 2);
    for (uint32_t i = 0; i < named + numbered && !image->failed; ++i) {
        size_t entry = at + 16 + 8 * i;
        uint32_t name = image->Read(entry, 4);
        // In the returned word the high bit marks a subdirectory; without it the word points to a
        // data entry. The callers test that bit.
        if (id == 0 || (i >= named && name == id)) return image->Read(entry + 4, 4);
    }
    return 0;
}

}  // namespace

int ReadStringTableBlock(const std::string &path, unsigned block, uint16_t *units, int maxUnits) {
    Image image;
    if (!LoadImage(path, &image) || image.Read(0, 2) != 0x5A4D) return -1;  // "MZ"
    // Offset 60 of the MZ header holds the file offset of the PE signature.
    size_t pe = image.Read(60, 4);
    if (image.Read(pe, 4) != 0x4550) return -1;  // "PE\0\0"
    uint32_t sectionCount = image.Read(pe + 6, 2);
    uint32_t optionalSize = image.Read(pe + 20, 2);
    size_t optional = pe + 24;
    uint32_t magic = image.Read(optional, 2);
    // The data directories start at 96 (PE32) or 112 (PE32+); resources are entry 2.
    size_t directories = optional + (magic == 0x20B ? 112 : 96);
    uint32_t resourceRva = image.Read(directories + 2 * 8, 4);
    if (image.failed || resourceRva == 0) return -1;
    std::vector<Section> sections;
    // The section table follows the optional header, whose size comes from the file header. Each
    // section takes 40 bytes: virtual size at 8, address at 12, raw size at 16, raw offset at 20.
    size_t table = optional + optionalSize;
    for (uint32_t i = 0; i < sectionCount; ++i) {
        size_t s = table + 40 * i;
        sections.push_back({image.Read(s + 12, 4), image.Read(s + 8, 4), image.Read(s + 20, 4), image.Read(s + 16, 4)});
    }
    size_t root = RvaToOffset(sections, resourceRva);
    if (image.failed || root == 0) return -1;
    // Type 6 must lead to a subdirectory of names, the block id to a subdirectory of languages,
    // and the first language to a data entry without the high bit.
    uint32_t types = FindEntry(&image, root, 0, kStringTableType);
    if (!(types & kSubdirectoryBit)) return -1;
    uint32_t names = FindEntry(&image, root, types & ~kSubdirectoryBit, block);
    if (!(names & kSubdirectoryBit)) return -1;
    uint32_t language = FindEntry(&image, root, names & ~kSubdirectoryBit, 0);
    if (language == 0 || (language & kSubdirectoryBit)) return -1;
    size_t dataEntry = root + language;
    size_t data = RvaToOffset(sections, image.Read(dataEntry, 4));
    uint32_t size = image.Read(dataEntry + 4, 4);
    if (image.failed || data == 0) return -1;
    int count = 0;
    // Stops at maxUnits or when fewer than two bytes of the block remain. With size 7, counts 0 to
    // 2 pass (2*2+1 = 5 < 7) and count 3 fails (7 is not below 7), so 3 units are read.
    for (; count < maxUnits && static_cast<uint32_t>(count) * 2 + 1 < size; ++count) {
        units[count] = static_cast<uint16_t>(image.Read(data + 2 * static_cast<size_t>(count), 2));
        if (image.failed) return -1;
    }
    return count;
}
