// A self-playing executable: a player stub with videos appended, which
// finds the first video's byte offset and its player switches in its own
// string table. The tool shell's recogniser reads that string by fixed
// rules; the compiler writes it here by the same rules, and the player reads
// it back with EmbeddedPlayerTextOfUnits.
//
// The stub carries, as string 16 (the first of string-table block 2), a
// placeholder of 256 "~". The compiler replaces it in place, keeping its
// length, by ":<offset>" and the switches padded with "~", so the stub keeps
// its size and the offset, the stub's size, is known before the videos are
// appended.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t kPlayerStringBlock = 2;        // string-table block of strings 16..31
constexpr uint32_t kPlayerStringUnits = 256;      // the length of string 16
constexpr size_t kMaxPlayerSwitches = 255;        // what the reader keeps of the switch text
constexpr int kMaxPlayerStringBlockUnits = 1023;  // what the reader looks at of a block

// What a block's units say. offset 0: no video (the stub alone, or a
// placeholder); -1: an offset beyond the signed 32-bit range, which names
// no video.
struct EmbeddedPlayerText {
    int64_t offset = 0;
    std::string switches;
};

// The reader's rules, for the units of string-table block 2 (or block 1 where
// block 2 is missing) as loaded: the low byte of every unit whose low byte is
// not 0, at most the first 1023 units; trailing "~" dropped; the first ":"
// followed by a decimal digit gives the offset; every ":" with the digits
// after it removed from the switches, which are cut to 255 characters.
EmbeddedPlayerText EmbeddedPlayerTextOfUnits(const uint16_t *units, size_t count);

// Why offset and switches cannot be written so that the reader gets them
// back, or empty when they can.
std::string PlayerTextProblem(uint64_t offset, const std::string &switches);

// The string's kPlayerStringUnits units: ":<offset>", a blank when the
// switches start with a digit (which would lengthen the offset), the switches,
// then "~". PlayerTextProblem must have accepted them.
std::vector<uint16_t> PlayerStringUnits(uint64_t offset, const std::string &switches);

// Why bytes (the data of string-table block 2) cannot take the player's
// string, or empty: they must start with string 16's placeholder, its length
// word 256 and 256 "~", and hold nothing after it but zero units (strings 17
// to 31 empty), since the reader would take any other text for switches.
std::string PlayerBlockProblem(const uint8_t *bytes, size_t size);

// Writes offset and switches over the placeholder of every language of
// string-table block 2 in the image of a stub; empty, or the reason the stub
// cannot take them (no executable, no such block, no placeholder).
std::string WritePlayerString(std::vector<uint8_t> *image, uint64_t offset, const std::string &switches);

// The image's block 2 (or else block 1), first language, as the recogniser
// reads it; false when the image has neither.
bool ReadPlayerString(const std::vector<uint8_t> &image, EmbeddedPlayerText *text);
