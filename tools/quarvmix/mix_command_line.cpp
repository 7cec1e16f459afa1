/*
 * Reads quarvmix's arguments into a MixCommand. Words that IsSwitch accepts are parsed one at a
 * time by their letter, and all other words are collected as names, which must be exactly three:
 * VIDEO, SOUND and OUTPUT. VIDEO may carry a |OFFSET suffix, which SplitVideoOffset separates.
 * After the names are taken, the /s and /e range is checked, and the message from
 * CheckInputSettings is returned as the final answer. Every parser here returns an empty string on
 * success and otherwise the sentence to show.
 */
#include "tools/quarvmix/mix_command_line.h"

#include <cctype>
#include <cstdint>
#include <numeric>

#include "tools/common/switch_or_file.h"
#include "tools/quarv/switches.h"

const char kMixUsage[] =
    "usage: quarvmix VIDEO SOUND OUTPUT [switches] [--quiet] [--progress]\n"
    "       quarvmix --help | --version\n"
    "Rewrites the Quarv video VIDEO as OUTPUT with the sound of SOUND in one of its\n"
    "audio tracks; the video and the other tracks are copied unchanged.\n"
    "  VIDEO   a .qvx file, or FILE|OFFSET for a Quarv video at byte OFFSET of FILE\n"
    "  SOUND   a WAV file (integer PCM, 1 or 2 channels), or - to remove the track\n"
    "  OUTPUT  may be VIDEO itself (with /o)\n"
    "switches:\n"
    "  /o        overwrite OUTPUT when it exists\n"
    "  /lN       sound compression level 0..99 (0 perceptually lossless, 4 barely\n"
    "            lossy, 99 very lossy; default 4); 100..199 use the real-FFT coder\n"
    "  /tN       the track id to replace, or to add when the video has none (default 1)\n"
    "  /fR       force the frame rate: 25, 29.97, 30000/1001 or 30000:1001\n"
    "  /nN       start the sound at frame N (from 1); /n-M after M milliseconds\n"
    "  /sM /eM   use the sound from M milliseconds on / up to M milliseconds\n"
    "  /rN       resample the sound to N Hz (1..65535)\n"
    "  /b8 /b16  store the sound as 8 or 16 bits per sample\n"
    "  /c1 /c2   store the sound as mono or stereo\n"
    "  /p        loop the sound: it starts again after its end, to the video's end\n"
    "  /dR       take the input's samples as R per second (1..65535), unchanged, so\n"
    "            that it plays faster or slower\n"
    "  /iN       SOUND is a Quarv file: its track N (from 1, in the file's order) is\n"
    "            decoded and used\n"
    "  /kB       skip B bytes into the input's sample data (of a raw file from its\n"
    "            start; of a track, into its 16-bit samples), down to a whole frame\n"
    "  /y1../y4  SOUND is raw samples without a header: 8-bit mono, 8-bit stereo,\n"
    "            16-bit mono, 16-bit stereo (8-bit unsigned, 16-bit little-endian\n"
    "            signed); their rate must be given with /d\n"
    "  /#N       the calling window (handle in decimal): on Windows a failure shows\n"
    "            in a box it owns, a success tells it; /#0 keeps to standard error\n"
    "  /? --help this text (also -h)\n"
    "A damaged VIDEO is refused, the first fault named with its byte offset (see qvxinfo --check);\n"
    "a VIDEO without frames is copied as it is, with a note that no sound was added.\n"
    "The input is read with /k first, then /s and /e count milliseconds from\n"
    "there at the rate of /d, and /p loops what they keep; /c, /r and /b convert it.\n"
    "/y5 (mix as non-sound) is refused: every Quarv track holds coded sound.\n"
    "A word starting with / is a switch unless it holds a second /, so name a\n"
    "file in the root folder as //name.\n"
    "options (anywhere on the line):\n"
    "  --quiet     no progress line and no summary line; errors still show\n"
    "  --progress  the progress line on standard error even when it is not a terminal;\n"
    "              without --progress it shows only when standard error is a terminal\n"
    "  --version   the versions of quarvmix and of its quarvmake library\n"
    "Exit status: 0 when OUTPUT was written, 1 when it was not (the message says\n"
    "why), 2 when the command line was refused.\n";

namespace {
// Only plain decimal digits are accepted: no sign, no blanks and no empty text. Allowing at most
// ten digits keeps the sum within 64 bits before the UINT32_MAX check, so 4294967296 fails instead
// of wrapping.
bool ParseUnsigned(const std::string &text, uint32_t *value) {
    if (text.empty() || text.size() > 10) return false;
    uint64_t v = 0;
    for (char c : text) {
        if (!isdigit(static_cast<unsigned char>(c))) return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (v > UINT32_MAX) return false;
    *value = static_cast<uint32_t>(v);
    return true;
}

// An optional leading minus is taken off and ParseUnsigned reads the digits. A magnitude above
// INT32_MAX fails, so -2147483648 is refused, and so are "-" alone and "+5".
bool ParseSigned(const std::string &text, int32_t *value) {
    bool negative = !text.empty() && text[0] == '-';
    uint32_t magnitude;
    if (!ParseUnsigned(negative ? text.substr(1) : text, &magnitude) || magnitude > INT32_MAX) return false;
    *value = negative ? -static_cast<int32_t>(magnitude) : static_cast<int32_t>(magnitude);
    return true;
}

// The header keeps the fraction as given, so give it in lowest terms as the
// encoder does.
bool ParseReducedFrameRate(const std::string &text, uint32_t *num, uint32_t *den) {
    if (!ParseFrameRate(text, num, den)) return false;
    // Divides both parts by their greatest common divisor: for example, 60000/2002 becomes
    // 30000/1001.
    uint32_t g = std::gcd(*num, *den);
    *num /= g;
    *den /= g;
    return true;
}

// Both bounds are inclusive.
bool InRange(uint32_t v, uint32_t lowest, uint32_t highest) { return v >= lowest && v <= highest; }

const char kNonSoundRefusal[] = "switch /y5 (mix as non-sound) is not supported: every Quarv track holds coded sound.";

// One switch (without its slash). Empty on success.
std::string ParseSwitch(const std::string &text, MixCommand *c) {
    // text is the word without its slash and has at least one character, because IsSwitch requires
    // two. bad repeats the whole switch in the message, as in "the switch /r70000 needs a rate of
    // 1 to 65535 Hz."
    char letter = static_cast<char>(tolower(static_cast<unsigned char>(text[0])));
    std::string value = text.substr(1);
    std::string bad = "the switch /" + text + " needs ";
    switch (letter) {
    // The flag is set even when a value makes the switch fail, but in that case the whole command
    // line fails anyway.
    case 'o': c->overwrite = true; return value.empty() ? "" : "the switch /o takes no value.";
    case '#': return "";
    case '?': c->help = true; return "";
    // ParseUnsigned stores a number before the range test runs, so /l250 leaves compression at 250
    // while still returning the error.
    case 'l': return ParseUnsigned(value, &c->compression) && c->compression <= 199 ? "" : bad + "a level of 0 to 199.";
    case 't': return ParseUnsigned(value, &c->trackId) ? "" : bad + "a track id.";
    case 'f':
        return ParseReducedFrameRate(value, &c->rateNum, &c->rateDen)
                   ? ""
                   : bad + "a frame rate such as 25, 29.97 or 30000/1001.";
    // One field holds both forms: /n5 stores 5 as a frame number and /n-500 stores -500 as
    // milliseconds.
    case 'n': return ParseSigned(value, &c->audioStart) ? "" : bad + "a frame number or minus milliseconds.";
    case 's': return ParseUnsigned(value, &c->rangeStartMs) ? "" : bad + "milliseconds.";
    // An end of 0 is refused because a rangeEndMs of 0 means that no end was given, as the check
    // in ParseMixCommandLine assumes.
    case 'e': return ParseUnsigned(value, &c->rangeEndMs) && c->rangeEndMs > 0 ? "" : bad + "milliseconds above 0.";
    case 'r':
        return ParseUnsigned(value, &c->sampleRate) && InRange(c->sampleRate, 1, 65535)
                   ? ""
                   : bad + "a rate of 1 to 65535 Hz.";
    case 'b': return ParseUnsigned(value, &c->bits) && (c->bits == 8 || c->bits == 16) ? "" : bad + "8 or 16.";
    case 'c': return ParseUnsigned(value, &c->channels) && InRange(c->channels, 1, 2) ? "" : bad + "1 or 2.";
    case 'p': c->input.loop = true; return value.empty() ? "" : "the switch /p takes no value.";
    case 'd':
        return ParseUnsigned(value, &c->input.rate) && InRange(c->input.rate, 1, 65535)
                   ? ""
                   : bad + "a rate of 1 to 65535 samples per second.";
    case 'i': return ParseUnsigned(value, &c->input.track) && c->input.track > 0 ? "" : bad + "a track number from 1.";
    case 'k': return ParseUnsigned(value, &c->input.skipBytes) ? "" : bad + "a count of bytes.";
    case 'y':
        // /y5 gets its own sentence before the range check, which would otherwise give the general
        // 1-to-4 message.
        if (value == "5") return kNonSoundRefusal;
        return ParseUnsigned(value, &c->input.rawLayout) && InRange(c->input.rawLayout, 1, 4) ? ""
                                                                                              : bad + "1, 2, 3 or 4.";
    }
    // Any letter with no case above, including digits and other symbols, ends here.
    return "unknown switch /" + text + ".";
}
}  // namespace

// A slash word is a switch unless it contains a second slash, so /home/a.wav counts as a name. The
// one exception is /f followed by a valid rate, so /f30000/1001 stays a switch. //name is a name,
// because its second character is itself a slash.
bool IsSwitch(const std::string &arg) {
    if (arg.size() < 2 || arg[0] != '/') return false;
    if (arg.find('/', 1) == std::string::npos) return true;
    uint32_t num, den;
    return tolower(static_cast<unsigned char>(arg[1])) == 'f' && ParseReducedFrameRate(arg.substr(2), &num, &den);
}

// Splits on the last | only when everything after it is decimal digits: clip.qvx|1024 gives
// clip.qvx at offset 1024, while a|b or a| keeps the whole text with an offset of 0.
void SplitVideoOffset(const std::string &text, std::string *name, uint32_t *offset) {
    size_t bar = text.rfind('|');
    uint32_t value;
    if (bar != std::string::npos && ParseUnsigned(text.substr(bar + 1), &value)) {
        *name = text.substr(0, bar);
        *offset = value;
        return;
    }
    *name = text;
    *offset = 0;
}

std::string ParseMixCommandLine(const std::vector<std::string> &args, MixCommand *command) {
    std::vector<std::string> names;
    // Options and switches may appear anywhere among the names, and the first refused switch ends
    // parsing.
    for (const std::string &arg : args) {
        if (arg == "--help" || arg == "-h") {
            command->help = true;
        } else if (IsSwitch(arg)) {
            std::string problem = ParseSwitch(arg.substr(1), command);
            // The hint offers the //name spelling in case the word was meant as a file in the root
            // folder.
            if (!problem.empty()) return problem + ExistingFileHint(arg, "to name it, write it as /" + arg + ".");
        } else {
            names.push_back(arg);
        }
    }
    // Help takes priority over a wrong number of names and the later checks, but not over a bad
    // switch, which has already returned above.
    if (command->help) return "";
    if (names.size() != 3) return "expected VIDEO SOUND OUTPUT (see quarvmix --help).";
    SplitVideoOffset(names[0], &command->video, &command->videoOffset);
    command->sound = names[1];
    command->output = names[2];
    // Checked only when an end was given: /s1000 /e1000 fails because the range would be empty.
    if (command->rangeEndMs && command->rangeEndMs <= command->rangeStartMs)
        return "the end of the sound range (/e) must come after its start (/s).";
    // This is the last check; an empty string from it means the whole command line is accepted.
    return CheckInputSettings(command->input);
}
