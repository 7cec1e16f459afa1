// The converter's reduction of frames to 256 colours, frame by frame, with
// the palette choices of its command line (/z, /&, /u, /q, /i, /$, /d, /t).
//
// Which palette a frame gets:
// - A palette file (/&) is fixed: every frame maps to it, no palette is made.
// - An 8-bit input (the caller passes the frame's own palette) under "Use
//   existing palette" (mode 1, and mode 0, which the dialog shows as that
//   choice) keeps its palette, size and all: its pixels find their own
//   entries again (a colour the palette holds twice maps to its first entry).
// - Otherwise a palette is computed from the frame: from frames 0, N, 2N, ...
//   with /u N; with /u 0 once, from the first frame, kept for the whole run
//   (frames arrive one by one, so no later frame can shape it). Under "New on
//   changes" (mode 3) an 8-bit input gets a new palette only when its own
//   palette differs from the previous frame's; /u then does not apply.
//
// Where a computed palette's entries lie (always 256 entries, the rest black):
// - The optimised colours take the first /q free entries from /i on, free
//   meaning not a system colour's entry when those are placed.
// - The /$ entries for colour cycling take the next free entries after them,
//   hold black and are never mapped to. When too few free entries remain,
//   the optimised colours give up their last entries to them (keeping one).
// - The 20 static system colours sit at 0..9 and 246..255 when placed: /d 0
//   in computed palettes only, /d 1 also over a file's or an 8-bit input's
//   palette (then padded to 256 entries), /d 2 never. Pixels may map to them.
// A palette file's entries are chosen the same way: pixels map only to its
// entries that the layout gives to the optimised colours (and to the system
// colours under /d 1); the rotation entries keep the file's colours.
//
// Palette entries are opaque pixels (alpha 0xFF). A kept file's or input's
// palette keeps its size (256 under /d 1); computed palettes have 256.
//
// Halftoning (/t): 0 diffuses the error of true-colour frames only (an 8-bit
// input keeps nearest colours), 1 always, 2 never. The error diffusion is
// Floyd-Steinberg in integers on serpentine rows, so every build writes the
// same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/indexed_picture.h"
#include "tools/common/picture.h"
#include "tools/qvxconv/palette/nearest_colour.h"
#include "tools/qvxconv/palette/palette_layout.h"

struct PaletteSettings {
    uint32_t mode = 2;           // /z without the scaling type: 0 or 1 existing, 2 new, 3 new on changes
    std::string paletteFile;     // /&: empty for none
    uint32_t newEvery = 0;       // /u
    uint32_t entries = 256;      // /q, clamped to 1..256
    uint32_t firstEntry = 0;     // /i, clamped to 0..255
    uint32_t rotate = 0;         // /$
    uint32_t systemColours = 0;  // /d: 0 on new palettes, 1 always, 2 never
    uint32_t halftoning = 0;     // /t: 0 on true colour, 1 always, 2 never
};

// Where the current palette came from.
enum class PaletteSource { kNone, kFile, kInput, kComputed };

struct PaletteReduction {
    PaletteSettings settings;
    // Sentences for the user when /q, /i or /$ could not be given as asked
    // (outside its range, or entries taken by colour cycling); empty when
    // all were.
    std::string clampNotice;
    PaletteLayout computedLayout;       // where computed palettes put their colours
    std::vector<uint32_t> filePalette;  // the palette file's, system colours placed; empty without /&
    std::vector<uint8_t> fileMappable;  // the file palette's entries pixels may map to
    std::vector<uint32_t> palette;      // the current frame's palette; entries are opaque pixels
    std::vector<uint32_t> lastInputPalette;
    NearestColourSearch search;  // over the current palette's mappable entries
    PaletteSource source = PaletteSource::kNone;
    uint64_t frameNumber = 0;
};

// Reads the palette file if any. False with a sentence in error when the file
// cannot be read or is not a palette, or when a setting is outside what can
// be honoured (a mode above 3, /d or /t above 2, /i leaving no entry).
bool StartPaletteReduction(const PaletteSettings &settings, PaletteReduction *r, std::string *error);

// One frame (frame.pixels holds width * height pixels; alpha is ignored).
// inputPalette: the input frame's own palette when the input is 8-bit (the
// frame's pixels are then exactly palette colours), else null.
// paletteChanged: whether out->palette differs from the previous frame's
// (always true for the first frame). The same frames give the same bytes on
// every build.
void ReduceFrame(PaletteReduction *r, const Picture &frame, const std::vector<uint32_t> *inputPalette,
                 IndexedPicture *out, bool *paletteChanged);
