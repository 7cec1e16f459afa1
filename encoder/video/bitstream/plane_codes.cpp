/*
 * Builds each of the plane's code tables from its statistics in the fixed payload order, writing
 * each header as it is chosen and filling the matching PlaneCodes member.
 */
#include "encoder/video/bitstream/plane_codes.h"

#include "encoder/video/bitstream/code_table_choice.h"

void WritePlaneCodeTables(const StreamStatistics &statistics, BitWriter *writer, PlaneCodes *codes) {
    ChooseCodeTable(statistics.blockTypes, writer, &codes->blockTypes);
    ChooseCodeTable(statistics.subBlockTypes, writer, &codes->subBlockTypes);
    for (int context = 0; context < kColorContexts; ++context) {
        ChooseCodeTable(statistics.colorHigh[context], writer, &codes->colorHigh[context]);
    }
    ChooseCodeTable(statistics.colorLow, writer, &codes->colorLow);
    ChooseCodeTable(statistics.patterns, writer, &codes->patterns);
    ChooseCodeTable(statistics.xOffsets, writer, &codes->xOffsets);
    ChooseCodeTable(statistics.yOffsets, writer, &codes->yOffsets);
    ChooseCodeTable(statistics.runs, writer, &codes->runs);
    // Reset here, so the plane's first PutColor codes its high nibble with colorHigh[0].
    codes->colorContext = 0;
}
