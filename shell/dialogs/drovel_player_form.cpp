// Loading and saving the Drovel player's controls, free of window code.
#include "shell/dialogs/player_dialog.h"
#include "shell/dialogs/player_form_parts.h"
#include "shell/dialogs/switch_form.h"
#include "shell/util/switches.h"

namespace {

// Each combo stores its item's index as the switch number, so the order of these items fixes the
// saved values.
const char *const kResolutions[] = {"Current", "640x400", "640x480", "800x600", "1024x768"};
const char *const kBlittingStyles[] = {"Choose automatically", "320x240 DispDIB", "320x200 DispDIB", "Standard DIBs",
                                       "DIBSection or WinG"};
const char *const kPaletteControls[] = {"Remap if necessary", "Remap to system", "Never remap"};
const char *const kZooms[] = {"Doubled pixels", "Interlaced pixels", "Smoothed pixels"};
const char *const kHeightScales[] = {"As compressed", "Height interlaced", "Height doubled", "Force no scaling"};

// /i: the window style (0, 3, 2 or 4) plus 100 for always on top and 1000
// for the hidden cursor.
constexpr int kOnTopFlag = 100;
// A window style number of 1103 decodes as thick border (1103 % 100 = 3), on top ((1103 % 1000) /
// 100 = 1), and hidden cursor (1103 / 1000 = 1).
constexpr int kHideCursorFlag = 1000;
// /v: the blitting style below 128, the zoom in steps of 128; both zoom bits
// set mean no blit acceleration instead.
constexpr int kZoomStep = 128;
// Both zoom bits together mean "no acceleration" rather than a zoom index of 3.
constexpr int kZoomBits = 128 | 256;

const SwitchTick kTicks[] = {
    {IDX_PLAY_SUMMARY, 's'}, {IDX_PLAY_STATISTICS, 'q'},  {IDX_PLAY_NO_SKIP, 'n'}, {IDX_PLAY_NO_PAUSE, 'j'},
    {IDX_PLAY_WAVEOUT, 'z'}, {IDX_DPLAY_SOUND_ONLY, 'o'}, {IDX_PLAY_PRELOAD, 'p'}, {IDX_PLAY_NO_FILL, 'g'},
};
const TextSwitch kTexts[] = {{IDE_PLAY_LEFT, 'x'},   {IDE_PLAY_TOP, 'y'},        {IDE_PLAY_WIDTH, 'w'},
                             {IDE_PLAY_HEIGHT, 'h'}, {IDE_PLAY_READ_AHEAD, 'e'}, {IDE_PLAY_READ_SPEED, 'm'},
                             {IDE_PLAY_TRACK, 't'}};
// Pairs each window style option with its /i value.
const struct {
    int id, value;
} kWindowStyles[] = {
    {IDO_PLAY_FRAMED, 0}, {IDO_PLAY_THICK_BORDER, 3}, {IDO_DPLAY_THIN_BORDER, 2}, {IDO_PLAY_NO_BORDER, 4}};

// Every style option is cleared first, and an unlisted style number falls back to framed.
void LoadWindowStyle(const DialogControls &c, int i) {
    int style = i % 100;
    for (const auto &option : kWindowStyles) SetChecked(c, option.id, false);
    int selected = IDO_PLAY_FRAMED;
    for (const auto &option : kWindowStyles) {
        if (option.value == style) selected = option.id;
    }
    SetChecked(c, selected, true);
    SetChecked(c, IDX_PLAY_ON_TOP, (i % kHideCursorFlag) / kOnTopFlag != 0);
    SetChecked(c, IDX_PLAY_HIDE_CURSOR, i / kHideCursorFlag != 0);
}

// If more than one style were checked, the last listed one wins. For example, thick border with on
// top saves 103.
int SavedWindowStyle(const DialogControls &c) {
    int i = 0;
    for (const auto &option : kWindowStyles) {
        if (Checked(c, option.id)) i = option.value;
    }
    if (Checked(c, IDX_PLAY_ON_TOP)) i += kOnTopFlag;
    if (Checked(c, IDX_PLAY_HIDE_CURSOR)) i += kHideCursorFlag;
    return i;
}

// The blitting style is v % 128. For example, v = 130 gives style 2 and zoom 1 (interlaced). v =
// 387 has both zoom bits set, so it gives style 3 with no acceleration and zoom index 0.
void LoadBlitting(const DialogControls &c, int v) {
    int zoom = v & kZoomBits;
    bool noAcceleration = zoom == kZoomBits;
    SelectIndex(c, IDC_PLAY_BLIT, v % kZoomStep);
    SelectIndex(c, IDC_DPLAY_ZOOM, noAcceleration ? 0 : zoom / kZoomStep);
    SetChecked(c, IDX_DPLAY_NO_ACCELERATION, noAcceleration);
}

// No acceleration ORs in both zoom bits, which overrides any zoom choice.
int SavedBlitting(const DialogControls &c) {
    int v = SelectedIndex(c, IDC_PLAY_BLIT) + SelectedIndex(c, IDC_DPLAY_ZOOM) * kZoomStep;
    return Checked(c, IDX_DPLAY_NO_ACCELERATION) ? v | kZoomBits : v;
}

}  // namespace

void FillDrovelPlayerCombos(const DialogControls &c) {
    AddItems(c, IDC_PLAY_FULL_SCREEN, kResolutions);
    AddItems(c, IDC_PLAY_BLIT, kBlittingStyles);
    AddItems(c, IDC_DPLAY_PALETTE, kPaletteControls);
    AddItems(c, IDC_DPLAY_ZOOM, kZooms);
    AddItems(c, IDC_PLAY_SCALING, kHeightScales);
}

// Works on a copy, because LoadLoopAndRate and LoadTextSwitches receive the string by pointer.
void LoadDrovelPlayerControls(const std::string &saved, const DialogControls &c) {
    std::string switches = saved;
    LoadLoopAndRate(c, &switches);
    LoadTicks(c, switches, kTicks);
    LoadWindowStyle(c, GetSwitchNum(switches, 'I', 0));
    LoadKeys(c, GetSwitchNum(switches, 'U', 0));
    SelectIndex(c, IDC_PLAY_FULL_SCREEN, GetSwitchNum(switches, 'D', 0));
    SelectIndex(c, IDC_DPLAY_PALETTE, GetSwitchNum(switches, 'R', 0));
    SelectIndex(c, IDC_PLAY_SCALING, GetSwitchNum(switches, 'A', 0));
    LoadBlitting(c, GetSwitchNum(switches, 'V', 0));
    LoadTextSwitches(c, &switches, kTexts);
}

// Stores the window style, keys, combo indexes and blitting each as one number.
std::string SaveDrovelPlayerSwitches(const DialogControls &c) {
    std::string s;
    SaveLoopAndRate(&s, c);
    SaveTicks(&s, c, kTicks);
    AppendNumberIfSet(&s, 'i', SavedWindowStyle(c));
    SaveTextSwitches(&s, c, kTexts);
    AppendNumberIfSet(&s, 'u', SavedKeys(c));
    AppendNumberIfSet(&s, 'd', SelectedIndex(c, IDC_PLAY_FULL_SCREEN));
    AppendNumberIfSet(&s, 'r', SelectedIndex(c, IDC_DPLAY_PALETTE));
    AppendNumberIfSet(&s, 'a', SelectedIndex(c, IDC_PLAY_SCALING));
    AppendNumberIfSet(&s, 'v', SavedBlitting(c));
    return s;
}
