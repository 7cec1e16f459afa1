/*
 * Reduces frames to indexed pictures through state kept across calls. StartPaletteReduction must
 * run first: it checks and clamps the settings, lays out where computed colours go, records a
 * notice when the layout differs from what was asked, and loads any palette file. ReduceFrame then
 * chooses each frame's palette: the file's, the input's own, or a newly computed one when one is
 * due. It installs the choice into the nearest-colour search, maps the pixels with or without
 * error diffusion, and records the frame's input palette and number, which the next frame's choice
 * compares against.
 */
#include "tools/qvxconv/palette/palette_reduction.h"

#include <algorithm>
#include <cstddef>

#include "tools/qvxconv/palette/optimised_colours.h"
#include "tools/qvxconv/palette/palette_file.h"
#include "tools/qvxconv/palette/pixel_mapping.h"
#include "tools/qvxconv/palette/system_colours.h"

namespace {

// Fills a computed palette's unused entries, and is ORed into input entries to make them opaque.
const uint32_t kBlack = 0xFF000000u;

bool Refuse(std::string *error, const std::string &why) {
    *error = why;
    return false;
}

// What the user asked for and what the palette can give, said when they differ.
std::string LayoutNotice(const PaletteSettings &asked, const PaletteSettings &given, const PaletteLayout &layout) {
    // Each sentence ends in ". "; the trailing space is removed at the end.
    std::string notice;
    // Only firstEntry is clamped to 255, so this differs only when more than 255 was asked.
    if (asked.firstEntry != given.firstEntry) {
        notice += "\"To begin at:\" " + std::to_string(asked.firstEntry) + " is past the last entry: 255 is used. ";
    }
    // 256, the most, means as many as there are room for: said only when
    // fewer are asked for than can be given, or when colour cycling takes
    // entries the colours would have had.
    size_t used = layout.usedEntries.size();
    // room is what the layout gives without colour cycling. With system colours from entry 0 there
    // are 236 free entries: asking for 256 gives 236 with no notice, asking for 240 gives a
    // notice, and /$ 10 leaves 226 and also gives one.
    size_t room = LayOutPalette(given.firstEntry, given.entries, 0, layout.systemColours).usedEntries.size();
    bool fewer = used < room || (given.entries < 256 && used < given.entries);
    if (asked.entries != given.entries || fewer) {
        notice += "\"To use:\" " + std::to_string(asked.entries) +
                  " palette entries: " + std::to_string(layout.usedEntries.size()) + " are used. ";
    }
    // Rotation is capped at one fewer than the free entries, e.g. /i 250 with no system colours
    // leaves 6 free, so /$ 10 keeps 5.
    if (layout.rotationEntries.size() != asked.rotate) {
        notice += "\"To rotate:\" " + std::to_string(asked.rotate) +
                  " entries: " + std::to_string(layout.rotationEntries.size()) + " are kept for colour cycling. ";
    }
    if (!notice.empty()) notice.pop_back();
    return notice;
}

// Sorting and removing duplicates keeps the entries ascending with no repeats, as
// SetNearestColourEntries expects.
void AddSystemEntries(std::vector<uint8_t> *entries) {
    for (uint32_t e = 0; e < 256; ++e) {
        if (IsSystemColourEntry(e)) entries->push_back(static_cast<uint8_t>(e));
    }
    std::sort(entries->begin(), entries->end());
    entries->erase(std::unique(entries->begin(), entries->end()), entries->end());
}

// Unlike the computed layout, system colours count here only under /d 1. Only used entries that
// the file actually has become mappable, e.g. a 16-colour file with /i 10 gives entries 10..15.
bool LoadPaletteFile(const PaletteSettings &settings, uint32_t first, PaletteReduction *r, std::string *error) {
    if (!ReadPaletteFile(settings.paletteFile, &r->filePalette, error)) return false;
    bool system = settings.systemColours == 1;
    PaletteLayout layout = LayOutPalette(first, std::max<uint32_t>(settings.entries, 1), settings.rotate, system);
    for (uint8_t e : layout.usedEntries) {
        if (e < r->filePalette.size()) r->fileMappable.push_back(e);
    }
    if (system) {
        PlaceSystemColours(&r->filePalette);
        AddSystemEntries(&r->fileMappable);
    }
    // Under /d 1 the system entries make the list non-empty, so the refusal is reached only
    // without them.
    if (r->fileMappable.empty()) {
        return Refuse(error, "'" + settings.paletteFile + "' has " + std::to_string(r->filePalette.size()) +
                                 " colours, none of them at or after \"To begin at:\" " + std::to_string(first) + ".");
    }
    return true;
}

// Makes palette the current one; true when it differs from the last.
bool Install(PaletteReduction *r, PaletteSource source, const std::vector<uint32_t> &palette,
             const std::vector<uint8_t> &mappable) {
    // The search is rebuilt even when only the source changes, since the same colours can have
    // different mappable entries. The returned value reflects only a change in the colours.
    bool differs = r->source == PaletteSource::kNone || palette != r->palette;
    if (differs || r->source != source) SetNearestColourEntries(&r->search, palette, mappable);
    r->palette = palette;
    r->source = source;
    return differs;
}

bool InstallInputPalette(PaletteReduction *r, const std::vector<uint32_t> &input) {
    // The input is cut to 256 entries and every entry is mappable; a repeated colour goes to its
    // lowest entry by the search's tie rule.
    std::vector<uint32_t> palette(input.begin(), input.begin() + std::min<ptrdiff_t>(256, ptrdiff_t(input.size())));
    for (uint32_t &entry : palette) entry |= kBlack;
    if (r->settings.systemColours == 1) PlaceSystemColours(&palette);
    std::vector<uint8_t> mappable;
    for (size_t e = 0; e < palette.size(); ++e) mappable.push_back(static_cast<uint8_t>(e));
    return Install(r, PaletteSource::kInput, palette, mappable);
}

bool InstallComputedPalette(PaletteReduction *r, const Picture &frame) {
    const PaletteLayout &layout = r->computedLayout;
    // At most usedEntries.size() colours come back, so usedEntries[i] stays in range; when fewer
    // come back, the remaining used entries stay black and are not mappable.
    std::vector<uint32_t> colours = OptimisedColours(frame, static_cast<uint32_t>(layout.usedEntries.size()));
    // SetNearestColourEntries needs at least one entry, so this one black entry keeps the search
    // usable.
    if (colours.empty()) colours.push_back(kBlack);  // a frame without pixels
    std::vector<uint32_t> palette(256, kBlack);
    std::vector<uint8_t> mappable;
    for (size_t i = 0; i < colours.size(); ++i) {
        palette[layout.usedEntries[i]] = colours[i];
        mappable.push_back(layout.usedEntries[i]);
    }
    if (layout.systemColours) {
        PlaceSystemColours(&palette);
        AddSystemEntries(&mappable);
    }
    return Install(r, PaletteSource::kComputed, palette, mappable);
}

// Whether this frame is due a newly computed palette.
bool ComputedPaletteDue(const PaletteReduction &r, const std::vector<uint32_t> *inputPalette) {
    // This covers the first frame, and any frame after one that kept its input palette.
    if (r.source != PaletteSource::kComputed) return true;
    // Under mode 3 with an input palette, /u is ignored; without one, the frame falls through to
    // the /u rule.
    if (inputPalette && r.settings.mode == 3) return *inputPalette != r.lastInputPalette;
    // frameNumber starts at 0, so /u 5 computes at frames 0, 5, 10, ...; /u 0 never computes again
    // after the first palette.
    return r.settings.newEvery > 0 && r.frameNumber % r.settings.newEvery == 0;
}

// Chooses the frame's palette; true when it differs from the last frame's.
bool ChoosePalette(PaletteReduction *r, const Picture &frame, const std::vector<uint32_t> *inputPalette) {
    // The file palette never changes, so this reports a change only for the first frame.
    if (!r->filePalette.empty()) return Install(r, PaletteSource::kFile, r->filePalette, r->fileMappable);
    bool keepInput = inputPalette && r->settings.mode <= 1;
    if (keepInput) {
        // The same input palette as the last frame's needs no new install and counts as unchanged.
        if (r->source == PaletteSource::kInput && *inputPalette == r->lastInputPalette) return false;
        return InstallInputPalette(r, *inputPalette);
    }
    if (ComputedPaletteDue(*r, inputPalette)) return InstallComputedPalette(r, frame);
    return false;
}

}  // namespace

bool StartPaletteReduction(const PaletteSettings &settings, PaletteReduction *r, std::string *error) {
    *r = PaletteReduction();
    // The three range checks come before anything else, so a refused start leaves r freshly reset.
    if (settings.mode > 3) {
        return Refuse(error, "The 256-colour choice " + std::to_string(settings.mode) +
                                 " is none of 0 to 3 (true colour, existing palette, new, new on changes).");
    }
    if (settings.systemColours > 2) {
        return Refuse(error, "The system colours choice " + std::to_string(settings.systemColours) +
                                 " is none of 0 (on new palettes), 1 (always) and 2 (never).");
    }
    if (settings.halftoning > 2) {
        return Refuse(error, "The halftoning choice " + std::to_string(settings.halftoning) +
                                 " is none of 0 (on high-color), 1 (always) and 2 (never).");
    }
    r->settings = settings;
    // The notice compares the user's settings against these clamped ones.
    r->settings.entries = std::min<uint32_t>(std::max<uint32_t>(settings.entries, 1), 256);
    r->settings.firstEntry = std::min<uint32_t>(settings.firstEntry, 255);
    const PaletteSettings &s = r->settings;
    // The computed layout places system colours under /d 0 and /d 1.
    r->computedLayout = LayOutPalette(s.firstEntry, s.entries, s.rotate, s.systemColours != 2);
    // With system colours placed, this happens for /i 246 and above.
    if (r->computedLayout.usedEntries.empty()) {
        return Refuse(error, "\"To begin at:\" " + std::to_string(s.firstEntry) +
                                 " leaves no palette entry for the picture's colours (246 to 255 hold the system "
                                 "colours).");
    }
    r->clampNotice = LayoutNotice(settings, s, r->computedLayout);
    // The file's layout uses the clamped settings; with no file, the start succeeds here.
    return s.paletteFile.empty() || LoadPaletteFile(s, s.firstEntry, r, error);
}

void ReduceFrame(PaletteReduction *r, const Picture &frame, const std::vector<uint32_t> *inputPalette,
                 IndexedPicture *out, bool *paletteChanged) {
    // An empty input palette is treated as a true-colour frame, for both the palette choice and
    // halftoning.
    if (inputPalette && inputPalette->empty()) inputPalette = nullptr;
    *paletteChanged = ChoosePalette(r, frame, inputPalette);
    uint32_t halftoning = r->settings.halftoning;
    // Diffusion runs under /t 1, or under /t 0 for true-colour frames only.
    bool diffuse = halftoning == 1 || (halftoning == 0 && !inputPalette);
    out->width = frame.width, out->height = frame.height;
    out->palette = r->palette;
    if (diffuse) {
        MapDiffusingError(frame, &r->search, &out->indices);
    } else {
        MapToNearestEntries(frame, &r->search, &out->indices);
    }
    // Recorded after the choice so that the next frame compares against this frame's palette; a
    // true-colour frame stores an empty one.
    r->lastInputPalette = inputPalette ? *inputPalette : std::vector<uint32_t>();
    ++r->frameNumber;
}
