/*
 * Parses and builds NameLists and derives related file names. TakeNextName is the parser
 * everything else builds on: CountNames repeats it, and callers loop on its returned pointer until
 * it is null.
 */
#include "shell/launch/name_list.h"

#include "shell/util/file_names.h"
#include "shell/util/text.h"

const char *TakeNextName(const char *position, std::string *name) {
    name->clear();
    const char *p = position;
    while (IsBlank(*p)) ++p;
    // A quoted name ends at the closing quote, or at the end of the text when that quote is
    // missing.
    if (*p == '"') {
        const char *begin = ++p;
        while (*p && *p != '"') ++p;
        name->assign(begin, p);
        if (*p == '"') ++p;
    } else {
        const char *begin = p;
        while (*p) ++p;
        const char *end = p;
        // Trailing blanks are never part of a Windows file name.
        while (end > begin && IsBlank(end[-1])) --end;
        name->assign(begin, end);
    }
    while (IsBlank(*p)) ++p;
    // For example, ' "a b" c ' yields 'a b' and a pointer to 'c'; the next call yields 'c' and
    // null.
    return *p ? p : nullptr;
}

int CountNames(const char *list, int stopAt) {
    int count = 0;
    std::string name;
    for (const char *p = list; p && count < stopAt;) {
        p = TakeNextName(p, &name);
        // An empty name means only blanks or an empty quoted name remained, so counting stops
        // there.
        if (name.empty()) break;
        ++count;
    }
    return count;
}

size_t QuoteIfBlank(std::string *destination, const std::string &name) {
    size_t before = destination->size();
    // Only the space character triggers quoting.
    if (name.find(' ') != std::string::npos) {
        *destination += "\"" + name + "\"";
    } else {
        *destination += name;
    }
    return destination->size() - before;
}

std::string MakeRelative(const std::string &path, const std::string &base) {
    const char *last = LastComponent(path.c_str());
    std::string folder = path.substr(0, static_cast<size_t>(last - path.c_str()));
    std::string baseFolder = base;
    AddBackslash(&baseFolder);
    // The folder part ends in its separator, so base is compared both with and without a trailing
    // backslash; for example, 'C:\v\a.qvx' against 'C:\v' gives 'a.qvx'.
    if (EqualsFolded(folder.c_str(), baseFolder.c_str()) || EqualsFolded(folder.c_str(), base.c_str())) {
        return last;
    }
    return path;
}

std::string ReplaceExtension(const std::string &name, const char *extension) {
    size_t cut = static_cast<size_t>(ExtensionOf(name.c_str()) - name.c_str());
    // For example, 'clip.avi' with 'qvx' gives 'clip.qvx'.
    return name.substr(0, cut) + "." + extension;
}

std::string InsertNewPrefix(const std::string &name) {
    size_t at = static_cast<size_t>(LastComponent(name.c_str()) - name.c_str());
    return name.substr(0, at) + "New_" + name.substr(at);
}

std::string StripMarkedNumbers(const std::string &text, char marker) {
    std::string result;
    // The marker itself is dropped even when no digit follows it; 'a:12b:c' with ':' gives 'abc'.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != marker) {
            result += text[i];
            continue;
        }
        while (i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9') ++i;
    }
    return result;
}

bool IsListFileName(const char *name) {
    const char *extension = ExtensionOf(name);
    return EqualsFolded(extension, ".lst") || EqualsFolded(extension, ".list");
}
