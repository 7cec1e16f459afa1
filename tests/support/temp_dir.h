// A private folder per test, removed with everything in it afterwards, and
// small file helpers.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

struct TempDir {
    std::string path;
    TempDir() {
        // mkdtemp replaces the six X's in place, so the pattern must be a writable array.
        char pattern[] = "/tmp/quarvtest.XXXXXX";
        char *made = mkdtemp(pattern);
        path = made ? made : "/tmp";
    }
    ~TempDir() {
        // Write permission is restored first so rm can empty folders a test made read-only. A
        // failed removal only prints a note.
        std::string command = "chmod -R u+w '" + path + "' 2>/dev/null; rm -rf '" + path + "'";
        if (system(command.c_str()) != 0) fprintf(stderr, "could not remove %s\n", path.c_str());
    }
    std::string File(const std::string &name) const { return path + "/" + name; }
};

// Any successful stat counts, directories included.
inline bool FileExists(const std::string &name) {
    struct stat st;
    return stat(name.c_str(), &st) == 0;
}

// An unopenable file and an empty file both give an empty vector.
inline std::vector<uint8_t> ReadWholeFile(const std::string &name) {
    std::vector<uint8_t> bytes;
    FILE *f = fopen(name.c_str(), "rb");
    if (!f) return bytes;
    uint8_t chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    fclose(f);
    return bytes;
}

// An empty vector still creates or truncates the file. A failed open is silent.
inline void WriteWholeFile(const std::string &name, const std::vector<uint8_t> &bytes) {
    FILE *f = fopen(name.c_str(), "wb");
    if (!f) return;
    if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// Little-endian with no bounds check: offset + 3 must lie inside bytes. For example, bytes 01 02
// 03 04 give 0x04030201.
inline uint32_t WordAt(const std::vector<uint8_t> &bytes, size_t offset) {
    return uint32_t{bytes[offset]} | uint32_t{bytes[offset + 1]} << 8 | uint32_t{bytes[offset + 2]} << 16 |
           uint32_t{bytes[offset + 3]} << 24;
}
