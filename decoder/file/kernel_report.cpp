// The kernels' instruction sets for reports of the machine: made once, as
// the level is chosen once per process.
#include <string>

#include "dsp/dsp_kernel_levels.h"
#include "quarvdec.h"

namespace {

std::string MakeKernelReport() {
    DspKernelLevel levels[kDspKernelCount];
    FindDspKernelLevels(ChosenDspLevel(), levels);
    std::string report;
    for (const DspKernelLevel &kernel : levels) {
        report += kernel.member;
        report += ' ';
        report += DspLevelName(kernel.level);
        report += '\n';
    }
    return report;
}

}  // namespace

const char *QvxKernelReport(void) {
    static const std::string report = MakeKernelReport();
    return report.c_str();
}
