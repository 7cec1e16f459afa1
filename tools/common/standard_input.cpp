/*
 * Reads standard input whole, appending 64 KiB chunks to bytes until fread returns nothing.
 */
#include "tools/common/standard_input.h"

#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

bool ReadAllOfStandardInput(std::vector<uint8_t> *bytes) {
#ifdef _WIN32
    // In text mode Windows would turn CR LF into LF and stop at a Ctrl-Z byte.
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    bytes->clear();
    uint8_t chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, stdin)) > 0) bytes->insert(bytes->end(), chunk, chunk + n);
    return !ferror(stdin);
}
