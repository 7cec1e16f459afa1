/*
 * Forms the output and temporary names of a mix, and moves a finished temporary file onto the
 * output name.
 */
#include "encoder/mix/mix_output.h"

#include <cstring>

#include "encoder/platform/platform.h"
#include "encoder/report/messages.h"
#include "encoder/report/report.h"

bool FormMixNames(const char *outputName, MixNames *names) {
    // strlen plus 4 above 255 would overflow the 256-byte temp array; e.g. a 251-character name
    // gives a 255-character temp name plus its terminator.
    if (!outputName || strlen(outputName) + 4 > 255) return false;
    strcpy(names->output, outputName);
    strcpy(names->temp, outputName);
    strcat(names->temp, ".tmp");
    return true;
}

MixPublishResult PublishMixOutput(const MixNames &names, ProgressCallback progress, void *status) {
    // OsRenameFile needs the target gone, so the old output is deleted first; only
    // OS_DELETE_FAILED stops here, and a missing output is fine.
    if (OsDeleteFile(names.output) == OS_DELETE_FAILED) {
        ReportError(progress, status, msg::kCannotOverwrite, names.output, names.temp);
        return MIX_KEPT_AS_TEMP;
    }
    if (!OsRenameFile(names.temp, names.output)) {
        ReportError(progress, status, msg::kCannotRename);
        return MIX_RENAME_FAILED;
    }
    return MIX_PUBLISHED;
}
