/*
 * Builds the self-playing program under OUTPUT.tmp and only then moves it onto OUTPUT; also reads
 * a whole stub into memory under a size cap. WriteAll writes the stub bytes, then streams each
 * video through Append in order, keeping a running byte count in *size. The first failure stops
 * the rest, and WriteProgram then deletes the temporary file.
 */
#include "tools/ozm2exe/program_writing.h"

#include <cerrno>
#include <cstdio>

#include "tools/common/file_failure.h"

namespace {

bool Append(FILE *from, FILE *to, uint64_t *size) {
    static char chunk[1 << 16];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, from)) > 0) {
        if (fwrite(chunk, 1, got, to) != got) return false;
        *size += got;
    }
    return !ferror(from);
}

// The failed step's sentence; the reason is asked again of the system.
std::string AppendInput(const std::string &input, FILE *to, const std::string &temp, uint64_t *size) {
    FILE *from = fopen(input.c_str(), "rb");
    if (!from) return CannotRead(input);
    bool read = Append(from, to, size);
    // Reading ferror before fclose tells a read failure from a short write, since a short write
    // leaves the input's error flag clear.
    bool failedReading = ferror(from) != 0;
    fclose(from);
    if (read) return "";
    return failedReading ? CannotRead(input) : FileFailure("cannot write", temp, ReasonCannotCreate(temp));
}

std::string WriteAll(const std::vector<uint8_t> &stub, const std::vector<std::string> &inputs, const std::string &temp,
                     uint64_t *size) {
    FILE *to = fopen(temp.c_str(), "wb");
    if (!to) return FileFailure("cannot create", temp, ReasonCannotCreate(temp));
    std::string problem;
    // *size starts at the stub's length and each appended chunk adds to it, so on success it is
    // the program's full length.
    if (fwrite(stub.data(), 1, stub.size(), to) != stub.size()) problem = FileFailure("cannot write", temp, 0);
    *size = stub.size();
    for (size_t i = 0; i < inputs.size() && problem.empty(); ++i) problem = AppendInput(inputs[i], to, temp, size);
    // fclose can still fail while flushing buffered bytes. Its failure is reported only when
    // nothing failed earlier, so the first fault's sentence wins.
    if (fclose(to) != 0 && problem.empty()) problem = FileFailure("cannot write", temp, 0);
    return problem;
}

}  // namespace

std::string WriteProgram(const std::vector<uint8_t> &stub, const std::vector<std::string> &inputs,
                         const std::string &output, uint64_t *size) {
    std::string temp = output + ".tmp";
    std::string problem = WriteAll(stub, inputs, temp, size);
    if (problem.empty()) {
        // Windows renames onto no existing file; /o has allowed replacing it.
        remove(output.c_str());
        // Cleared so that the reason given is rename's own.
        errno = 0;
        if (rename(temp.c_str(), output.c_str()) != 0) problem = FileFailure("cannot write", output, errno);
    }
    if (!problem.empty()) remove(temp.c_str());
    return problem;
}

std::string ReadWholeStub(const std::string &name, uint64_t maxBytes, std::vector<uint8_t> *bytes) {
    FILE *f = fopen(name.c_str(), "rb");
    if (!f) return CannotRead(name);
    bytes->clear();
    char chunk[1 << 16];
    size_t got;
    // The loop stops once the bytes pass maxBytes, so at most one chunk beyond the limit is read;
    // a file of exactly maxBytes is accepted.
    while (bytes->size() <= maxBytes && (got = fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes->insert(bytes->end(), chunk, chunk + got);
    bool failed = ferror(f) != 0;
    fclose(f);
    if (failed) return CannotRead(name);
    if (bytes->size() > maxBytes)
        return "the player '" + name + "' is over " + std::to_string(maxBytes >> 20) + " MB, too large for a player.";
    return "";
}
