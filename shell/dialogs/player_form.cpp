// Loading and saving the Quarv player's controls, free of window code.
#include "shell/dialogs/player_dialog.h"
#include "shell/dialogs/player_form_parts.h"
#include "shell/dialogs/switch_form.h"
#include "shell/util/switches.h"

namespace {

// The position of a mode is the low two digits of /d, and position 0, no full screen, makes the
// save write no /d at all; the 14 modes stay below kDepthStep.
const char *const kFullScreenModes[] = {
    "Don't switch to full screen.", "320x200 full screen.",   "320x240 full screen.", "320x400 full screen.",
    "400x300 full screen.",         "480x360 full screen.",   "512x384 full screen.", "640x400 full screen.",
    "640x480 full screen.",         "800x600 full screen.",   "960x720 full screen.", "1024x768 full screen.",
    "1152x852 full screen.",        "1280x1024 full screen.",
};
// The position of a depth is the hundreds of /d, so 640x480 (8) at 32 bits (2) saves as /d208.
const char *const kColourDepths[] = {
    "at 16-bits",
    "at 24-bits",
    "at 32-bits",
    "at 8-bits",
    "at least high-color (16, 32, then 24)",
    "try true-color (32, 24, then 16)",
    "only true-color (32, then 24)",
};
// The position is saved as /b as it stands, so the automatic choice at 0 writes nothing.
const char *const kBlittingStyles[] = {
    "Choose blitting style automatically.",
    "DirectDraw to primary surface (best quality, very fast)",
    "DIB Section (best quality, most compatible)",
    "DirectDraw YV12 overlay",
    "DirectDraw YUY2 overlay",
    "DirectDraw UYVY overlay",
    "DirectDraw YV12 off-screen",
    "DirectDraw YUY2 off-screen",
    "DirectDraw UYVY off-screen",
    "DirectDraw RGB video memory off-screen",
    "DirectDraw RGB system memory off-screen",
};
// The position is the part of /a below 100.
const char *const kScalings[] = {
    "As file was compressed",
    "2x height doubled",
    "2x height interlaced",
    "2x width doubled",
    "2x width and height doubled",
    "2x width and height interlaced",
    "1x interlaced for slow machines",
    "Force no scaling",
};
// Positions 1 and 3 add kGrayPlanesFlag and positions 2 and 3 add kAlphaPlanesFlag, so "show alpha
// plane only" with "2x width doubled" saves as /a1103.
const char *const kPlanes[] = {"use full color if possible", "force grayscale (faster)", "swap alpha for Y plane",
                               "show alpha plane only"};

// /d: the full-screen mode plus 100 times the colour depth. /a: the scaling
// plus 100 for greyscale-like planes (1, 3) and 1000 for the alpha ones (2, 3).
// /i: the window style plus 100 for always on top.
constexpr int kDepthStep = 100;
constexpr int kGrayPlanesFlag = 100;
constexpr int kAlphaPlanesFlag = 1000;
constexpr int kOnTopFlag = 100;

// These ticks are saved in table order, after /l and /f and before /i.
const SwitchTick kTicksBeforeWindow[] = {
    {IDX_PLAY_SUMMARY, 's'},     {IDX_PLAY_STATISTICS, 'q'}, {IDX_PLAY_NO_SKIP, 'n'}, {IDX_PLAY_NO_PAUSE, 'j'},
    {IDX_PLAY_PRELOAD, 'p'},     {IDX_PLAY_NO_THREADS, 'k'}, {IDX_PLAY_NO_FILL, 'g'}, {IDX_PLAY_CLEAR_OUTSIDE, 'r'},
    {IDX_PLAY_HIDE_CURSOR, 'c'}, {IDX_PLAY_WAVEOUT, 'z'},
};
// The text boxes are split into two runs so that the save can put /a between them: /x /y /w, then
// /a, then /h /e /m /t.
const TextSwitch kPlacement[] = {{IDE_PLAY_LEFT, 'x'}, {IDE_PLAY_TOP, 'y'}, {IDE_PLAY_WIDTH, 'w'}};
const TextSwitch kAfterScaling[] = {
    {IDE_PLAY_HEIGHT, 'h'}, {IDE_PLAY_READ_AHEAD, 'e'}, {IDE_PLAY_READ_SPEED, 'm'}, {IDE_PLAY_TRACK, 't'}};
// The position in this table is the style number below 100 in /i: 0 framed, 1 thick border, 2 no
// border.
const int kWindowStyles[] = {IDO_PLAY_FRAMED, IDO_PLAY_THICK_BORDER, IDO_PLAY_NO_BORDER};

// A style of 3 or more falls back to framed, and any value from 100 up ticks on top; for example
// 102 gives no border on top and 205 gives framed on top.
void LoadWindowStyle(const DialogControls &c, int i) {
    int style = i % kOnTopFlag;
    SelectAmong(c, kWindowStyles, style < 3 ? kWindowStyles[style] : IDO_PLAY_FRAMED);
    SetChecked(c, IDX_PLAY_ON_TOP, i / kOnTopFlag != 0);
}

// When several buttons are checked the last one wins, and when none is the style is 0; a framed
// window that is not on top returns 0, which the save leaves out.
int SavedWindowStyle(const DialogControls &c) {
    int style = 0;
    for (int i = 0; i < 3; ++i) {
        if (Checked(c, kWindowStyles[i])) style = i;
    }
    return style + (Checked(c, IDX_PLAY_ON_TOP) ? kOnTopFlag : 0);
}

// Takes the flags off from the top down: 1103 is at least 1000, so planes is 2 and a is 103; 103
// is at least 100, so planes is 3 and the scaling is 3.
void LoadScalingAndPlanes(const DialogControls &c, int a) {
    int planes = 0;
    if (a >= kAlphaPlanesFlag) {
        planes = 2;
        a %= kAlphaPlanesFlag;
    }
    if (a >= kGrayPlanesFlag) {
        planes += 1;
        a %= kGrayPlanesFlag;
    }
    SelectIndex(c, IDC_PLAY_PLANES, planes);
    SelectIndex(c, IDC_PLAY_SCALING, a);
}

// The inverse of LoadScalingAndPlanes: planes 3 with scaling 3 gives 3 + 100 + 1000 = 1103.
int SavedScalingAndPlanes(const DialogControls &c) {
    int planes = SelectedIndex(c, IDC_PLAY_PLANES);
    int a = SelectedIndex(c, IDC_PLAY_SCALING);
    if (planes == 1 || planes == 3) a += kGrayPlanesFlag;
    if (planes == 2 || planes == 3) a += kAlphaPlanesFlag;
    return a;
}

}  // namespace

// The colour depths are longer than their narrow combo beside the full-screen
// modes; the list opens half as wide again.
constexpr int kDepthDropDownPercent = 150;

// Items go in table order, which is the order the saved indexes count in.
void FillQuarvPlayerCombos(const DialogControls &c) {
    AddItems(c, IDC_PLAY_FULL_SCREEN, kFullScreenModes);
    AddItems(c, IDC_PLAY_DEPTH, kColourDepths);
    c.setDropDownWidth(c.context, IDC_PLAY_DEPTH, kDepthDropDownPercent);
    AddItems(c, IDC_PLAY_BLIT, kBlittingStyles);
    AddItems(c, IDC_PLAY_SCALING, kScalings);
    AddItems(c, IDC_PLAY_PLANES, kPlanes);
}

// Works on a copy, because the loop, rate and text loaders take their switches out of the string
// they are given. When /d is absent or 0, both combos go to index 0 and the depth combo is
// disabled.
void LoadQuarvPlayerControls(const std::string &saved, const DialogControls &c) {
    std::string switches = saved;
    LoadLoopAndRate(c, &switches);
    LoadTicks(c, switches, kTicksBeforeWindow);
    LoadScalingAndPlanes(c, GetSwitchNum(switches, 'A', 0));
    int d = GetSwitchNum(switches, 'D', 0);
    SelectIndex(c, IDC_PLAY_FULL_SCREEN, d % kDepthStep);
    SelectIndex(c, IDC_PLAY_DEPTH, d / kDepthStep);
    c.enable(c.context, IDC_PLAY_DEPTH, d != 0);
    SelectIndex(c, IDC_PLAY_BLIT, GetSwitchNum(switches, 'B', 0));
    LoadWindowStyle(c, GetSwitchNum(switches, 'I', 0));
    LoadKeys(c, GetSwitchNum(switches, 'U', 0));
    LoadTextSwitches(c, &switches, kPlacement);
    LoadTextSwitches(c, &switches, kAfterScaling);
}

// The save order is /l /f, the ticks, /i, /x /y /w, /a, /h /e /m /t, /u, /d, /b. Numbers that are
// 0 are left out, so a dialog left at its defaults saves an empty string.
std::string SaveQuarvPlayerSwitches(const DialogControls &c) {
    std::string s;
    SaveLoopAndRate(&s, c);
    SaveTicks(&s, c, kTicksBeforeWindow);
    AppendNumberIfSet(&s, 'i', SavedWindowStyle(c));
    SaveTextSwitches(&s, c, kPlacement);
    AppendNumberIfSet(&s, 'a', SavedScalingAndPlanes(c));
    SaveTextSwitches(&s, c, kAfterScaling);
    AppendNumberIfSet(&s, 'u', SavedKeys(c));
    // The depth is written only together with a full-screen mode, so a depth chosen without one is
    // lost and the next load shows depth 0, disabled.
    int fullScreen = SelectedIndex(c, IDC_PLAY_FULL_SCREEN);
    if (fullScreen != 0) AppendNumberIfSet(&s, 'd', fullScreen + kDepthStep * SelectedIndex(c, IDC_PLAY_DEPTH));
    AppendNumberIfSet(&s, 'b', SelectedIndex(c, IDC_PLAY_BLIT));
    return s;
}
