#pragma once
// Recognising Quarv and Drovel videos by their first four bytes, also inside
// self-playing executables, which name the video's offset in a string table.
#include <string>

#include "shell/main/shell_state.h"

enum VideoKind { VIDEO_NONE = 0, VIDEO_QUARV = 1, VIDEO_DROVEL = 2, VIDEO_OLD_QUARV = 16 };

// Recognises the first name of the list; sets shell->embedded.
VideoKind RecogniseFile(Shell *shell, const std::string &nameList, bool lookIntoExecutables);
// The embedded video's offset and player switches from a string-table block.
EmbeddedVideo ParseEmbeddedVideo(const uint16_t *units, int count);

extern const char kOldQuarvFormat[];
