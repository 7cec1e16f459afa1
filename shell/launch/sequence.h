#pragma once
// Numbered files (frame0001.bmp, frame0002.bmp, ...) offered as one animation,
// written as a sequence pattern: frame00??.bmp*1-12.
#include <cstdint>
#include <string>

#include "shell/main/shell_state.h"

// Marks a name of the remaining list that belongs to a found run.
constexpr char kSequenceMark = '\xFF';

struct SequenceRun {
    std::string pattern;  // template "*" first "-" last
    long long first = 0, last = 0;
};

// Writes the number into the template's run of "?": the units digit replaces
// the rightmost "?", left-over placeholders take "0", and surplus leading
// digits are inserted at the leftmost placeholder.
std::string FillPlaceholders(const std::string &templ, uint64_t number);
// The single-file search: all digits of the name as one counter, then fewer.
bool FindSequence(const Shell &shell, const std::string &name, SequenceRun *run);
// The list search: the first run of digits only; names of the run that appear in
// the remaining list are marked.
bool FindSequenceInList(const Shell &shell, const std::string &name, std::string *remaining, SequenceRun *run);
// Offer the run to the user; Yes replaces the name by the pattern.
void AskSequence(const Shell &shell, std::string *name);
// The same for a name of a list; Yes also blanks the marked names out of the
// remaining list.
void AskSequenceInList(const Shell &shell, std::string *name, std::string *remaining);
