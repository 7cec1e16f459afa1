// What qvxinfo prints about a Quarv file, as text, with the sizes of its
// frames for the chart: one description for qvxinfo and OzmInfo alike.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "quarvdec.h"

struct FrameRecordSize {
    uint32_t bytes = 0;  // the whole record, audio included; 0 when absent
    bool key = false;
    bool present = false;
};

struct FileDescription {
    std::string text;
    std::vector<FrameRecordSize> frames;  // one per frame the header promises
    QvxInfo info{};
    int damage = QVXD_OK;  // the first damage status met in the records
};

// listEachFrame adds the line per frame (qvxinfo without --summary).
FileDescription DescribeQuarvFile(QvxDecoder *decoder, const char *name, bool listEachFrame);
