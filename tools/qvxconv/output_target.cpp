/*
 * Tells the output's kind from the extension of its name, and builds the name of each picture when
 * the output is one file a frame. OutputTargetOf fills an OutputTarget that the conversion plan
 * reads, and PictureName is called with the frame's number and the frame count.
 */
#include "tools/qvxconv/output_target.h"

#include <cctype>

#include "tools/common/sequence_pattern.h"

namespace {
// The extension after the last dot of the last path component, in lower
// case; empty when there is none.
std::string LowerExtension(const std::string &name) {
    // ':' is a separator too, so a dot found before the last separator belongs to a folder:
    // "my.dir/clip" has no extension.
    size_t slash = name.find_last_of("/\\:");
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = name.substr(dot + 1);
    for (char &c : ext) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return ext;
}
}  // namespace

bool OutputTargetOf(const std::string &name, OutputTarget *target, std::string *error) {
    *target = OutputTarget{};
    target->name = name;
    std::string ext = LowerExtension(name);
    // An .avi output keeps the default kind, AVI.
    if (ext == "avi") return true;
    if (ext == "wav") {
        target->kind = OutputKind::WAV;
        return true;
    }
    // .fli is taken as FLC as well.
    if (ext == "flc" || ext == "fli") {
        target->kind = OutputKind::FLC;
        return true;
    }
    if (PictureFileKindOf(ext, &target->pictures)) {
        target->kind = OutputKind::PICTURES;
        return true;
    }
    *error = "the output '" + name +
             "' names no kind qvxconv writes: give it the extension .avi, .wav, .flc, .bmp, .png, .jpg, .tga, "
             ".tif, .gif or .pcx.";
    return false;
}

std::string PictureName(const std::string &name, uint32_t number, uint32_t count) {
    // A folder's "?" is part of its name, not a placeholder.
    size_t slash = name.find_last_of("/\\:");
    std::string folder = slash == std::string::npos ? "" : name.substr(0, slash + 1);
    std::string file = name.substr(folder.size());
    // Only a "?" in the file part is a placeholder, filled in by SequenceFileName.
    if (file.find('?') != std::string::npos) return folder + SequenceFileName(file, number);
    if (count <= 1) return name;
    size_t dot = file.rfind('.');
    // A name with no dot gets its digits at the end.
    if (dot == std::string::npos) dot = file.size();
    return folder + SequenceFileName(file.substr(0, dot) + "????" + file.substr(dot), number);
}
