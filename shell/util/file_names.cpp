/*
 * Splits and joins Windows paths using two positions: the start of the last component (after the
 * last "\" or ":") and the last "." inside it. GetFilePieces adds a two-character drive prefix to
 * these and cuts the path into four adjacent pieces.
 */
#include "shell/util/file_names.h"

#include <cstring>

#include "shell/util/text.h"

const char *LastComponent(const char *path) {
    const char *last = path;
    for (const char *p = path; *p; ++p) {
        if (*p == '\\' || *p == ':') last = p + 1;
    }
    return last;
}

const char *ExtensionOf(const char *name) {
    const char *dot = strrchr(LastComponent(name), '.');
    // Without a dot the result points at the terminating zero, so it reads as "" and HasExtension
    // is false. A dot inside a folder name is ignored because the search starts at the last
    // component.
    return dot ? dot : name + strlen(name);
}

bool HasExtension(const char *name) { return *ExtensionOf(name) != 0; }

bool IsAbsolutePath(const char *path) {
    // "/" counts too so that the native test build can use its own folders.
    return path[0] == '\\' || path[0] == '/' || (path[0] && path[1] == ':');
}

std::string JoinFolder(const std::string &folder, const std::string &name) {
    // JoinFolder("C:\\a", "b.txt") gives "C:\\a\\b.txt"; an absolute name or an empty folder
    // returns the name unchanged.
    if (IsAbsolutePath(name.c_str()) || folder.empty()) return name;
    std::string path = folder;
    AddBackslash(&path);
    return path + name;
}

std::string ExpandFileName(const std::string &path, const std::string &currentFolder) {
    return JoinFolder(currentFolder, path);
}

std::string GetFilePieces(const std::string &path, bool drive, bool folder, bool name, bool extension) {
    // For "C:\\v\\clip.avi": driveEnd 2, folderEnd 5, extBegin 9, so the pieces are "C:", "\\v\\",
    // "clip" and ".avi", and they always join back to the whole path.
    size_t driveEnd = (path.size() >= 2 && path[1] == ':') ? 2 : 0;
    size_t folderEnd = static_cast<size_t>(LastComponent(path.c_str()) - path.c_str());
    if (folderEnd < driveEnd) folderEnd = driveEnd;
    size_t extBegin = static_cast<size_t>(ExtensionOf(path.c_str()) - path.c_str());
    std::string result;
    if (drive) result += path.substr(0, driveEnd);
    if (folder) result += path.substr(driveEnd, folderEnd - driveEnd);
    if (name) result += path.substr(folderEnd, extBegin - folderEnd);
    if (extension) result += path.substr(extBegin);
    return result;
}
