// Drives the options dialogs of the real ozmvideo.exe from outside, as a user
// would, with our own Quarv.EXE and QuarvMix.EXE beside it:
//   dialogs_driver probe
//   dialogs_driver prepare <data folder>         settings, a numbered BMP run, a WAV
//   dialogs_driver open-compressor               highlight a frame, accept the sequence
//   dialogs_driver start-compressor <data>       hints, "&Quarv", wait for the .qvx
//   dialogs_driver open-mixer / start-mixer <data>
//   dialogs_driver open-converter / start-converter <program folder>
//   dialogs_driver fail-compressor / dismiss-failure      existing output, no overwrite:
//                                                quarv's failure box over the shell
//   dialogs_driver start-compressor-options <data>   range, crop and brightness set
//   dialogs_driver count-listed                   "listed N": files in the shell's listing
//   dialogs_driver start-mixer-options <data>        output rate and 8-bit mono
//   dialogs_driver compare <source.bmp> <decoded.bmp>   PSNR of the luma-like sum
//   dialogs_driver compare-options <source.bmp> <decoded.bmp>   the same after the
//                                                options' crop and brightness
//   dialogs_driver close / settings
// The open-* stages leave the dialog on screen and print "rect L T R B" for
// the screenshot the script takes.
#include <windows.h>

#include <commctrl.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/wine/shell/driver_checks.h"
#include "tests/wine/shell/driver_controls.h"
#include "tests/wine/shell/test_files.h"

using driver_checks::FileExists;
using driver_checks::WaitForOutput;
using driver_controls::DescendantById;
using driver_controls::Press;
using driver_controls::PrintRect;
using driver_controls::SetFileNameBox;
using test_files::Put16;
using test_files::Put32;
using test_files::SquareBmp;
using test_files::WriteBytes;

namespace {

// Profile section that Prepare writes and Settings reads back; it has the same text as the main
// dialog's caption, which is kept apart in kTitle.
const char kSection[] = "Ozm Video Tools";
const char kTitle[] = "Ozm Video Tools";
// ToolPanel button ids; PressToolPanelButton finds them with DescendantById anywhere under the
// main dialog, not only among its direct children.
constexpr int kQuarvButton = 149;
constexpr int kConvertButton = 155;
constexpr int kMixButton = 157;
// Prepare writes kFrames pictures of kWidth by kHeight, named frame0001.bmp to frame0008.bmp.
constexpr int kWidth = 64, kHeight = 48, kFrames = 8;
// FindWindowA matches the whole caption exactly, so this must equal the title the compressor shows
// for the accepted sequence, character for character.
const char kCompressorTitle[] = "Quarv Compressor - frame000?.bmp*1-8 ...";
// The tick box that FailCompressor clears and StartCompressorWithOptions sets before pressing OK.
constexpr int kCompressorOverwrite = 502;

// Counts failed Checks; every stage returns 1 when it is nonzero, so one failure anywhere fails
// the stage.
int failures = 0;

// Prints one ok/FAIL line per check; got and expected are shown only on failure, and each failure
// adds one to failures.
void Check(bool ok, const char *what, const std::string &got, const std::string &expected) {
    printf("%s %s\n", ok ? "ok  " : "FAIL", what);
    if (!ok) {
        printf("  got      [%s]\n  expected [%s]\n", got.c_str(), expected.c_str());
        ++failures;
    }
}

std::string TextOf(HWND window) {
    char text[512] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// Polls every 100 ms, seconds * 10 times, for a standard dialog ("#32770") with exactly this
// caption, and takes it only once it is visible; gives nullptr on timeout.
HWND WaitForWindow(const char *title, int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        HWND window = FindWindowA("#32770", title);
        if (window && IsWindowVisible(window)) return window;
        Sleep(100);
    }
    return nullptr;
}

// BM_CLICK is posted rather than sent, so the driver does not wait for the shell's click handler,
// which may open a modal dialog; a missing button is still reported by the Check.
void PressToolPanelButton(HWND main, int id) {
    HWND button = DescendantById(main, id);
    if (button) PostMessageA(button, BM_CLICK, 0, 0);
    Check(button != nullptr, "ToolPanel button present", "none", std::to_string(id));
}

// Another process's controls answer WM_GETTEXT; GetWindowText would only give
// their window captions.
std::string ControlText(HWND dialog, int id) {
    // Text longer than 511 characters comes back truncated.
    char text[512] = {};
    SendDlgItemMessageA(dialog, id, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

void ExpectText(HWND dialog, int id, const std::string &expected) {
    std::string got = ControlText(dialog, id);
    Check(got == expected, ("control " + std::to_string(id)).c_str(), got, expected);
}

// A smooth picture with a square that moves from frame to frame.
std::vector<unsigned char> FrameBmp(int frame) { return SquareBmp(kWidth, kHeight, 8 + frame * 4); }

// Half a second of a 440 Hz sine at amplitude 8000, 16-bit mono PCM at 22050 Hz: 11025 samples,
// 22050 data bytes, RIFF size 36 + 22050, byte rate 44100, block align 2.
std::vector<unsigned char> ToneWav() {
    const unsigned rate = 22050, samples = rate / 2;
    std::vector<unsigned char> b = {'R', 'I', 'F', 'F'};
    Put32(&b, 36 + samples * 2);
    for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<unsigned char>(c));
    Put32(&b, 16);
    Put16(&b, 1);
    Put16(&b, 1);
    Put32(&b, rate);
    Put32(&b, rate * 2);
    Put16(&b, 2);
    Put16(&b, 16);
    for (char c : std::string("data")) b.push_back(static_cast<unsigned char>(c));
    Put32(&b, samples * 2);
    for (unsigned i = 0; i < samples; ++i) {
        int v = static_cast<int>(8000 * std::sin(2 * 3.14159265 * 440 * i / rate));
        // Negative samples are written as their low 16 bits in two's complement, e.g. -8000
        // becomes 0xE0C0.
        Put16(&b, static_cast<unsigned>(v) & 0xFFFF);
    }
    return b;
}

// Writes the shell's profile settings: the data folder as Path, a window position, empty
// compressor and mixer options and "/z" for the converter, then the frames and tone.wav into the
// data folder.
int Prepare(const std::string &data) {
    WriteProfileStringA(kSection, "Path", data.c_str());
    WriteProfileStringA(kSection, "X", "10");
    WriteProfileStringA(kSection, "Y", "10");
    WriteProfileStringA(kSection, "QuarvComp", "");
    WriteProfileStringA(kSection, "QuarvMix", "");
    WriteProfileStringA(kSection, "QuarvConv", "/z");
    bool ok = true;
    for (int f = 1; f <= kFrames; ++f) {
        char name[64];
        snprintf(name, sizeof name, "\\frame%04d.bmp", f);
        // The third argument of SquareBmp grows by 4 per frame, from 12 for frame 1 to 40 for
        // frame 8; once a write fails, && skips the later frames.
        ok = ok && WriteBytes(data + name, FrameBmp(f));
    }
    // Returns 0 only if every frame and the WAV were written.
    return ok && WriteBytes(data + "\\tone.wav", ToneWav()) ? 0 : 1;
}

HWND MainDialog() {
    // Up to 90 seconds, since the shell may still be starting.
    HWND main = WaitForWindow(kTitle, 90);
    Check(main != nullptr, "main dialog shown", "none", kTitle);
    return main;
}

HWND OpenDialog(int button, const char *selection, const char *title) {
    HWND main = MainDialog();
    if (!main) return nullptr;
    // The pauses let the main dialog settle before its file-name box is typed into, and let the
    // options dialog settle before its controls are read.
    Sleep(1000);
    SetFileNameBox(main, selection);
    PressToolPanelButton(main, button);
    HWND dialog = WaitForWindow(title, 30);
    Check(dialog != nullptr, "options dialog shown", "none", title);
    if (dialog) Sleep(500);
    return dialog;
}

int OpenCompressor() {
    HWND main = MainDialog();
    if (!main) return 1;
    Sleep(1000);
    SetFileNameBox(main, "frame0003.bmp");
    PressToolPanelButton(main, kQuarvButton);
    // Highlighting a single numbered frame makes the shell ask this question; a Yes turns the
    // highlight into the whole numbered run.
    HWND question = WaitForWindow("Treat as sequence?", 30);
    Check(question != nullptr, "sequence question", "none", "Treat as sequence?");
    if (!question) return 1;
    // Posted as WM_COMMAND with BN_CLICKED and the Yes button's handle, which is what the box
    // receives from a real click.
    PostMessageA(question, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(question, IDYES)));
    HWND dialog = WaitForWindow(kCompressorTitle, 30);
    Check(dialog != nullptr, "compressor dialog on the sequence", "none", kCompressorTitle);
    if (!dialog) return 1;
    Sleep(500);
    // Expected defaults for the sequence: the output name, the numeric fields and the OK caption;
    // each ExpectText that differs adds a failure.
    ExpectText(dialog, 500, "frame000.qvx");
    ExpectText(dialog, 506, "400000");
    ExpectText(dialog, 525, "3.0");
    ExpectText(dialog, 511, "4");
    ExpectText(dialog, 508, "8");
    ExpectText(dialog, 1, "&Quarv");
    ExpectText(dialog, 1500, " &Output file info: ");
    // The scaling-mode combo must hold six entries; 506 must be enabled while 507 is disabled.
    LRESULT modes = SendDlgItemMessageA(dialog, 513, CB_GETCOUNT, 0, 0);
    Check(modes == 6, "scaling modes", std::to_string(modes), "6");
    Check(IsWindowEnabled(GetDlgItem(dialog, 506)) && !IsWindowEnabled(GetDlgItem(dialog, 507)), "rate boxes", "other",
          "506 enabled, 507 disabled");
    // Prints the dialog's screen rectangle so the calling script can take its screenshot.
    PrintRect(dialog);
    return failures ? 1 : 0;
}

int StartCompressor(const std::string &data) {
    HWND dialog = WaitForWindow(kCompressorTitle, 5);
    if (!dialog) return 1;
    // Box 521 gets two CRLF-separated lines, the second leaving two fields empty.
    SetDlgItemTextA(dialog, 521, "0,3,60000,2.0,1\r\n4,7,,,1");
    Press(dialog, IDOK);
    // Waits up to 5 seconds (50 times 100 ms) for the dialog to close after OK.
    for (int i = 0; i < 50 && IsWindow(dialog); ++i) Sleep(100);
    Check(!IsWindow(dialog), "compressor dialog closed", "open", "closed");
    // Quarv.EXE has up to 240 seconds to write the file.
    bool made = WaitForOutput(data + "\\frame000.qvx", 240);
    Check(made, "Quarv.EXE wrote frame000.qvx", "nothing", "frame000.qvx");
    return failures ? 1 : 0;
}

void SetTick(HWND dialog, int id, bool ticked) {
    SendDlgItemMessageA(dialog, id, BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Filled by CollectStaticText through EnumChildWindows' LPARAM.
struct BoxText {
    std::string text;
};

// Appends every Static child's text with no separator and returns TRUE so that enumeration goes on
// through all children.
BOOL CALLBACK CollectStaticText(HWND child, LPARAM lParam) {
    char name[32] = {};
    GetClassNameA(child, name, sizeof name);
    if (lstrcmpiA(name, "Static") == 0) {
        char text[1024] = {};
        SendMessageA(child, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        reinterpret_cast<BoxText *>(lParam)->text += text;
    }
    return TRUE;
}

// The output exists and "Automatic overwrite?" is off: Quarv.EXE refuses, and
// says so in a box owned by the shell's main dialog.
int FailCompressor() {
    HWND dialog = WaitForWindow(kCompressorTitle, 5);
    HWND main = FindWindowA("#32770", kTitle);
    if (!dialog || !main) return 1;
    // With frame000.qvx already in the data folder from an earlier stage, clearing this tick makes
    // the compressor refuse.
    SetTick(dialog, kCompressorOverwrite, false);
    Press(dialog, IDOK);
    // The failure box has up to 120 seconds to appear.
    HWND box = WaitForWindow("quarv", 120);
    Check(box != nullptr, "quarv's failure box on screen", "none", "a box captioned quarv");
    if (!box) return 1;
    Sleep(500);
    // The box must belong to the main dialog rather than to the options dialog, which is gone by
    // then.
    Check(GetWindow(box, GW_OWNER) == main, "the box is owned by the shell's main dialog", "another owner",
          "the main dialog");
    BoxText said;
    EnumChildWindows(box, CollectStaticText, reinterpret_cast<LPARAM>(&said));
    printf("box says: %s\n", said.text.c_str());
    Check(said.text.find("frame000.qvx") != std::string::npos, "the box names the output", said.text,
          "a message naming frame000.qvx");
    PrintRect(box);
    return failures ? 1 : 0;
}

int DismissFailure() {
    HWND box = WaitForWindow("quarv", 5);
    if (!box) return 1;
    Press(box, IDOK);
    for (int i = 0; i < 50 && IsWindow(box); ++i) Sleep(100);
    Check(!IsWindow(box), "failure box closed", "open", "closed");
    return failures ? 1 : 0;
}

// Frames 2 to 7 (the third to the eighth picture), 48x32 from (8, 8), at half
// brightness; the script reads the result back.
int StartCompressorWithOptions(const std::string &data) {
    HWND dialog = WaitForWindow(kCompressorTitle, 5);
    if (!dialog) return 1;
    // Each pair is a control id and the text typed into it: the output name, the frame range 2 to
    // 7, the crop origin 8,8, the size 48x32, and 50 for brightness.
    const std::pair<int, const char *> boxes[] = {{500, "options.qvx"}, {515, "2"},  {516, "7"},  {517, "8"},
                                                  {518, "8"},           {519, "48"}, {520, "32"}, {593, "50"}};
    for (const auto &box : boxes) SetDlgItemTextA(dialog, box.first, box.second);
    // Box 521 is cleared so that the line typed by StartCompressor does not carry over into this
    // run.
    SetDlgItemTextA(dialog, 521, "");
    SetTick(dialog, kCompressorOverwrite, true);
    Press(dialog, IDOK);
    bool made = WaitForOutput(data + "\\options.qvx", 240);
    Check(made, "Quarv.EXE wrote options.qvx", "nothing", "options.qvx");
    return failures ? 1 : 0;
}

// Files in the main dialog's listing; it grows only when the shell lists its
// folder again.
int CountListed() {
    // Follows main dialog, then SHELLDLL_DefView, then SysListView32; if any link is missing the
    // chain yields nullptr and the Check fails.
    HWND main = FindWindowA("#32770", kTitle);
    HWND view = main ? FindWindowExA(main, nullptr, "SHELLDLL_DefView", nullptr) : nullptr;
    HWND list = view ? FindWindowExA(view, nullptr, "SysListView32", nullptr) : nullptr;
    Check(list != nullptr, "the main dialog's file list", "none", "SysListView32");
    if (!list) return 1;
    // The script compares this count between stages to see whether the shell listed its folder
    // again.
    printf("listed %ld\n", static_cast<long>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)));
    return 0;
}

int OpenMixer() {
    // Two quoted names in the file-name box select the video and the sound together.
    HWND dialog = OpenDialog(kMixButton, "\"frame000.qvx\" \"tone.wav\"", "Quarv Audio Mixer - frame000.qvx ...");
    if (!dialog) return 1;
    ExpectText(dialog, 500, "tone.wav");
    ExpectText(dialog, 502, "New_frame000.qvx");
    ExpectText(dialog, 505, "4");
    ExpectText(dialog, 1, "&Mix");
    PrintRect(dialog);
    return failures ? 1 : 0;
}

int StartMixer(const std::string &data) {
    HWND dialog = WaitForWindow("Quarv Audio Mixer - frame000.qvx ...", 5);
    if (!dialog) return 1;
    Press(dialog, IDOK);
    bool made = WaitForOutput(data + "\\New_frame000.qvx", 240);
    Check(made, "QuarvMix.EXE wrote New_frame000.qvx", "nothing", "New_frame000.qvx");
    return failures ? 1 : 0;
}

// As 8-bit mono at 11025 Hz.
int StartMixerWithOptions(const std::string &data) {
    HWND dialog = WaitForWindow("Quarv Audio Mixer - frame000.qvx ...", 5);
    if (!dialog) return 1;
    SetDlgItemTextA(dialog, 502, "Opts_frame000.qvx");
    SetDlgItemTextA(dialog, 514, "11025");
    // Ticks 516 and clears 517 to 519, so exactly one of the four is on.
    for (int id = 516; id <= 519; ++id) SetTick(dialog, id, id == 516);
    Press(dialog, IDOK);
    bool made = WaitForOutput(data + "\\Opts_frame000.qvx", 240);
    Check(made, "QuarvMix.EXE wrote Opts_frame000.qvx", "nothing", "Opts_frame000.qvx");
    return failures ? 1 : 0;
}

int OpenConverter() {
    HWND dialog = OpenDialog(kConvertButton, "frame000.qvx", "Quarv Converter - frame000.qvx ...");
    if (!dialog) return 1;
    ExpectText(dialog, 500, "frame000.avi");
    ExpectText(dialog, 1, "C&onvert");
    Check(IsDlgButtonChecked(dialog, 504) == BST_CHECKED && IsDlgButtonChecked(dialog, 551) == BST_CHECKED,
          "video and audio ticked", "other", "both");
    PrintRect(dialog);
    return failures ? 1 : 0;
}

int StartConverter(const std::string &programFolder) {
    HWND dialog = WaitForWindow("Quarv Converter - frame000.qvx ...", 5);
    HWND main = FindWindowA("#32770", kTitle);
    if (!dialog || !main) return 1;
    Press(dialog, IDOK);
    // programFolder is joined without a separator, so it must end in a backslash.
    std::string record = programFolder + "QuarvConv.cmdline";
    std::string got = "(nothing recorded)";
    // Polls up to 30 seconds; once the file opens, waits another 100 ms before reading at most
    // 1023 bytes.
    for (int i = 0; i < 300; ++i) {
        FILE *f = fopen(record.c_str(), "rb");
        if (f) {
            Sleep(100);
            char text[1024] = {};
            fread(text, 1, sizeof text - 1, f);
            fclose(f);
            got = text;
            break;
        }
        Sleep(100);
    }
    // The expected command line ends in "/#" followed by the main dialog's handle in decimal,
    // narrowed to int.
    int handle = static_cast<int>(reinterpret_cast<intptr_t>(main));
    // The two spaces before "/#" are part of the exact match.
    std::string expected =
        programFolder + "QuarvConv.EXE \"frame000.qvx\" \"frame000.avi\"  /#" + std::to_string(handle);
    Check(got == expected, "converter command line", got, expected);
    return failures ? 1 : 0;
}

// Reads the 54-byte header, then height rows of stride bytes from the pixel offset, rounding each
// row up to four bytes (64 pixels at 24 bits gives 192), and keeps the first three bytes of each
// pixel in file row order.
bool ReadBmp24(const char *path, std::vector<unsigned char> *pixels, int *width, int *height) {
    FILE *f = fopen(path, "rb");
    if (!f) return false;
    unsigned char header[54];
    bool ok = fread(header, 1, 54, f) == 54;
    unsigned offset = header[10] | header[11] << 8 | header[12] << 16 | static_cast<unsigned>(header[13]) << 24;
    *width = header[18] | header[19] << 8;
    *height = header[22] | header[23] << 8;
    int bits = header[28];
    int bytes = bits / 8;
    int stride = (*width * bytes + 3) & ~3;
    pixels->assign(static_cast<size_t>(*width) * *height * 3, 0);
    std::vector<unsigned char> row(static_cast<size_t>(stride));
    fseek(f, static_cast<long>(offset), SEEK_SET);
    for (int y = 0; ok && y < *height; ++y) {
        ok = fread(row.data(), 1, row.size(), f) == row.size();
        for (int x = 0; x < *width; ++x) {
            for (int c = 0; c < 3; ++c) (*pixels)[(static_cast<size_t>(y) * *width + x) * 3 + c] = row[x * bytes + c];
        }
    }
    fclose(f);
    // Succeeds only if every row was read whole and the depth is 24 or 32 bits.
    return ok && (bits == 24 || bits == 32);
}

int Compare(const char *source, const char *decoded) {
    std::vector<unsigned char> a, b;
    int wa, ha, wb, hb;
    if (!ReadBmp24(source, &a, &wa, &ha) || !ReadBmp24(decoded, &b, &wb, &hb) || wa != wb || ha != hb) {
        Check(false, "decoded picture readable and of the source's size", decoded, source);
        return 1;
    }
    double sum = 0;
    // Squared differences are summed over every colour byte; PSNR is 10 log10(65025 / mse), and
    // identical pictures score 99.
    for (size_t i = 0; i < a.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
    double mse = sum / a.size();
    double psnr = mse > 0 ? 10 * std::log10(255.0 * 255.0 / mse) : 99;
    printf("psnr %.1f dB\n", psnr);
    // The 28 dB threshold allows a mean squared error of up to about 103 per byte; an error of 65
    // gives about 30 dB.
    Check(psnr > 28, "decoded picture close to its source", std::to_string(psnr), "> 28 dB");
    return failures ? 1 : 0;
}

// The part of a bottom-up picture that the compressor's crop keeps (left and
// top counted from the top-left corner), each level scaled by percent.
std::vector<unsigned char> CropAndScale(const std::vector<unsigned char> &pixels, int width, int height, int left,
                                        int top, int cropWidth, int cropHeight, int percent) {
    // Walks y from the crop's last row down to its first, so the result is bottom-up like the
    // decoded file; with height 48 and top 8, y = 31 reads stored row 8 and y = 0 reads stored row
    // 39.
    std::vector<unsigned char> out;
    for (int y = cropHeight - 1; y >= 0; --y) {
        int row = height - 1 - (top + y);
        for (int x = 0; x < cropWidth; ++x) {
            for (int c = 0; c < 3; ++c) {
                int v = pixels[(static_cast<size_t>(row) * width + left + x) * 3 + c] * percent / 100;
                // At 50 percent, 200 becomes 100; the clamp matters only for percentages above
                // 100.
                out.push_back(static_cast<unsigned char>(v > 255 ? 255 : v));
            }
        }
    }
    return out;
}

int CompareOptions(const char *source, const char *decoded) {
    std::vector<unsigned char> a, b;
    int wa, ha, wb, hb;
    // Only the decoded picture's size is checked; the source is cropped to 48x32 from (8, 8) and
    // halved before comparing.
    if (!ReadBmp24(source, &a, &wa, &ha) || !ReadBmp24(decoded, &b, &wb, &hb) || wb != 48 || hb != 32) {
        Check(false, "decoded picture readable and 48x32", decoded, source);
        return 1;
    }
    a = CropAndScale(a, wa, ha, 8, 8, 48, 32, 50);
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
    double mse = sum / a.size();
    double psnr = mse > 0 ? 10 * std::log10(255.0 * 255.0 / mse) : 99;
    printf("psnr %.1f dB against the cropped, darkened source\n", psnr);
    Check(psnr > 28, "decoded picture is the source cropped and at half brightness", std::to_string(psnr), "> 28 dB");
    return failures ? 1 : 0;
}

// Lists every visible top-level window, to show what kept the shell from closing.
BOOL CALLBACK PrintWindow(HWND window, LPARAM) {
    if (IsWindowVisible(window)) printf("  visible window: [%s]\n", TextOf(window).c_str());
    return TRUE;
}

int Close() {
    HWND main = WaitForWindow(kTitle, 5);
    if (!main) return 1;
    // Posting IDCANCEL as a click is the same as pressing Close; the shell then has up to 10
    // seconds to go away.
    PostMessageA(main, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(main, IDCANCEL)));
    for (int i = 0; i < 100 && IsWindow(main); ++i) Sleep(100);
    Check(!IsWindow(main), "Close ends the shell", "open", "closed");
    if (IsWindow(main)) EnumWindows(PrintWindow, 0);
    return failures ? 1 : 0;
}

// Reads at most 255 characters of each setting, with "(missing)" when absent; find lets other
// options surround the expected ones.
int Settings() {
    char value[256];
    GetProfileStringA(kSection, "QuarvComp", "(missing)", value, sizeof value);
    std::string comp = value;
    // The options of the last run, in the dialog's save order.
    const std::string expected = "/d400000 /m3.0 /o /l4 /p8 /[50 /x8 /y8 /w48 /h32 /s2 /e7";
    Check(comp.find(expected) != std::string::npos, "compressor options saved", comp, expected);
    GetProfileStringA(kSection, "QuarvMix", "(missing)", value, sizeof value);
    Check(std::string(value).find("/l4") != std::string::npos, "mixer options saved", value, "/l4");
    return failures ? 1 : 0;
}

}  // namespace

// Stages that need paths require exactly that many arguments and otherwise fall through to the
// usage message and exit code 2; the remaining stages ignore any extra arguments.
int main(int argc, char **argv) {
    std::string stage = argc > 1 ? argv[1] : "";
    if (stage == "probe") return 0;
    if (stage == "prepare" && argc == 3) return Prepare(argv[2]);
    if (stage == "open-compressor") return OpenCompressor();
    if (stage == "start-compressor" && argc == 3) return StartCompressor(argv[2]);
    if (stage == "open-mixer") return OpenMixer();
    if (stage == "start-mixer" && argc == 3) return StartMixer(argv[2]);
    if (stage == "open-converter") return OpenConverter();
    if (stage == "start-converter" && argc == 3) return StartConverter(argv[2]);
    if (stage == "compare" && argc == 4) return Compare(argv[2], argv[3]);
    if (stage == "compare-options" && argc == 4) return CompareOptions(argv[2], argv[3]);
    if (stage == "fail-compressor") return FailCompressor();
    if (stage == "count-listed") return CountListed();
    if (stage == "dismiss-failure") return DismissFailure();
    if (stage == "start-compressor-options" && argc == 3) return StartCompressorWithOptions(argv[2]);
    if (stage == "start-mixer-options" && argc == 3) return StartMixerWithOptions(argv[2]);
    if (stage == "close") return Close();
    if (stage == "settings") return Settings();
    fprintf(stderr, "usage: dialogs_driver <stage> ...\n");
    return 2;
}
