// Where a resource of a Windows executable lies in its file, read from the
// file's bytes rather than by loading it, so that a tool can change a
// resource in place on any system (the video compiler fills the player's
// string table) and check the result byte for byte.
#pragma once

#include <cstdint>
#include <vector>

constexpr uint32_t kStringTableResource = 6;  // RT_STRING

// The bytes of one language's version of a resource.
struct ResourcePlace {
    uint32_t language;
    uint64_t offset;  // in the file
    uint32_t size;
};

enum ResourceLookup {
    RESOURCE_FOUND,
    RESOURCE_NOT_EXECUTABLE,  // no "MZ", no "PE" header, or a header cut short
    RESOURCE_NO_RESOURCES,    // the file has no resource directory
    RESOURCE_MISSING,         // no resource of that type and id
    RESOURCE_DAMAGED,         // the directory points outside the file's sections
};

// Every language's version of the resource of numeric type and id, in the
// directory's order (the first is what a reader without a language
// preference gets). RESOURCE_FOUND means at least one, all within the file.
ResourceLookup FindResourceData(const std::vector<uint8_t> &image, uint32_t type, uint32_t id,
                                std::vector<ResourcePlace> *places);
