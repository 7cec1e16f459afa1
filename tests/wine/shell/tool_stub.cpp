// Stands in for an outside tool: records the command line it was started with
// in a file named after itself ("OzmAna.EXE" writes "OzmAna.cmdline"), then ends.
#include <windows.h>

#include <cstdio>
#include <cstring>

int main() {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH - 9) return 1;
    char *dot = strrchr(path, '.');
    if (dot) *dot = 0;
    strcat(path, ".cmdline");
    FILE *record = fopen(path, "wb");
    if (!record) return 1;
    fputs(GetCommandLineA(), record);
    fclose(record);
    return 0;
}
