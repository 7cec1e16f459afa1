/*
 * Splits a line at its first blank into a word and its arguments. The word is matched without
 * regard to ASCII case against "cd" and against the fixed table of toolkit programs.
 * JobCommandLine then joins the matched file name to the toolkit folder.
 */
#include "tools/ozmbatch/job_line.h"

#include <cstring>

namespace {

struct ToolkitProgram {
    const char *word;
    const char *file;
};

// The programs the toolkit ships beside the scheduler, by the word job lines
// name them with. Drovel's programs (Drov, DrovMix, ...) are not ours.
const ToolkitProgram kToolkitPrograms[] = {
    {"Quarv", "Quarv.EXE"},
    {"QuarvMix", "QuarvMix.EXE"},
    {"QuarvConv", "QuarvConv.EXE"},
    {"Ozm2Exe", "OZM2EXE.EXE"},
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Only A to Z are folded; every other byte, including non-ASCII ones, is compared as it is.
char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The shell and users write program words in any case, as Windows file names are.
bool SameWord(const std::string &a, const char *b) {
    if (a.size() != strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return true;
}

std::string Trimmed(const std::string &text) {
    size_t first = 0, end = text.size();
    while (first < end && IsBlank(text[first])) ++first;
    while (end > first && IsBlank(text[end - 1])) --end;
    return text.substr(first, end - first);
}

std::string WithoutQuotes(const std::string &text) {
    // Quotes are removed only when they stand at both ends, so "\"C:\\Work" keeps its quote.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

}  // namespace

JobLine ParseJobLine(const std::string &line) {
    JobLine job;
    std::string text = Trimmed(line);
    if (text.empty()) return job;
    size_t wordEnd = 0;
    while (wordEnd < text.size() && !IsBlank(text[wordEnd])) ++wordEnd;
    job.word = text.substr(0, wordEnd);
    // Arguments lose their outer blanks but keep their inner spacing: "QuarvMix  a  b " gives "a
    // b".
    job.arguments = Trimmed(text.substr(wordEnd));
    if (SameWord(job.word, "cd")) {
        job.kind = JOB_CHANGE_FOLDER;
        job.folder = WithoutQuotes(job.arguments);
        return job;
    }
    // A word that matches no entry stays unknown.
    job.kind = JOB_UNKNOWN;
    for (const ToolkitProgram &program : kToolkitPrograms) {
        if (!SameWord(job.word, program.word)) continue;
        job.kind = JOB_PROGRAM;
        job.program = program.file;
    }
    return job;
}

std::string JobCommandLine(const JobLine &job, const std::string &toolkitFolder) {
    // The path is quoted so that a toolkit folder with spaces stays one argument, as in
    // "\"C:\\Tools\\Quarv.EXE\" -x".
    std::string command = "\"" + toolkitFolder + job.program + "\"";
    if (!job.arguments.empty()) command += " " + job.arguments;
    return command;
}

std::string UnknownProgramMessage(const JobLine &job) {
    return "the toolkit does not have the program \"" + job.word + "\"";
}
