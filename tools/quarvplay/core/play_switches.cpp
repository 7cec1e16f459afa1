/*
 * Parses the player's command-line words into a PlayCommand, where each word is a long option, a
 * switch or a file. A word is a switch when it starts with '/', its name does not name an existing
 * file, and it holds no second '/' unless it is /f with a valid rate. Every other word is a file,
 * optionally ending in '|offset'. Switch letters ignore case, and each one sets fields of
 * PlaySwitches through a small parser that checks ranges and returns a message, empty on success.
 * Parsing stops at the first bad word, and help or version need no file.
 */
#include "tools/quarvplay/core/play_switches.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>

// Sizes for /d1 to /d13, in that order; /d0 plays in a window.
const FullScreenSize kFullScreenSizes[13] = {
    {320, 200}, {320, 240}, {320, 400}, {400, 300},  {480, 360},  {512, 384},   {640, 400},
    {640, 480}, {800, 600}, {960, 720}, {1024, 768}, {1152, 852}, {1280, 1024},
};

namespace {

bool IsExistingFile(const std::string &name) {
    struct stat st;
    // A directory does not count, so a word such as /tmp that names only a directory is still
    // taken as a switch.
    return stat(name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool ParseNumber(const std::string &text, uint64_t highest, uint64_t *value) {
    // At most 19 digits keeps v * 10 from overflowing 64 bits before the check against highest;
    // leading zeros count toward the 19.
    if (text.empty() || text.size() > 19) return false;
    uint64_t v = 0;
    for (char c : text) {
        // Only digits are taken, so signs, spaces and the empty string are refused.
        if (!isdigit(static_cast<unsigned char>(c))) return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (v > highest) return false;
    *value = v;
    return true;
}

bool ParseUnsigned(const std::string &text, uint32_t *value) {
    uint64_t v;
    if (!ParseNumber(text, UINT32_MAX, &v)) return false;
    *value = static_cast<uint32_t>(v);
    return true;
}

bool ParseSigned(const std::string &text, int32_t *value) {
    bool negative = !text.empty() && text[0] == '-';
    uint64_t v;
    // INT32_MAX is the limit for both signs, so -2147483648 is refused; a lone '-' leaves an empty
    // text and fails.
    if (!ParseNumber(negative ? text.substr(1) : text, INT32_MAX, &v)) return false;
    *value = negative ? -static_cast<int32_t>(v) : static_cast<int32_t>(v);
    return true;
}

// "25", "29.97" (up to six decimals) or "30000/1001" / "30000:1001".
bool ParseRate(const std::string &text, uint32_t *num, uint32_t *den) {
    // A '/' or ':' makes a fraction: 30000/1001 gives num 30000 and den 1001, and both must be
    // above 0.
    size_t bar = text.find_first_of("/:");
    if (bar != std::string::npos)
        return ParseUnsigned(text.substr(0, bar), num) && ParseUnsigned(text.substr(bar + 1), den) && *num > 0 &&
               *den > 0;
    size_t dot = text.find('.');
    std::string whole = text.substr(0, dot), decimals = dot == std::string::npos ? "" : text.substr(dot + 1);
    // At most six decimals are taken, and a dot with nothing after it, as in "25.", is refused.
    if (decimals.size() > 6 || (dot != std::string::npos && decimals.empty())) return false;
    // Decimals become a fraction over a power of ten, then trailing zeros are removed: 29.97 gives
    // 2997/100, 25.50 gives 255/10 and 25.0 gives 25/1.
    uint64_t scale = 1, value;
    for (size_t i = 0; i < decimals.size(); ++i) scale *= 10;
    // Zero is refused, and all the digits together must fit 32 bits, so 4294.967296 fails.
    if (!ParseNumber(whole + decimals, UINT32_MAX, &value) || value == 0) return false;
    while (scale > 1 && value % 10 == 0) value /= 10, scale /= 10;
    *num = static_cast<uint32_t>(value);
    *den = static_cast<uint32_t>(scale);
    return true;
}

std::string NoValue(char letter, const std::string &value) {
    // A flag given a value is still set, but the message makes the whole command fail.
    return value.empty() ? "" : std::string("the switch /") + letter + " takes no value.";
}

std::string SetFlag(bool *flag, char letter, const std::string &value) {
    *flag = true;
    return NoValue(letter, value);
}

std::string ParseScalingAndPlanes(const std::string &value, PlaySwitches *s) {
    uint32_t n;
    // The last two digits are the scaling mode, 0 to 7, and the hundreds must be 0, 1, 10 or 11,
    // so 200 and 1200 fail.
    if (!ParseUnsigned(value, &n) || n % 100 >= PLAY_SCALING_COUNT || n / 100 > 11 || n / 100 % 10 > 1)
        return "the switch /a" + value + " needs a scaling mode 0 to 7, plus 100 for grey, 1000 for the alpha plane.";
    s->scaling = static_cast<PlayScaling>(n % 100);
    // Grey adds 1 and alpha adds 2: 1105 gives scaling 5 with planes 3 (alpha only), and 1003
    // gives scaling 3 with planes 2.
    s->planes = static_cast<PlayPlanes>((n / 100 % 10) + (n / 1000) * 2);
    return "";
}

std::string ParseFullScreen(const std::string &value, PlaySwitches *s) {
    uint32_t n;
    // The last two digits pick the size, 0 to 13, and the rest, unbounded, is the colour depth:
    // 1608 is size 8 at depth 16.
    if (!ParseUnsigned(value, &n) || n % 100 > 13)
        return "the switch /d" + value + " needs a full-screen size 0 to 13, plus 100 times the colour depth.";
    s->fullScreenMode = n % 100;
    s->colourDepth = n / 100;
    return "";
}

std::string ParseWindowStyle(const std::string &value, PlaySwitches *s) {
    uint32_t n;
    if (!ParseUnsigned(value, &n) || n % 100 > 2 || n / 100 > 1)
        return "the switch /i" + value + " needs a window style 0 to 2, plus 100 for always on top.";
    s->windowStyle = static_cast<PlayWindowStyle>(n % 100);
    // n is at most 102 here, so n >= 100 means the +100 was given.
    s->alwaysOnTop = n >= 100;
    return "";
}

std::string ParseLoop(const std::string &value, PlaySwitches *s) {
    // Both /l with no value and /l0 loop forever. A later /l with a number clears loopForever, and
    // NextInPlayList plays /l1 once, like the default 0.
    s->loopForever = value.empty() || value == "0";
    if (s->loopForever) return "";
    return ParseUnsigned(value, &s->loops) ? "" : "the switch /l" + value + " needs a number of times to play.";
}

std::string ParseFrameRate(const std::string &value, PlaySwitches *s) {
    // /f with no value plays as fast as possible and leaves the rate at 0/0; a later /f with a
    // value clears it.
    s->asFastAsPossible = value.empty();
    if (s->asFastAsPossible) return "";
    return ParseRate(value, &s->rateNum, &s->rateDen)
               ? ""
               : "the switch /f" + value + " needs a frame rate such as 25, 29.97 or 30000/1001.";
}

std::string ParseCount(const std::string &value, char letter, uint32_t *out, const char *what) {
    return ParseUnsigned(value, out) ? "" : std::string("the switch /") + letter + value + " needs " + what + ".";
}

std::string ParseWindowCorner(const std::string &value, char letter, int32_t *out, PlaySwitches *s) {
    // placeGiven is set even when the value then fails to parse.
    s->placeGiven = true;
    return ParseSigned(value, out) ? "" : std::string("the switch /") + letter + value + " needs a position in pixels.";
}

std::string ParseWindowSide(const std::string &value, char letter, uint32_t *out, PlaySwitches *s) {
    s->sizeGiven = true;
    // A width or height must be above 0.
    return ParseUnsigned(value, out) && *out > 0
               ? ""
               : std::string("the switch /") + letter + value + " needs a size in pixels above 0.";
}

std::string ParseTrack(const std::string &value, PlaySwitches *s) {
    // trackGiven records any /t, even /t0, which sets track 0 and so plays no sound.
    s->trackGiven = true;
    return ParseCount(value, 't', &s->track, "a sound track number from 1 (0: no sound)");
}

std::string ParseKeys(const std::string &value, PlaySwitches *s) {
    // Any sum of the three key bits up to 7 is taken; /u0 is accepted and sets no bit.
    if (!ParseUnsigned(value, &s->keys) || s->keys > kPlayKeysAll)
        return "the switch /u" + value + " needs the sum of 1 (pause), 2 (next file) and 4 (cancel).";
    return "";
}

// The shell writes its window as a signed number ("%i"), so a handle with
// the top bit set comes as a negative one; it is kept sign-extended.
std::string ParseOwner(const std::string &value, PlaySwitches *s) {
    bool negative = !value.empty() && value[0] == '-';
    uint64_t magnitude = 0;
    if (!ParseNumber(negative ? value.substr(1) : value, UINT64_MAX, &magnitude))
        return "the switch /#" + value + " needs a window handle.";
    // A negative value is stored as its two's complement in 64 bits: -2 becomes
    // 0xFFFFFFFFFFFFFFFE.
    s->ownerWindow = negative ? ~magnitude + 1 : magnitude;
    return "";
}

// One switch without its slash. Empty on success.
std::string ParseSwitch(const std::string &text, PlayCommand *c) {
    PlaySwitches *s = &c->switches;
    // text is never empty here, since IsSwitch needs at least two characters including the slash.
    char letter = static_cast<char>(tolower(static_cast<unsigned char>(text[0])));
    std::string value = text.substr(1);
    switch (letter) {
    case 'l': return ParseLoop(value, s);
    case 'f': return ParseFrameRate(value, s);
    case 's': return SetFlag(&s->summary, letter, value);
    case 'q': return SetFlag(&s->statistics, letter, value);
    case 'n': return SetFlag(&s->noSkip, letter, value);
    case 'j': return SetFlag(&s->playWithoutFocus, letter, value);
    case 'r': return SetFlag(&s->clearOutside, letter, value);
    case 'c': return SetFlag(&s->hideCursor, letter, value);
    case 'a': return ParseScalingAndPlanes(value, s);
    case 'd': return ParseFullScreen(value, s);
    case 'b': return ParseCount(value, letter, &s->blitting, "a blitting style number");
    case 'g': return SetFlag(&s->noFill, letter, value);
    case 't': return ParseTrack(value, s);
    case 'z': return SetFlag(&s->waveOut, letter, value);
    case 'p': return SetFlag(&s->preload, letter, value);
    case 'k': return SetFlag(&s->noReadingThread, letter, value);
    case 'e': return ParseCount(value, letter, &s->readAheadBytes, "a count of bytes");
    case 'm': return ParseCount(value, letter, &s->readSpeed, "bytes per second");
    case 'x': return ParseWindowCorner(value, letter, &s->left, s);
    case 'y': return ParseWindowCorner(value, letter, &s->top, s);
    case 'w': return ParseWindowSide(value, letter, &s->width, s);
    case 'h': return ParseWindowSide(value, letter, &s->height, s);
    case 'i': return ParseWindowStyle(value, s);
    case 'u': return ParseKeys(value, s);
    case '#': return ParseOwner(value, s);
    case '!': return SetFlag(&s->quickPlay, letter, value);
    case '?': return SetFlag(&c->help, letter, value);
    }
    // The message for an unknown letter quotes the whole switch, value included.
    return "unknown switch /" + text + ".";
}

// A word starting with / is a switch unless it names an existing file or
// holds a second / (a path), as in a frame rate ("/f30000/1001").
bool IsSwitch(const std::string &word, const std::string &name) {
    // Existence is checked on the name without its '|offset', so "/video.qvx|512" is a file when
    // /video.qvx exists.
    if (word.size() < 2 || word[0] != '/' || IsExistingFile(name)) return false;
    if (word.find('/', 1) == std::string::npos) return true;
    uint32_t num, den;
    // A second '/' makes the word a path unless it is /f followed by a valid rate: /f30000/1001 is
    // a switch, while /foo/bar is a file.
    return tolower(static_cast<unsigned char>(word[1])) == 'f' && ParseRate(word.substr(2), &num, &den);
}

// "name|offset" names a video at that byte offset of name.
PlayFile SplitPlayFile(const std::string &word) {
    // The word is split at the last '|'. When what follows is not a number, the whole word is the
    // name.
    size_t bar = word.rfind('|');
    uint64_t offset;
    if (bar != std::string::npos && ParseNumber(word.substr(bar + 1), UINT64_MAX, &offset))
        return PlayFile{word.substr(0, bar), offset};
    return PlayFile{word, 0};
}

}  // namespace

std::string ParsePlayCommandLine(const std::vector<std::string> &words, PlayCommand *command) {
    for (const std::string &word : words) {
        // Long options are checked first. Any other word starting with "--" is refused, while a
        // word starting with a single '-' becomes a file.
        if (word == "--help" || word == "-h") {
            command->help = true;
        } else if (word == "--version") {
            command->version = true;
        } else if (word.size() > 2 && word[0] == '-' && word[1] == '-') {
            return "unknown option " + word + ".";
        } else if (IsSwitch(word, SplitPlayFile(word).name)) {
            std::string problem = ParseSwitch(word.substr(1), command);
            if (!problem.empty()) return problem;
        } else {
            command->files.push_back(SplitPlayFile(word));
        }
    }
    // Help or version needs no file; otherwise at least one file must be named.
    if (command->help || command->version) return "";
    if (command->files.empty()) return "no file to play (see --help).";
    return "";
}
