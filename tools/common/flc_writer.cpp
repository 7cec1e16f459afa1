#include "tools/common/flc_writer.h"

bool StartFlc(FlcWriter *, FILE *, uint32_t, uint32_t, uint32_t, uint32_t, std::string *error) {
    *error = "FLC writing is not ready yet.";
    return false;
}
bool AddFlcFrame(FlcWriter *, const IndexedPicture &, std::string *error) {
    *error = "FLC writing is not ready yet.";
    return false;
}
bool FinishFlc(FlcWriter *, std::string *error) {
    *error = "FLC writing is not ready yet.";
    return false;
}
