/*
 * Formats ProgressFigures into one status line, showing "-" where no frame is done yet or no time
 * has passed.
 */
#include "tools/quarv/progress_line.h"

#include <cstdio>

std::string ProgressLine(const ProgressFigures &p) {
    char fps[32] = "- fps", rate[48] = "- bytes/s", left[32] = "- left";
    if (p.done > 0 && p.elapsedMs > 0) {
        double framesPerSecond = p.done * 1000.0 / p.elapsedMs;
        snprintf(fps, sizeof fps, "%.1f fps", framesPerSecond);
        // Example: 13 of 60 done in 530 ms gives 24.5 fps, and 47/24.53 + 0.5 truncates to 2 s,
        // shown as "0:02 left".
        uint32_t seconds = static_cast<uint32_t>((p.total - p.done) / framesPerSecond + 0.5);
        snprintf(left, sizeof left, "%u:%02u left", seconds / 60, seconds % 60);
    }
    if (p.done > 0) {
        double bytesPerSecond =
            static_cast<double>(p.outputBytes) * p.rateNum / (static_cast<double>(p.done) * p.rateDen);
        snprintf(rate, sizeof rate, "%.0f bytes/s", bytesPerSecond);
    }
    char line[160];
    // Shows the frame being worked on, done + 1, until all are done, then the total.
    snprintf(line, sizeof line, "frame %u of %u, %s, %s, %s", p.done + (p.done < p.total ? 1 : 0), p.total, fps, rate,
             left);
    return line;
}
