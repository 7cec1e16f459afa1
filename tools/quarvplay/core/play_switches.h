// The player's command line: the switches of the tool shell's player dialog
// (same letters, "/x123" = slash, letter, value) and the files to play. The
// Linux player and the Windows players read the same record; switches that
// only mean something on one system are accepted on every one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A file to play: a .qvx, or a Quarv video at a byte offset inside another
// file ("name|offset", as self-playing executables carry their video).
struct PlayFile {
    std::string name;
    uint64_t offset = 0;
};

// How the stored picture is put on the screen (/a % 100, the scaling list of
// the player dialog). Modes 1..6 are also the header's scaling mode numbers.
enum PlayScaling : uint32_t {
    PLAY_SCALING_AS_FILE = 0,            // the header's mode when it is 1..6, else unscaled
    PLAY_SCALING_HEIGHT_DOUBLED = 1,     // every row twice
    PLAY_SCALING_HEIGHT_INTERLACED = 2,  // every row, then a dimmed row
    PLAY_SCALING_WIDTH_DOUBLED = 3,      // every column twice
    PLAY_SCALING_BOTH_DOUBLED = 4,
    PLAY_SCALING_BOTH_INTERLACED = 5,  // columns twice, rows then dimmed rows
    PLAY_SCALING_INTERLACED_1X = 6,    // stored size, odd rows dimmed
    PLAY_SCALING_NONE = 7,             // stored size, whatever the header says
    PLAY_SCALING_COUNT = 8,
};

// Which planes make the picture (/a / 100 as the player dialog writes it).
enum PlayPlanes : uint32_t {
    PLAY_PLANES_COLOUR = 0,      // full colour when the file has chroma
    PLAY_PLANES_GREY = 1,        // +100: Y only
    PLAY_PLANES_ALPHA_AS_Y = 2,  // +1000: the alpha plane in place of Y (colour kept)
    PLAY_PLANES_ALPHA_ONLY = 3,  // +1100: the alpha plane as grey
};

// /u bits: the keys that work. Without /u all three do.
constexpr uint32_t kPlayKeyPause = 1;     // space
constexpr uint32_t kPlayKeyNextFile = 2;  // period
constexpr uint32_t kPlayKeyCancel = 4;    // escape
constexpr uint32_t kPlayKeysAll = 7;

// /i % 100.
enum PlayWindowStyle : uint32_t {
    PLAY_WINDOW_FRAMED = 0,        // title bar and border
    PLAY_WINDOW_THICK_BORDER = 1,  // thick border, no title bar
    PLAY_WINDOW_NO_BORDER = 2,
};

struct PlaySwitches {
    // /l: 0 plays the list once; N > 0 plays it N times; forever with /l (blank)
    uint32_t loops = 0;
    bool loopForever = false;
    // /f: 0/0 the file's own rate; /f (blank) as fast as possible
    uint32_t rateNum = 0, rateDen = 0;
    bool asFastAsPossible = false;
    bool summary = false;                        // /s
    bool statistics = false;                     // /q
    bool noSkip = false;                         // /n
    bool playWithoutFocus = false;               // /j
    bool clearOutside = false;                   // /r
    bool hideCursor = false;                     // /c
    PlayScaling scaling = PLAY_SCALING_AS_FILE;  // /a % 100
    PlayPlanes planes = PLAY_PLANES_COLOUR;      // /a / 100
    uint32_t fullScreenMode = 0;                 // /d % 100: 0 windowed, 1..13 kFullScreenSizes
    uint32_t colourDepth = 0;                    // /d / 100: accepted, ignored
    uint32_t blitting = 0;                       // /b: accepted, changes nothing
    bool noFill = false;                         // /g: accepted, changes nothing
    // /t: the sound track as users count, from 1; 0 plays no sound. Without
    // /t: track 1 when the file has tracks.
    uint32_t track = 1;
    bool trackGiven = false;
    bool waveOut = false;          // /z
    bool preload = false;          // /p
    bool noReadingThread = false;  // /k
    uint32_t readAheadBytes = 0;   // /e, 0: the player's default
    uint32_t readSpeed = 0;        // /m bytes per second, 0: as fast as the file reads
    // /x /y /w /h: window place and size; absent: centred, the picture's size
    int32_t left = 0, top = 0;
    uint32_t width = 0, height = 0;
    bool placeGiven = false, sizeGiven = false;
    PlayWindowStyle windowStyle = PLAY_WINDOW_FRAMED;  // /i % 100
    bool alwaysOnTop = false;                          // /i + 100
    uint32_t keys = kPlayKeysAll;                      // /u
    uint64_t ownerWindow = 0;                          // /#
    bool quickPlay = false;                            // /!
};

struct PlayCommand {
    PlaySwitches switches;
    std::vector<PlayFile> files;
    bool help = false;     // /?, -h, --help
    bool version = false;  // --version
};

struct FullScreenSize {
    uint32_t width, height;
};
// /d % 100 = 1..13 picks kFullScreenSizes[n - 1].
extern const FullScreenSize kFullScreenSizes[13];

// Parses the words after the program's name. Empty on success, otherwise the
// message to show (exit status 2). A word naming an existing file is a file
// even when it starts with "/".
std::string ParsePlayCommandLine(const std::vector<std::string> &words, PlayCommand *command);

// The switches, for --help and the manual page; program names the player.
std::string PlayUsage(const char *program);
