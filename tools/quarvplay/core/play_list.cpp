/*
 * Advances through the file list; past the last file it wraps to file 0 and counts a new pass.
 */
#include "tools/quarvplay/core/play_list.h"

bool NextInPlayList(const PlayCommand &command, PlayListPlace *place) {
    if (++place->file < command.files.size()) return true;
    place->file = 0;
    ++place->pass;
    const PlaySwitches &s = command.switches;
    return s.loopForever || place->pass < s.loops;
}
