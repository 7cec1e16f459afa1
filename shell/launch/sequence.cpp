/*
 * Detects numbered file sequences around a chosen name and, once the user agrees, replaces the
 * name with a sequence pattern. The pattern is the name with '?' for the counter digits, then '*',
 * then the first and last numbers joined by '-'. FindSequence counts across every digit of the
 * name and tries fewer digits when no neighbour exists. FindSequenceInList varies only the first
 * digit run at its fixed width, and marks the neighbours it finds in a NameList so that
 * AskSequenceInList can blank them out. Both searches probe the disk relative to the current
 * folder under a wait cursor.
 */
#include "shell/launch/sequence.h"

#include <vector>

#include "shell/launch/name_list.h"
#include "shell/util/disk_files.h"
#include "shell/util/file_names.h"
#include "shell/util/text.h"

namespace {

// Counters of more digits would overflow: 19 for the unsigned 64-bit single
// search, 9 for the signed 32-bit list search.
constexpr int kMaxSingleDigits = 19;
constexpr int kMaxListDigits = 9;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool Exists(const Shell &shell, const std::string &name) {
    return FileExists(JoinFolder(shell.settings.currentFolder, name));
}

// The wait cursor shows for the object's lifetime, so it is removed on every return from the
// searches.
struct WaitCursor {
    const Shell &shell;
    explicit WaitCursor(const Shell &s) : shell(s) { shell.port.showWaitCursor(shell.port.context, true); }
    ~WaitCursor() { shell.port.showWaitCursor(shell.port.context, false); }
};

// Gives the first k digits of the name as "?" and their value.
std::string MakeTemplate(const std::string &name, int k, uint64_t *number, std::vector<size_t> *positions) {
    std::string templ = name;
    *number = 0;
    positions->clear();
    for (size_t i = 0; i < templ.size() && static_cast<int>(positions->size()) < k; ++i) {
        if (!IsDigit(templ[i])) continue;
        *number = *number * 10 + static_cast<uint64_t>(templ[i] - '0');
        templ[i] = '?';
        positions->push_back(i);
    }
    return templ;
}

// Gives back the higher placeholders when first and last share their leading digits.
void ShortenPlaceholders(const std::string &name, const std::vector<size_t> &positions, std::string *templ,
                         uint64_t *first, uint64_t *last) {
    uint64_t divisor = 10;
    for (size_t p = positions.size(); p-- > 0; divisor *= 10) {
        if (*first / divisor != *last / divisor) continue;
        for (size_t left = 0; left < p; ++left) (*templ)[positions[left]] = name[positions[left]];
        *first -= (*first / divisor) * divisor;
        *last -= (*last / divisor) * divisor;
        return;
    }
}

std::string SequenceQuestion(const std::string &name, long long first, long long last) {
    return Format(
        "File, \"%s\", appears to be part of a sequence of files (%lli to %lli).\n"
        "Do you want to treat the sequence as a single animation?",
        name.c_str(), first, last);
}

bool UserAgrees(const Shell &shell, const std::string &name, const SequenceRun &run) {
    std::string question = SequenceQuestion(name, run.first, run.last);
    return shell.port.messageBox(shell.port.context, shell.mainDialog, question.c_str(), "Treat as sequence?",
                                 BOX_YES_NO | BOX_ICON_QUESTION) == ANSWER_YES;
}

// A name starts at the start of the text, after a blank or after an opening quote, and ends in the
// same way, so a match inside a longer name is skipped.
bool IsNameStart(const std::string &list, size_t at) { return at == 0 || IsBlank(list[at - 1]) || list[at - 1] == '"'; }

bool IsNameEnd(const std::string &list, size_t at) { return at == list.size() || IsBlank(list[at]) || list[at] == '"'; }

// Marks the first occurrence of the candidate as a whole name of the list.
void MarkInList(std::string *list, const std::string &candidate) {
    for (size_t at = list->find(candidate); at != std::string::npos; at = list->find(candidate, at + 1)) {
        if (IsNameStart(*list, at) && IsNameEnd(*list, at + candidate.size())) {
            // The mark goes in front of the name, after any opening quote, so TakeNextName returns
            // it as the name's first character.
            list->insert(at, 1, kSequenceMark);
            return;
        }
    }
}

// Blanks out every marked name, up to the next name; a marked last name ends the list.
void BlankMarkedNames(std::string *list) {
    std::string name;
    // Edits only overwrite or shrink the text, so base and p stay valid during the walk.
    const char *base = list->c_str();
    for (const char *p = base; p;) {
        size_t begin = static_cast<size_t>(p - base);
        while (begin < list->size() && IsBlank((*list)[begin])) ++begin;
        const char *next = TakeNextName(p, &name);
        if (!name.empty() && name[0] == kSequenceMark) {
            if (!next) {
                // The last name has no following name to stop at, so the text is cut where the
                // marked name begins.
                list->resize(begin);
                return;
            }
            size_t end = static_cast<size_t>(next - base);
            // The name, its quotes and its following blanks all become blanks.
            for (size_t i = begin; i < end; ++i) (*list)[i] = ' ';
        }
        p = next;
    }
}

}  // namespace

std::string FillPlaceholders(const std::string &templ, uint64_t number) {
    size_t firstMark = templ.find('?');
    if (firstMark == std::string::npos) return templ;
    size_t lastMark = templ.rfind('?');
    std::string digits = std::to_string(number);
    std::string result = templ;
    size_t d = digits.size();
    for (size_t i = lastMark + 1; i-- > firstMark;) {
        if (result[i] != '?') continue;
        result[i] = d > 0 ? digits[--d] : '0';
    }
    if (d > 0) result.insert(firstMark, digits.substr(0, d));
    return result;
}

bool FindSequence(const Shell &shell, const std::string &name, SequenceRun *run) {
    WaitCursor wait(shell);
    int digitCount = 0;
    for (char c : name) digitCount += IsDigit(c) ? 1 : 0;
    std::vector<size_t> positions;
    // The longest counter is tried first; when a digit count has no existing neighbour, the search
    // falls back to fewer digits, still taken from the left.
    for (int k = digitCount; k >= 1; --k) {
        if (k > kMaxSingleDigits) continue;
        uint64_t number;
        std::string templ = MakeTemplate(name, k, &number, &positions);
        // The searches stop at 0 and at the type's largest value, so the counter never wraps.
        uint64_t first = number, last = number;
        while (first > 0 && Exists(shell, FillPlaceholders(templ, first - 1))) --first;
        while (last < UINT64_MAX && Exists(shell, FillPlaceholders(templ, last + 1))) ++last;
        // A lone file is not a sequence.
        if (first == last) continue;
        ShortenPlaceholders(name, positions, &templ, &first, &last);
        run->first = static_cast<long long>(first);
        run->last = static_cast<long long>(last);
        run->pattern = Format("%s*%llu-%llu", templ.c_str(), static_cast<unsigned long long>(first),
                              static_cast<unsigned long long>(last));
        return true;
    }
    return false;
}

bool FindSequenceInList(const Shell &shell, const std::string &name, std::string *remaining, SequenceRun *run) {
    WaitCursor wait(shell);
    // Only the first digit run counts; for example, 'shot007b.tga' gives prefix 'shot', width 3,
    // number 7 and suffix 'b.tga'.
    size_t begin = 0;
    while (begin < name.size() && !IsDigit(name[begin])) ++begin;
    if (begin == name.size()) return false;
    size_t end = begin;
    while (end < name.size() && IsDigit(name[end])) ++end;
    int width = static_cast<int>(end - begin);
    if (width > kMaxListDigits) return false;
    std::string prefix = name.substr(0, begin), suffix = name.substr(end);
    int number = std::stoi(name.substr(begin, end - begin));
    auto candidate = [&](int n) {
        // Candidates keep the run's width with leading zeros, so 'shot006b.tga' is probed next;
        // each candidate is marked in remaining before the disk check.
        std::string candidateName = Format("%s%0*i%s", prefix.c_str(), width, n, suffix.c_str());
        if (remaining) MarkInList(remaining, candidateName);
        return Exists(shell, candidateName);
    };
    int first = number, last = number;
    while (first > 0 && candidate(first - 1)) --first;
    while (last < 0x7fffffff && candidate(last + 1)) ++last;
    if (first == last) return false;
    run->first = first;
    run->last = last;
    run->pattern = Format("%s%s%s*%i-%i", prefix.c_str(), std::string(static_cast<size_t>(width), '?').c_str(),
                          suffix.c_str(), first, last);
    return true;
}

void AskSequence(const Shell &shell, std::string *name) {
    SequenceRun run;
    // The name changes only when a run exists and the user answers Yes.
    if (FindSequence(shell, *name, &run) && UserAgrees(shell, *name, run)) *name = run.pattern;
}

void AskSequenceInList(const Shell &shell, std::string *name, std::string *remaining) {
    SequenceRun run;
    if (!FindSequenceInList(shell, *name, remaining, &run) || !UserAgrees(shell, *name, run)) return;
    *name = run.pattern;
    // The marked neighbours are blanked only after a Yes, so the pattern now stands for them in
    // the list.
    if (remaining) BlankMarkedNames(remaining);
}
