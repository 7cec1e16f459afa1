/*
 * Carries out one conversion. RunConversion opens the input. Convert plans the work, checks every
 * output name, sets up the palette and loads the sound, prints the notes, and then hands the
 * shared Run to the writer for the target's kind. MakeFrame fills run->frame and, when colours are
 * reduced, run->indexed, and each writer reads one of them. Each output file goes through NewFile:
 * it is written under name.tmp and renamed over name only once whole, and the temporary is removed
 * on any failure.
 */
#include "tools/qvxconv/conversion.h"

#include <cstdio>
#include <vector>

#include "tools/common/avi_writer.h"
#include "tools/common/flc_writer.h"
#include "tools/common/picture_line_keeping.h"
#include "tools/common/same_file.h"
#include "tools/common/wav_writer.h"
#include "tools/qvxconv/conversion_input.h"
#include "tools/qvxconv/conversion_plan.h"
#include "tools/qvxconv/conversion_sound.h"
#include "tools/qvxconv/palette/palette_reduction.h"

namespace {
// JPEG pictures are written at this quality (of 100).
constexpr int kJpegQuality = 90;

bool Fail(std::string *error, const std::string &sentence) {
    *error = sentence;
    return false;
}

// A file that exists but cannot be opened for reading counts as absent.
bool Exists(const std::string &name) {
    FILE *f = fopen(name.c_str(), "rb");
    if (f) fclose(f);
    return f != nullptr;
}

// Everything a run keeps between frames.
struct Run {
    const ConverterOptions *options;
    ConversionPlan plan;
    ConversionInput input;
    PictureStepWork work;
    Picture frame;
    PaletteReduction palette;
    IndexedPicture indexed;
    PcmSound sound;
    uint32_t soundBits = 16;
};

// Whether the picture steps hand on only colours of the input's own: cutting
// and repeating lines do, scaling, blending and the filters make new ones.
bool StepsKeepColours(const ConversionPlan &plan) {
    // Example: unscaled, with lines only cut or repeated and identity filters, this is true.
    return !plan.geometry.scaling && (plan.geometry.lineKeeping & KEEP_LINES_BLENDED) == 0 &&
           FiltersAreIdentity(plan.filters);
}

// Output frame k through the picture steps, reduced when the output is 8-bit.
bool MakeFrame(Run *run, uint32_t k, std::string *error) {
    // The plan maps output frame k to the input frame it shows.
    if (!ReadInputFrame(&run->input, PlannedSourceFrame(run->plan, k), &run->frame, error)) return false;
    RunPictureGeometry(run->plan.geometry, &run->frame, &run->work);
    if (!FiltersAreIdentity(run->plan.filters)) RunPictureFilters(run->plan.filters, &run->frame, &run->work);
    if (run->plan.reduceColours) {
        // An 8-bit picture's palette stays usable while its colours do.
        const std::vector<uint32_t> &own = run->input.clip.framePalette;
        // Offered only when the input carries a frame palette and no step could have made a colour
        // outside it; otherwise ReduceFrame gets nullptr.
        bool useOwn = !own.empty() && StepsKeepColours(run->plan);
        bool changed = false;
        ReduceFrame(&run->palette, run->frame, useOwn ? &own : nullptr, &run->indexed, &changed);
    }
    return true;
}

bool CheckOutputName(const Run &run, const std::string &name, std::string *error) {
    // Checked before /o is considered, so the input is refused even with overwriting allowed.
    if (SameFile(name.c_str(), run.input.name.c_str()))
        return Fail(error, "'" + name + "' is the input file; it is not overwritten.");
    if (!run.options->overwrite && Exists(name))
        return Fail(error, "'" + name + "' already exists; add /o to overwrite it.");
    return true;
}

bool CheckOutputNames(const Run &run, std::string *error) {
    if (run.plan.target.kind != OutputKind::PICTURES) return CheckOutputName(run, run.plan.target.name, error);
    // Every picture name is checked before any file is written, so a name taken halfway fails the
    // run with nothing written.
    for (uint32_t k = 0; k < run.plan.outputCount; ++k)
        if (!CheckOutputName(run, PictureName(run.plan.target.name, k, run.plan.outputCount), error)) return false;
    return true;
}

bool WriteFailed(const std::string &name, std::string *error) { return Fail(error, "cannot write '" + name + "'."); }

// A file written whole under name.tmp, then put in place.
struct NewFile {
    std::string name, temporary;
    FILE *file = nullptr;
};

bool CreateNewFile(const std::string &name, NewFile *f, std::string *error) {
    f->name = name;
    f->temporary = name + ".tmp";
    f->file = fopen(f->temporary.c_str(), "wb");
    // On success the || yields true at once; otherwise Fail sets the message and gives false.
    return f->file != nullptr || Fail(error, "cannot create '" + f->temporary + "'.");
}

bool PutNewFileInPlace(NewFile *f, bool ok, std::string *error) {
    // A close error is reported only when nothing failed before, so an earlier message is kept.
    if (fclose(f->file) != 0 && ok) ok = WriteFailed(f->temporary, error);
    f->file = nullptr;
    if (ok) {
        remove(f->name.c_str());  // rename does not replace a file everywhere
        if (rename(f->temporary.c_str(), f->name.c_str()) == 0) return true;
        ok = Fail(error, "cannot put the new file in place as '" + f->name + "'.");
    }
    // Reached when something failed earlier or the rename failed, so no partial .tmp remains.
    remove(f->temporary.c_str());
    return false;
}

bool WriteWav(Run *run, ConversionSummary *summary, std::string *error) {
    const PcmSound &s = run->sound;
    std::vector<uint8_t> bytes;
    // The byte count is samples × 2, since each sample is 16 bits.
    AppendWavSamples(reinterpret_cast<const uint8_t *>(s.samples.data()), s.samples.size() * 2, run->soundBits, &bytes);
    std::vector<uint8_t> header = WavHeader(s.rate, s.channels, run->soundBits, bytes.size());
    NewFile f;
    if (!CreateNewFile(run->plan.target.name, &f, error)) return false;
    bool ok = fwrite(header.data(), 1, header.size(), f.file) == header.size() &&
              fwrite(bytes.data(), 1, bytes.size(), f.file) == bytes.size();
    // Only the message is set here; PutNewFileInPlace still closes the file and removes the
    // temporary.
    if (!ok) WriteFailed(f.temporary, error);
    if (!PutNewFileInPlace(&f, ok, error)) return false;
    summary->files = 1;
    summary->soundBytes = bytes.size();
    return true;
}

// The sound of output frame k in the output's sample format.
void FrameSound(const Run &run, uint32_t k, std::vector<uint8_t> *pcm) {
    pcm->clear();
    if (!run.plan.sound) return;
    uint64_t first = 0, end = 0;
    // first and end bound frame k's sample frames. Example: 735 frames of stereo output at 16 bits
    // give 735 × 2 × 2 = 2940 bytes.
    SoundOfFrame(run.sound, k, run.plan.outputCount, run.plan.rateNum, run.plan.rateDen, &first, &end);
    const int16_t *from = run.sound.samples.data() + first * run.sound.channels;
    AppendWavSamples(reinterpret_cast<const uint8_t *>(from), (end - first) * run.sound.channels * 2, run.soundBits,
                     pcm);
}

bool WriteAvi(Run *run, ConversionSummary *summary, std::string *error) {
    const ConversionPlan &p = run->plan;
    AviWriterSettings settings;
    settings.width = p.geometry.width;
    settings.height = p.geometry.height;
    settings.rateNum = p.rateNum;
    settings.rateDen = p.rateDen;
    // 8 bits with a palette, 32 when the frames carry alpha, otherwise 24.
    settings.bitsPerPixel = p.reduceColours ? 8 : p.alpha ? 32 : 24;
    settings.sound = p.sound;
    settings.sampleRate = run->sound.rate;
    settings.channels = run->sound.channels;
    settings.bitsPerSample = run->soundBits;
    NewFile f;
    AviWriter writer;
    if (!CreateNewFile(p.target.name, &f, error)) return false;
    bool ok = StartAvi(&writer, f.file, settings, error);
    std::vector<uint8_t> pcm;
    // Stops at the first failure; the file still goes through PutNewFileInPlace, which then
    // discards the temporary.
    for (uint32_t k = 0; ok && k < p.outputCount; ++k) {
        FrameSound(*run, k, &pcm);
        ok = MakeFrame(run, k, error) &&
             AddAviFrame(&writer, p.reduceColours ? nullptr : &run->frame, p.reduceColours ? &run->indexed : nullptr,
                         pcm.data(), pcm.size(), error);
        // Counts bytes in the output's sample format.
        summary->soundBytes += pcm.size();
    }
    ok = ok && FinishAvi(&writer, error);
    if (!PutNewFileInPlace(&f, ok, error)) return false;
    summary->frames = p.outputCount;
    summary->files = 1;
    return true;
}

bool WriteFlc(Run *run, ConversionSummary *summary, std::string *error) {
    const ConversionPlan &p = run->plan;
    NewFile f;
    FlcWriter writer;
    if (!CreateNewFile(p.target.name, &f, error)) return false;
    bool ok = StartFlc(&writer, f.file, p.geometry.width, p.geometry.height, p.rateNum, p.rateDen, error);
    for (uint32_t k = 0; ok && k < p.outputCount; ++k)
        ok = MakeFrame(run, k, error) && AddFlcFrame(&writer, run->indexed, error);
    ok = ok && FinishFlc(&writer, error);
    if (!PutNewFileInPlace(&f, ok, error)) return false;
    summary->frames = p.outputCount;
    summary->files = 1;
    return true;
}

bool WritePictureFile(const std::string &name, const std::vector<uint8_t> &bytes, std::string *error) {
    NewFile f;
    if (!CreateNewFile(name, &f, error)) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f.file) == bytes.size();
    if (!ok) WriteFailed(f.temporary, error);
    return PutNewFileInPlace(&f, ok, error);
}

bool WritePictures(Run *run, ConversionSummary *summary, std::string *error) {
    const ConversionPlan &p = run->plan;
    std::string why;
    // Refused before any frame is made or file written.
    if (!CanWritePictureFile(p.target.pictures, &why)) return Fail(error, why);
    std::vector<uint8_t> bytes;
    for (uint32_t k = 0; k < p.outputCount; ++k) {
        std::string name = PictureName(p.target.name, k, p.outputCount);
        if (!MakeFrame(run, k, error) ||
            !EncodePictureFile(p.target.pictures, p.reduceColours ? nullptr : &run->frame, p.alpha,
                               p.reduceColours ? &run->indexed : nullptr, kJpegQuality, &bytes, error) ||
            !WritePictureFile(name, bytes, error))
            return Fail(error, name + ": " + *error);
        // Updated after each file, so a later failure still reports how many were written.
        summary->frames = summary->files = k + 1;
    }
    return true;
}

bool LoadSound(Run *run, std::string *error) {
    if (!run->plan.sound) return true;
    uint32_t inputBits = 16;
    return ReadInputSound(&run->input, run->plan.track, &run->sound, &inputBits, error) &&
           PrepareConvertedSound(*run->options, run->plan, inputBits, &run->sound, &run->soundBits, error);
}

bool StartPalette(Run *run, std::string *error) {
    if (!run->plan.reduceColours) return true;
    PaletteSettings settings = run->options->palette;
    // Mode 2 applies when the plan reduces colours without the user asking for it.
    if (!run->options->reduceColours) settings.mode = 2;
    // Each picture file holds its own palette: one made for its frame costs
    // nothing, where a video shares one palette until /u says otherwise.
    if (run->plan.target.kind == OutputKind::PICTURES && settings.newEvery == 0) settings.newEvery = 1;
    if (!StartPaletteReduction(settings, &run->palette, error)) return false;
    // Kept with the plan's notes so it is printed with them before writing starts.
    if (!run->palette.clampNotice.empty()) run->plan.notes.push_back(run->palette.clampNotice);
    return true;
}

bool Convert(Run *run, ConversionSummary *summary, std::string *error) {
    const ConverterOptions &o = *run->options;
    // Output names are checked before the palette or sound is set up, so a taken name fails before
    // any sound is read.
    if (!PlanConversion(o, run->input, &run->plan, error) || !CheckOutputNames(*run, error) ||
        !StartPalette(run, error) || !LoadSound(run, error))
        return false;
    for (const std::string &note : o.notes) fprintf(stderr, "qvxconv: note: %s\n", note.c_str());
    for (const std::string &note : run->plan.notes) fprintf(stderr, "qvxconv: note: %s\n", note.c_str());
    switch (run->plan.target.kind) {
    case OutputKind::WAV: return WriteWav(run, summary, error);
    case OutputKind::AVI: return WriteAvi(run, summary, error);
    case OutputKind::FLC: return WriteFlc(run, summary, error);
    case OutputKind::PICTURES: break;
    }
    // PICTURES leaves the switch and arrives here.
    return WritePictures(run, summary, error);
}
}  // namespace

bool RunConversion(const ConverterOptions &o, ConversionSummary *summary, std::string *error) {
    *summary = ConversionSummary{};
    Run run;
    run.options = &o;
    // Carries /l, /g and /m for inputs that are a sound alone.
    SoundReading reading{o.inputLayout, o.inputRate, o.skipBytes};
    if (!OpenConversionInput(o.input, reading, &run.input, error)) return false;
    bool ok = Convert(&run, summary, error);
    // The input is closed whether or not the conversion succeeded.
    CloseConversionInput(&run.input);
    return ok;
}
