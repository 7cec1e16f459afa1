// Sending texts through the caller's ProgressCallback.
#pragma once

#include "quarvmake.h"

// Does nothing without a callback. Returns the callback's answer (0 without one).
int Report(ProgressCallback progress, int code, void *status, const char *text);
// format takes up to two %s arguments (file names).
void ReportError(ProgressCallback progress, void *status, const char *format, const char *a = nullptr,
                 const char *b = nullptr);
