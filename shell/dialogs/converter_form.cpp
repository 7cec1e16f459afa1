// Loading, saving and refreshing the converter dialog's controls, free of
// window code.
#include "shell/dialogs/converter_dialog.h"
#include "shell/dialogs/options_memory.h"
#include "shell/dialogs/picture_filters.h"
#include "shell/dialogs/scaling_type.h"
#include "shell/dialogs/sound_format.h"
#include "shell/dialogs/switch_form.h"
#include "shell/launch/output_types.h"
#include "shell/util/file_names.h"
#include "shell/util/switches.h"
#include "shell/util/text.h"

namespace {

// Output type indices of the outputType numbering used when no explicit choice is made.
constexpr int kAviType = 3;
constexpr int kWavType = 4;
// The /n value meaning no audio; any other track, 0 included, ticks the audio box.
constexpr int kNoAudio = -1;
// /z: the 256-colour choice 1 to 3 (0 true colour) plus 100 or 200 for the
// scaling type.
constexpr int kColorsScalingStep = 100;

// Text switches in runs of the save order.
const TextSwitch kTimingAndPicture[] = {
    {IDE_CNV_FORCE_RATE, 'f'},  {IDE_CNV_ADJUST_RATE, 'a'}, {IDE_CNV_START, 's'},      {IDE_CNV_END, 'e'},
    {IDE_CNV_LEFT, 'x'},        {IDE_CNV_TOP, 'y'},         {IDE_CNV_CROP_WIDTH, 'w'}, {IDE_CNV_CROP_HEIGHT, 'h'},
    {IDE_CNV_SCALE_WIDTH, '('}, {IDE_CNV_SCALE_HEIGHT, ')'}};
const TextSwitch kSoundInput[] = {
    {IDE_CNV_AUDIO_START, 'j'}, {IDE_CNV_AUDIO_END, 'k'}, {IDE_CNV_SKIP, 'm'}, {IDE_CNV_RATE, 'r'}};
// Saved first inside SaveColors, ahead of the palette file, /d, /t and /z.
const TextSwitch kPaletteEntries[] = {{IDE_CNV_PALETTE_USE, 'q'},
                                      {IDE_CNV_PALETTE_BEGIN, 'i'},
                                      {IDE_CNV_PALETTE_ROTATE, '$'},
                                      {IDE_CNV_PALETTE_EVERY, 'u'}};

// Choices 3 to 10, FLC and every picture format; Default, AVI and WAV fall outside.
bool IsPictureOrFlc(int choice) { return choice >= CHOICE_FLC && choice <= CHOICE_PNG; }

// An explicit choice maps straight to choice + 2 (CHOICE_GIF 5 gives type 7); Default gives WAV
// only with audio ticked and video unticked, so with both ticked the type is AVI.
int OutputTypeOf(int choice, const DialogControls &c) {
    if (choice != CHOICE_DEFAULT) return choice + 2;
    return Checked(c, IDX_CNV_AUDIO) && !Checked(c, IDX_CNV_VIDEO) ? kWavType : kAviType;
}

// The output name back to what the input proposes: without the "New_" that an
// earlier proposal put in front of its name, and with the input's extension.
std::string OutputBase(const std::string &output, const std::string &input) {
    std::string name = output;
    // last is the offset of the final path component, so the "New_" test looks only at the file
    // name: output "dir\New_clip.avi" with input "clip.mpg" gives "dir\clip.mpg".
    size_t last = static_cast<size_t>(LastComponent(name.c_str()) - name.c_str());
    // The folded comparison removes "new_" in any case; names of fewer than four characters are
    // left alone.
    if (name.size() - last >= 4 && EqualsFolded(name.substr(last, 4).c_str(), "NEW_")) name.erase(last, 4);
    size_t extension = static_cast<size_t>(ExtensionOf(name.c_str()) - name.c_str());
    return name.substr(0, extension) + ExtensionOf(input.c_str());
}

// /z packs the scaling type in hundreds and the 8-bit choice in the rest: 203 gives scaling 2 and
// the third 8-bit option; 105 gives scaling 1 and 5, which ticks 256 colours but selects the first
// option.
void LoadColors(ConverterDialog *d, const DialogControls &c, std::string *switches) {
    int z = GetSwitchNum(*switches, 'Z', 0);
    if (z >= 2 * kColorsScalingStep) {
        d->scalingType = 2;
        z %= 2 * kColorsScalingStep;
    } else if (z >= kColorsScalingStep) {
        d->scalingType = 1;
        z -= kColorsScalingStep;
    } else {
        d->scalingType = 0;
    }
    SetChecked(c, IDX_CNV_256_COLORS, z != 0);
    // Only the three 8-bit input choices exist; other values keep the first.
    SelectOption(c, kEightBitInputOptions, z >= 1 && z <= 3 ? IDO_CNV_8BIT_EXISTING + z - 1 : IDO_CNV_8BIT_EXISTING);
    std::string palette;
    GetSwitchStr(switches, '&', &palette, "");
    Trim(&palette);
    c.setText(c.context, IDE_CNV_PALETTE_FILE, palette.c_str());
    SelectOption(c, kPaletteSourceOptions, palette.empty() ? IDO_CNV_PALETTE_INPUT : IDO_CNV_PALETTE_FILE);
    LoadTextSwitches(c, switches, kPaletteEntries);
    int system = GetSwitchNum(*switches, 'D', 0);
    // /d and /t values 0 to 2 select the option at that offset from the group's first, e.g. /d2
    // the third; SaveColors writes only 1 and 2 since 0 is the default.
    SelectOption(c, kSystemColorOptions, system >= 0 && system <= 2 ? IDO_CNV_SYSTEM_ON_NEW + system : 0);
    int halftone = GetSwitchNum(*switches, 'T', 0);
    SelectOption(c, kHalftoneOptions, halftone >= 0 && halftone <= 2 ? IDO_CNV_HALFTONE_HIGH + halftone : 0);
}

// Track -1 unticks audio and empties the box; 0, also the default when /n is absent, ticks audio
// with an empty box; a positive track shows its number.
void LoadAudio(const DialogControls &c, std::string *switches) {
    int track = GetSwitchNum(*switches, 'N', 0);
    SetChecked(c, IDX_CNV_AUDIO, track != kNoAudio);
    c.setText(c.context, IDE_CNV_TRACK, track > 0 ? std::to_string(track).c_str() : "");
    LoadTextSwitches(c, switches, kSoundInput);
    SelectSoundFormat(c, kOutputSoundOptions, SoundFormatIndex(*switches));
    LoadTextSwitch(c, switches, IDE_CNV_INPUT_RATE, 'G');
    SelectSoundFormat(c, kInputSoundOptions, GetSwitchNum(*switches, 'L', 0));
}

// Halftone switches are written only with 256 colours ticked, /d always; first options write
// nothing, matching the load defaults. /z is the 8-bit choice 1 to 3 plus scaling times 100: "new"
// with scaling 1 gives /z102, unticked colours with scaling 2 give /z200, which loads back
// unticked.
void SaveColors(std::string *s, const ConverterDialog &d, const DialogControls &c) {
    SaveTextSwitches(s, c, kPaletteEntries);
    if (Checked(c, IDO_CNV_PALETTE_FILE)) SaveTextSwitch(s, c, IDE_CNV_PALETTE_FILE, '&');
    if (Checked(c, IDO_CNV_SYSTEM_ALWAYS)) *s += " /d1";
    if (Checked(c, IDO_CNV_SYSTEM_NEVER)) *s += " /d2";
    bool colors = Checked(c, IDX_CNV_256_COLORS);
    if (colors && Checked(c, IDO_CNV_HALFTONE_ALWAYS)) *s += " /t1";
    if (colors && Checked(c, IDO_CNV_HALFTONE_NEVER)) *s += " /t2";
    int z = 0;
    if (colors) z = Checked(c, IDO_CNV_8BIT_NEW) ? 2 : Checked(c, IDO_CNV_8BIT_ON_CHANGES) ? 3 : 1;
    z += d.scalingType * kColorsScalingStep;
    if (z != 0) AppendSwitch(s, 'z', std::to_string(z));
}

}  // namespace

// Works on a copy of the SwitchString, which the loaders take by pointer, so the saved settings
// are not altered; absent /v ticks video, and the closing refresh syncs enabling and the proposed
// name.
void LoadConverterControls(ConverterDialog *d, const DialogControls &c) {
    std::string switches = d->shell->settings.quarvConv;
    SetChecked(c, IDX_CNV_OVERWRITE, GetSwitch(switches, 'O'));
    SetChecked(c, IDX_CNV_VIDEO, !GetSwitch(switches, 'V'));
    LoadTextSwitches(c, &switches, kTimingAndPicture);
    LoadPictureFilters(c, &switches);
    LoadColors(d, c, &switches);
    LoadAudio(c, &switches);
    RefreshConverter(d, c);
}

// Each switch is appended with a leading blank in a fixed order, so the result is empty or starts
// with a blank.
std::string SaveConverterSwitches(const ConverterDialog &d, const DialogControls &c) {
    std::string s;
    if (Checked(c, IDX_CNV_OVERWRITE)) s += " /o";
    SaveTextSwitches(&s, c, kTimingAndPicture);
    SavePictureFilters(&s, c);
    if (!Checked(c, IDX_CNV_VIDEO)) s += " /v";
    SaveTextSwitches(&s, c, kSoundInput);
    SaveSoundFormat(&s, c, kOutputSoundOptions);
    SaveTextSwitch(&s, c, IDE_CNV_INPUT_RATE, 'g');
    int treatAs = SelectedOption(c, kInputSoundOptions);
    // The input option is stored as its offset plus 1, e.g. the first gives /l1; a 0 from
    // SelectedOption writes nothing.
    if (treatAs) AppendSwitch(&s, 'l', std::to_string(treatAs - IDO_CNV_AS_8_MONO + 1));
    if (Checked(c, IDX_CNV_AUDIO)) {
        SaveTextSwitch(&s, c, IDE_CNV_TRACK, 'n');
    } else {
        // Always written when audio is unticked, since a missing /n would load back as ticked.
        s += " /n-1";
    }
    SaveColors(&s, d, c);
    return s;
}

// Enabling uses id ranges, so the controls' ids must keep these orders; the output text is first
// reduced to its base and then, outside batch mode, replaced by the default name for the
// recomputed type.
void RefreshConverter(ConverterDialog *d, const DialogControls &c) {
    bool video = Checked(c, IDX_CNV_VIDEO);
    bool colors = video && Checked(c, IDX_CNV_256_COLORS);
    SetEnabled(c, IDG_CNV_FRAME_RATE, IDX_CNV_256_COLORS, video);
    SetEnabled(c, IDB_SCALING_TYPE, IDX_DENOISE, video);
    SetEnabled(c, IDS_CNV_PALETTE_FROM, IDO_CNV_8BIT_ON_CHANGES, colors);
    SetEnabled(c, IDE_CNV_PALETTE_FILE, IDB_CNV_PALETTE_BROWSE, colors && Checked(c, IDO_CNV_PALETTE_FILE));
    // The range starts after the audio box so the box itself stays usable while its dependants are
    // greyed.
    SetEnabled(c, IDX_CNV_AUDIO + 1, IDO_CNV_AS_16_STEREO, Checked(c, IDX_CNV_AUDIO));
    std::string base = OutputBase(BoxText(c, IDE_CNV_OUTPUT), d->input);
    // Recomputed in batch mode too, where OnBrowse and batch output names still use it.
    d->outputType = OutputTypeOf(ProgramOptionsMemory().converterOutputChoice, c);
    if (!d->batch) c.setText(c.context, IDE_CNV_OUTPUT, DefaultOutputName(base, d->outputType).c_str());
}

// The choice is kept outside the record, where OnOutputType and ConverterTickClicked read it;
// boxes are only set toward what the type needs: GIF ticks video and 256 colours and unticks
// audio, WAV swaps video for audio, Default touches none.
void ChooseConverterOutput(ConverterDialog *d, const DialogControls &c, int choice) {
    ProgramOptionsMemory().converterOutputChoice = choice;
    if (choice == CHOICE_AVI || IsPictureOrFlc(choice)) SetChecked(c, IDX_CNV_VIDEO, true);
    if (IsPictureOrFlc(choice)) SetChecked(c, IDX_CNV_AUDIO, false);
    if (choice == CHOICE_WAV) {
        SetChecked(c, IDX_CNV_VIDEO, false);
        SetChecked(c, IDX_CNV_AUDIO, true);
    }
    if (choice == CHOICE_FLC || choice == CHOICE_GIF) SetChecked(c, IDX_CNV_256_COLORS, true);
    RefreshConverter(d, c);
}

// A click on a box the choice depends on resets it to Default so the type then follows the boxes:
// with GIF chosen, clicking 256 colours makes the type AVI or WAV; clicking audio with AVI chosen
// keeps AVI.
void ConverterTickClicked(ConverterDialog *d, const DialogControls &c, int id) {
    int &choice = ProgramOptionsMemory().converterOutputChoice;
    bool contradicts = (id == IDX_CNV_VIDEO && choice == CHOICE_AVI) ||
                       (id == IDX_CNV_256_COLORS && (choice == CHOICE_FLC || choice == CHOICE_GIF)) ||
                       (id == IDX_CNV_AUDIO && IsPictureOrFlc(choice));
    if (contradicts) choice = CHOICE_DEFAULT;
    RefreshConverter(d, c);
}
