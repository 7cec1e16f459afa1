#include "tools/common/pe_resources.h"

#include <cstddef>

namespace {

constexpr uint32_t kSubdirectoryBit = 0x80000000u;
constexpr uint32_t kResourceDirectoryEntry = 2;
// A directory can name at most this many entries (two 16-bit counts).
constexpr uint32_t kMaxEntries = 2 * 0xFFFF;

struct Section {
    uint32_t virtualAddress, virtualSize, rawOffset, rawSize;
};

struct Image {
    const std::vector<uint8_t> &bytes;
    std::vector<Section> sections;
    bool failed = false;

    uint32_t Read(uint64_t at, int size) {
        if (at > bytes.size() || bytes.size() - at < static_cast<uint64_t>(size)) {
            failed = true;
            return 0;
        }
        uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[static_cast<size_t>(at) + i];
        return value;
    }

    // The file offset of [rva, rva + size) when a section's file bytes hold
    // all of it; a range in a section's zero-filled tail has no bytes to change.
    bool FileOffset(uint32_t rva, uint32_t size, uint64_t *offset) const {
        for (const Section &s : sections) {
            if (rva < s.virtualAddress) continue;
            uint64_t into = rva - s.virtualAddress;
            if (into + size > s.rawSize || s.rawOffset + into + size > bytes.size()) continue;
            *offset = s.rawOffset + into;
            return true;
        }
        return false;
    }

    // A word at an RVA, failing when no section's file bytes hold it.
    uint32_t ReadAtRva(uint32_t rva, int size) {
        uint64_t at = 0;
        if (!FileOffset(rva, static_cast<uint32_t>(size), &at)) {
            failed = true;
            return 0;
        }
        return Read(at, size);
    }
};

// Reads the section table; false when the headers are not a PE image's.
bool ReadHeaders(Image *image, uint32_t *resourceRva) {
    if (image->Read(0, 2) != 0x5A4D) return false;  // "MZ"
    uint64_t pe = image->Read(60, 4);
    if (image->Read(pe, 4) != 0x4550) return false;  // "PE\0\0"
    uint32_t sectionCount = image->Read(pe + 6, 2);
    uint64_t optional = pe + 24;
    uint64_t table = optional + image->Read(pe + 20, 2);
    uint32_t magic = image->Read(optional, 2);
    if (magic != 0x10B && magic != 0x20B) return false;
    bool wide = magic == 0x20B;
    uint32_t directoryCount = image->Read(optional + (wide ? 108 : 92), 4);
    uint64_t directories = optional + (wide ? 112 : 96);
    *resourceRva =
        directoryCount > kResourceDirectoryEntry ? image->Read(directories + 8 * kResourceDirectoryEntry, 4) : 0;
    for (uint32_t i = 0; i < sectionCount && !image->failed; ++i) {
        uint64_t s = table + 40 * uint64_t{i};
        image->sections.push_back(
            {image->Read(s + 12, 4), image->Read(s + 8, 4), image->Read(s + 20, 4), image->Read(s + 16, 4)});
    }
    return !image->failed;
}

// The entries of the directory at rva: their ids (names count as no id)
// and what each points at, relative to the resource root.
struct DirectoryEntry {
    bool named;
    uint32_t id, target;
};

std::vector<DirectoryEntry> ReadDirectory(Image *image, uint32_t root, uint32_t directory) {
    std::vector<DirectoryEntry> entries;
    uint32_t rva = root + directory;
    uint32_t named = image->ReadAtRva(rva + 12, 2);
    uint32_t count = named + image->ReadAtRva(rva + 14, 2);
    for (uint32_t i = 0; i < count && i < kMaxEntries && !image->failed; ++i) {
        uint32_t entry = rva + 16 + 8 * i;
        uint32_t id = image->ReadAtRva(entry, 4);
        entries.push_back({i < named || (id & kSubdirectoryBit) != 0, id, image->ReadAtRva(entry + 4, 4)});
    }
    return entries;
}

// The subdirectory of the entry with a numeric id, or false.
bool FindSubdirectory(Image *image, uint32_t root, uint32_t directory, uint32_t id, uint32_t *found) {
    for (const DirectoryEntry &e : ReadDirectory(image, root, directory)) {
        if (e.named || e.id != id) continue;
        if (!(e.target & kSubdirectoryBit)) return false;
        *found = e.target & ~kSubdirectoryBit;
        return true;
    }
    return false;
}

ResourceLookup ReadLanguages(Image *image, uint32_t root, uint32_t directory, std::vector<ResourcePlace> *places) {
    for (const DirectoryEntry &e : ReadDirectory(image, root, directory)) {
        if (e.target & kSubdirectoryBit) return RESOURCE_DAMAGED;
        uint32_t dataRva = image->ReadAtRva(root + e.target, 4);
        uint32_t size = image->ReadAtRva(root + e.target + 4, 4);
        ResourcePlace place{e.id, 0, size};
        if (image->failed || !image->FileOffset(dataRva, size, &place.offset)) return RESOURCE_DAMAGED;
        places->push_back(place);
    }
    if (image->failed) return RESOURCE_DAMAGED;
    return places->empty() ? RESOURCE_MISSING : RESOURCE_FOUND;
}

}  // namespace

ResourceLookup FindResourceData(const std::vector<uint8_t> &bytes, uint32_t type, uint32_t id,
                                std::vector<ResourcePlace> *places) {
    places->clear();
    Image image{bytes, {}, false};
    uint32_t root = 0;
    if (!ReadHeaders(&image, &root)) return RESOURCE_NOT_EXECUTABLE;
    if (root == 0) return RESOURCE_NO_RESOURCES;
    uint32_t names = 0, languages = 0;
    bool found =
        FindSubdirectory(&image, root, 0, type, &names) && FindSubdirectory(&image, root, names, id, &languages);
    if (image.failed) return RESOURCE_DAMAGED;
    if (!found) return RESOURCE_MISSING;
    ResourceLookup result = ReadLanguages(&image, root, languages, places);
    if (result != RESOURCE_FOUND) places->clear();
    return result;
}
