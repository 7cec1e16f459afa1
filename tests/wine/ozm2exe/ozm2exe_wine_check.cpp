// ozm2exe.exe as the shell starts it, under Wine:
//   ozm2exe_wine_check WORK QUARV OZM2EXE STUB     (Unix paths, seen as Z:)
// quarv.exe makes a short video; ozm2exe.exe puts it twice after a copy of
// the stub (one name with a blank); Windows' resource loading, as the shell
// uses it, reads the made program's string back, LoadString sees the same
// text, the bytes at the offset are the videos, and the made program, run,
// finds its video. A Drovel player is refused with exit status 1.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/common/self_playing_exe.h"

namespace {

int failures = 0;

void Check(bool ok, const std::string &what) {
    printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
    if (!ok) ++failures;
}

std::string WindowsPath(const std::string &unix) {
    std::string path = "Z:" + unix;
    for (char &c : path) c = c == '/' ? '\\' : c;
    return path;
}

std::vector<uint8_t> ReadAll(const std::string &name) {
    std::vector<uint8_t> bytes;
    FILE *f = fopen(name.c_str(), "rb");
    if (!f) return bytes;
    int c;
    while ((c = fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
    fclose(f);
    return bytes;
}

std::string Text(const std::vector<uint8_t> &bytes) { return std::string(bytes.begin(), bytes.end()); }

// Runs a command line with standard output and error in the file output;
// its exit status, or -1 when it could not start.
int Run(const std::string &line, const std::string &output) {
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE out = CreateFileA(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    STARTUPINFOA start = {};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = out;
    start.hStdError = out;
    PROCESS_INFORMATION process = {};
    std::vector<char> command(line.begin(), line.end());
    command.push_back(0);
    BOOL started =
        CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &process);
    CloseHandle(out);
    if (!started) return -1;
    WaitForSingleObject(process.hProcess, 120000);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return static_cast<int>(code);
}

// The run's exit status, with what it wrote in *said, both read after it ended.
int RunSaying(const std::string &line, const std::string &log, std::string *said) {
    int code = Run(line, log);
    *said = Text(ReadAll(log));
    return code;
}

void WriteClip(const std::string &name) {
    FILE *f = fopen(name.c_str(), "wb");
    if (!f) return;
    fputs("YUV4MPEG2 W16 H16 F25:1 C420jpeg\n", f);
    for (int frame = 0; frame < 3; ++frame) {
        fputs("FRAME\n", f);
        for (int i = 0; i < 16 * 16; ++i) fputc(16 + (i + 7 * frame) % 200, f);
        for (int i = 0; i < 2 * 8 * 8; ++i) fputc(128, f);
    }
    fclose(f);
}

// Block 2 of the made program as the shell's Windows port loads it.
bool LoadedString(const std::string &program, EmbeddedPlayerText *text, std::wstring *string16) {
    HMODULE module = LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return false;
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(kPlayerStringBlock), MAKEINTRESOURCEA(6));
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void *data = loaded ? LockResource(loaded) : nullptr;
    if (data) *text = EmbeddedPlayerTextOfUnits(static_cast<const uint16_t *>(data), SizeofResource(module, found) / 2);
    wchar_t buffer[1024] = {};
    int length = LoadStringW(module, 16, buffer, 1024);
    string16->assign(buffer, length > 0 ? static_cast<size_t>(length) : 0);
    FreeLibrary(module);
    return data != nullptr;
}

std::string Narrow(const std::wstring &wide) {
    std::string narrow;
    for (wchar_t c : wide) narrow += static_cast<char>(c);
    return narrow;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 5) {
        printf("usage: ozm2exe_wine_check WORK QUARV OZM2EXE STUB\n");
        return 2;
    }
    const std::string work = WindowsPath(argv[1]), quarv = WindowsPath(argv[2]), ozm2exe = WindowsPath(argv[3]);
    CreateDirectoryA(work.c_str(), nullptr);
    const std::string stub = work + "\\QuarvPlay.exe", clip = work + "\\clip.qvx", other = work + "\\clip two.qvx";
    const std::string program = work + "\\movie.exe", log = work + "\\run.log";
    Check(CopyFileA(WindowsPath(argv[4]).c_str(), stub.c_str(), FALSE) != 0, "the stub copied as QuarvPlay.exe");
    std::string said;
    Check(RunSaying("\"" + stub + "\"", log, &said) == 3, "the stub as built names no video: " + said);

    WriteClip(work + "\\clip.y4m");
    int made = RunSaying("\"" + quarv + "\" \"" + work + "\\clip.y4m\" \"" + clip + "\" /o /#0", log, &said);
    Check(made == 0, "quarv.exe made clip.qvx: " + said);
    Check(CopyFileA(clip.c_str(), other.c_str(), FALSE) != 0, "a second video under a name with a blank");

    // As the shell writes it: quoted stub, output and switches, /o, /#N, the inputs.
    std::string line =
        "\"" + ozm2exe + "\" \"" + stub + "\" \"" + program + "\" \"/f /l\" /o /#0 \"" + clip + "\" \"" + other + "\"";
    int compiled = RunSaying(line, log, &said);
    Check(compiled == 0, "ozm2exe.exe made movie.exe: " + said);

    std::vector<uint8_t> stubBytes = ReadAll(stub), video = ReadAll(clip), output = ReadAll(program);
    Check(!video.empty() && output.size() == stubBytes.size() + 2 * video.size(),
          "movie.exe is the stub and two videos");
    EmbeddedPlayerText text;
    std::wstring string16;
    Check(LoadedString(program, &text, &string16), "movie.exe has string-table block 2");
    Check(text.offset == static_cast<int64_t>(stubBytes.size()), "the offset is the stub's size");
    Check(text.switches == "/f /l", "the switches read back: [" + text.switches + "]");
    std::string expected = ":" + std::to_string(stubBytes.size()) + "/f /l";
    Check(Narrow(string16).compare(0, expected.size(), expected) == 0 && string16.size() == kPlayerStringUnits,
          "LoadString gives string 16 as written: " + Narrow(string16).substr(0, 40));
    if (output.size() == stubBytes.size() + 2 * video.size()) {
        Check(std::vector<uint8_t>(output.begin() + stubBytes.size(), output.end() - video.size()) == video,
              "the first video's bytes at the offset");
        Check(std::vector<uint8_t>(output.end() - video.size(), output.end()) == video, "the second right after it");
    }
    int played = RunSaying("\"" + program + "\"", log, &said);
    Check(played == 0 && said.find("video at " + std::to_string(stubBytes.size()) + ", switches [/f /l]") == 0,
          "movie.exe finds its video: " + said);

    std::string drovel =
        "\"" + ozm2exe + "\" \"" + work + "\\DrovPlw.exe\" \"" + work + "\\d.exe\" \"\" /#0 \"" + clip + "\"";
    int refused = RunSaying(drovel, log, &said);
    Check(refused == 1 && said.find("no player for that target") != std::string::npos,
          "a Drovel player is refused: " + said);

    printf("%d failed\n", failures);
    return failures ? 1 : 0;
}
