// The golden encodes on a Windows build: every case of the shared table is
// encoded into the working folder and its hash compared with the pinned
// value, so the Windows C runtime's maths is held to the same bytes as the
// native build's.
#include <cinttypes>
#include <cstdio>
#include <string>

#include "tests/system/golden/golden_cases.h"

int main() {
    int failures = 0;
    for (const GoldenCase &g : kGoldenCases) {
        std::string path = std::string("golden_") + g.name + ".qvx";
        std::vector<uint8_t> bytes = EncodeGoldenCase(g, path.c_str());
        uint64_t hash = bytes.empty() ? 0 : Fnv1a64(bytes);
        bool same = !bytes.empty() && hash == g.hash;
        printf("%-30s %s  0x%016" PRIx64 " (pinned 0x%016" PRIx64 ")\n", g.name, same ? "same" : "DIFFERS", hash,
               g.hash);
        if (!same) ++failures;
        if (same) remove(path.c_str());
    }
    printf("%d of %d cases differ\n", failures, static_cast<int>(sizeof kGoldenCases / sizeof kGoldenCases[0]));
    return failures ? 1 : 0;
}
