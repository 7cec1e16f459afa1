/*
 * Turns quarv's argv into QuarvOptions. The first two words are the input and output, and every
 * later word must be a slash switch. Each switch is sent by its lower-cased letter to a helper
 * that checks the value's range and fills the options. A helper that refuses a value returns false
 * with a sentence in error; ParseCommandLine then appends ExistingFileHint's text for that word
 * and stops. After all switches are applied, /s is checked against /e and AddPictureNotes sees the
 * final options. QuarvUsage supplies the fixed usage text.
 */
#include "tools/quarv/switches.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "tools/common/switch_or_file.h"
#include "tools/common/switch_values.h"
#include "tools/quarv/picture_switches.h"

namespace {
// Lets each check set the message and return false in a single expression, both as return
// Fail(...) and in the ok || Fail(...) form used below.
bool Fail(std::string *error, const std::string &sentence) {
    *error = sentence;
    return false;
}

// Serves /d and /m alike and accepts any number above 0; how large values and small values are
// read (bytes per second, percent or multiple) is left to the rate plan.
bool ApplyRateSwitches(char letter, const std::string &value, const std::string &sw, QuarvOptions *o,
                       std::string *error) {
    double number = 0;
    // Zero and negative values are refused, so dataRate and peak keep positive values from their
    // defaults through any accepted switch.
    if (!ParseSwitchNumber(value, &number) || number <= 0)
        return Fail(error, "switch " + sw + " needs a number above 0.");
    if (letter == 'd')
        o->dataRate = number;
    else
        o->peak = number;
    return true;
}

// Handles the switches whose value is a whole number. Each case parses within its own bounds and
// writes its field only after the value is accepted, so a refused switch leaves that option
// unchanged.
bool ApplyIntegerSwitch(char letter, const std::string &value, const std::string &sw, QuarvOptions *o,
                        std::string *error) {
    int64_t n = 0;
    switch (letter) {
    case 'p':
        if (!ParseSwitchInteger(value, 1, 1000, &n))
            return Fail(error, "switch " + sw + " needs a frame count (2 to 64).");
        o->lookAhead = static_cast<int32_t>(n);
        return true;
    case 'k':
        // 0 is allowed and keeps the default meaning: a key frame only at the first frame.
        if (!ParseSwitchInteger(value, 0, INT32_MAX, &n)) return Fail(error, "switch " + sw + " needs a frame count.");
        o->keyInterval = static_cast<int32_t>(n);
        return true;
    case 'i':
        // The hundreds digit selects greyscale and the rest selects the mode: 104 gives mode 4 in
        // greyscale, and 106 fails because 6 % 100 is above 5.
        if (!ParseSwitchInteger(value, 0, 199, &n) || n % 100 > 5)
            return Fail(error, "switch " + sw + " needs a scaling mode 0 to 5, plus 100 for greyscale.");
        o->scalingMode = static_cast<uint32_t>(n % 100);
        o->grayscale = n >= 100;
        return true;
    case 'z':
        // Only 0, 100, 200, 1000, 1100 and 1200 pass. For 1150, n % 1000 is 150 and 150 % 100 is
        // 50, so it fails; 1300 fails because 300 is above 200.
        if (!ParseSwitchInteger(value, 0, 1999, &n) || (n % 1000) % 100 != 0 || n % 1000 > 200)
            return Fail(error, "switch " + sw + " needs 0, 100 or 200 (scaling type), plus 1000 to keep alpha.");
        o->keepAlpha = n >= 1000;
        o->picture.scalingType = static_cast<uint32_t>(n % 1000);
        return true;
    case 's':
    case 'e':
        // The value is kept in an int64_t field, so the -1 meaning "not given" cannot collide with
        // any accepted frame number.
        if (!ParseSwitchInteger(value, 0, UINT32_MAX - 1, &n))
            return Fail(error, "switch " + sw + " needs a frame number from 0.");
        (letter == 's' ? o->firstFrame : o->lastFrame) = n;
        return true;
    default: return false;
    }
}

// /l returns directly, while /r, /b and /c break to a shared tail that records that a sound
// conversion was asked for; /l alone therefore never sets audioSwitches.
bool ApplyAudioSwitch(char letter, const std::string &value, const std::string &sw, QuarvOptions *o,
                      std::string *error) {
    int64_t n = 0;
    switch (letter) {
    case 'l':
        // -1 is inside the accepted range and means no sound; 100 to 199 select the real-FFT
        // coder.
        if (!ParseSwitchInteger(value, -1, 199, &n))
            return Fail(
                error,
                "switch " + sw +
                    " needs a sound compression level 0 to 199 (from 100 the real-FFT coder), or -1 for no sound.");
        o->audioLevel = static_cast<int32_t>(n);
        return true;
    case 'r':
        // The rate shares its word in the file with the track's flags.
        if (!ParseSwitchInteger(value, 1, 65535, &n))
            return Fail(error, "switch " + sw + " needs a sample rate of 1 to 65535 Hz.");
        o->audioRate = static_cast<uint32_t>(n);
        break;
    case 'b':
        // The range check alone would let 9 to 15 through, so 8 and 16 are also tested by value.
        if (!ParseSwitchInteger(value, 8, 16, &n) || (n != 8 && n != 16))
            return Fail(error, "switch " + sw + " needs 8 or 16 bits.");
        o->audioBits = static_cast<uint32_t>(n);
        break;
    case 'c':
        if (!ParseSwitchInteger(value, 1, 2, &n)) return Fail(error, "switch " + sw + " needs 1 or 2 channels.");
        o->audioChannels = static_cast<uint32_t>(n);
        break;
    default: return false;
    }
    // Reached only by /r, /b and /c.
    o->audioSwitches = true;
    return true;
}

// Parses one word that follows INPUT OUTPUT. The letter is matched case-insensitively, so /D and
// /d are the same switch, and the rest of the word goes through UnquotedSwitchValue before it is
// checked.
bool ApplySwitch(const std::string &sw, QuarvOptions *o, std::string *error) {
    // A lone / or a word without a leading slash, such as a stray third file name or --speed left
    // in argv, is refused here.
    if (sw.size() < 2 || sw[0] != '/')
        return Fail(error, "'" + sw + "' is not a switch (switches start with / and follow INPUT OUTPUT).");
    char letter = static_cast<char>(tolower(static_cast<unsigned char>(sw[1])));
    std::string value = UnquotedSwitchValue(sw.substr(2));
    switch (letter) {
    case 'd':
    case 'm': return ApplyRateSwitches(letter, value, sw, o, error);
    case 'p':
    case 'k':
    case 'i':
    case 'z':
    case 's':
    case 'e': return ApplyIntegerSwitch(letter, value, sw, o, error);
    case 'o':
        // /o given with any value, such as /o1, is an error rather than being ignored.
        if (!value.empty()) return Fail(error, "switch /o takes no value.");
        o->overwrite = true;
        return true;
    case 'f':
        // forceRate takes ParseFrameRate's result directly, so a failed later /f clears a flag set
        // by an earlier one before the error is returned.
        o->forceRate = ParseFrameRate(value, &o->rateNum, &o->rateDen);
        return o->forceRate || Fail(error, "switch " + sw + " needs a frame rate such as 30, 29.97 or 30000/1001.");
    case '@':
        o->hintIsTemporary = !value.empty() && value[0] == '*';
        o->hintFile = o->hintIsTemporary ? value.substr(1) : value;
        return !o->hintFile.empty() || Fail(error, "switch /@ needs the name of a hint file.");
    case 'l':
    case 'r':
    case 'b':
    case 'c': return ApplyAudioSwitch(letter, value, sw, o, error);
    // Accepted and ignored here, so the shell's window handle does not reach the
    // unsupported-switch error.
    case '#': return true;  // the shell's window, read by the report (tools/common/tool_window.h)
    default:
        // Letters not matched above go to the picture switches; a switch counts as unsupported
        // only when IsPictureSwitch also rejects its letter.
        if (IsPictureSwitch(letter)) return ApplyPictureSwitch(letter, value, sw, o, error);
        return Fail(error, "switch " + sw + " is not supported by this quarv.");
    }
}
}  // namespace

// Resets the options to their defaults first, so nothing carries over from an earlier call.
// Switches are applied from left to right, so a repeated switch overwrites the value of an earlier
// one.
ParseOutcome ParseCommandLine(int argc, const char *const *argv, QuarvOptions *options, std::string *error) {
    *options = QuarvOptions{};
    // Help is recognised only as the very first word; a /? found later on the line goes to
    // ApplySwitch like any other switch.
    if (argc >= 2 && (strcmp(argv[1], "/?") == 0 || strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-?") == 0))
        return ParseOutcome::HELP;
    if (argc < 3) {
        *error = "quarv needs an input and an output name (quarv /? shows the usage).";
        return ParseOutcome::FAILED;
    }
    options->input = argv[1];
    options->output = argv[2];
    for (int i = 3; i < argc; ++i) {
        // The first refused switch ends parsing, and the text from ExistingFileHint for that word
        // is appended to its message.
        if (!ApplySwitch(argv[i], options, error)) {
            *error += ExistingFileHint(argv[i], "quarv reads files only as its first two words, INPUT and OUTPUT.");
            return ParseOutcome::FAILED;
        }
    }
    // The two frames are compared only when both were given (neither is -1): /s10 /e5 fails, while
    // /s10 alone passes.
    if (options->firstFrame >= 0 && options->lastFrame >= 0 && options->lastFrame < options->firstFrame) {
        *error = "the end frame (/e) lies before the start frame (/s).";
        return ParseOutcome::FAILED;
    }
    // Runs after every switch has been applied, so it sees the final combination of picture
    // switches.
    AddPictureNotes(options);
    return ParseOutcome::RUN;
}

// Returns one string literal, so the pointer stays valid for the whole run. The text lists
// --speed, --quiet and --progress, which ParseCommandLine itself would refuse because they do not
// start with a slash.
const char *QuarvUsage() {
    return "usage: quarv INPUT OUTPUT [switches] [--speed N] [--quiet] [--progress]\n"
           "       quarv --help | --version\n"
           "\n"
           "Compresses INPUT into the Quarv video file OUTPUT (.qvx).\n"
           "\n"
           "INPUT is one of\n"
           "  clip.y4m              YUV4MPEG2, 8-bit 4:2:0 (C420, C420jpeg, C420paldv, C420mpeg2) or 4:4:4 (C444),\n"
           "                        studio range unless the header says XCOLORRANGE=FULL\n"
           "  clip.avi              uncompressed AVI: RGB24 or RGB32 video, and every 8 or 16-bit PCM sound\n"
           "                        stream as an audio track (ids 1, 2, ... in stream order)\n"
           "  picture.bmp           one BMP picture (8, 24 or 32 bits; 32-bit alpha is kept with /z1000)\n"
           "  frame00??.bmp*1-12    numbered BMP files: the number fills the ?s from the right, zeros to the\n"
           "                        left, extra digits at the leftmost ? (frame0001.bmp ... frame0012.bmp)\n"
           "\n"
           "Switches (a letter and its value, no blank between):\n"
           "  /dN   data rate: above 200 bytes per second, up to 200 percent of the uncompressed size\n"
           "        (24-bit pixels, 32-bit with alpha kept); default 400000\n"
           "  /mN   peak: up to 10 the largest frame as a multiple of the average frame, above 10 the\n"
           "        largest data rate in bytes per second; default 3.0\n"
           "  /pN   frames to look ahead for the data rate control, 2 to 64; default 8\n"
           "  /kN   a key frame at least every N frames; default only the first\n"
           "  /o    overwrite OUTPUT when it exists (without /o an existing OUTPUT is refused)\n"
           "  /iN   picture halving for the player to double: 0 none, 1 height (rows averaged),\n"
           "        2 height interlaced (even rows kept), 3 width, 4 width and height,\n"
           "        5 width and height interlaced; plus 100 compresses in greyscale\n"
           "  /zN   scaling type of /( and /): 0 highest quality (bi-cubic), 100 medium quality\n"
           "        (bi-linear), 200 low quality (dupes or drops pixels); plus 1000 keeps the input's\n"
           "        alpha channel\n"
           "  /sN   first input frame to compress, from 0\n"
           "  /eN   last input frame to compress\n"
           "  /fR   frame rate (30, 29.97, 30000/1001) without adding or removing frames;\n"
           "        BMP input is 30 frames per second otherwise\n"
           "  /aR   adjusts to frame rate R: frames are repeated or left out evenly over the clip,\n"
           "        the sound stays as it is\n"
           "  /xN /yN   cropping: the left and top edge of the part kept, in input pixels; default 0\n"
           "  /wN /hN   cropping: the width and height of the part kept; default 0, to the edge\n"
           "  /(N /)N   scaling (after cropping) to N pixels wide and high; one alone keeps the\n"
           "        proportions\n"
           "  /;N   line keeping: 1 the even lines, 2 the odd lines, each shown twice; plus 8 the\n"
           "        other lines are the average of the kept lines around them\n"
           "  /{N   contrast 0 to 127: distances from mid-grey grow by 128 / (128 - N); default 0\n"
           "  /[N   brightness, percent of each level; default 100\n"
           "  /]N   gamma 0.1 to 10: above 1 lightens the middle tones, below 1 darkens them; default 1\n"
           "  /}N   black clamp 0 to 255: levels up to N become black; default 0\n"
           "  /:N   smoothing 0 to 100: percent of the way to the 3 x 3 average; default 0\n"
           "  /~N   de-noise 0 to 255: each level averaged with its 3 x 3 neighbours within N of it;\n"
           "        default 0\n"
           "  /jN   a key frame when at least N percent of the picture (1 to 100) changed from the\n"
           "        frame before; default 0, none\n"
           "        The picture goes through /;, the crop, the scaling, /i, then /{ /[ /] /}, /: and /~.\n"
           "  /@F   hint file F (a leading * marks a temporary file, deleted after reading). Each line:\n"
           "          start, end, rate, peak, key, ctrst, smth, blck, brght, gmma, denoise\n"
           "        output frames start..end (from 0) get data rate `rate` and peak `peak` (as /d and /m;\n"
           "        empty keeps the switch's value); key 1 makes frame start a key frame; the further\n"
           "        fields take the place of /{ /: /} /[ /] /~ for those frames (empty keeps the switch's).\n"
           "        Lines starting with ; are comments.\n"
           "  /#N   the tool shell's window, N its handle in decimal: on Windows a failure shows its\n"
           "        messages in a box owned by that window and a success tells the window OUTPUT is\n"
           "        written; /#0, or no /#, keeps the messages on standard error\n"
           "  /lN   sound compression level 0 to 99 (higher compresses more), plus 100 for the real-FFT\n"
           "        coder instead of the DCT; -1 leaves the sound out; default 4\n"
           "  /rN   converts the sound to N samples per second (1 to 65535) before compressing\n"
           "  /bN   8 or 16 bits per sample for the sound; default the input's\n"
           "  /cN   1 (mono) or 2 (stereo) channels for the sound; default the input's\n"
           "Other switches of the toolkit are refused as not supported.\n"
           "\n"
           "Options (anywhere on the line):\n"
           "  --speed N     how much of the analysis each frame gets, 0 to 3: 0 (the default) all of it;\n"
           "                each higher level leaves out more (a narrower motion search, fewer run,\n"
           "                transform and residue steps, simpler scaled areas), faster at some quality\n"
           "  --quiet       no progress line and no summary line; notes and errors still show\n"
           "  --progress    the progress line on standard error even when it is not a terminal; without\n"
           "                --progress it shows only when standard error is a terminal\n"
           "  --version     the versions of quarv and of its quarvmake library\n"
           "  --help, -h    this text (also /?)\n"
           "\n"
           "Exit status: 0 when OUTPUT was written, 1 when it was not (the message says why), 2 when the\n"
           "command line or the hint file was refused.\n";
}
