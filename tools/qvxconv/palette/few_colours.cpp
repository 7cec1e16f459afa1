#include "tools/qvxconv/palette/few_colours.h"

#include <algorithm>

namespace {

// An open-addressed set of at most 257 colours: 1024 slots keep it sparse.
const uint32_t kSlots = 1024;
const uint32_t kEmptySlot = 0;  // stored colours carry the alpha byte 0xFF, so never 0

uint32_t SlotOf(uint32_t colour) { return (colour * 2654435761u) >> 22; }

}  // namespace

bool FewColoursOf(const Picture &picture, uint32_t limit, std::vector<uint32_t> *colours) {
    std::vector<uint32_t> slots(kSlots, kEmptySlot);
    colours->clear();
    uint32_t previous = kEmptySlot;
    for (uint32_t pixel : picture.pixels) {
        uint32_t colour = pixel | 0xFF000000u;
        if (colour == previous) continue;
        previous = colour;
        uint32_t slot = SlotOf(colour);
        while (slots[slot] != kEmptySlot && slots[slot] != colour) slot = (slot + 1) & (kSlots - 1);
        if (slots[slot] == colour) continue;
        if (colours->size() == limit) {
            colours->clear();
            return false;
        }
        slots[slot] = colour;
        colours->push_back(colour);
    }
    std::sort(colours->begin(), colours->end());
    return true;
}
