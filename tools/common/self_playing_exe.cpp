/*
 * Writes and reads the player's string in a stub's string table. WritePlayerString finds each
 * language's copy of block 2 through FindResourceData and checks every copy with
 * PlayerBlockProblem before it changes any. It then writes the units from PlayerStringUnits over
 * the placeholder and keeps the length word. PlayerTextProblem tells whether offset and switches
 * come back through the reader's rules, which EmbeddedPlayerTextOfUnits applies when
 * ReadPlayerString reads a block.
 */
#include "tools/common/self_playing_exe.h"

#include "tools/common/pe_resources.h"

namespace {

// The largest offset the signed 32-bit range holds; the reading and the writing checks share it.
constexpr int64_t kMaxOffset = 0x7fffffff;
constexpr uint16_t kPad = '~';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Keeps low bytes only, so a unit such as 0x0100 drops out completely, and stops at 1023 units
// however long the block is; trailing '~' padding then goes.
std::string KeptText(const uint16_t *units, size_t count) {
    std::string text;
    for (size_t i = 0; i < count && i < kMaxPlayerStringBlockUnits; ++i) {
        char low = static_cast<char>(units[i] & 0xFF);
        if (low) text += low;
    }
    while (!text.empty() && text.back() == '~') text.pop_back();
    return text;
}

// The digits from text[at] on, as far as the signed 32-bit range goes; -1 past it.
int64_t OffsetAt(const std::string &text, size_t at) {
    int64_t offset = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
        // Once past the limit the value stops growing, so a long run of digits cannot overflow
        // int64; the result is then -1.
        if (offset <= kMaxOffset) offset = offset * 10 + (text[at] - '0');
    }
    return offset <= kMaxOffset ? offset : -1;
}

std::string WithoutMarkedNumbers(const std::string &text) {
    std::string kept;
    for (size_t i = 0; i < text.size(); ++i) {
        // A ':' is never kept, and the digits right after it go with it: 'a:12b' gives 'ab'.
        if (text[i] != ':') {
            kept += text[i];
            continue;
        }
        while (i + 1 < text.size() && IsDigit(text[i + 1])) ++i;
    }
    return kept;
}

std::string WrittenText(uint64_t offset, const std::string &switches) {
    std::string text = ":" + std::to_string(offset);
    // The blank stops switches such as '5x' from joining the digits: offset 1000 with '5x' gives
    // ':1000 5x', not ':10005x'.
    if (!switches.empty() && IsDigit(switches[0])) text += ' ';
    return text + switches;
}

}  // namespace

EmbeddedPlayerText EmbeddedPlayerTextOfUnits(const uint16_t *units, size_t count) {
    std::string text = KeptText(units, count);
    EmbeddedPlayerText result;
    // Only the first ':' followed by a digit gives the offset; with none, offset stays 0.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == ':' && IsDigit(text[i + 1])) {
            result.offset = OffsetAt(text, i + 1);
            break;
        }
    }
    // The offset's digits are removed from the switches as well, then the switches are cut to 255
    // characters.
    result.switches = WithoutMarkedNumbers(text).substr(0, kMaxPlayerSwitches);
    return result;
}

std::string PlayerTextProblem(uint64_t offset, const std::string &switches) {
    // The reader takes 0 as no video and values above the signed 32-bit range as -1, so only 1 to
    // 2147483647 come back.
    if (offset == 0 || offset > static_cast<uint64_t>(kMaxOffset))
        return "the first video would start at byte " + std::to_string(offset) +
               ", which the player cannot be told (1 to 2147483647).";
    if (switches.find(':') != std::string::npos)
        return "the player switches may not hold ':', which the player reads as the start of the video's offset.";
    if (!switches.empty() && switches.back() == '~')
        return "the player switches may not end with '~', which the player takes as padding.";
    std::string text = WrittenText(offset, switches);
    // The whole text must fit in what the reader keeps: offset 1000 takes ':1000' (5 characters),
    // which leaves 250 for the switches, or 249 when a blank is added.
    if (text.size() > kMaxPlayerSwitches) {
        size_t room = kMaxPlayerSwitches - (text.size() - switches.size());
        return "the player switches are " + std::to_string(switches.size()) + " characters long; at most " +
               std::to_string(room) + " fit beside the video's offset ':" + std::to_string(offset) + "'.";
    }
    return "";
}

std::vector<uint16_t> PlayerStringUnits(uint64_t offset, const std::string &switches) {
    std::string text = WrittenText(offset, switches);
    // Starts as all '~', so whatever the text does not cover is padding the reader drops.
    std::vector<uint16_t> units(kPlayerStringUnits, kPad);
    for (size_t i = 0; i < text.size() && i < units.size(); ++i) units[i] = static_cast<unsigned char>(text[i]);
    return units;
}

std::string PlayerBlockProblem(const uint8_t *bytes, size_t size) {
    const std::string notPlaceholder = "its string 16 is not the placeholder of 256 '~' that the compiler fills in.";
    size_t units = size / 2;
    // Needs the length word plus 256 units at least; bytes 0 and 1 must hold 256 little-endian.
    if (units < 1 + size_t{kPlayerStringUnits}) return notPlaceholder;
    if (bytes[0] != (kPlayerStringUnits & 0xFF) || bytes[1] != (kPlayerStringUnits >> 8)) return notPlaceholder;
    for (size_t i = 1; i <= kPlayerStringUnits; ++i) {
        if (bytes[2 * i] != kPad || bytes[2 * i + 1] != 0) return notPlaceholder;
    }
    // Any nonzero unit after string 16 would reach the reader as switch text.
    for (size_t i = 1 + kPlayerStringUnits; i < units; ++i) {
        if (bytes[2 * i] != 0 || bytes[2 * i + 1] != 0)
            return "its strings 17 to 31 are not all empty, and the player would read their text as switches.";
    }
    return "";
}

std::string WritePlayerString(std::vector<uint8_t> *image, uint64_t offset, const std::string &switches) {
    std::vector<ResourcePlace> places;
    switch (FindResourceData(*image, kStringTableResource, kPlayerStringBlock, &places)) {
    case RESOURCE_FOUND: break;
    case RESOURCE_NOT_EXECUTABLE: return "it is not a Windows executable.";
    case RESOURCE_DAMAGED: return "its resource directory points outside the file.";
    default: return "it has no string table for strings 16 to 31, where the player's placeholder belongs.";
    }
    // Every language's copy is checked before any is written, so a refusal leaves image unchanged.
    for (const ResourcePlace &p : places) {
        std::string problem = PlayerBlockProblem(image->data() + p.offset, p.size);
        if (!problem.empty()) return problem;
    }
    std::vector<uint16_t> units = PlayerStringUnits(offset, switches);
    // Each copy gets the same units, so whichever language loads, the player sees the same offset
    // and switches.
    for (const ResourcePlace &p : places) {
        uint8_t *text = image->data() + p.offset + 2;  // after the length word, which stays
        for (size_t i = 0; i < units.size(); ++i) {
            text[2 * i] = static_cast<uint8_t>(units[i] & 0xFF);
            text[2 * i + 1] = static_cast<uint8_t>(units[i] >> 8);
        }
    }
    return "";
}

bool ReadPlayerString(const std::vector<uint8_t> &image, EmbeddedPlayerText *text) {
    std::vector<ResourcePlace> places;
    // Falls back to block 1, as the recogniser does; only the first language's copy is read.
    if (FindResourceData(image, kStringTableResource, kPlayerStringBlock, &places) != RESOURCE_FOUND &&
        FindResourceData(image, kStringTableResource, 1, &places) != RESOURCE_FOUND)
        return false;
    // Reads the whole block data, length word included; the length word 256 has low byte 0, so
    // KeptText drops it.
    std::vector<uint16_t> units(places[0].size / 2);
    for (size_t i = 0; i < units.size(); ++i) {
        const uint8_t *at = image.data() + places[0].offset + 2 * i;
        units[i] = static_cast<uint16_t>(at[0] | at[1] << 8);
    }
    *text = EmbeddedPlayerTextOfUnits(units.data(), units.size());
    return true;
}
