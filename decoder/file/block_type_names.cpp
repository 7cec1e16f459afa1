// Names of the block types for analysis legends and reports.
#include "format/video/block_types.h"
#include "quarvdec.h"

// The public QVXD_BLOCK_ values must equal the bit stream's codes, so a type read from a decoded
// block map can index kBlockTypeNames directly; a mismatch stops the build.
static_assert(QVXD_BLOCK_SKIP == BLOCK_SKIP && QVXD_BLOCK_SCALED == BLOCK_SCALED && QVXD_BLOCK_MOTION == BLOCK_MOTION &&
                  QVXD_BLOCK_RUN == BLOCK_RUN && QVXD_BLOCK_RESIDUE == BLOCK_RESIDUE &&
                  QVXD_BLOCK_INTRA == BLOCK_INTRA && QVXD_BLOCK_FILL == BLOCK_FILL && QVXD_BLOCK_INTER == BLOCK_INTER &&
                  QVXD_BLOCK_PATTERN == BLOCK_PATTERN && QVXD_BLOCK_RAW == BLOCK_RAW &&
                  QVXD_BLOCK_TYPES == kBlockTypeCount,
              "the public block types are the bit stream's");

namespace {
const char *const kBlockTypeNames[QVXD_BLOCK_TYPES] = {
    "skip", "scaled", "motion", "run", "residue", "intra", "fill", "inter", "pattern", "raw",
};
}  // namespace

const char *QvxBlockTypeName(int type) {
    // Negative or too large types get "unknown" rather than reading past the table.
    return type >= 0 && type < QVXD_BLOCK_TYPES ? kBlockTypeNames[type] : "unknown";
}
