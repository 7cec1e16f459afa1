/*
 * Turns the play totals into a one-line summary, with the average rate worked out as frames shown
 * over playing time.
 */
#include "tools/quarvplay/core/play_summary.h"

#include <cstdio>

double AverageFrameRate(const PlaySummary &summary) {
    // Zero playing time gives 0 rather than a division by zero. 250 frames over 10123000 µs give
    // 24.70 fps.
    if (summary.playedMicroseconds == 0) return 0;
    return static_cast<double>(summary.framesShown) * 1e6 / static_cast<double>(summary.playedMicroseconds);
}

std::string FormatPlaySummary(const PlaySummary &summary) {
    char line[200];
    snprintf(line, sizeof line, "frames shown %llu, skipped %llu, late %llu, duration %.2f s, average rate %.2f fps",
             static_cast<unsigned long long>(summary.framesShown),
             static_cast<unsigned long long>(summary.framesSkipped),
             static_cast<unsigned long long>(summary.framesLate), static_cast<double>(summary.playedMicroseconds) / 1e6,
             AverageFrameRate(summary));
    return line;
}
