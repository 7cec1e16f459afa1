/*
 * Instantiates the shared bounded row search with the plain row-sum bound and bounded SAD kernels.
 */
#include "dsp/motion_row_search.h"

#include "dsp/block_sad.h"
#include "dsp/bounded_motion_row.h"
#include "dsp/row_sum_bound.h"

int SearchMotionRowPlain(const MotionRow &row, uint32_t *bestSad) {
    return SearchMotionRowBounded<RowSumBoundsPlain, Sad8x8BoundedPlain>(row, bestSad);
}
