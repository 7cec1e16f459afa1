#include "tools/ozmbatch/scheduler_arguments.h"

#include <vector>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Blank-separated words; a double quote starts or ends a part with blanks.
std::vector<std::string> Words(const std::string &text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i])) ++i;
        if (i == text.size()) break;
        std::string word;
        bool quoted = false;
        for (; i < text.size() && (quoted || !IsBlank(text[i])); ++i) {
            if (text[i] == '"')
                quoted = !quoted;
            else
                word += text[i];
        }
        words.push_back(word);
    }
    return words;
}

}  // namespace

SchedulerArguments ParseSchedulerArguments(const std::string &commandTail) {
    SchedulerArguments arguments;
    for (const std::string &word : Words(commandTail)) {
        if (word == "/D" || word == "/d")
            arguments.defaultList = true;
        else if (word.size() >= 2 && word[0] == '/' && word[1] == '#')
            continue;
        else if (arguments.listFile.empty())
            arguments.listFile = word;
    }
    return arguments;
}
