#pragma once
// Pieces of Windows file names. A name's last component starts after its last
// "\" or ":"; its extension is the text from the last "." of that component.
#include <string>

const char *LastComponent(const char *path);
// The extension with its ".", or "" when the last component has no ".".
const char *ExtensionOf(const char *name);
bool HasExtension(const char *name);
bool IsAbsolutePath(const char *path);
// The path of a name that is relative to folder (absolute names stay whole).
std::string JoinFolder(const std::string &folder, const std::string &name);
// Makes the path absolute, relative to the current folder.
std::string ExpandFileName(const std::string &path, const std::string &currentFolder);
// Keeps the flagged pieces of the path: drive, folder (with its trailing "\"),
// name and extension.
std::string GetFilePieces(const std::string &path, bool drive, bool folder, bool name, bool extension);
