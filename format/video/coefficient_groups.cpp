/*
 * Forwards group gathering, and the bit count derived from the groups, to the Dsp() kernel table.
 */
#include "format/video/coefficient_groups.h"

#include "dsp/dsp_kernels.h"

void GatherCoefficientGroups(const int16_t coefficients[64], CoefficientGroups *groups) {
    Dsp().gatherCoefficientGroups(coefficients, groups);
}

int CoefficientBitsFromGroups(const CoefficientGroups &groups) { return Dsp().coefficientBitsFromGroups(groups); }
