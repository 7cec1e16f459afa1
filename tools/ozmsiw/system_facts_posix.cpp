#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "tools/ozmsiw/system_facts.h"

namespace {

// MemAvailable counts the caches the kernel would give up, which free
// pages alone do not; kernels before 3.14 lack it.
uint64_t AvailableBytes() {
    FILE *meminfo = fopen("/proc/meminfo", "r");
    unsigned long long kilobytes = 0;
    bool found = false;
    char line[256];
    while (meminfo && !found && fgets(line, sizeof line, meminfo))
        found = sscanf(line, "MemAvailable: %llu kB", &kilobytes) == 1;
    if (meminfo) fclose(meminfo);
    if (found) return static_cast<uint64_t>(kilobytes) << 10;
    return static_cast<uint64_t>(sysconf(_SC_AVPHYS_PAGES)) * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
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
    facts.physicalBytes = static_cast<uint64_t>(sysconf(_SC_PHYS_PAGES)) * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    facts.availableBytes = AvailableBytes();
    facts.folder = ProgramFolder();
    return facts;
}
