#pragma once
// Small input files the drivers write for the tools they work: whole files,
// little-endian numbers and a 24-bit BMP picture.
#include <cstdio>
#include <string>
#include <vector>

namespace test_files {

inline bool WriteBytes(const std::string &path, const std::vector<unsigned char> &bytes) {
    FILE *f = fopen(path.c_str(), "wb");
    if (!f) return false;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    return true;
}

inline void Put16(std::vector<unsigned char> *b, unsigned v) {
    b->push_back(static_cast<unsigned char>(v));
    b->push_back(static_cast<unsigned char>(v >> 8));
}

inline void Put32(std::vector<unsigned char> *b, unsigned v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A smooth width x height picture with a 16x16 square whose left edge is at
// squareLeft, so that pictures differ by where the square is.
inline std::vector<unsigned char> SquareBmp(int width, int height, int squareLeft) {
    std::vector<unsigned char> b = {'B', 'M'};
    unsigned pixels = static_cast<unsigned>(width * height * 3);
    Put32(&b, 54 + pixels);
    Put32(&b, 0);
    Put32(&b, 54);
    Put32(&b, 40);
    Put32(&b, static_cast<unsigned>(width));
    Put32(&b, static_cast<unsigned>(height));
    Put16(&b, 1);
    Put16(&b, 24);
    for (int i = 0; i < 6; ++i) Put32(&b, 0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            bool square = x >= squareLeft && x < squareLeft + 16 && y >= 16 && y < 32;
            b.push_back(static_cast<unsigned char>(square ? 40 : 60 + x * 2));
            b.push_back(static_cast<unsigned char>(square ? 200 : 50 + y * 3));
            b.push_back(static_cast<unsigned char>(square ? 220 : 120 + (x + y)));
        }
    }
    return b;
}

}  // namespace test_files
