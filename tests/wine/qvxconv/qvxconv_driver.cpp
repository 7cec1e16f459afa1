// Works the converter from outside, as a user would, with the real
// ozmvideo.exe and our Quarv.EXE and QuarvConv.EXE beside it:
//   qvxconv_driver probe
//   qvxconv_driver prepare <data>          settings, and clip.avi: eight frames with sound
//   qvxconv_driver open <name>             <name> highlighted, "C&onvert a file": the dialog
//                                          is left on screen; prints "rect L T R B"
//   qvxconv_driver convert <data> <ext>    the open dialog set to write out_<ext>.<ext> (for
//                                          wav: "Convert &Video:" unticked), "C&onvert", and
//                                          the output waited for
//   qvxconv_driver check <data>            every output held to clip.qvx decoded: exactly
//                                          (BMP, TGA, PCX, PNG, TIFF, AVI), above a floor
//                                          (JPEG, GIF, FLC), the sound sample for sample
//   qvxconv_driver close
// PNG, JPEG, TIFF and GIF are read back through GDI+, the rest by our readers.
#include <windows.h>

#include <gdiplus.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "quarvdec.h"
#include "tests/wine/shell/driver_checks.h"
#include "tests/wine/shell/driver_controls.h"
#include "tools/common/avi_writer.h"
#include "tools/common/bmp_format.h"
#include "tools/common/flc_reader.h"
#include "tools/common/frame_source.h"
#include "tools/common/pcx_format.h"
#include "tools/common/sound_timing.h"
#include "tools/common/tga_format.h"
#include "tools/common/wav_reader.h"

using driver_checks::Check;
using driver_checks::failures;
using driver_checks::FileExists;
using driver_checks::WaitForOutput;
using driver_controls::DescendantById;
using driver_controls::Press;
using driver_controls::PrintRect;
using driver_controls::SetFileNameBox;
using driver_controls::WaitForWindow;

namespace {
const char kSection[] = "Ozm Video Tools";
const char kShellTitle[] = "Ozm Video Tools";
// Matched together with the standard dialog class "#32770", so only the converter's dialog for
// clip.qvx is found, not another window with the same title.
const char kConverterTitle[] = "Quarv Converter - clip.qvx ...";
// Control id of the shell's "C&onvert a file" button, looked up with DescendantById anywhere below
// the main dialog.
constexpr int kConvertButton = 155;
// Ids in the converter dialog: the output name box, the overwrite tick and the "Convert &Video:"
// tick.
constexpr int kOutputName = 500, kOverwrite = 503, kConvertVideo = 504;
// Each frame carries kSoundRate / kRate = 800 mono samples, so the eight frames hold 6400 samples,
// 0.8 s of sound.
constexpr uint32_t kWidth = 64, kHeight = 48, kFrames = 8, kRate = 10, kSoundRate = 8000;
// Floors for what is not kept exactly: JPEG at GDI+'s default quality, and
// 256 colours with error diffusion, on this smooth clip.
constexpr double kJpegFloorDb = 30, kPaletteFloorDb = 28;

// Soft shading with a bright blob moving across.
Picture ClipFrame(uint32_t f) {
    // Pixels are 0xAARRGGBB words, rows top first, all opaque.
    Picture p{kWidth, kHeight, std::vector<uint32_t>(kWidth * kHeight)};
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x) {
            // The blob's centre moves 4 pixels right per frame, from x 16 at frame 0 to x 44 at
            // frame 7, at mid height.
            double bx = double(x) - (16.0 + 4.0 * f), by = double(y) - kHeight / 2.0;
            uint32_t blob = static_cast<uint32_t>(70.0 * std::exp(-(bx * bx + by * by) / 120.0));
            uint32_t base = 40 + x * 90 / kWidth + y * 60 / kHeight + blob;
            // At x 0, y 0, frame 0: bx -16, by -24, exp(-832 / 120) makes the blob 0, so base is
            // 40 and the pixel is red 70, green 40, blue 210.
            p.pixels[y * kWidth + x] = 0xFF000000u | (base + 30) << 16 | base << 8 | (230 - base / 2);
        }
    return p;
}

bool WriteClip(const std::string &path) {
    FILE *file = fopen(path.c_str(), "wb");
    if (!file) return false;
    AviWriterSettings s;
    s.width = kWidth;
    s.height = kHeight;
    s.rateNum = kRate;
    s.sound = true;
    s.sampleRate = kSoundRate;
    s.channels = 1;
    s.bitsPerSample = 16;
    AviWriter w;
    std::string error;
    bool ok = StartAvi(&w, file, s, &error);
    for (uint32_t f = 0; ok && f < kFrames; ++f) {
        std::vector<uint8_t> pcm;
        // n counts samples across frames, so the sine runs on without a jump where one frame's 800
        // samples end and the next begin; each sample is stored low byte first.
        for (uint32_t i = 0; i < kSoundRate / kRate; ++i) {
            uint32_t n = f * (kSoundRate / kRate) + i;
            int16_t v = static_cast<int16_t>(9000 * std::sin(n * 0.07));
            pcm.push_back(static_cast<uint8_t>(v));
            pcm.push_back(static_cast<uint8_t>(v >> 8));
        }
        Picture frame = ClipFrame(f);
        ok = AddAviFrame(&w, &frame, nullptr, pcm.data(), pcm.size(), &error);
    }
    // FinishAvi runs only if every frame was added; the file is closed and any error printed
    // either way.
    ok = ok && FinishAvi(&w, &error);
    fclose(file);
    if (!ok) fprintf(stderr, "clip.avi: %s\n", error.c_str());
    return ok;
}

int Prepare(const std::string &data) {
    WriteProfileStringA(kSection, "Path", data.c_str());
    WriteProfileStringA(kSection, "X", "10");
    WriteProfileStringA(kSection, "Y", "10");
    return WriteClip(data + "\\clip.avi") ? 0 : 1;
}

HWND ConverterDialog(int seconds) {
    HWND dialog = WaitForWindow("#32770", kConverterTitle, seconds);
    Check(dialog != nullptr, "converter dialog shown", "none", kConverterTitle);
    return dialog;
}

int Open(const char *selection) {
    HWND main = driver_checks::WaitForDialog(kShellTitle, 90);
    Check(main != nullptr, "main dialog shown", "none", kShellTitle);
    if (!main) return 1;
    Sleep(1000);
    SetFileNameBox(main, selection);
    HWND button = DescendantById(main, kConvertButton);
    Check(button != nullptr, "ToolPanel button present", "none", "C&onvert a file");
    if (!button) return 1;
    // Posted, not sent, so the driver goes on to look for the dialog while the shell handles the
    // click.
    PostMessageA(button, BM_CLICK, 0, 0);
    HWND dialog = ConverterDialog(30);
    if (!dialog) return 1;
    Sleep(500);
    // Prints "rect L T R B" for the script, which reads the dialog's place from it.
    PrintRect(dialog);
    return 0;
}

// AVI, WAV and FLC are one file each; every other kind is written as one numbered file per frame.
bool IsPictureKind(const std::string &ext) { return ext != "avi" && ext != "wav" && ext != "flc"; }

// The last file the converter writes for this kind.
std::string LastOutput(const std::string &data, const std::string &ext) {
    // For png the last file is data\out_png0007.png; for wav it is data\out_wav.wav.
    if (!IsPictureKind(ext)) return data + "\\out_" + ext + "." + ext;
    return data + "\\out_" + ext + "000" + std::to_string(kFrames - 1) + "." + ext;
}

int Convert(const std::string &data, const std::string &ext) {
    HWND dialog = ConverterDialog(10);
    if (!dialog) return 1;
    // The overwrite tick is set on every run, so an output left from an earlier run does not stop
    // the conversion.
    SendDlgItemMessageA(dialog, kOverwrite, BM_SETCHECK, BST_CHECKED, 0);
    // The dialog keeps its switches from the last run: the video's tick is
    // set for every kind.
    SendDlgItemMessageA(dialog, kConvertVideo, BM_SETCHECK, ext == "wav" ? BST_UNCHECKED : BST_CHECKED, 0);
    // One name is typed for every kind; for picture kinds the converter numbers the frames itself,
    // as LastOutput and CheckPictures expect.
    SetDlgItemTextA(dialog, kOutputName, ("out_" + ext + "." + ext).c_str());
    Press(dialog, IDOK);
    // Waits up to 120 s for the last file of the kind, not for the first.
    bool made = WaitForOutput(LastOutput(data, ext), 120);
    Check(made, "QuarvConv.EXE wrote its output", "nothing", LastOutput(data, ext));
    return failures ? 1 : 0;
}

std::vector<uint8_t> FileBytes(const std::string &path) {
    std::string text = driver_checks::ReadWholeFile(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

struct Reference {
    std::vector<Picture> frames;
    std::vector<int16_t> sound;
};

// Builds the reference every output is held to: all frames of clip.qvx as BGRA pictures and the
// sound of each frame, joined in order.
Reference Decode(const std::string &path) {
    Reference r;
    int status = 0;
    QvxDecoder *d = QvxOpenFile(path.c_str(), &status);
    Check(d != nullptr, "clip.qvx opens", QvxStatusText(status), "a decoder");
    if (!d) return r;
    QvxPicture p;
    while (QvxDecodeNextFrame(d, &p) == QVXD_OK) {
        // The picture size is that of plane 0, and the stride given is the width times 4 bytes.
        Picture frame{p.width[0], p.height[0], std::vector<uint32_t>(size_t{p.width[0]} * p.height[0])};
        QvxPictureToBgra(&p, frame.pixels.data(), static_cast<int32_t>(frame.width * 4));
        r.frames.push_back(std::move(frame));
        QvxAudio audio;
        // A frame whose sound does not decode keeps its picture and adds no samples.
        if (QvxDecodeAudio(d, p.frame, 0, &audio) != QVXD_OK) continue;
        // Samples are read low byte first; a lone trailing byte is dropped.
        for (uint32_t i = 0; i + 1 < audio.bytes; i += 2)
            r.sound.push_back(static_cast<int16_t>(audio.pcm[i] | audio.pcm[i + 1] << 8));
    }
    QvxClose(d);
    // The joined sound is cut to the sample count SampleFrameOfVideoFrame gives for the clip's
    // eight frames at 10 per second.
    size_t end = SampleFrameOfVideoFrame(kSoundRate, kFrames, kRate, 1);
    if (r.sound.size() > end) r.sound.resize(end);
    return r;
}

// Compares blue, green and red and ignores alpha; pictures of different sizes give 0, so they fail
// any floor.
double PsnrDb(const Picture &a, const Picture &b) {
    if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) return 0;
    double sum = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        for (int shift : {0, 8, 16}) {
            double diff = double((a.pixels[i] >> shift) & 0xFF) - double((b.pixels[i] >> shift) & 0xFF);
            sum += diff * diff;
        }
    // Equal pictures give 99, which stands for exact. A mean squared difference of 1 per sample
    // gives 10 * log10(65025), about 48.1 dB.
    return sum == 0 ? 99 : 10 * std::log10(255.0 * 255.0 * 3.0 * a.pixels.size() / sum);
}

bool ReadWithGdiplus(const std::string &path, Picture *out) {
    // Each byte is widened on its own, so only plain ASCII paths reach GDI+ unchanged.
    std::wstring wide(path.begin(), path.end());
    Gdiplus::GpBitmap *bitmap = nullptr;
    if (Gdiplus::DllExports::GdipCreateBitmapFromFile(wide.c_str(), &bitmap) != Gdiplus::Ok) return false;
    UINT width = 0, height = 0;
    Gdiplus::DllExports::GdipGetImageWidth(bitmap, &width);
    Gdiplus::DllExports::GdipGetImageHeight(bitmap, &height);
    Gdiplus::Rect rect(0, 0, static_cast<INT>(width), static_cast<INT>(height));
    Gdiplus::BitmapData locked{};
    // Locked as 32bppARGB so the rows come out in the same word layout as Picture.
    bool ok = Gdiplus::DllExports::GdipBitmapLockBits(bitmap, &rect, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB,
                                                      &locked) == Gdiplus::Ok;
    if (ok) {
        *out = Picture{width, height, std::vector<uint32_t>(size_t{width} * height)};
        // Rows are copied one by one because the locked stride need not equal width times 4.
        for (UINT y = 0; y < height; ++y)
            memcpy(&out->pixels[size_t{y} * width], static_cast<uint8_t *>(locked.Scan0) + y * locked.Stride,
                   width * 4);
        Gdiplus::DllExports::GdipBitmapUnlockBits(bitmap, &locked);
    }
    Gdiplus::DllExports::GdipDisposeImage(bitmap);
    return ok;
}

bool ReadOwn(const std::string &ext, const std::string &path, Picture *out) {
    std::vector<uint8_t> bytes = FileBytes(path);
    std::string error;
    if (ext == "bmp") {
        BmpPicture p;
        if (!ParseBmp(bytes.data(), bytes.size(), &p, &error)) return false;
        *out = Picture{p.width, p.height, p.pixels};
        return true;
    }
    if (ext == "tga") {
        TgaPicture p;
        return ParseTga(bytes.data(), bytes.size(), &p, &error) && (*out = p.picture, true);
    }
    // Any kind other than bmp or tga is read as PCX.
    PcxPicture p;
    return ParsePcx(bytes.data(), bytes.size(), &p, &error) && (*out = p.picture, true);
}

// A floorDb of 0 asks for exact pictures, that is 99 dB from PsnrDb.
void CheckPictures(const std::string &data, const std::string &ext, const Reference &r, double floorDb) {
    for (uint32_t f = 0; f < kFrames && f < r.frames.size(); ++f) {
        std::string path = data + "\\out_" + ext + "000" + std::to_string(f) + "." + ext;
        Picture written;
        bool read = (ext == "bmp" || ext == "tga" || ext == "pcx") ? ReadOwn(ext, path, &written)
                                                                   : ReadWithGdiplus(path, &written);
        // An unreadable file leaves written empty, so its PSNR is 0 and the frame check fails as
        // well.
        Check(read, "picture read back", "unreadable", path);
        double db = PsnrDb(written, r.frames[f]);
        Check(db >= (floorDb == 0 ? 99 : floorDb), ("out_" + ext + " frame " + std::to_string(f)).c_str(),
              std::to_string(db) + " dB", floorDb == 0 ? "exact" : std::to_string(floorDb) + " dB");
    }
}

void CheckAvi(const std::string &data, const Reference &r) {
    FrameSource source;
    std::string error;
    bool opened = OpenFrameSource(data + "\\out_avi.avi", &source, &error);
    Check(opened, "out_avi.avi reads", error, "an AVI file");
    if (!opened) return;
    Check(source.frameCount == kFrames, "AVI frames", std::to_string(source.frameCount), std::to_string(kFrames));
    for (uint32_t f = 0; f < source.frameCount && f < r.frames.size(); ++f) {
        Picture frame{source.width, source.height, {}};
        ReadSourceFrame(&source, f, &frame.pixels, &error);
        // AVI frames must be exact, since PsnrDb gives 99 only when no sample differs.
        Check(PsnrDb(frame, r.frames[f]) == 99, "AVI frame exact", std::to_string(PsnrDb(frame, r.frames[f])), "99");
    }
    PcmSound sound{{}, 0, 0};
    uint32_t bits = 0;
    // Exactly one sound stream is expected; the whole track, length included, must equal the
    // reference.
    bool heard = SourceSoundCount(source) == 1 && ReadSourceSound(&source, 0, &sound, &bits, &error);
    Check(heard && sound.samples == r.sound, "AVI sound is the track's", std::to_string(sound.samples.size()),
          std::to_string(r.sound.size()) + " samples equal");
    CloseFrameSource(&source);
}

void CheckWav(const std::string &data, const Reference &r) {
    std::vector<uint8_t> bytes = FileBytes(data + "\\out_wav.wav");
    WavFormat format{};
    const char *problem = ParseWavHeader(bytes.data(), bytes.size(), &format);
    Check(problem == nullptr, "out_wav.wav reads", problem ? problem : "", "a WAV file");
    if (!problem)
        Check(WavSamples(bytes.data(), format) == r.sound, "WAV sound is the track's", "other samples", "equal");
}

void CheckFlc(const std::string &data, const Reference &r) {
    std::vector<uint8_t> bytes = FileBytes(data + "\\out_flc.flc");
    FlcAnimation flc;
    std::string error;
    bool read = ReadFlc(bytes.data(), bytes.size(), &flc, &error);
    Check(read && flc.frames.size() == kFrames, "out_flc.flc reads", error, "8 frames");
    for (size_t f = 0; read && f < flc.frames.size() && f < r.frames.size(); ++f) {
        const IndexedPicture &in = flc.frames[f];
        Picture expanded{in.width, in.height, std::vector<uint32_t>(in.indices.size())};
        // Each palette index is turned into its colour before the frame is compared.
        for (size_t i = 0; i < in.indices.size(); ++i) expanded.pixels[i] = in.palette[in.indices[i]];
        double db = PsnrDb(expanded, r.frames[f]);
        Check(db >= kPaletteFloorDb, "FLC frame above its floor", std::to_string(db), std::to_string(kPaletteFloorDb));
    }
}

// The checks go on after a failure, so one run reports every output's state and prints the failure
// count.
int CheckAll(const std::string &data) {
    Reference r = Decode(data + "\\clip.qvx");
    Check(r.frames.size() == kFrames && !r.sound.empty(), "clip.qvx decodes with sound",
          std::to_string(r.frames.size()) + " frames", "8 frames and sound");
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    // GDI+ is started only around the picture checks, because ReadWithGdiplus needs it for PNG,
    // TIFF, JPEG and GIF.
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    for (const char *ext : {"bmp", "tga", "pcx", "png", "tif"}) CheckPictures(data, ext, r, 0);
    CheckPictures(data, "jpg", r, kJpegFloorDb);
    CheckPictures(data, "gif", r, kPaletteFloorDb);
    Gdiplus::GdiplusShutdown(token);
    CheckAvi(data, r);
    CheckWav(data, r);
    CheckFlc(data, r);
    printf("%d failures\n", failures);
    return failures ? 1 : 0;
}

int Close() {
    HWND main = driver_checks::WaitForDialog(kShellTitle, 10);
    if (!main) return 1;
    Press(main, IDCANCEL);
    // The exit status comes from WaitUntilClosed, which waits for the shell's dialog to go.
    return driver_checks::WaitUntilClosed(main, "Close ends the shell");
}
}  // namespace

// Each stage needs its exact argument count; anything else prints the usage and exits with status
// 2.
int main(int argc, char **argv) {
    std::string stage = argc > 1 ? argv[1] : "";
    if (stage == "probe") return 0;
    if (stage == "prepare" && argc == 3) return Prepare(argv[2]);
    if (stage == "open" && argc == 3) return Open(argv[2]);
    if (stage == "convert" && argc == 4) return Convert(argv[2], argv[3]);
    if (stage == "check" && argc == 3) return CheckAll(argv[2]);
    if (stage == "close") return Close();
    fprintf(stderr, "usage: qvxconv_driver <stage> ...\n");
    return 2;
}
