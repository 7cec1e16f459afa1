// Palette files of each kind, made here byte by byte, read back; damaged
// ones refused with their reason; a palette file as the reduction uses it.
#include "tools/qvxconv/palette/palette_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "palette_test_pictures.h"
#include "support/temp_dir.h"
#include "tools/qvxconv/palette/palette_reduction.h"
#include "tools/qvxconv/palette/system_colours.h"

namespace {

// The colours every fixture holds: entry i is (i * 3, 255 - i, i * 7 % 256).
std::vector<uint32_t> Expected(uint32_t count) {
    // For example, entry 100 is (300 % 256 = 44, 155, 700 % 256 = 188). The writers below put bits
    // 16 to 23 first wherever a format lists red first.
    std::vector<uint32_t> palette;
    for (uint32_t i = 0; i < count; ++i) palette.push_back(Rgb(i * 3 % 256, 255 - i, i * 7 % 256));
    return palette;
}

// Both writers are little-endian: Put16 writes the low byte first, and Put32 writes its low half
// first. The comma operator keeps the two pushes in order.
void Put16(std::vector<uint8_t> *b, uint32_t v) { b->push_back(uint8_t(v)), b->push_back(uint8_t(v >> 8)); }
void Put32(std::vector<uint8_t> *b, uint32_t v) { Put16(b, v & 0xFFFF), Put16(b, v >> 16); }
// No terminating zero is written, so "BM" is exactly two bytes.
void PutText(std::vector<uint8_t> *b, const std::string &t) { b->insert(b->end(), t.begin(), t.end()); }

// An 8-bit BMP of one pixel with count colours (0: the full 256, left to
// biClrUsed 0).
std::vector<uint8_t> BmpFile(uint32_t count, uint32_t bits = 8) {
    // A count of 0 means the full table for the bit depth (256 for 8 bits, 16 for 4 bits). The
    // header still records 0 as the colours used.
    uint32_t entries = count == 0 ? 1u << bits : count;
    std::vector<uint8_t> b;
    PutText(&b, "BM");
    // File size is 14 (file header) + 40 (info header) + 4 per entry + one 4-byte pixel row; the
    // data offset is the same without the row. With 256 entries that is 1082 and 1078.
    Put32(&b, 14 + 40 + 4 * entries + 4), Put32(&b, 0), Put32(&b, 14 + 40 + 4 * entries);
    // Header size 40, a width and height of 1, one plane, then the bit depth, which sits at byte
    // 28 of the file.
    Put32(&b, 40), Put32(&b, 1), Put32(&b, 1), Put16(&b, 1), Put16(&b, bits);
    // The count written here is the colours-used field, at bytes 46 and 47 of the file.
    Put32(&b, 0), Put32(&b, 4), Put32(&b, 2835), Put32(&b, 2835), Put32(&b, count), Put32(&b, 0);
    // Written little-endian, the low 24 bits come out as blue, green, red, followed by a zero
    // fourth byte.
    for (uint32_t c : Expected(entries)) Put32(&b, c & 0xFFFFFF);
    // The single pixel's row, padded to four bytes.
    Put32(&b, 0);
    return b;
}

// The old OS/2 form: a 12-byte header and three bytes an entry.
std::vector<uint8_t> CoreBmpFile() {
    std::vector<uint8_t> b;
    PutText(&b, "BM");
    Put32(&b, 14 + 12 + 3 * 16 + 4), Put32(&b, 0), Put32(&b, 14 + 12 + 3 * 16);
    // The 12-byte core header holds 16-bit width, height, planes and bit depth. A depth of 4 gives
    // the 16 entries written below.
    Put32(&b, 12), Put16(&b, 1), Put16(&b, 1), Put16(&b, 1), Put16(&b, 4);
    // Three bytes per entry, low byte first, with no fourth byte.
    for (uint32_t c : Expected(16))
        b.push_back(uint8_t(c)), b.push_back(uint8_t(c >> 8)), b.push_back(uint8_t(c >> 16));
    Put32(&b, 0);
    return b;
}

std::vector<uint8_t> RiffPaletteFile(uint32_t count, bool withOtherChunk = false) {
    std::vector<uint8_t> b;
    PutText(&b, "RIFF");
    // The RIFF size counts from "PAL ": 4 for the form type, 12 for the optional chunk, 8 for the
    // data chunk header, 4 for the word and count, and 4 per entry. Five entries with the extra
    // chunk give 4 + 12 + 8 + 4 + 20 = 48.
    Put32(&b, 4 + (withOtherChunk ? 12 : 0) + 8 + 4 + 4 * count);
    PutText(&b, "PAL ");
    // The extra chunk holds 3 bytes and is padded with a zero to an even length. Its size field
    // still says 3, so a reader must skip the pad to find "data".
    if (withOtherChunk) PutText(&b, "note"), Put32(&b, 3), PutText(&b, "abc"), b.push_back(0);
    // The count's low byte lands at offset 22 (12 + 8 + 2), which is the byte the damage test
    // zeroes.
    PutText(&b, "data"), Put32(&b, 4 + 4 * count), Put16(&b, 0x300), Put16(&b, count);
    for (uint32_t c : Expected(count)) {
        // Each entry is written as three levels in red, green, blue order, then a zero flags byte.
        b.push_back(uint8_t(c >> 16)), b.push_back(uint8_t(c >> 8)), b.push_back(uint8_t(c)), b.push_back(0);
    }
    return b;
}

std::vector<uint8_t> JascFile(uint32_t count, const char *lineEnd = "\r\n") {
    // The line ending is a parameter, so the same text can be built with CR LF or with bare line
    // feeds.
    std::string text = std::string("JASC-PAL") + lineEnd + "0100" + lineEnd + std::to_string(count) + lineEnd;
    for (uint32_t c : Expected(count)) {
        text += std::to_string(c >> 16 & 0xFF) + " " + std::to_string(c >> 8 & 0xFF) + " " + std::to_string(c & 0xFF) +
                lineEnd;
    }
    return std::vector<uint8_t>(text.begin(), text.end());
}

// A GIF's header with a global table of 2^(sizeField + 1) colours and the
// trailer; no image is needed for the table.
std::vector<uint8_t> GifFile(uint32_t sizeField, bool globalTable = true) {
    std::vector<uint8_t> b;
    PutText(&b, "GIF89a");
    Put16(&b, 1), Put16(&b, 1);
    // The low three bits hold sizeField, and the table holds 2 << sizeField entries: 7 gives 256
    // and 1 gives 4. Two zero bytes, the background index and the aspect byte, finish the 13-byte
    // header.
    b.push_back(uint8_t((globalTable ? 0x80 : 0) | 0x70 | sizeField)), b.push_back(0), b.push_back(0);
    if (globalTable) {
        for (uint32_t c : Expected(2u << sizeField)) {
            b.push_back(uint8_t(c >> 16)), b.push_back(uint8_t(c >> 8)), b.push_back(uint8_t(c));
        }
    }
    // The trailer comes straight after the table, with no image in between.
    b.push_back(0x3B);
    return b;
}

TEST(PaletteFile, EachKindIsRead) {
    struct Case {
        const char *what;
        std::vector<uint8_t> bytes;
        uint32_t count;
    };
    const Case cases[] = {
        {"an 8-bit BMP", BmpFile(0), 256},
        {"an 8-bit BMP using 20 colours", BmpFile(20), 20},
        {"a 4-bit BMP", BmpFile(0, 4), 16},
        {"an OS/2 BMP", CoreBmpFile(), 16},
        {"a RIFF palette", RiffPaletteFile(256), 256},
        {"a RIFF palette with another chunk first", RiffPaletteFile(5, true), 5},
        {"a JASC-PAL text", JascFile(256), 256},
        {"a JASC-PAL text with bare line feeds", JascFile(3, "\n"), 3},
        {"a GIF", GifFile(7), 256},
        {"a GIF of 4 colours", GifFile(1), 4},
    };
    for (const Case &c : cases) {
        std::vector<uint32_t> palette;
        std::string reason;
        // Each palette must equal Expected(count) exactly, which checks the number of entries,
        // their order and each format's byte order at once.
        EXPECT_TRUE(ParsePaletteFile(c.bytes.data(), c.bytes.size(), &palette, &reason)) << c.what << ": " << reason;
        EXPECT_EQ(palette, Expected(c.count)) << c.what;
    }
}

// Both helpers take a copy, so every case damages its own fixture. Cut is only used to shorten.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

std::vector<uint8_t> WithByte(std::vector<uint8_t> bytes, size_t at, uint8_t value) {
    bytes[at] = value;
    return bytes;
}

std::vector<uint8_t> Text(const std::string &t) { return std::vector<uint8_t>(t.begin(), t.end()); }

TEST(PaletteFile, DamagedOnesAreRefused) {
    struct Case {
        const char *what;
        std::vector<uint8_t> bytes;
        const char *reason;
    };
    // Bytes 46 and 47 set to 44 and 1 claim 0x012C = 300 colours. A cut at 40 leaves the RIFF data
    // chunk only 16 bytes of its 64, and 13 + 300 bytes leave a GIF 100 of its 256 entries.
    const Case cases[] = {
        {"an empty file", {}, "none of"},
        {"a PNG", Text("\x89PNG\r\n\x1a\n"), "none of"},
        {"a 24-bit BMP", WithByte(BmpFile(0), 28, 24), "no palette"},
        {"a BMP with a cut table", Cut(BmpFile(0), 14 + 40 + 100), "colour table is cut short"},
        {"a BMP claiming 300 colours", WithByte(WithByte(BmpFile(0), 46, 44), 47, 1), "1 to 256"},
        {"a BMP with a cut header", Cut(BmpFile(0), 30), "header is cut short"},
        {"a RIFF palette without data", Cut(RiffPaletteFile(4), 12), "no data chunk"},
        {"a RIFF palette with a cut data chunk", Cut(RiffPaletteFile(16), 40), "shorter than its colours"},
        {"a RIFF palette of no colours", WithByte(RiffPaletteFile(4), 22, 0), "1 to 256"},
        {"a JASC-PAL text of another version", Text("JASC-PAL\r\n0200\r\n1\r\n0 0 0\r\n"), "version"},
        {"a JASC-PAL text cut short", Text("JASC-PAL\r\n0100\r\n3\r\n1 2 3\r\n"), "ends before"},
        {"a JASC-PAL text with a level of 256", Text("JASC-PAL\r\n0100\r\n1\r\n0 256 0\r\n"), "0 to 255"},
        {"a JASC-PAL text with two levels", Text("JASC-PAL\r\n0100\r\n1\r\n0 0\r\n"), "three numbers"},
        {"a JASC-PAL text of 257 colours", Text("JASC-PAL\r\n0100\r\n257\r\n"), "1 to 256"},
        {"a GIF without a global table", GifFile(7, false), "no global colour table"},
        {"a GIF with a cut table", Cut(GifFile(7), 13 + 300), "colour table is cut short"},
    };
    for (const Case &c : cases) {
        std::vector<uint32_t> palette;
        std::string reason;
        EXPECT_FALSE(ParsePaletteFile(c.bytes.data(), c.bytes.size(), &palette, &reason)) << c.what;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
    }
}

TEST(PaletteFile, TheReductionMapsToAFilesPalette) {
    TempDir dir;
    std::string name = dir.File("sixteen.pal");
    WriteWholeFile(name, RiffPaletteFile(16));
    struct Case {
        uint32_t systemColours;
        uint32_t first, entries;
        std::vector<uint32_t> allowed;  // entries pixels may map to
    };
    // With /d 1, pixels may use only the static entries or entries 10 to 15 of the file's 16. With
    // /i 4 and 4 entries, they may use only entries 4 to 7.
    std::vector<uint32_t> all, system, middle;
    for (uint32_t e = 0; e < 16; ++e) all.push_back(e);
    for (uint32_t e = 0; e < 256; ++e) {
        if (IsSystemColourEntry(e) || (e >= 10 && e < 16)) system.push_back(e);
    }
    for (uint32_t e = 4; e < 8; ++e) middle.push_back(e);
    const Case cases[] = {{0, 0, 256, all}, {2, 0, 256, all}, {1, 0, 256, system}, {2, 4, 4, middle}};
    for (const Case &c : cases) {
        PaletteSettings s;
        s.paletteFile = name, s.systemColours = c.systemColours, s.firstEntry = c.first, s.entries = c.entries;
        PaletteReduction r;
        std::string error;
        ASSERT_TRUE(StartPaletteReduction(s, &r, &error)) << error;
        IndexedPicture out;
        bool changed = false;
        std::vector<uint32_t> expected = Expected(16);
        // Only /d 1 puts the static colours into the output palette; /d 0 and /d 2 keep the file's
        // 16 colours as they are.
        if (c.systemColours == 1) PlaceSystemColours(&expected);
        // Two different frames: only the first reports a change, and both must show the same
        // palette.
        for (uint32_t f = 0; f < 2; ++f) {
            ReduceFrame(&r, BusyPicture(64, 32, f), nullptr, &out, &changed);
            EXPECT_EQ(changed, f == 0) << "a file's palette never changes";
            EXPECT_EQ(out.palette, expected) << "/d " << c.systemColours;
        }
        // Only the distinct indices of the last frame are checked against the allowed entries.
        std::set<uint32_t> used(out.indices.begin(), out.indices.end());
        for (uint32_t index : used) {
            EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), index), c.allowed.end())
                << "/d " << c.systemColours << " /i " << c.first << ": index " << index;
        }
    }
}

// Starting must fail for a missing file, for text that is no palette, and for a 4-colour GIF when
// /i 8 leaves none of its entries usable. Each error must also name the file.
TEST(PaletteFile, UnusableFilesStopTheStart) {
    TempDir dir;
    WriteWholeFile(dir.File("text.pal"), Text("hello\n"));
    WriteWholeFile(dir.File("four.gif"), GifFile(1));
    struct Case {
        std::string name;
        uint32_t first;
        const char *said;
    };
    const Case cases[] = {{dir.File("missing.pal"), 0, "cannot read"},
                          {dir.File("text.pal"), 0, "is not a palette that can be used: it is none of"},
                          {dir.File("four.gif"), 8, "has 4 colours, none of them at or after \"To begin at:\" 8"}};
    for (const Case &c : cases) {
        PaletteSettings s;
        s.paletteFile = c.name, s.firstEntry = c.first;
        PaletteReduction r;
        std::string error;
        EXPECT_FALSE(StartPaletteReduction(s, &r, &error)) << c.name;
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
    }
}

}  // namespace
