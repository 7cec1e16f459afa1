// Loading and saving the compressor dialog's controls, free of window code.
#include "shell/dialogs/compressor_dialog.h"
#include "shell/dialogs/compressor_ids.h"
#include "shell/dialogs/option_groups.h"
#include "shell/dialogs/options_memory.h"
#include "shell/dialogs/picture_filters.h"
#include "shell/dialogs/scaling_type.h"
#include "shell/dialogs/sound_format.h"
#include "shell/dialogs/switch_form.h"
#include "shell/launch/output_types.h"
#include "shell/util/switches.h"
#include "shell/util/text.h"

namespace {

// Used when /d is absent; since 400000 is above kLargestPercent it loads into the bytes box.
constexpr int kDefaultDataRate = 400000;
// /d up to this is a percentage of the original, above it bytes per second.
constexpr int kLargestPercent = 200;
// /m up to this is a multiple of the overall rate, above it bytes per second.
constexpr int kLargestMultiple = 10;
constexpr int kDefaultAudioLevel = 4;
constexpr int kNoAudio = -1;
constexpr int kScalingModeCount = 6;
// /i: the scaling mode plus 100 for greyscale; /z: the scaling type plus 1000
// for the alpha plane.
constexpr int kGrayscaleFlag = 100;
constexpr int kAlphaFlag = 1000;

// Text switches in runs of the save order.
const TextSwitch kFrameRateAndKeys[] = {
    {IDE_CMP_FORCE_RATE, 'f'}, {IDE_CMP_ADJUST_RATE, 'a'}, {IDE_CMP_KEY_CHANGE, 'j'}, {IDE_CMP_KEY_EVERY, 'k'}};
const TextSwitch kCropScaleRange[] = {
    {IDE_CMP_LEFT, 'x'},        {IDE_CMP_TOP, 'y'},         {IDE_CMP_CROP_WIDTH, 'w'},
    {IDE_CMP_CROP_HEIGHT, 'h'}, {IDE_CMP_SCALE_WIDTH, '('}, {IDE_CMP_SCALE_HEIGHT, ')'},
    {IDE_CMP_START, 's'},       {IDE_CMP_END, 'e'},         {IDE_CMP_SOUND_RATE, 'r'}};

const int kAudioControls[] = {IDS_CMP_AUDIO_LEVEL, IDE_CMP_AUDIO_LEVEL,  IDS_CMP_SOUND_RATE,
                              IDE_CMP_SOUND_RATE,  IDS_CMP_SOUND_FORMAT, IDO_CMP_8_MONO,
                              IDO_CMP_8_STEREO,    IDO_CMP_16_MONO,      IDO_CMP_16_STEREO};

// /d150 selects percent with 150 in its box, while no /d gives 400000 in the bytes box. The peak
// defaults to 3/1, shown as "3.0" in the multiple box; /m50000 exceeds kLargestMultiple and goes
// to the bytes box as 50000.
void LoadRates(const DialogControls &c, const std::string &switches) {
    int rate = GetSwitchNum(switches, 'D', kDefaultDataRate);
    bool bytes = rate > kLargestPercent;
    c.setText(c.context, bytes ? IDE_CMP_RATE_BYTES : IDE_CMP_RATE_PERCENT, std::to_string(rate).c_str());
    SelectOption(c, kCompressorRateOptions, bytes ? IDO_CMP_RATE_BYTES : IDO_CMP_RATE_PERCENT);
    int num, den;
    GetSwitchFractional(switches, 'M', &num, &den, 3, 1);
    // A zero denominator gives a peak of 0, which is shown as a multiple.
    double peak = den ? static_cast<double>(num) / den : 0;
    if (peak <= kLargestMultiple) {
        c.setText(c.context, IDE_CMP_PEAK_MULTIPLE, Format("%.1f", peak).c_str());
        SelectOption(c, kCompressorPeakOptions, IDO_CMP_PEAK_MULTIPLE);
    } else {
        // den is nonzero here, since a zero den gives a peak of 0 and takes the first branch.
        c.setText(c.context, IDE_CMP_PEAK_BYTES, std::to_string(num / den).c_str());
        SelectOption(c, kCompressorPeakOptions, IDO_CMP_PEAK_BYTES);
    }
}

// /i105 selects mode 5 with greyscale; a remainder of 6 or more selects mode 0. /z at or above
// 1000 checks alpha, and the rest picks type 0 below one kScalingTypeStep, 1 below two, else 2.
void LoadPicture(CompressorDialog *d, const DialogControls &c, std::string *switches) {
    int mode = GetSwitchNum(*switches, 'I', 0);
    c.selectItem(c.context, IDC_CMP_SCALING, mode % kGrayscaleFlag < kScalingModeCount ? mode % kGrayscaleFlag : 0);
    SetChecked(c, IDX_CMP_GRAYSCALE, mode >= kGrayscaleFlag);
    int z = GetSwitchNum(*switches, 'Z', 0);
    SetChecked(c, IDX_CMP_ALPHA, z / kAlphaFlag != 0);
    int type = z % kAlphaFlag;
    d->scalingType = type < kScalingTypeStep ? 0 : type < 2 * kScalingTypeStep ? 1 : 2;
    LoadPictureFilters(c, switches);
}

// A level of -1 means audio off; the box is then left as it is and only the check box is cleared.
void LoadAudio(const DialogControls &c, const std::string &switches) {
    int level = GetSwitchNum(switches, 'L', kDefaultAudioLevel);
    SetChecked(c, IDX_CMP_AUDIO, level != kNoAudio);
    if (level != kNoAudio) c.setText(c.context, IDE_CMP_AUDIO_LEVEL, std::to_string(level).c_str());
    SelectSoundFormat(c, kCompressorSoundOptions, CompressorSoundFormatIndex(switches));
}

// The box of the selected option of a pair.
std::string SelectedBox(const DialogControls &c, int firstOption, int firstBox, int secondBox) {
    return BoxText(c, Checked(c, firstOption) ? firstBox : secondBox);
}

}  // namespace

// Each rate box is enabled only while its option is selected, and the whole audio group follows
// the audio check box.
void UpdateCompressorEnabling(const DialogControls &c) {
    c.enable(c.context, IDE_CMP_RATE_BYTES, Checked(c, IDO_CMP_RATE_BYTES));
    c.enable(c.context, IDE_CMP_RATE_PERCENT, Checked(c, IDO_CMP_RATE_PERCENT));
    c.enable(c.context, IDE_CMP_PEAK_MULTIPLE, Checked(c, IDO_CMP_PEAK_MULTIPLE));
    c.enable(c.context, IDE_CMP_PEAK_BYTES, Checked(c, IDO_CMP_PEAK_BYTES));
    bool audio = Checked(c, IDX_CMP_AUDIO);
    for (int id : kAudioControls) c.enable(c.context, id, audio);
}

void LoadCompressorControls(CompressorDialog *d, const DialogControls &c) {
    const Shell &shell = *d->shell;
    std::string switches = shell.settings.quarvComp;
    // A batch starts from the current folder as the output folder, a single file from its default
    // Quarv name.
    std::string output = d->batch ? shell.settings.currentFolder : DefaultOutputName(d->input, 0);
    c.setText(c.context, IDE_CMP_OUTPUT, output.c_str());
    c.setText(c.context, IDE_CMP_HINTS, ProgramOptionsMemory().compressorHint.c_str());
    SetChecked(c, IDX_CMP_OVERWRITE, GetSwitch(switches, 'O'));
    LoadRates(c, switches);
    // The text switches are loaded through a pointer to a local copy, so the stored settings are
    // not changed.
    LoadTextSwitch(c, &switches, IDE_CMP_PREVIEW, 'P', "8");
    LoadTextSwitches(c, &switches, kFrameRateAndKeys);
    LoadTextSwitches(c, &switches, kCropScaleRange);
    LoadPicture(d, c, &switches);
    LoadAudio(c, switches);
    UpdateCompressorEnabling(c);
}

// Builds switches from the controls; empty boxes and zero values are meant to leave their switch
// out, so loading it again falls back to the defaults.
std::string SaveCompressorSwitches(const CompressorDialog &d, const DialogControls &c) {
    std::string s;
    AppendSwitch(&s, 'd', SelectedBox(c, IDO_CMP_RATE_BYTES, IDE_CMP_RATE_BYTES, IDE_CMP_RATE_PERCENT));
    AppendSwitch(&s, 'm', SelectedBox(c, IDO_CMP_PEAK_MULTIPLE, IDE_CMP_PEAK_MULTIPLE, IDE_CMP_PEAK_BYTES));
    if (Checked(c, IDX_CMP_OVERWRITE)) s += " /o";
    if (Checked(c, IDX_CMP_AUDIO)) {
        SaveTextSwitch(&s, c, IDE_CMP_AUDIO_LEVEL, 'l');
    } else {
        // Audio off is saved as /l-1, the kNoAudio value that LoadAudio reads back.
        s += " /l-1";
    }
    SaveTextSwitch(&s, c, IDE_CMP_PREVIEW, 'p');
    SavePictureFilters(&s, c);
    SaveTextSwitches(&s, c, kFrameRateAndKeys);
    // E.g. scaling type 1 with alpha checked gives kScalingTypeStep plus 1000; type 0 without
    // alpha writes no /z.
    int z = d.scalingType * kScalingTypeStep + (Checked(c, IDX_CMP_ALPHA) ? kAlphaFlag : 0);
    if (z != 0) AppendSwitch(&s, 'z', std::to_string(z));
    int mode = c.selectedItem(c.context, IDC_CMP_SCALING);
    // No selection, a negative index, counts as mode 0; mode 3 with greyscale gives /i103, and no
    // scaling without greyscale writes no /i.
    int i = (mode > 0 ? mode : 0) + (Checked(c, IDX_CMP_GRAYSCALE) ? kGrayscaleFlag : 0);
    if (i != 0) AppendSwitch(&s, 'i', std::to_string(i));
    SaveTextSwitches(&s, c, kCropScaleRange);
    SaveSoundFormat(&s, c, kCompressorSoundOptions);
    return s;
}
