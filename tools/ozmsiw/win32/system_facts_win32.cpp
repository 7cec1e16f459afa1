/*
 * Fills SystemFacts from Windows: installed and available physical memory, both left at 0 when the
 * query fails, and the running program's folder.
 */
#include <windows.h>

#include "tools/ozmsiw/system_facts.h"

SystemFacts ReadSystemFacts() {
    SystemFacts facts;
    MEMORYSTATUSEX memory = {};
    memory.dwLength = sizeof memory;
    if (GlobalMemoryStatusEx(&memory)) {
        facts.physicalBytes = memory.ullTotalPhys;
        facts.availableBytes = memory.ullAvailPhys;
    }
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string program = path;
    // With no separator, find_last_of gives npos, and npos + 1 wraps to 0, so the folder becomes
    // empty.
    facts.folder = program.substr(0, program.find_last_of("\\/") + 1);
    return facts;
}
