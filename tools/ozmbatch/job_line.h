// One line of a batch queue, as the shell's options dialogs send them: either
// "cd FOLDER", which sets the folder of the jobs below it, or a program word
// followed by that program's arguments.
#pragma once

#include <string>

enum JobKind {
    JOB_CHANGE_FOLDER,  // "cd FOLDER"
    JOB_PROGRAM,        // one of the toolkit's programs with its arguments
    JOB_UNKNOWN,        // a program word the toolkit has no program for
    JOB_EMPTY,          // nothing but blanks
};

struct JobLine {
    JobKind kind = JOB_EMPTY;
    std::string word;       // the program word as written ("Quarv", "Drov"), or "cd"
    std::string program;    // the program's file in the toolkit's folder ("Quarv.EXE")
    std::string arguments;  // the rest of the line, as written
    std::string folder;     // for "cd": the folder, surrounding double quotes dropped
};

JobLine ParseJobLine(const std::string &line);
// The command line that starts a program job from the toolkit's folder
// (ending in a separator): the quoted program path, then the arguments.
std::string JobCommandLine(const JobLine &job, const std::string &toolkitFolder);
// Why a job of an unknown program cannot run, naming the program.
std::string UnknownProgramMessage(const JobLine &job);
