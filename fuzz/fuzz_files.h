// A private folder for the targets that need files, made once per process
// and removed at exit.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

inline const std::string &FuzzFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/quarvfuzz.XXXXXX";
        if (!mkdtemp(pattern)) abort();
        std::string made = pattern;
        static const std::string removeAtExit = made;
        atexit([] { std::filesystem::remove_all(removeAtExit); });
        return made;
    }();
    return folder;
}

inline void WriteFuzzFile(const std::string &path, const void *data, size_t size) {
    FILE *f = fopen(path.c_str(), "wb");
    if (!f) abort();
    if (size && fwrite(data, 1, size, f) != size) abort();
    fclose(f);
}
