#include "encoder/report/report.h"

#include <cstdio>

int Report(ProgressCallback progress, int code, void *status, const char *text) {
    return progress ? progress(code, status, text) : 0;
}

void ReportError(ProgressCallback progress, void *status, const char *format, const char *a, const char *b) {
    if (!progress) return;
    if (!a) {
        progress(MSG_ERROR, status, format);
        return;
    }
    char text[1024];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"  // formats come from the message list only  // two names of at
                                                      // most 255 bytes and the longest message fit
    snprintf(text, sizeof text, format, a, b ? b : "");
#pragma GCC diagnostic pop
    progress(MSG_ERROR, status, text);
}
