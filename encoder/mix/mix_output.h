// The names of a mix's output and temporary file, and moving the finished
// temporary file onto the output name.
#pragma once

#include "quarvmake.h"

struct MixNames {
    char output[256];
    char temp[256];  // output followed by ".tmp"
};

// False when the name is null or leaves no room for ".tmp" in 255 characters.
bool FormMixNames(const char *outputName, MixNames *names);

enum MixPublishResult {
    MIX_PUBLISHED,     // the result is under the output name
    MIX_KEPT_AS_TEMP,  // the old output could not be deleted; reported, the result keeps the ".tmp" name
    MIX_RENAME_FAILED  // reported; the result keeps the ".tmp" name and the old output is gone
};

// Deletes the old output (a missing one is fine) and renames the temporary
// file onto its name, reporting through progress what went wrong.
MixPublishResult PublishMixOutput(const MixNames &names, ProgressCallback progress, void *status);
