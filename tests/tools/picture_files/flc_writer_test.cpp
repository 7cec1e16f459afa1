// FLC animations written and read back by our reader: every frame's indices
// and palette, a palette changed mid-way, repeated frames costing only an
// empty frame, odd and wide frames (the last byte of a line, long skips),
// and the ring frame leading back to the first.
#include <gtest/gtest.h>

#include <cstdio>

#include "tools/common/flc_reader.h"
#include "tools/common/flc_writer.h"
#include "tools/picture_files/test_pictures.h"

namespace {
// The frames' palettes as the reader gives them: 256 opaque entries.
IndexedPicture AsRead(IndexedPicture p) {
    for (uint32_t &entry : p.palette) entry |= 0xFF000000u;
    p.palette.resize(256, 0xFF000000u);
    return p;
}

std::vector<uint8_t> WriteFlc(const std::vector<IndexedPicture> &frames, uint32_t rateNum, uint32_t rateDen) {
    std::string path = std::string(PICTURE_FILES_SCRATCH) + "/animation.flc";
    FILE *file = fopen(path.c_str(), "wb+");
    EXPECT_NE(file, nullptr);
    if (!file) return {};
    FlcWriter w;
    std::string error;
    EXPECT_TRUE(StartFlc(&w, file, frames[0].width, frames[0].height, rateNum, rateDen, &error)) << error;
    for (const IndexedPicture &f : frames) EXPECT_TRUE(AddFlcFrame(&w, f, &error)) << error;
    EXPECT_TRUE(FinishFlc(&w, &error)) << error;
    fclose(file);
    return ReadWholeFile(path);
}

// A frame with one rectangle of another index.
IndexedPicture WithPatch(IndexedPicture p, uint32_t x0, uint32_t y0, uint32_t w, uint32_t h, uint8_t index) {
    for (uint32_t y = y0; y < y0 + h && y < p.height; ++y)
        for (uint32_t x = x0; x < x0 + w && x < p.width; ++x) p.indices[size_t{y} * p.width + x] = index;
    return p;
}

std::vector<IndexedPicture> Animation(uint32_t width, uint32_t height) {
    IndexedPicture a = PatternPicture(width, height, 16);
    IndexedPicture b = WithPatch(a, 2, 1, 5, 3, 9);
    IndexedPicture c = b;
    c.palette = PatternPicture(width, height, 40, 7).palette;      // new colours, same indices
    IndexedPicture d = WithPatch(c, width - 1, 0, 1, height, 33);  // only the last column
    IndexedPicture e = PatternPicture(width, height, 40, 7);
    return {a, b, b, c, d, e, e};
}
}  // namespace

TEST(FlcWriter, FramesReadBackAndTheRingFrameReturnsToTheFirst) {
    const uint32_t sizes[][2] = {{1, 1}, {13, 7}, {14, 5}, {700, 3}};
    for (const auto &size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        std::vector<IndexedPicture> frames = Animation(size[0], size[1]);
        std::vector<uint8_t> bytes = WriteFlc(frames, 25, 1);
        FlcAnimation read;
        std::string error;
        ASSERT_TRUE(ReadFlc(bytes.data(), bytes.size(), &read, &error)) << error;
        EXPECT_EQ(read.speedMs, 40u);
        ASSERT_EQ(read.frames.size(), frames.size());
        for (size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(read.frames[i].indices, frames[i].indices) << "frame " << i;
            EXPECT_EQ(read.frames[i].palette, AsRead(frames[i]).palette) << "frame " << i;
        }
        ASSERT_TRUE(read.hasRingFrame);
        EXPECT_EQ(read.afterRing.indices, frames[0].indices);
        EXPECT_EQ(read.afterRing.palette, AsRead(frames[0]).palette);
    }
}

TEST(FlcWriter, ARepeatedFrameIsAnEmptyFrame) {
    IndexedPicture a = PatternPicture(32, 20, 64);
    std::vector<uint8_t> once = WriteFlc({a}, 10, 1), twice = WriteFlc({a, a}, 10, 1);
    EXPECT_EQ(twice.size() - once.size(), 16u);  // a frame header and no chunks
}

TEST(FlcWriter, HeaderSaysTheFramesSizeAndSpeed) {
    IndexedPicture a = PatternPicture(320, 200, 256);
    std::vector<uint8_t> bytes = WriteFlc({a, a, a}, 30000, 1001);
    ASSERT_GE(bytes.size(), 128u);
    auto half = [&](size_t at) { return bytes[at] | bytes[at + 1] << 8; };
    EXPECT_EQ(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | size_t{bytes[3]} << 24, bytes.size());
    EXPECT_EQ(half(4), 0xAF12);
    EXPECT_EQ(half(6), 3);
    EXPECT_EQ(half(8), 320);
    EXPECT_EQ(half(10), 200);
    EXPECT_EQ(half(12), 8);
    EXPECT_EQ(half(16), 33);  // 1001/30000 s rounded to milliseconds
}

TEST(FlcWriter, RefusesFramesOfAnotherSize) {
    std::string path = std::string(PICTURE_FILES_SCRATCH) + "/refused.flc";
    FILE *file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    FlcWriter w;
    std::string error;
    ASSERT_TRUE(StartFlc(&w, file, 8, 8, 25, 1, &error)) << error;
    EXPECT_FALSE(AddFlcFrame(&w, PatternPicture(9, 8, 4), &error));
    EXPECT_NE(error.find("size"), std::string::npos) << error;
    EXPECT_FALSE(FinishFlc(&w, &error));
    fclose(file);
}
