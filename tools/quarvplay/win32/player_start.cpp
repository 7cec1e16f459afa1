#include "tools/quarvplay/win32/player_start.h"

#include <cstdio>

#include "tools/common/container_file.h"
#include "tools/common/tool_window.h"

namespace {

// A Quarv video's size in bytes at offset, or 0 when no header is there.
uint64_t VideoSizeAt(FILE *file, uint64_t offset) {
    ContainerFile at{file, offset};
    ContainerBytes bytes;
    ContainerHeader header;
    if (!ContainerBytesOfFile(&at, &bytes) || ReadContainerHeader(bytes, &header) != CONTAINER_OK) return 0;
    uint64_t size = uint64_t{header.sizeMinus8} + 8;
    return size <= bytes.size ? size : 0;
}

std::vector<std::string> Joined(std::vector<std::string> first, const std::vector<std::string> &then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// The words with the quick-play switches added when they ask for them.
std::vector<std::string> WithQuickPlay(const PlayerStartInput &input, const std::vector<std::string> &words) {
    PlayCommand probe;
    ParsePlayCommandLine(words, &probe);
    if (!probe.switches.quickPlay) return words;
    return Joined(words, SplitSwitchText(input.quickPlaySwitches));
}

// The shell writes its window as a signed number (/#-N for a handle with the
// top bit set), which the report takes (tool_window.h); the switch parser
// would refuse the sign, and the play needs nothing of the window.
std::vector<std::string> WithoutToolWindow(const std::vector<std::string> &words) {
    std::vector<std::string> kept;
    for (const std::string &word : words) {
        uintptr_t window;
        if (!ParseToolWindowSwitch(word, &window)) kept.push_back(word);
    }
    return kept;
}

PlayerStartKind Parsed(const std::vector<std::string> &words, PlayCommand *command, std::string *problem) {
    *command = PlayCommand{};
    *problem = ParsePlayCommandLine(words, command);
    return problem->empty() ? START_PLAY : START_REFUSED;
}

}  // namespace

std::vector<std::string> SplitSwitchText(const std::string &text) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, any = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (any) words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any) words.push_back(word);
    return words;
}

std::vector<PlayFile> EmbeddedVideos(const std::string &path, uint64_t firstOffset) {
    std::vector<PlayFile> videos;
    FILE *file = fopen(path.c_str(), "rb");
    if (!file) return videos;
    uint64_t offset = firstOffset, size;
    while ((size = VideoSizeAt(file, offset)) != 0) {
        videos.push_back(PlayFile{path, offset});
        offset += size;
    }
    fclose(file);
    return videos;
}

PlayerStartKind ResolvePlayerStart(const PlayerStartInput &input, PlayCommand *command, std::string *problem) {
    const std::vector<std::string> given = WithoutToolWindow(input.words);
    std::vector<std::string> words = WithQuickPlay(input, given);
    PlayerStartKind kind = Parsed(words, command, problem);
    if (command->help || command->version || !command->files.empty()) return kind;
    // A fault other than the missing file is the command's own.
    PlayCommand withFile;
    if (!ParsePlayCommandLine(Joined(words, {"|0"}), &withFile).empty()) return kind;
    if (input.embedded.offset <= 0) return START_USAGE;
    // The embedded switches come first, so that the command line's win.
    std::vector<PlayFile> videos = EmbeddedVideos(input.ownPath, static_cast<uint64_t>(input.embedded.offset));
    if (videos.empty()) videos.push_back(PlayFile{input.ownPath, static_cast<uint64_t>(input.embedded.offset)});
    words = WithQuickPlay(input, Joined(SplitSwitchText(input.embedded.switches), given));
    kind = Parsed(Joined(words, {"|0"}), command, problem);
    command->files = videos;
    return kind;
}
