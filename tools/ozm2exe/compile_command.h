// The video compiler's command line as the tool shell writes it:
//   OZM2EXE.EXE "<stub>.exe" "<output>" "<player switches>" [/o] /#N <inputs>
// The first three words are taken by place, whatever they start with (the
// player switches start with "/"); after them come the switches and the
// names of the videos.
#pragma once

#include <string>
#include <vector>

extern const char kCompileUsage[];

struct CompileCommand {
    std::string stub;            // the player the videos are appended to
    std::string output;          // the .exe (or .scr) to make
    std::string playerSwitches;  // what the player is started with, maybe empty
    bool overwrite = false;      // /o
    std::vector<std::string> inputs;
};

// Empty when words (the command line without the common long options) make
// a command; otherwise the sentence to show.
std::string ParseCompileCommand(const std::vector<std::string> &words, CompileCommand *command);

// Why the stub cannot be used, for the players the shell names that the
// toolkit does not have (the Drovel players); empty for any other name.
std::string MissingPlayerProblem(const std::string &stub);
