/*
 * Parses ozm2exe's command line into a CompileCommand, and refuses the Drovel players by name.
 * ParseCompileCommand takes the stub, output and player switches by place. It then sorts each
 * later word into either a switch, which ParseSwitch handles, or a video name, and the first
 * refused switch ends the parse. MissingPlayerProblem looks only at the stub's file name, folded
 * to lower case.
 */
#include "tools/ozm2exe/compile_command.h"

#include <cctype>

#include "tools/common/switch_or_file.h"
#include "tools/common/tool_window.h"

// Printed for --help and, on standard error, when the tool is started with no words at all.
const char kCompileUsage[] =
    "usage: ozm2exe STUB OUTPUT SWITCHES [/o] [/#N] VIDEO...\n"
    "       ozm2exe --help | --version\n"
    "Makes a self-playing program: copies the player STUB to OUTPUT, tells it where\n"
    "the first video starts and which switches to play with, and appends the\n"
    "Quarv videos after it, one after another.\n"
    "  STUB      the player to copy: QuarvPlay.exe, with its string 16 the\n"
    "            placeholder of 256 '~'\n"
    "  OUTPUT    the program to make (.exe, or .scr for a screen saver)\n"
    "  SWITCHES  the player's switches as one word, \"\" for none; they may not hold\n"
    "            ':' nor end with '~', and at most 255 characters fit with the offset\n"
    "  VIDEO     a Quarv file (.qvx); several play one after another\n"
    "switches (after SWITCHES):\n"
    "  /o        overwrite OUTPUT when it exists\n"
    "  /#N       the calling window (handle in decimal): on Windows a failure shows\n"
    "            in a box it owns, a success tells it; /#0 keeps to standard error\n"
    "  /? --help this text (also -h)\n"
    "The player's string reads ':OFFSET' then SWITCHES, OFFSET being the size of\n"
    "STUB, where the first video starts; each further video starts where the one\n"
    "before ends, at its offset plus its header's size field plus 8.\n"
    "The players for Drovel videos (DrovPlw, DrovPw6, DrovPly) are not part of the\n"
    "toolkit, and naming one is refused.\n"
    "A word after SWITCHES starting with / is a switch unless it holds a second /,\n"
    "so name a file in the root folder as //name.\n"
    "options (anywhere on the line):\n"
    "  --quiet     no summary line; errors still show\n"
    "  --version   the version of ozm2exe\n"
    "Exit status: 0 when OUTPUT was written, 1 when it was not (the message says\n"
    "why), 2 when the command line was refused.\n";

namespace {

// A switch is a slash, at least one more character and no further slash. "/o" and "/#12" are
// switches, while "/videos/a.qvx", "//a.qvx" and a lone "/" are names.
bool IsSwitch(const std::string &word) {
    return word.size() >= 2 && word[0] == '/' && word.find('/', 1) == std::string::npos;
}

// Windows' own splitting of the command line takes the shell's quotes off;
// a word that still has them (from another caller) loses them here.
std::string Unquoted(const std::string &word) {
    // Only a word that both starts and ends with a quote loses them, so a single '"' stays as it
    // is.
    if (word.size() >= 2 && word.front() == '"' && word.back() == '"') return word.substr(1, word.size() - 2);
    return word;
}

std::string Folded(std::string text) {
    // The cast to unsigned char keeps tolower defined for bytes above 127.
    for (char &c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return text;
}

// The stub's name without its folder and without ".exe".
std::string PlayerName(const std::string &stub) {
    size_t slash = stub.find_last_of("/\\");
    std::string name = Folded(slash == std::string::npos ? stub : stub.substr(slash + 1));
    // Only names longer than four characters lose the suffix, so a bare ".exe" stays whole;
    // "C:\Tools\DrovPlw.EXE" becomes "drovplw".
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0) name.resize(name.size() - 4);
    return name;
}

std::string ParseSwitch(const std::string &word, CompileCommand *command) {
    uintptr_t window = 0;
    if (word == "/o" || word == "/O") {
        command->overwrite = true;
        return "";
    }
    // A well-formed /#N is accepted here and leaves the command unchanged.
    if (ParseToolWindowSwitch(word, &window)) return "";
    // Any other word starting with /# has a malformed handle, so it gets its own sentence rather
    // than the unknown-switch one.
    if (word.compare(0, 2, "/#") == 0) return "the switch " + word + " needs a window handle in decimal.";
    return "unknown switch " + word + "." + ExistingFileHint(word, "to name it, write it as /" + word + ".");
}

}  // namespace

std::string ParseCompileCommand(const std::vector<std::string> &words, CompileCommand *command) {
    // Three words pass this test with no video; that case is refused further down, after the
    // switches.
    if (words.size() < 3) return "expected STUB OUTPUT SWITCHES VIDEO... (see ozm2exe --help).";
    command->stub = Unquoted(words[0]);
    command->output = Unquoted(words[1]);
    command->playerSwitches = Unquoted(words[2]);
    for (size_t i = 3; i < words.size(); ++i) {
        // Switches and videos may be interleaved. Videos keep their order, and a video named twice
        // is appended twice.
        if (!IsSwitch(words[i])) {
            command->inputs.push_back(Unquoted(words[i]));
            continue;
        }
        std::string problem = ParseSwitch(words[i], command);
        if (!problem.empty()) return problem;
    }
    // These checks run only once every switch has parsed, so a bad switch is reported first.
    if (command->stub.empty() || command->output.empty()) return "the player stub and the output need names.";
    if (command->inputs.empty()) return "no video to put in '" + command->output + "' (see ozm2exe --help).";
    return "";
}

std::string MissingPlayerProblem(const std::string &stub) {
    static const char *const kDrovelPlayers[] = {"drovplw", "drovpw6", "drovply"};
    std::string name = PlayerName(stub);
    for (const char *player : kDrovelPlayers) {
        if (name == player)
            return "the player '" + stub +
                   "' is for Drovel videos, and the toolkit has no player for that target; make a Quarv video and "
                   "compile it with QuarvPlay.exe.";
    }
    return "";
}
