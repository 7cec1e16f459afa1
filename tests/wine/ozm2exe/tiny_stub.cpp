// A stand-in for the Quarv player, built with the player's resource script:
// it reads its own string-table block 2 as the player does, and says where
// its first video starts, with which switches, and whether a Quarv header is
// there in its own file. Exit status 0 when it found one, 3 when the string
// names no video (the stub as built), 1 on any other failure.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "tools/common/self_playing_exe.h"

namespace {

bool OwnString(EmbeddedPlayerText *text) {
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(self, MAKEINTRESOURCEW(kPlayerStringBlock), MAKEINTRESOURCEW(6));
    HGLOBAL loaded = found ? LoadResource(self, found) : nullptr;
    const void *data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return false;
    *text = EmbeddedPlayerTextOfUnits(static_cast<const uint16_t *>(data), SizeofResource(self, found) / 2);
    return true;
}

bool QuarvHeaderAt(int64_t offset) {
    char path[MAX_PATH];
    if (GetModuleFileNameA(nullptr, path, sizeof path) == 0) return false;
    FILE *f = fopen(path, "rb");
    char magic[4] = {};
    bool read = f && _fseeki64(f, offset, SEEK_SET) == 0 && fread(magic, 1, 4, f) == 4;
    if (f) fclose(f);
    return read && memcmp(magic, "QVX", 3) == 0 && magic[3] >= 'f' && magic[3] <= 'i';
}

}  // namespace

int main() {
    EmbeddedPlayerText text;
    if (!OwnString(&text)) {
        printf("no string-table block 2\n");
        return 1;
    }
    if (text.offset <= 0) {
        printf("no video\n");
        return 3;
    }
    bool found = QuarvHeaderAt(text.offset);
    printf("video at %lld%s, switches [%s]\n", static_cast<long long>(text.offset), found ? "" : " missing",
           text.switches.c_str());
    return found ? 0 : 1;
}
