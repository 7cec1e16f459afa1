/*
 * Builds the small pictures the picture file tests write and read back, measures how far two
 * pictures differ and moves bytes to and from files, with every pixel packed alpha, red, green,
 * blue from the high byte down.
 */
#include "tools/picture_files/test_pictures.h"

#include <cmath>
#include <cstdio>

Picture SmoothPicture(uint32_t width, uint32_t height, bool alpha) {
    Picture p{width, height, {}};
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            // Red runs from 40 to 200 across and green from 30 to 210 down; the guard keeps a
            // one-pixel side from dividing by zero. E.g. width 5 and x 4 give r = 40 + 640 / 4 =
            // 200.
            uint32_t r = 40 + 160 * x / (width > 1 ? width - 1 : 1), g = 30 + 180 * y / (height > 1 ? height - 1 : 1);
            // Blue is the mean of red and green; the alpha ramp steps 37 a column and 11 a row,
            // modulo 256.
            uint32_t b = (r + g) / 2, a = alpha ? (x * 37 + y * 11) % 256 : 255;
            p.pixels.push_back(a << 24 | r << 16 | g << 8 | b);
        }
    return p;
}

IndexedPicture PatternPicture(uint32_t width, uint32_t height, uint32_t paletteSize, uint32_t phase) {
    IndexedPicture p{width, height, {}, {}};
    for (uint32_t i = 0; i < paletteSize; ++i)
        p.palette.push_back(0xFF000000u | ((i * 53 + phase) % 256) << 16 | ((i * 101) % 256) << 8 | (255 - i));
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            p.indices.push_back(static_cast<uint8_t>(((x / 3) * 7 + y * 5 + phase) % paletteSize));
    return p;
}

Picture Opaque(const Picture &picture) {
    Picture out = picture;
    for (uint32_t &pixel : out.pixels) pixel |= 0xFF000000u;
    return out;
}

double PsnrRgb(const Picture &a, const Picture &b) {
    double error = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8) {
            double d = double(ByteOf(a.pixels[i], shift)) - double(ByteOf(b.pixels[i], shift));
            error += d * d;
        }
    // Mean squared error over the three colour bytes of every pixel; a's count sets the length, so
    // b needs at least as many pixels.
    double mean = error / (3.0 * a.pixels.size());
    // Identical pictures give a mean of zero, reported as 99 dB instead of infinity.
    return mean == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mean);
}

std::string WriteScratchFile(const std::string &name, const std::vector<uint8_t> &bytes) {
    std::string path = std::string(PICTURE_FILES_SCRATCH) + "/" + name;
    FILE *f = fopen(path.c_str(), "wb");
    // A failed open writes nothing, but the path is still returned.
    if (f) {
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    return path;
}

std::vector<uint8_t> ReadWholeFile(const std::string &name) {
    std::vector<uint8_t> bytes;
    FILE *f = fopen(name.c_str(), "rb");
    if (!f) return bytes;
    uint8_t buffer[65536];
    // Reads in 64 KiB blocks until fread returns 0; a file that cannot be opened gives an empty
    // vector.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
    fclose(f);
    return bytes;
}
