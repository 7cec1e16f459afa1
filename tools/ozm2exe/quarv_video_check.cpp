/*
 * Checks that a file can be appended to a self-playing program. The file is read through the
 * container reader, its header and fixed part are validated, and the header's size field plus 8
 * must equal the file's length. Each refusal becomes a sentence naming the file.
 */
#include "tools/ozm2exe/quarv_video_check.h"

#include <cstdio>

#include "tools/common/container_file.h"
#include "tools/common/file_failure.h"

namespace {

std::string HeaderProblem(const std::string &name, ContainerStatus status) {
    const std::string quoted = "'" + name + "'";
    switch (status) {
    case CONTAINER_OK: return "";
    case CONTAINER_UNKNOWN_REVISION:
        return quoted + " is a Quarv file of a revision the player does not know (it plays QVXf to QVXi).";
    case CONTAINER_CUT_HEADER:
    case CONTAINER_CUT_FIXED_PART:
    case CONTAINER_FRAMES_OVER_CAPACITY: return quoted + " is a damaged Quarv file (see qvxinfo --check).";
    case CONTAINER_UNREADABLE: return CannotRead(name);
    // Any status not listed above is taken to mean the file is not a Quarv file at all.
    default: return quoted + " is not a Quarv video (.qvx); only Quarv videos can be compiled.";
    }
}

std::string CheckedHeader(const std::string &name, const ContainerBytes &bytes, uint64_t *size) {
    ContainerHeader header;
    ContainerStatus status = ReadContainerHeader(bytes, &header);
    if (status == CONTAINER_OK) status = CheckContainerFixedPart(header, bytes.size);
    if (status != CONTAINER_OK) return HeaderProblem(name, status);
    // Computed in 64 bits, so adding 8 cannot wrap. A field of 1000 must go with a file of 1008
    // bytes.
    uint64_t declared = uint64_t{header.sizeMinus8} + 8;
    if (declared != bytes.size)
        return "'" + name + "' holds " + std::to_string(bytes.size) + " bytes but its header says " +
               std::to_string(declared) + ", so the player could not find a video after it (see qvxinfo --check).";
    *size = bytes.size;
    return "";
}

}  // namespace

std::string QuarvVideoProblem(const std::string &name, uint64_t *size) {
    ContainerFile file{fopen(name.c_str(), "rb"), 0};
    if (!file.file) return CannotRead(name);
    ContainerBytes bytes;
    std::string problem = ContainerBytesOfFile(&file, &bytes) ? CheckedHeader(name, bytes, size) : CannotRead(name);
    // Once the file has opened, it is closed on every path, whatever the check found.
    fclose(file.file);
    return problem;
}
