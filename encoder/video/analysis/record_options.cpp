/*
 * Copies option lists between Candidate arrays and a BlockRecord's parallel option arrays:
 * StoreOptions adds the block-type cost to every stored cost, and LoadOptions hands costs back
 * unchanged.
 */
#include "encoder/video/analysis/record_options.h"

void StoreOptions(const Candidate *list, int n, int32_t typeCost, BlockRecord *record) {
    record->optionCount = static_cast<int8_t>(n);
    for (int i = 0; i < n; ++i) {
        record->optionType[i] = list[i].type;
        record->optionParam[i] = list[i].param;
        record->optionCost[i] = typeCost + list[i].cost;
        record->optionError[i] = list[i].error;
    }
}

int LoadOptions(const BlockRecord &record, Candidate *list) {
    const int n = record.optionCount;
    for (int i = 0; i < n; ++i) {
        // The fields go in Candidate's aggregate order: cost, error, param, type.
        list[i] = Candidate{record.optionCost[i], record.optionError[i], record.optionParam[i], record.optionType[i]};
    }
    return n;
}
