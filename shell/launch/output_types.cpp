/*
 * Holds the save-dialog file types and builds the dialog filter and the default output name from
 * them. Both functions index kOutputTypes directly, so type must lie in 0 to 15.
 */
#include "shell/launch/output_types.h"

#include "shell/launch/name_list.h"
#include "shell/util/text.h"

const OutputType kOutputTypes[kOutputTypeCount] = {
    {"Quarv Video files (*.qvx)", "*.qvx", "qvx"},  {"Drovel Video files (*.drl)", "*.drl", "drl"},
    {"List files (*.lst)", "*.lst;*.list", "lst"},  {"AVI files (*.avi)", "*.avi", "avi"},
    {"WAV files (*.wav)", "*.wav", "wav"},          {"FLC files (*.flc)", "*.flc", "flc"},
    {"BMP files (*.bmp)", "*.bmp", "bmp"},          {"GIF files (*.gif)", "*.gif", "gif"},
    {"JPG files (*.jpg)", "*.jpg", "jpg"},          {"TGA files (*.tga)", "*.tga", "tga"},
    {"TIFF files (*.tif*)", "*.tif;*.tiff", "tif"}, {"PCX files (*.pcx)", "*.pcx", "pcx"},
    {"PNG files (*.png)", "*.png", "png"},          {"EXE files (*.exe)", "*.exe", "exe"},
    {"Screen savers (*.scr)", "*.scr", "scr"},      {nullptr, nullptr, ""},
};

std::string OutputTypeFilter(int type) {
    const OutputType &t = kOutputTypes[type];
    // The last type has no description, so its filter is just the two zeros of an empty list.
    if (!t.description) return std::string(2, '\0');
    std::string filter;
    for (const char *piece : {t.description, t.pattern, "All files (*.*)", "*.*"}) {
        filter += piece;
        filter += '\0';
    }
    // For example, type 4 gives 'WAV files (*.wav)\0*.wav\0All files (*.*)\0*.*\0\0'.
    return filter + '\0';
}

std::string DefaultOutputName(const std::string &name, int type) {
    std::string proposed = ReplaceExtension(name, kOutputTypes[type].extension);
    std::string withoutPlaceholders;
    for (char c : proposed) {
        if (c != '?') withoutPlaceholders += c;
    }
    // The comparison is case-folded, so 'clip.QVX' for type 0 still becomes 'New_clip.QVX'.
    if (EqualsFolded(withoutPlaceholders.c_str(), name.c_str())) return InsertNewPrefix(name);
    return withoutPlaceholders;
}
