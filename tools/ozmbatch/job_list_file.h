// The scheduler's list files (.olst): text, one job line a line, each ended
// by CR LF, the lines exactly as the shell sent them.
#pragma once

#include <string>
#include <vector>

// The lines of a list file's text. Lines ended by a bare LF (a list edited
// by hand) are read too; blank lines are dropped.
std::vector<std::string> JobListLines(const std::string &text);
std::string JobListText(const std::vector<std::string> &lines);

// False with the system's reason in *why when the file cannot be read or written.
bool LoadJobList(const std::string &path, std::vector<std::string> *lines, std::string *why);
bool SaveJobList(const std::string &path, const std::vector<std::string> &lines, std::string *why);
