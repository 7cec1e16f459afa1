// Every text the encoder and the mixer send through the ProgressCallback.
#pragma once

namespace msg {
// MSG_PROGRESS
constexpr const char kCompressing[] = "Compressing";

// MSG_ERROR
constexpr const char kCannotCreateTemp[] =
    "Couldn't create temporary file.\n\nSome possible reasons for this error include:\n"
    "  1) compressing to a read-only drive (like a CD-ROM),\n"
    "  2) compressing to a drive that is full (out of disk space), or\n"
    "  3) compressing multiple files to the same Quarv output filename.";
constexpr const char kOutOfMemory[] = "Out of memory!";
// First %s the output name, second the temporary name.
constexpr const char kCannotOverwrite[] =
    "Quarv couldn't overwrite, '%s', so the new Quarv file is called: '%s'.";
constexpr const char kCannotRename[] = "Quarv couldn't rename the temporary file.";

// Refusals of arguments that cannot be encoded.
constexpr const char kNameTooLong[] =
    "Quarv can't use this output file name: with \".tmp\" added it must fit in 255 characters.";
constexpr const char kBadFrameRate[] =
    "Quarv can't encode this frame rate: numerator and denominator must both be above 0.";
constexpr const char kBadAudioTrack[] =
    "Quarv can't encode this audio track: it needs 1 or 2 channels of 8 or 16 bits at 1 to 65535 Hz.";
constexpr const char kTooWide[] = "Quarv can't encode frames wider than 4032 pixels.";
// %s the temporary name.
constexpr const char kShortWrite[] =
    "Quarv couldn't write the whole output file (is the disk full?), so it was discarded: '%s'.";
}  // namespace msg
