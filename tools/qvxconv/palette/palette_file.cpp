/*
 * Tells a palette file's format by its first bytes and hands the data to one of four parsers. Each
 * parser checks every length before reading it, then fills palette with opaque 0xFFRRGGBB entries,
 * or returns false with a short phrase in reason. ReadPaletteFile loads the file's bytes, runs
 * that dispatch, and turns the phrase into a sentence that names the file.
 */
#include "tools/qvxconv/palette/palette_file.h"

#include <cstring>

#include "tools/common/file_failure.h"
#include "tools/common/frame_source.h"
#include "tools/common/riff_walk.h"

namespace {

uint32_t Little16(const uint8_t *p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8; }
// Little-endian: the bytes 01 02 03 04 read as 0x04030201.
uint32_t Little32(const uint8_t *p) { return Little16(p) | Little16(p + 2) << 16; }
uint32_t Opaque(uint32_t red, uint32_t green, uint32_t blue) { return 0xFF000000u | red << 16 | green << 8 | blue; }

// Always false, so a parser can set the phrase and return in one statement.
bool Refuse(std::string *reason, const char *why) {
    *reason = why;
    return false;
}

bool EntryCountFits(uint32_t count, std::string *reason) {
    // Both 0 and 257 are refused, and the message gives the count that was found.
    if (count >= 1 && count <= 256) return true;
    *reason = "it names " + std::to_string(count) + " colours, where a palette holds 1 to 256";
    return false;
}

bool ParseBmpColourTable(const uint8_t *data, size_t size, std::vector<uint32_t> *palette, std::string *reason) {
    // A 14-byte file header comes first; the info header's size is at offset 14, so at least 18
    // bytes are needed to read it.
    if (size < 18) return Refuse(reason, "its header is cut short");
    uint32_t headerSize = Little32(data + 14);
    // The old 12-byte header keeps three bytes an entry; the later ones four.
    bool coreHeader = headerSize == 12;
    // Accepts 12, or any size of 40 and above.
    if (headerSize != 12 && headerSize < 40) return Refuse(reason, "its header is of no known size");
    if (size < 14 + size_t{headerSize}) return Refuse(reason, "its header is cut short");
    // The bit count sits at offset 10 of the info header in the 12-byte form (14 + 10) and at 14
    // in the others (14 + 14).
    uint32_t bits = Little16(data + (coreHeader ? 24 : 28));
    if (bits != 1 && bits != 4 && bits != 8) return Refuse(reason, "it has more than 8 bits a pixel and no palette");
    // In the longer headers, offset 46 holds the number of colours used, and 0 there means all
    // 2^bits of them, e.g. 0 with 8 bits gives 256.
    uint32_t count = coreHeader ? 1u << bits : Little32(data + 46);
    if (count == 0) count = 1u << bits;
    if (!EntryCountFits(count, reason)) return false;
    size_t entrySize = coreHeader ? 3 : 4, table = 14 + size_t{headerSize};
    if (size - table < count * entrySize) return Refuse(reason, "its colour table is cut short");
    palette->clear();
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t *e = data + table + i * entrySize;
        // BMP entries are stored blue, green, red.
        palette->push_back(Opaque(e[2], e[1], e[0]));
    }
    return true;
}

bool ParseRiffPalette(const uint8_t *data, size_t size, std::vector<uint32_t> *palette, std::string *reason) {
    // Chunks start after the 12-byte "RIFF", size, "PAL " header; the check at + 8 <= size keeps
    // each chunk's id and length readable.
    for (size_t at = 12; at + 8 <= size; at = NextRiffChunk(at, Little32(data + at + 4), size)) {
        if (std::memcmp(data + at, "data", 4) != 0) continue;
        uint32_t length = Little32(data + at + 4);
        // The chunk must hold the 4-byte LOGPALETTE header (a version word, then a count word),
        // both by its stated length and by the bytes actually present.
        if (length < 4 || size - at - 8 < 4) return Refuse(reason, "its data chunk is cut short");
        const uint8_t *logPalette = data + at + 8;
        uint32_t count = Little16(logPalette + 2);
        if (!EntryCountFits(count, reason)) return false;
        // The lesser of the bytes left in the file and what the chunk claims, e.g. a claim of 1028
        // with 520 present gives 520, too few for 256 colours.
        size_t room = size - at - 12 < length - 4 ? size - at - 12 : length - 4;
        if (room < size_t{count} * 4) return Refuse(reason, "its data chunk is shorter than its colours");
        palette->clear();
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t *e = logPalette + 4 + 4 * i;
            // Entries are red, green, blue, then a flags byte, which is ignored.
            palette->push_back(Opaque(e[0], e[1], e[2]));
        }
        return true;
    }
    return Refuse(reason, "it has no data chunk");
}

// The next line's text without its line end; false at the end of the data.
bool NextLine(const uint8_t *data, size_t size, size_t *at, std::string *line) {
    // A last line with no '\n' is still returned; *at then goes to size + 1, which the next call
    // reports as the end.
    if (*at >= size) return false;
    size_t end = *at;
    while (end < size && data[end] != '\n') ++end;
    line->assign(reinterpret_cast<const char *>(data) + *at, end - *at);
    if (!line->empty() && line->back() == '\r') line->pop_back();
    *at = end + 1;
    return true;
}

// Whole decimal numbers separated by blanks, exactly wanted of them, each at
// most limit.
bool ReadNumbers(const std::string &line, size_t wanted, uint32_t limit, uint32_t *numbers) {
    // Only spaces and tabs count as blanks; any other character fails. With limit 255, "256" fails
    // at its third digit, so value never overflows.
    size_t at = 0, found = 0;
    while (at < line.size()) {
        if (line[at] == ' ' || line[at] == '\t') {
            ++at;
            continue;
        }
        if (line[at] < '0' || line[at] > '9' || found == wanted) return false;
        uint32_t value = 0;
        for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at) {
            value = value * 10 + uint32_t(line[at] - '0');
            if (value > limit) return false;
        }
        numbers[found++] = value;
    }
    return found == wanted;
}

bool ParseJascPalette(const uint8_t *data, size_t size, std::vector<uint32_t> *palette, std::string *reason) {
    size_t at = 0;
    std::string line;
    uint32_t count = 0;
    // This first line is not checked here, because the dispatcher has already matched "JASC-PAL"
    // at the start of the data.
    NextLine(data, size, &at, &line);  // "JASC-PAL"
    if (!NextLine(data, size, &at, &line) || line != "0100") return Refuse(reason, "its version line is not 0100");
    // The generous limit lets a count such as 300 reach EntryCountFits, which names it; only
    // counts above 100000 are reported as not a number.
    if (!NextLine(data, size, &at, &line) || !ReadNumbers(line, 1, 100000, &count)) {
        return Refuse(reason, "its colour count is not a number");
    }
    if (!EntryCountFits(count, reason)) return false;
    palette->clear();
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t rgb[3];
        if (!NextLine(data, size, &at, &line)) return Refuse(reason, "it ends before its last colour");
        if (!ReadNumbers(line, 3, 255, rgb)) return Refuse(reason, "a colour line is not three numbers 0 to 255");
        palette->push_back(Opaque(rgb[0], rgb[1], rgb[2]));
    }
    return true;
}

bool ParseGifColourTable(const uint8_t *data, size_t size, std::vector<uint32_t> *palette, std::string *reason) {
    // 6 signature bytes plus the 7-byte screen descriptor make 13. Byte 10 is the packed field,
    // whose high bit flags a global table.
    if (size < 13) return Refuse(reason, "its screen descriptor is cut short");
    uint8_t packed = data[10];
    if ((packed & 0x80) == 0) return Refuse(reason, "it has no global colour table");
    // The low three bits n give 2 << n entries: 0 gives 2 and 7 gives 256, so the count is always
    // within 1..256.
    uint32_t count = 2u << (packed & 7);
    // The table follows the descriptor directly, as red, green, blue triples.
    if (size - 13 < size_t{count} * 3) return Refuse(reason, "its colour table is cut short");
    palette->clear();
    for (uint32_t i = 0; i < count; ++i)
        palette->push_back(Opaque(data[13 + 3 * i], data[14 + 3 * i], data[15 + 3 * i]));
    return true;
}

bool StartsWith(const uint8_t *data, size_t size, const char *text) {
    size_t length = std::strlen(text);
    return size >= length && std::memcmp(data, text, length) == 0;
}

}  // namespace

bool ParsePaletteFile(const uint8_t *data, size_t size, std::vector<uint32_t> *palette, std::string *reason) {
    if (StartsWith(data, size, "BM")) return ParseBmpColourTable(data, size, palette, reason);
    // A RIFF file of any form other than "PAL " falls through to the final refusal.
    if (StartsWith(data, size, "RIFF") && size >= 12 && std::memcmp(data + 8, "PAL ", 4) == 0) {
        return ParseRiffPalette(data, size, palette, reason);
    }
    if (StartsWith(data, size, "JASC-PAL")) return ParseJascPalette(data, size, palette, reason);
    if (StartsWith(data, size, "GIF87a") || StartsWith(data, size, "GIF89a")) {
        return ParseGifColourTable(data, size, palette, reason);
    }
    return Refuse(reason, "it is none of a BMP, a RIFF palette, a JASC-PAL text or a GIF");
}

bool ReadPaletteFile(const std::string &name, std::vector<uint32_t> *palette, std::string *error) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(name, &bytes)) {
        *error = CannotRead(name);
        return false;
    }
    std::string reason;
    // The phrase completes a sentence, e.g. "'x.pal' is not a palette that can be used: it has no
    // data chunk."
    if (ParsePaletteFile(bytes.data(), bytes.size(), palette, &reason)) return true;
    *error = "'" + name + "' is not a palette that can be used: " + reason + ".";
    return false;
}
