// One frame as the analyser shows it: its picture, the block types its
// planes were coded with, and its size among the file's frames. A copy
// owned by the record, so that it outlives the decoder's next frame.
#pragma once

#include <cstdint>
#include <vector>

#include "quarvdec.h"

struct PlaneBlockTypes {
    bool present = false;  // false for a plane the file does not have
    uint32_t columns = 0, rows = 0;
    std::vector<uint8_t> types;  // rows of columns bytes, QVXD_BLOCK_...
    std::vector<QvxBlockArea> areas;
};

struct AnalysedFrame {
    uint32_t frame = 0;  // from 0
    uint32_t frameCount = 0;
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> bgra;  // width x height pixels, top row first, as QvxPictureToBgra writes them
    PlaneBlockTypes planes[4];  // indexed by QVXD_PLANE_...
    uint32_t bytes = 0;         // the frame's record, audio included
    bool key = false;
    double budgetBytes = 0;     // the file's average record
    uint32_t largestField = 0;  // the header's largest-frame field
};

// The copy of a plane's map as the decoder hands it out.
PlaneBlockTypes CopyPlaneBlocks(const QvxPlaneBlocks &plane);
