#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "tools/ozmsiw/system_facts.h"

namespace {

// A "/proc/meminfo" field ("MemTotal:        24571836 kB") in bytes, or 0
// when it is missing.
uint64_t MeminfoBytes(const char *field) {
    FILE *meminfo = fopen("/proc/meminfo", "r");
    size_t length = strlen(field);
    unsigned long long kilobytes = 0;
    bool found = false;
    char line[256];
    while (meminfo && !found && fgets(line, sizeof line, meminfo)) {
        found = strncmp(line, field, length) == 0 && line[length] == ':' &&
                sscanf(line + length + 1, " %llu kB", &kilobytes) == 1;
    }
    if (meminfo) fclose(meminfo);
    return found ? static_cast<uint64_t>(kilobytes) << 10 : 0;
}

uint64_t PagesInBytes(int name) {
    return static_cast<uint64_t>(sysconf(name)) * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

// Both from the kernel's own table: a 32-bit process may be told a page
// count cut to its word (so under an emulator), and MemAvailable counts the
// caches the kernel would give up, which free pages alone do not (kernels
// before 3.14 lack it).
uint64_t PhysicalBytes() {
    uint64_t bytes = MeminfoBytes("MemTotal");
    return bytes ? bytes : PagesInBytes(_SC_PHYS_PAGES);
}

uint64_t AvailableBytes() {
    uint64_t bytes = MeminfoBytes("MemAvailable");
    return bytes ? bytes : PagesInBytes(_SC_AVPHYS_PAGES);
}

std::string ProgramFolder() {
    char path[PATH_MAX] = {};
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "";
    std::string folder(path, static_cast<size_t>(length));
    return folder.substr(0, folder.find_last_of('/') + 1);
}

}  // namespace

SystemFacts ReadSystemFacts() {
    SystemFacts facts;
    facts.physicalBytes = PhysicalBytes();
    facts.availableBytes = AvailableBytes();
    facts.folder = ProgramFolder();
    return facts;
}
