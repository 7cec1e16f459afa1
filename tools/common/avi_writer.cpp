#include "tools/common/avi_writer.h"

bool StartAvi(AviWriter *, FILE *, const AviWriterSettings &, std::string *error) {
    *error = "AVI writing is not ready yet.";
    return false;
}
bool AddAviFrame(AviWriter *, const Picture *, const IndexedPicture *, const uint8_t *, size_t, std::string *error) {
    *error = "AVI writing is not ready yet.";
    return false;
}
bool FinishAvi(AviWriter *, std::string *error) {
    *error = "AVI writing is not ready yet.";
    return false;
}
