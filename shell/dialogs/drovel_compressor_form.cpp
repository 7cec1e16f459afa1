// Loading and saving the Drovel compressor's controls, free of window code.
#include <cstdlib>
#include <iterator>

#include "shell/dialogs/drovel_compressor_dialog.h"
#include "shell/dialogs/scaling_type.h"
#include "shell/dialogs/sound_format.h"
#include "shell/dialogs/switch_form.h"
#include "shell/launch/output_types.h"
#include "shell/util/switches.h"
#include "shell/util/text.h"

// Holds level 4 with the Quarv Audio flag of 100 added. The same text is the mixer's defaults.
const char kDrovelCompressorDefaults[] = "/l104";

namespace {

// This is the rate that LoadRates uses when no 'N' switch is present. It is above kLargestPercent,
// so it is shown in the bytes box.
constexpr int kDefaultDataRate = 250000;
// A data rate up to this value is shown as a percentage, and anything larger as bytes. For
// example, /n150 fills the percent box, while /n300 fills the bytes box.
constexpr int kLargestPercent = 200;
// A peak of this multiple or less is shown as a multiple with one decimal. A larger peak is shown
// as whole bytes.
constexpr int kLargestMultiple = 10;
// This /l value marks audio as switched off. SaveAudio writes it, and LoadAudio tests for it.
constexpr int kNoAudio = -1;
// This level is written when the audio level box is left empty.
constexpr int kDefaultAudioLevel = 4;
// /l: the level below 100, plus 100 for Quarv Audio compression.
constexpr int kQuarvAudioFlag = 100;
// /;: 1 even or 2 odd lines, plus 8 for blending.
constexpr int kBlendedFlag = 8;
// The output type number passed to DefaultOutputName when proposing the output file.
constexpr int kDrovelType = 1;

// The preview entry comes first because loading skips it and reads it with its own default. Saving
// writes all five entries.
const TextSwitch kRatesAndKeys[] = {{IDE_DCMP_PREVIEW, 'v'},
                                    {IDE_DCMP_FORCE_RATE, 'f'},
                                    {IDE_DCMP_ADJUST_RATE, 'a'},
                                    {IDE_DCMP_KEY_CHANGE, 'j'},
                                    {IDE_DCMP_KEY_EVERY, 'k'}};
// Each box is paired with the switch letter under which its text is loaded and saved.
const TextSwitch kCropAndFilters[] = {
    {IDE_DCMP_LEFT, 'x'},        {IDE_DCMP_TOP, 'y'},          {IDE_DCMP_CROP_WIDTH, 'w'}, {IDE_DCMP_CROP_HEIGHT, 'h'},
    {IDE_DCMP_SCALE_WIDTH, '('}, {IDE_DCMP_SCALE_HEIGHT, ')'}, {IDE_DCMP_CONTRAST, '{'},   {IDE_DCMP_BLACK_CLAMP, '}'},
    {IDE_DCMP_BRIGHTNESS, '['},  {IDE_DCMP_GAMMA, ']'},        {IDE_DCMP_SMOOTH, ':'}};
// The sound rate box is also one of kAudioControls, so it is disabled while audio is off.
const TextSwitch kRangeAndRate[] = {{IDE_DCMP_START, 's'}, {IDE_DCMP_END, 'e'}, {IDE_DCMP_SOUND_RATE, 'r'}};
// Also saved from SavePalette rather than directly from SaveDrovelCompressorSwitches.
const TextSwitch kPalette[] = {
    {IDE_DCMP_COLOURS, 'q'}, {IDE_DCMP_FIRST_COLOUR, 'i'}, {IDE_DCMP_ROTATE, '$'}, {IDE_DCMP_NEW_PALETTE_EVERY, 'u'}};

// These controls are enabled only while the audio checkbox is checked.
const int kAudioControls[] = {IDE_DCMP_AUDIO_LEVEL, IDE_DCMP_SOUND_RATE, IDO_DCMP_8_MONO,      IDO_DCMP_8_STEREO,
                              IDO_DCMP_16_MONO,     IDO_DCMP_16_STEREO,  IDS_DCMP_AUDIO_LEVEL, IDS_DCMP_SOUND_FORMAT};

// Selects option value of a group numbered from 0; other values select the first.
void SelectNumbered(const DialogControls &c, const OptionGroup &group, int value) {
    // Offsets count from the group's first id, up to last minus first inclusive. For a
    // three-option group, value 2 picks the third option, while 5 or -1 picks the first.
    bool known = value >= 0 && value <= group.last - group.first;
    SelectOption(c, group, group.first + (known ? value : 0));
}

// Returns the offset of the checked option from the group's first id. A zero from SelectedOption
// yields 0, the same as the first option.
int SelectedNumber(const DialogControls &c, const OptionGroup &group) {
    int selected = SelectedOption(c, group);
    return selected ? selected - group.first : 0;
}

// Rate 0 means lossless. Other rates go to the percent or bytes box according to kLargestPercent.
void LoadRates(const DialogControls &c, const std::string &switches) {
    int rate = GetSwitchNum(switches, 'N', kDefaultDataRate);
    if (rate == 0) {
        SelectOption(c, kDrovelRateOptions, IDO_DCMP_LOSSLESS);
    } else {
        bool bytes = rate > kLargestPercent;
        c.setText(c.context, bytes ? IDE_DCMP_RATE_BYTES : IDE_DCMP_RATE_PERCENT, std::to_string(rate).c_str());
        SelectOption(c, kDrovelRateOptions, bytes ? IDO_DCMP_RATE_BYTES : IDO_DCMP_RATE_PERCENT);
    }
    int num, den;
    GetSwitchFractional(switches, 'M', &num, &den, 3, 1);
    // A zero denominator gives a peak of 0, which takes the multiple branch. This means the
    // division by den below is only reached when den is non-zero. For example, num 5 and den 2
    // show "2.5", while num 40000 and den 1 show "40000" in the bytes box.
    double peak = den ? static_cast<double>(num) / den : 0;
    if (peak <= kLargestMultiple) {
        c.setText(c.context, IDE_DCMP_PEAK_MULTIPLE, Format("%.1f", peak).c_str());
        SelectOption(c, kDrovelPeakOptions, IDO_DCMP_PEAK_MULTIPLE);
    } else {
        c.setText(c.context, IDE_DCMP_PEAK_BYTES, std::to_string(num / den).c_str());
        SelectOption(c, kDrovelPeakOptions, IDO_DCMP_PEAK_BYTES);
    }
}

// The scaling type has no control of its own. It is kept in the dialog record so that SavePalette
// can fold it back into /z.
void LoadPicture(DrovelCompressorDialog *d, const DialogControls &c, std::string *switches) {
    int p = GetSwitchNum(*switches, 'P', 0);
    // Values 1 and 2 pick interlaced and doubled. Any other value passes 0 rather than an option
    // id.
    SelectOption(c, kDrovelScalingOptions, p == 1 ? IDO_DCMP_INTERLACED : p == 2 ? IDO_DCMP_DOUBLED : 0);
    SetChecked(c, IDX_DCMP_DENOISE, GetSwitchNum(*switches, '~', 0) != 0);
    int lines = GetSwitchNum(*switches, ';', 0);
    // The low part picks the line choice, and the 8 bit is the blending flag. For example, /;10
    // gives 10 % 8 = 2, which is odd lines, and blended is checked.
    int choice = lines % kBlendedFlag;
    SelectOption(c, kDrovelLineOptions, choice == 1 ? IDO_DCMP_EVEN_LINES : choice == 2 ? IDO_DCMP_ODD_LINES : 0);
    SetChecked(c, IDX_DCMP_BLENDED, (lines & kBlendedFlag) != 0);
    int z = GetSwitchNum(*switches, 'Z', 0);
    // /z is split into a scaling-type band of kScalingTypeStep, giving 0, 1, or 2 with every value
    // beyond the second band as 2. The remainder is the 8-bit mode: 2 is new, 3 is on changes, and
    // anything else is existing.
    d->scalingType = z < kScalingTypeStep ? 0 : z < 2 * kScalingTypeStep ? 1 : 2;
    int eightBit = z - d->scalingType * kScalingTypeStep;
    SelectOption(c, kDrovel8BitOptions,
                 eightBit == 2   ? IDO_DCMP_8BIT_NEW
                 : eightBit == 3 ? IDO_DCMP_8BIT_ON_CHANGES
                                 : IDO_DCMP_8BIT_EXISTING);
    // /d and /t count options from 0. Numbers outside a group's span fall back to its first
    // option.
    SelectNumbered(c, kDrovelSystemColourOptions, GetSwitchNum(*switches, 'D', 0));
    SelectNumbered(c, kDrovelHalftoneOptions, GetSwitchNum(*switches, 'T', 0));
    std::string palette;
    // A non-empty trimmed palette name selects the palette-file option. An empty one selects the
    // input's palette.
    GetSwitchStr(switches, '&', &palette, "");
    Trim(&palette);
    c.setText(c.context, IDE_DCMP_PALETTE, palette.c_str());
    SelectOption(c, kDrovelPaletteOptions, palette.empty() ? IDO_DCMP_PALETTE_INPUT : IDO_DCMP_PALETTE_FILE);
}

void LoadAudio(const DialogControls &c, const std::string &switches) {
    // A missing /l loads as 0, which leaves audio checked. The Quarv box follows the hundreds. For
    // example, 104 checks Quarv and shows 4, while -1 unchecks audio.
    int level = GetSwitchNum(switches, 'L', 0);
    SetChecked(c, IDX_DCMP_AUDIO, level != kNoAudio);
    SetChecked(c, IDX_DCMP_QUARV_AUDIO, level / kQuarvAudioFlag != 0);
    int shown = (level >= 2 * kQuarvAudioFlag ? level - kQuarvAudioFlag : level) % kQuarvAudioFlag;
    c.setText(c.context, IDE_DCMP_AUDIO_LEVEL, std::to_string(shown).c_str());
    SelectSoundFormat(c, kDrovelSoundOptions, CompressorSoundFormatIndex(switches));
}

// Returns the text of firstBox when firstOption is checked, otherwise the text of secondBox.
std::string SelectedBox(const DialogControls &c, int firstOption, int firstBox, int secondBox) {
    return BoxText(c, Checked(c, firstOption) ? firstBox : secondBox);
}

// With audio off, only /l-1 is written. Otherwise an empty box becomes 4, and Quarv adds 100, so a
// box of "6" with Quarv gives /l106.
void SaveAudio(std::string *s, const DialogControls &c) {
    if (!Checked(c, IDX_DCMP_AUDIO)) {
        AppendSwitch(s, 'l', "-1");
        return;
    }
    std::string text = BoxText(c, IDE_DCMP_AUDIO_LEVEL);
    int level = text.empty() ? kDefaultAudioLevel : atoi(text.c_str());
    AppendSwitch(s, 'l', std::to_string(level + (Checked(c, IDX_DCMP_QUARV_AUDIO) ? kQuarvAudioFlag : 0)));
}

void SaveLines(std::string *s, const DialogControls &c) {
    if (Checked(c, IDX_DCMP_DENOISE)) AppendSwitch(s, '~', "1");
    int lines = Checked(c, IDO_DCMP_ODD_LINES) ? 2 : Checked(c, IDO_DCMP_EVEN_LINES) ? 1 : 0;
    if (Checked(c, IDX_DCMP_BLENDED)) lines += kBlendedFlag;
    if (lines != 0) AppendSwitch(s, ';', std::to_string(lines));
}

// The palette name is written only when the file option is chosen and the box holds text. /d, /t,
// and /z are skipped when they are zero.
void SavePalette(std::string *s, const DrovelCompressorDialog &d, const DialogControls &c) {
    SaveTextSwitches(s, c, kPalette);
    std::string palette = BoxText(c, IDE_DCMP_PALETTE);
    if (Checked(c, IDO_DCMP_PALETTE_FILE) && !palette.empty()) AppendSwitch(s, '&', palette);
    int system = SelectedNumber(c, kDrovelSystemColourOptions);
    if (system != 0) AppendSwitch(s, 'd', std::to_string(system));
    int halftone = SelectedNumber(c, kDrovelHalftoneOptions);
    if (halftone != 0) AppendSwitch(s, 't', std::to_string(halftone));
    int eightBit = Checked(c, IDO_DCMP_8BIT_NEW) ? 2 : Checked(c, IDO_DCMP_8BIT_ON_CHANGES) ? 3 : 0;
    // Recombines the 8-bit mode with the scaling type kept from loading. For example, new with
    // scaling type 1 gives 2 plus kScalingTypeStep.
    int z = eightBit + d.scalingType * kScalingTypeStep;
    if (z != 0) AppendSwitch(s, 'z', std::to_string(z));
}

}  // namespace

// Each rate and peak box is usable only while its own option is checked. All audio controls follow
// the audio checkbox.
void UpdateDrovelCompressorEnabling(const DialogControls &c) {
    c.enable(c.context, IDE_DCMP_RATE_BYTES, Checked(c, IDO_DCMP_RATE_BYTES));
    c.enable(c.context, IDE_DCMP_RATE_PERCENT, Checked(c, IDO_DCMP_RATE_PERCENT));
    c.enable(c.context, IDE_DCMP_PEAK_MULTIPLE, Checked(c, IDO_DCMP_PEAK_MULTIPLE));
    c.enable(c.context, IDE_DCMP_PEAK_BYTES, Checked(c, IDO_DCMP_PEAK_BYTES));
    bool audio = Checked(c, IDX_DCMP_AUDIO);
    for (int id : kAudioControls) c.enable(c.context, id, audio);
}

// Works on a copy of settings.drovComp. In batch mode the output box shows the current folder
// instead of a name derived from the input.
void LoadDrovelCompressorControls(DrovelCompressorDialog *d, const DialogControls &c) {
    const Shell &shell = *d->shell;
    std::string switches = shell.settings.drovComp;
    std::string output = d->batch ? shell.settings.currentFolder : DefaultOutputName(d->input, kDrovelType);
    c.setText(c.context, IDE_DCMP_OUTPUT, output.c_str());
    c.setText(c.context, IDE_DCMP_HINTS, DrovelCompressorHint().c_str());
    SetChecked(c, IDX_DCMP_OVERWRITE, GetSwitch(switches, 'O'));
    LoadRates(c, switches);
    LoadAudio(c, switches);
    // Loaded before the text switches, through the same switches string that they read.
    LoadPicture(d, c, &switches);
    // The preview count leads its run and has a default of its own.
    LoadTextSwitch(c, &switches, IDE_DCMP_PREVIEW, 'V', "8");
    // Starts one entry in, because the preview box was loaded just above with a default of "8".
    LoadTextSwitches(c, &switches, kRatesAndKeys + 1, std::size(kRatesAndKeys) - 1);
    LoadTextSwitches(c, &switches, kCropAndFilters);
    LoadTextSwitches(c, &switches, kRangeAndRate);
    LoadTextSwitches(c, &switches, kPalette);
    // Run last so that enabling matches the options just selected.
    UpdateDrovelCompressorEnabling(c);
}

// Builds the switches in a fixed order: n, m, o, l, the rate and key texts, p, crop and filters,
// lines, range and rate, sound format, then palette.
std::string SaveDrovelCompressorSwitches(const DrovelCompressorDialog &d, const DialogControls &c) {
    std::string s;
    if (Checked(c, IDO_DCMP_LOSSLESS)) {
        // Lossless is stored as /n0, which LoadRates maps back to the lossless option.
        AppendSwitch(&s, 'n', "0");
    } else {
        AppendSwitch(&s, 'n', SelectedBox(c, IDO_DCMP_RATE_BYTES, IDE_DCMP_RATE_BYTES, IDE_DCMP_RATE_PERCENT));
    }
    // The peak is always written, taken from whichever peak box is selected.
    AppendSwitch(&s, 'm', SelectedBox(c, IDO_DCMP_PEAK_MULTIPLE, IDE_DCMP_PEAK_MULTIPLE, IDE_DCMP_PEAK_BYTES));
    if (Checked(c, IDX_DCMP_OVERWRITE)) s += " /o";
    SaveAudio(&s, c);
    SaveTextSwitches(&s, c, kRatesAndKeys);
    if (Checked(c, IDO_DCMP_INTERLACED)) s += " /p1";
    if (Checked(c, IDO_DCMP_DOUBLED)) s += " /p2";
    SaveTextSwitches(&s, c, kCropAndFilters);
    SaveLines(&s, c);
    SaveTextSwitches(&s, c, kRangeAndRate);
    SaveSoundFormat(&s, c, kDrovelSoundOptions);
    SavePalette(&s, d, c);
    return s;
}
