/*
 * Gives the running program facts about itself through Win32: its full path, the player string in
 * its string-table resources, and a setting from the user's profile.
 */
#include "tools/quarvplay/win32/own_program.h"

#include <windows.h>

#include <vector>

namespace {

bool StringBlock(HMODULE self, int block, EmbeddedPlayerText *text) {
    HRSRC found = FindResourceA(self, MAKEINTRESOURCEA(block), MAKEINTRESOURCEA(6));  // RT_STRING
    HGLOBAL loaded = found ? LoadResource(self, found) : nullptr;
    const void *data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return false;
    *text = EmbeddedPlayerTextOfUnits(static_cast<const uint16_t *>(data), SizeofResource(self, found) / 2);
    return true;
}

}  // namespace

std::string OwnProgramPath() {
    std::vector<char> path(MAX_PATH);
    for (;;) {
        DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return "";
        // A length equal to the buffer size means the path was cut short, so the buffer doubles
        // and the call repeats.
        if (length < path.size()) return std::string(path.data(), length);
        path.resize(path.size() * 2);
    }
}

EmbeddedPlayerText OwnPlayerText() {
    EmbeddedPlayerText text;
    HMODULE self = GetModuleHandleA(nullptr);
    // Block 1 is tried only when the first block is missing.
    if (!StringBlock(self, static_cast<int>(kPlayerStringBlock), &text)) StringBlock(self, 1, &text);
    return text;
}

std::string QuickPlaySwitches() {
    char value[1024] = {};
    // The default is empty, and a value longer than 1023 characters is cut short.
    GetProfileStringA("Ozm Video Tools", "QuarvQuickPlay", "", value, sizeof value);
    return value;
}
