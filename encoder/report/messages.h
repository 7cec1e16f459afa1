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
// %s the temporary name.
constexpr const char kTempInUse[] =
    "Couldn't create temporary file: another run is writing '%s' (the same output name).";
constexpr const char kOutOfMemory[] = "Out of memory!";
// First %s the output name, second the temporary name.
constexpr const char kCannotOverwrite[] = "Quarv couldn't overwrite, '%s', so the new Quarv file is called: '%s'.";
constexpr const char kCannotRename[] = "Quarv couldn't rename the temporary file.";

// Refusals of arguments that cannot be encoded.
constexpr const char kNameTooLong[] =
    "Quarv can't use this output file name: with \".tmp\" added it must fit in 255 characters.";
constexpr const char kBadFrameRate[] =
    "Quarv can't encode this frame rate: numerator and denominator must both be above 0.";
constexpr const char kBadAudioTrack[] =
    "Quarv can't encode this audio track: it needs 1 or 2 channels of 8 or 16 bits at 1 to 65535 Hz.";
constexpr const char kTooWide[] = "Quarv can't encode frames wider than 4032 pixels.";
constexpr const char kNoPicture[] = "Quarv can't encode frames of width or height 0.";
// %s the temporary name.
constexpr const char kShortWrite[] =
    "Quarv couldn't write the whole output file (is the disk full?), so it was discarded: '%s'.";

// The mixer. Its temporary-file text names mixing where the encoder's names
// compressing.
constexpr const char kMixCannotOpenInput[] = "Couldn't open input Quarv file.";
constexpr const char kMixNotQuarv[] = "Input file isn't a Quarv file.";
constexpr const char kMixCannotCreateTemp[] =
    "Couldn't create temporary file.\n\nSome possible reasons for this error include:\n"
    "  1) mixing to a read-only drive (like a CD-ROM),\n"
    "  2) mixing to a drive that is full (out of disk space), or\n"
    "  3) mixing multiple files to the same Quarv output filename.";
// Damaged input is refused before anything is written, or, for a record
// found damaged while mixing, with the partial output deleted.
constexpr const char kMixNothingAtOffset[] =
    "Input file holds no Quarv file at the given offset: the offset lies beyond the end of the file.";
constexpr const char kMixTruncated[] =
    "Input Quarv file is damaged: it ends before the data its header and frame index describe.";
constexpr const char kMixBadHeader[] =
    "Input Quarv file is damaged: its header counts more frames than its frame index holds.";
constexpr const char kMixBadRate[] =
    "Input Quarv file is damaged: its frame rate is 0 (force a frame rate to mix into it).";
constexpr const char kMixBadIndex[] = "Input Quarv file is damaged: its frame index is out of order.";
constexpr const char kMixRecordTooLarge[] =
    "Input Quarv file is damaged: a frame is larger than the largest frame size its header states.";
// %s the frame number.
constexpr const char kMixBadAudioBlock[] =
    "Input Quarv file is damaged: an audio block of frame %s doesn't fit inside the frame.";
// Faults of the header, track table and index that a reader may pass over
// but a mix would carry into its output; %s the byte offset of the word at
// fault, counted from the Quarv file's header.
constexpr const char kMixEmptyPicture[] = "Input Quarv file is damaged: its picture size (byte %s) is 0.";
constexpr const char kMixBadVideoFlags[] =
    "Input Quarv file is damaged: its video flags (byte %s) set bits that Quarv files don't use.";
constexpr const char kMixBadTrackFlags[] =
    "Input Quarv file is damaged: a track's rate word (byte %s) sets bits that Quarv files don't use.";
constexpr const char kMixTrackWithoutCoder[] =
    "Input Quarv file is damaged: a track's rate word (byte %s) names no audio coder.";
constexpr const char kMixBadIndexEntry[] =
    "Input Quarv file is damaged: an entry of its frame index (byte %s) doesn't bound a frame.";
constexpr const char kMixKeyOnIndexEnd[] =
    "Input Quarv file is damaged: the index entry that ends its last frame (byte %s) carries a key-frame bit.";
// %s the frame number.
constexpr const char kMixBadRecord[] =
    "Input Quarv file is damaged: the length words of frame %s don't fit inside the frame.";
constexpr const char kMixTooLarge[] = "The mixed Quarv file would grow past 4 GB, which its frame index can't address.";
// First %s the output name, second the input name.
constexpr const char kMixTempIsInput[] =
    "Quarv can't mix into '%s': its temporary file would overwrite the input '%s'.";
}  // namespace msg
