/*
 * Stores a speed level on the encoder instance, clamped to 0 .. QUARVMAKE_FASTEST_SPEED, and
 * returns the stored level, or -1 for a null instance.
 */
#include "encoder/driver/encoder_instance.h"
#include "encoder/video/analysis/speed_choices.h"
#include "quarvmake.h"

static_assert(QUARVMAKE_FASTEST_SPEED == kSpeedLevels - 1, "the header names the table's fastest level");

extern "C" QUARV_API int32_t QUARV_CALL QuarvMakeSetSpeed(EncoderInstance *e, int32_t level) {
    if (!e) return -1;
    if (level < 0) level = 0;
    if (level > QUARVMAKE_FASTEST_SPEED) level = QUARVMAKE_FASTEST_SPEED;
    e->speedLevel = level;
    return level;
}
