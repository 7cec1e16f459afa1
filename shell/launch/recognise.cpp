/*
 * Decides whether a named file is one of the two supported video kinds by its first four bytes,
 * looking for an embedded video's offset first when asked to. RecogniseFile resets and then fills
 * shell->embedded, which callers read afterwards for the offset and player switches.
 * ParseEmbeddedVideo turns a string-table block from an executable into that record.
 */
#include "shell/launch/recognise.h"

#include <cstring>

#include "shell/launch/name_list.h"
#include "shell/main/notices.h"
#include "shell/util/disk_files.h"
#include "shell/util/file_names.h"
#include "shell/util/text.h"

const char kOldQuarvFormat[] =
    "This Quarv file uses an old or beta Quarv file format - please re-Quarv the original video file.";

namespace {

constexpr int kMaxStringUnits = 1023;

bool IsExecutableName(const std::string &path) {
    const char *extension = ExtensionOf(path.c_str());
    return EqualsFolded(extension, ".exe") || EqualsFolded(extension, ".scr");
}

void ReadEmbeddedVideo(Shell *shell, const std::string &path) {
    uint16_t units[kMaxStringUnits];
    const UiPort &port = shell->port;
    // Block 2 holds strings 16 to 31, block 1 strings 0 to 15.
    int count = port.loadStringBlock(port.context, path.c_str(), 2, units, kMaxStringUnits);
    // A negative count means block 2 could not be loaded; a count of zero leaves the default
    // record in place.
    if (count < 0) count = port.loadStringBlock(port.context, path.c_str(), 1, units, kMaxStringUnits);
    if (count > 0) shell->embedded = ParseEmbeddedVideo(units, count);
}

}  // namespace

EmbeddedVideo ParseEmbeddedVideo(const uint16_t *units, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        char low = static_cast<char>(units[i] & 0xFF);
        // Only the low byte of each unit is kept, and zero bytes are dropped.
        if (low) text += low;
    }
    while (!text.empty() && text.back() == '~') text.pop_back();
    EmbeddedVideo video;
    // The first ':' followed by a digit gives the offset; for example, '/x:1024~~' gives offset
    // 1024 and switches '/x'.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != ':' || text[i + 1] < '0' || text[i + 1] > '9') continue;
        long long offset = 0;
        for (size_t d = i + 1; d < text.size() && text[d] >= '0' && text[d] <= '9'; ++d) {
            // Beyond the signed 32-bit range an offset names no video.
            if (offset <= 0x7fffffff) offset = offset * 10 + (text[d] - '0');
        }
        // -1 marks an offset beyond the range, which RecogniseFile treats as no video.
        video.offset = offset <= 0x7fffffff ? static_cast<int>(offset) : -1;
        break;
    }
    video.playerSwitches = StripMarkedNumbers(text, ':');
    LimitLength(&video.playerSwitches, 255);
    return video;
}

VideoKind RecogniseFile(Shell *shell, const std::string &nameList, bool lookIntoExecutables) {
    std::string name;
    TakeNextName(nameList.c_str(), &name);
    std::string path = JoinFolder(shell->settings.currentFolder, name);
    // The record is reset before each recognition, so an earlier executable's offset is never
    // applied to this file.
    shell->embedded = EmbeddedVideo();
    if (lookIntoExecutables && IsExecutableName(path)) ReadEmbeddedVideo(shell, path);
    char magic[4];
    // No name, a negative offset, or a file too short to give four bytes all count as no video.
    if (name.empty() || shell->embedded.offset < 0 || ReadBytesAt(path, shell->embedded.offset, magic, 4) < 4) {
        return VIDEO_NONE;
    }
    if (memcmp(magic, "QVX", 3) == 0) {
        // 'QVX' followed by 'f' to 'i' is the current format. Any other fourth byte shows the
        // old-format error and returns VIDEO_OLD_QUARV.
        if (magic[3] >= 'f' && magic[3] <= 'i') return VIDEO_QUARV;
        ShowError(*shell, kOldQuarvFormat);
        return VIDEO_OLD_QUARV;
    }
    if (memcmp(magic, "DRL2", 4) == 0 || memcmp(magic, "DRL4", 4) == 0) return VIDEO_DROVEL;
    return VIDEO_NONE;
}
