/*
 * Turns the converter's command line into ConverterOptions. The first two words are taken as the
 * input and output names. Each later word goes to ApplySwitch, which lower-cases the letter,
 * unquotes the value and hands both to the picture-step, frame, palette or sound handler. Each
 * handler writes its fields and returns false with a sentence in error. A later switch with the
 * same letter overwrites an earlier one. Checks that span several switches, and the notes about
 * switches with no effect, run only once every word has been applied.
 */
#include "tools/qvxconv/converter_switches.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "tools/common/frame_rate_text.h"
#include "tools/common/picture_scaling.h"
#include "tools/common/switch_or_file.h"
#include "tools/common/switch_values.h"

namespace {
// Sets the sentence and returns false, so each handler can return it directly.
bool Fail(std::string *error, const std::string &sentence) {
    *error = sentence;
    return false;
}

// /z: the palette mode (0 true colour, 1 existing palette, 2 new, 3 new on
// changes) plus 100 or 200 for the scaling type.
bool ApplyColourMode(const std::string &value, const std::string &sw, ConverterOptions *o, std::string *error) {
    // An empty value leaves z at 0: true colour with bi-cubic scaling.
    uint32_t z = 0;
    // The shell's first switch string is a bare "/z": true colour, bi-cubic.
    if (!value.empty() && (!ParseSwitchWhole(value, 0, 203, &z) || z % 100 > 3))
        return Fail(error, "switch " + sw +
                               " needs a palette mode 0 to 3 (0 true colour, 1 existing palette, 2 new, 3 new on "
                               "changes), plus 100 or 200 for the scaling type.");
    // For example, /z102 gives bi-linear scaling with palette mode 2, and /z3 gives bi-cubic
    // scaling with mode 3.
    o->picture.scalingType = z >= 200 ? SCALING_NEAREST : z >= 100 ? SCALING_BILINEAR : SCALING_BICUBIC;
    o->reduceColours = z % 100 != 0;
    o->palette.mode = z % 100;
    return true;
}

bool ApplyFrameSwitch(char letter, const std::string &value, const std::string &sw, ConverterOptions *o,
                      std::string *error) {
    switch (letter) {
    case 'f':
        // The flag takes the parser's result, so a value that cannot be read leaves forceRate
        // false as well as failing the parse.
        o->forceRate = ParseFrameRate(value, &o->forceNum, &o->forceDen);
        return o->forceRate || Fail(error, "switch " + sw + " needs a frame rate such as 30, 29.97 or 30000/1001.");
    case 'a':
        o->adjustRate = ParseFrameRate(value, &o->adjustNum, &o->adjustDen);
        return o->adjustRate || Fail(error, "switch " + sw + " needs a frame rate such as 30, 29.97 or 30000/1001.");
    case 's':
    case 'e': {
        int64_t n = 0;
        // Frame numbers stop at UINT32_MAX - 1 so that the inclusive count last - first + 1 that
        // PlanFrames computes still fits 32 bits.
        if (!ParseSwitchInteger(value, 0, UINT32_MAX - 1, &n))
            return Fail(error, "switch " + sw + " needs a frame number from 0.");
        (letter == 's' ? o->firstFrame : o->lastFrame) = n;
        return true;
    }
    default: return false;
    }
}

bool ApplyPaletteSwitch(char letter, const std::string &value, const std::string &sw, ConverterOptions *o,
                        std::string *error) {
    // Every case below except /z writes into the palette settings.
    PaletteSettings &p = o->palette;
    switch (letter) {
    case 'z': return ApplyColourMode(value, sw, o, error);
    case '&':
        // The name is stored before the check, so an empty /& leaves an empty name behind the
        // error.
        p.paletteFile = value;
        return !value.empty() || Fail(error, "switch /& needs the name of a palette file.");
    case 'u':
        // /u0 keeps one palette for the whole run.
        return ParseSwitchWhole(value, 0, UINT32_MAX, &p.newEvery) ||
               Fail(error, "switch " + sw + " needs a frame count (0: one palette for the whole run).");
    case 'q':
        // At most 256 entries, the size of an 8-bit palette.
        return ParseSwitchWhole(value, 1, 256, &p.entries) ||
               Fail(error, "switch " + sw + " needs a count of palette entries, 1 to 256.");
    case 'i':
        return ParseSwitchWhole(value, 0, 255, &p.firstEntry) ||
               Fail(error, "switch " + sw + " needs a palette entry, 0 to 255.");
    case '$':
        return ParseSwitchWhole(value, 0, 255, &p.rotate) ||
               Fail(error, "switch " + sw + " needs a count of palette entries, 0 to 255.");
    case 'd':
        // /d and /t each take one of three modes, 0 to 2.
        return ParseSwitchWhole(value, 0, 2, &p.systemColours) ||
               Fail(error, "switch " + sw + " needs 0 (on new palettes), 1 (always) or 2 (never).");
    case 't':
        return ParseSwitchWhole(value, 0, 2, &p.halftoning) ||
               Fail(error, "switch " + sw + " needs 0 (on high-colour input), 1 (always) or 2 (never).");
    default: return false;
    }
}

bool ApplyTrackSwitch(const std::string &value, const std::string &sw, ConverterOptions *o, std::string *error) {
    int64_t n = 0;
    // -1 is the one negative value and means no sound; the meaning of 0 and the numbers from 1 is
    // applied later, in PlanSound.
    if (!ParseSwitchInteger(value, -1, 65535, &n))
        return Fail(error, "switch " + sw + " needs a track number from 1 (0 the first), or -1 for no sound.");
    o->track = static_cast<int32_t>(n);
    return true;
}

bool ApplySoundSwitch(char letter, const std::string &value, const std::string &sw, ConverterOptions *o,
                      std::string *error) {
    switch (letter) {
    case 'n': return ApplyTrackSwitch(value, sw, o, error);
    case 'j':
    case 'k':
        // soundRange is set before the value is read, so even a /j or /k that fails marks the
        // range as given.
        o->soundRange = true;
        return ParseSwitchWhole(value, 0, UINT32_MAX, letter == 'j' ? &o->soundStartMs : &o->soundEndMs) ||
               Fail(error, "switch " + sw + " needs a time in milliseconds from 0.");
    case 'm': {
        int64_t n = 0;
        // /m is read as a signed integer from 0 and stored unsigned, so it cannot go beyond
        // INT64_MAX.
        if (!ParseSwitchInteger(value, 0, INT64_MAX, &n))
            return Fail(error, "switch " + sw + " needs a byte count from 0.");
        o->skipBytes = static_cast<uint64_t>(n);
        return true;
    }
    case 'r':
    // /r sets the rate of the written sound, and /g sets the rate the input is taken to have.
    case 'g':
        // Rates above 65535 Hz are fine in WAV and AVI files.
        return ParseSwitchWhole(value, 1, 1000000, letter == 'r' ? &o->soundRate : &o->inputRate) ||
               Fail(error, "switch " + sw + " needs a sample rate of 1 to 1000000 Hz.");
    case 'b':
        // The range test lets 9..15 through, so the second test keeps only 8 and 16; /b12, for
        // example, is refused.
        return (ParseSwitchWhole(value, 8, 16, &o->soundBits) && (o->soundBits == 8 || o->soundBits == 16)) ||
               Fail(error, "switch " + sw + " needs 8 or 16 bits.");
    case 'c':
        return ParseSwitchWhole(value, 1, 2, &o->soundChannels) ||
               Fail(error, "switch " + sw + " needs 1 or 2 channels.");
    case 'l':
        return ParseSwitchWhole(value, 1, 4, &o->inputLayout) ||
               Fail(error, "switch " + sw + " needs 1 to 4 (8-bit mono, 8-bit stereo, 16-bit mono, 16-bit stereo).");
    default: return false;
    }
}

bool ApplySwitch(const std::string &sw, ConverterOptions *o, std::string *error) {
    // A switch needs at least the slash and one letter.
    if (sw.size() < 2 || sw[0] != '/')
        return Fail(error, "'" + sw + "' is not a switch (switches start with / and follow INPUT OUTPUT).");
    // Letters are case-insensitive; the unsigned char cast keeps the argument within tolower's
    // domain.
    char letter = static_cast<char>(tolower(static_cast<unsigned char>(sw[1])));
    // Everything after the letter is the value, with any quoting removed.
    std::string value = UnquotedSwitchValue(sw.substr(2));
    // Picture-step letters are tried before every other letter.
    if (IsPictureStepSwitch(letter)) return ApplyPictureStepSwitch(letter, value, sw, &o->picture, error);
    switch (letter) {
    case 'o':
    case 'v':
        if (!value.empty()) return Fail(error, "switch /" + std::string(1, letter) + " takes no value.");
        (letter == 'o' ? o->overwrite : o->video) = letter == 'o';
        return true;
    case '#': return true;  // the shell's window, read by the report (tools/common/tool_window.h)
    case 'f':
    case 'a':
    case 's':
    case 'e': return ApplyFrameSwitch(letter, value, sw, o, error);
    case 'z':
    case '&':
    case 'u':
    case 'q':
    case 'i':
    case '$':
    case 'd':
    case 't': return ApplyPaletteSwitch(letter, value, sw, o, error);
    default:
        // The letters not handled above that belong to the sound handler; any other letter is
        // refused.
        if (strchr("njkmrgbcl", letter)) return ApplySoundSwitch(letter, value, sw, o, error);
        return Fail(error, "switch " + sw + " is not supported by this qvxconv.");
    }
}

void AddNotes(ConverterOptions *o) {
    const PictureStepSwitches &p = o->picture;
    // /z100 and /z200 pick only the scaling type, so they are noted as having no effect when no
    // scaled width or height is given.
    if (p.scalingType != SCALING_BICUBIC && p.scaledWidth == 0 && p.scaledHeight == 0)
        o->notes.push_back("the scaling type of /z only matters with /( or /), which are not given");
}
}  // namespace

ConverterParse ParseConverterCommandLine(const std::vector<std::string> &words, ConverterOptions *options,
                                         std::string *error) {
    *options = ConverterOptions{};
    // /? and -? mean help only as the first word; anywhere else they are read as switches.
    if (!words.empty() && (words[0] == "/?" || words[0] == "-?")) return ConverterParse::HELP;
    if (words.size() < 2) {
        *error = "qvxconv needs an input and an output name (qvxconv /? shows the usage).";
        return ConverterParse::FAILED;
    }
    options->input = words[0];
    options->output = words[1];
    for (size_t i = 2; i < words.size(); ++i) {
        if (!ApplySwitch(words[i], options, error)) {
            *error += ExistingFileHint(words[i], "qvxconv reads files only as its first two words, INPUT and OUTPUT.");
            return ConverterParse::FAILED;
        }
    }
    // Checked only when both are given; an equal start and end is allowed and keeps a single
    // frame.
    if (options->firstFrame >= 0 && options->lastFrame >= 0 && options->lastFrame < options->firstFrame) {
        *error = "the end frame (/e) lies before the start frame (/s).";
        return ConverterParse::FAILED;
    }
    // A /k of 0 means to the end, so it is checked only when nonzero; /j500 /k500 is refused.
    if (options->soundEndMs != 0 && options->soundEndMs <= options->soundStartMs) {
        *error = "the sound's end (/k) does not lie after its start (/j).";
        return ConverterParse::FAILED;
    }
    // Run after all the switches, because the notes depend on their final values.
    AddNotes(options);
    return ConverterParse::RUN;
}

const char *ConverterUsage() {
    // Returned as a string literal, which lives for the whole run.
    return "usage: qvxconv INPUT OUTPUT [switches] [--quiet]\n"
           "       qvxconv --help | --version\n"
           "Converts a video, a numbered run of pictures or a sound into an AVI file (uncompressed video\n"
           "with PCM sound), a WAV file, an FLC animation or one picture file a frame.\n"
           "INPUT:\n"
           "  clip.qvx              a Quarv video (clip.exe|OFFSET: one inside another file)\n"
           "  clip.y4m, clip.avi    a Y4M clip, an uncompressed AVI clip (with its sound)\n"
           "  pic.bmp, pic??.bmp*1-12  one BMP picture, or a numbered run of them\n"
           "  sound.wav             a sound alone (any file with /l: raw samples)\n"
           "OUTPUT, by its extension:\n"
           "  .avi   32-bit video when a Quarv input has alpha, 24-bit otherwise, 8-bit with a palette\n"
           "         under /z1..3; the sound interleaved frame by frame\n"
           "  .wav   the sound alone\n"
           "  .flc   an FLC animation (256 colours; a new palette as /z2 unless /z says otherwise)\n"
           "  .bmp .png .jpg .tga .tif .gif .pcx   one picture a frame: a run of ? in the name takes\n"
           "         the frame number (from 0); without one a single frame keeps the name and a\n"
           "         series puts four digits before the extension (clip0000.bmp). GIF is 256 colours;\n"
           "         JPEG is written at quality 90.\n"
           "Switches (a letter and its value without a blank; letters in either case):\n"
           "  /o      overwrite existing outputs\n"
           "  /v      leave the video out (the output must be .wav)\n"
           "  /fR     frames shown at rate R (30, 29.97, 30000/1001): none added or left out\n"
           "  /aR     frames repeated or left out evenly for rate R over the same time\n"
           "  /sN /eN the first and last input frame (from 0, inclusive)\n"
           "  /xN /yN /wN /hN   cropping: left, top, width and height of the part kept (0: to the edge)\n"
           "  /(N /)N scaling after cropping to N pixels wide and high (one alone keeps the proportions)\n"
           "  /{N contrast 0..127, /:N smoothing %, /}N black clamp 0..255, /~1 de-noise,\n"
           "  /;N keep even (1) or odd (2) lines, plus 8 blended, /[N brightness %, /]N gamma\n"
           "  /zN     N % 100: 0 true colour, 1 256 colours keeping an 8-bit input's palette, 2 a new\n"
           "          palette, 3 new when an 8-bit input's palette changes; plus 100 bi-linear or\n"
           "          200 nearest-pixel scaling (else bi-cubic)\n"
           "  /&FILE  palette from a file (8-bit BMP, RIFF PAL or JASC-PAL); no new palettes are made\n"
           "  /uN     a new optimised palette every N frames (0: one, from the first frame; picture\n"
           "          files always have their own)\n"
           "  /qN /iN palette entries to use (1..256) and the first of them (0..255)\n"
           "  /$N     entries after them kept for colour cycling (black, never used by a pixel)\n"
           "  /dN     Windows' 20 system colours at 0..9 and 246..255: 0 in new palettes, 1 always, 2 never\n"
           "  /tN     halftoning (error diffusion): 0 for true-colour frames, 1 always, 2 never\n"
           "  /nN     the sound track (from 1; 0 the first), /n-1 no sound\n"
           "  /jN /kN the sound from N ms to N ms of the input (else the sound of the frames written)\n"
           "  /mN     skip N bytes into the sound's samples\n"
           "  /rN /bN /cN   the written sound's rate, bits (8 or 16) and channels (1 or 2)\n"
           "  /gN     take the input's sample rate as N; /l1../l4 read it as raw 8-bit mono,\n"
           "          8-bit stereo, 16-bit mono or 16-bit stereo samples (needs /g)\n"
           "  /#N     report to the tool shell's window N\n"
           "Options:\n"
           "  --quiet      no summary line; notes and errors still show\n"
           "  --version    the versions of qvxconv and of its libraries\n"
           "  --help, -h   this text (also /?)\n"
           "Exit status: 0 when the output was written, 1 when it was not (the message says why; an\n"
           "existing output is left as it was), 2 when the command line was refused.\n";
}
