#pragma once
// NameLists: blank-separated file names, names holding blanks (and all names
// of a multiple selection) in double quotes. An unquoted name runs to the end
// of the text, because the system dialog shows a single highlighted file
// without quotes, blanks included.
#include <string>

// Skips blanks and copies the next name without quotes into name (empty when no
// name is left); returns the position of the following name after its blanks,
// or null when the text ends.
const char *TakeNextName(const char *position, std::string *name);
int CountNames(const char *list, int stopAt = 2);
// Appends the name, in double quotes when it holds a blank; returns the length
// appended.
size_t QuoteIfBlank(std::string *destination, const std::string &name);
// The bare file name when the path's folder equals base, else the whole path.
std::string MakeRelative(const std::string &path, const std::string &base);
// The text after the last "." of the last component becomes the extension;
// without a "." one is appended first; an empty extension leaves a final ".".
std::string ReplaceExtension(const std::string &name, const char *extension);
// Inserts "New_" in front of the last component.
std::string InsertNewPrefix(const std::string &name);
// Copies the text leaving out every marker together with the digits after it.
std::string StripMarkedNumbers(const std::string &text, char marker);
bool IsListFileName(const char *name);  // ".lst" or ".list"
