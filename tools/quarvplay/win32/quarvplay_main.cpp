// QuarvPlay.exe: the Windows player the tool shell starts ("&Play"), and the
// stub the video compiler turns into self-playing programs. The player core
// decides what to show and when; this file gives it a GDI window, waveOut
// and the keys, and reports to the shell's window (/#N) as the tools do.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "quarvdec.h"
#include "tools/common/common_options.h"
#include "tools/common/exit_codes.h"
#include "tools/common/guarded_main.h"
#include "tools/common/tool_report.h"
#include "tools/common/tool_window.h"
#include "tools/common/version_text.h"
#include "tools/quarvplay/core/player_session.h"
#include "tools/quarvplay/win32/gdi_play_window.h"
#include "tools/quarvplay/win32/own_program.h"
#include "tools/quarvplay/win32/player_start.h"
#include "tools/quarvplay/win32/waveout_sound_sink.h"

namespace {

const char kTool[] = "QuarvPlay";
// A testing aid: the first picture stays until the window is closed, so
// that a screenshot can be held to the decoded frame.
const char kHoldFirstFrame[] = "--hold-first-frame";
const char kHoldUsage[] =
    "  --hold-first-frame  (testing) show the first picture, without sound, until\n"
    "          the window is closed\n";
// The title (time, statistics) is written this often at most.
constexpr DWORD kTitleMilliseconds = 200;

void PrintMessages(Player *player) {
    std::string messages = TakePlayerMessages(player);
    size_t start = 0, end;
    while ((end = messages.find('\n', start)) != std::string::npos) {
        fprintf(stderr, "%s: %s\n", kTool, messages.substr(start, end - start).c_str());
        start = end + 1;
    }
}

std::string Title(const Player *player) {
    return std::string(kTool) + " - " + PlayerNow(player).fileName + "  " + PlayerTimeText(player);
}

void ShowTime(Player *player, GdiPlayWindow *window, bool statistics) {
    SetWindowTextA(window->window, Title(player).c_str());
    if (statistics) SetGdiOverlay(window, PlayerStatisticsText(player));
}

// Messages until the wait is over, or until the first when it is INFINITE.
void WaitForMessages(DWORD milliseconds) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, QS_ALLINPUT);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void Play(Player *player, GdiPlayWindow *window, const PlaySwitches &s, bool hold) {
    DWORD lastTitle = GetTickCount() - kTitleMilliseconds;
    for (;;) {
        PlayTick tick;
        PlayerTick(player, &tick);
        PrintMessages(player);
        if (tick.finished) return;
        if (tick.fileChanged) {
            PlayerPosition at = PlayerNow(player);
            FitGdiPlayWindow(window, s, at.width, at.height);
        }
        if (tick.picture.pixels) ShowGdiPicture(window, tick.picture.pixels, tick.picture.width, tick.picture.height);
        if (GetTickCount() - lastTitle >= kTitleMilliseconds) {
            ShowTime(player, window, s.statistics);
            lastTitle = GetTickCount();
        }
        if (hold && tick.picture.pixels) break;
        WaitForMessages(static_cast<DWORD>(tick.waitMicroseconds / 1000));
    }
    ShowTime(player, window, s.statistics);
    window->player = nullptr;  // the held picture answers the close box alone
    while (!window->closed) WaitForMessages(INFINITE);
}

int PlayCommandLine(const PlayCommand &command, bool hold) {
    const PlaySwitches &s = command.switches;
    WaveOutDevice device;
    PlayerHooks hooks;
    if (s.track != 0 && !hold) hooks.sound = WaveOutSoundSink(&device);
    std::string message;
    Player *player = OpenPlayer(command, hooks, &message);
    if (!player) {
        fprintf(stderr, "%s: %s\n", kTool, message.c_str());
        return kExitFailed;
    }
    GdiPlayWindow window;
    PlayerPosition at = PlayerNow(player);
    int status = kExitWritten;
    if (OpenGdiPlayWindow(&window, s, at.width, at.height, &message)) {
        window.player = player;
        Play(player, &window, s, hold);
        window.player = nullptr;
    } else {
        fprintf(stderr, "%s: cannot open a window: %s\n", kTool, message.c_str());
        status = kExitFailed;
    }
    PlayerKey(player, PLAY_KEY_CLOSE);  // ends the file, so that its failures are reported
    PrintMessages(player);
    PlaySummary summary = PlayerSummary(player);
    ClosePlayer(player);
    CloseGdiPlayWindow(&window);
    if (s.summary) fprintf(stderr, "%s: %s\n", kTool, FormatPlaySummary(summary).c_str());
    return summary.filesFailed ? kExitFailed : status;
}

std::string Usage() { return PlayUsage(kTool) + kHoldUsage; }

// The switches, in a box over the calling window (the compiler's "List...")
// or on standard output.
int ShowUsage(uintptr_t owner) {
    if (owner == 0) {
        fputs(Usage().c_str(), stdout);
        return kExitWritten;
    }
    MessageBoxA(reinterpret_cast<HWND>(owner), Usage().c_str(), kTool, MB_OK | MB_ICONINFORMATION);
    return kExitWritten;
}

bool TakeWord(std::vector<std::string> *words, const char *word) {
    auto found = std::find(words->begin(), words->end(), word);
    if (found == words->end()) return false;
    words->erase(std::remove(words->begin(), words->end(), word), words->end());
    return true;
}

int Main(int argc, char **argv, uintptr_t owner) {
    CommandWords words;
    std::string problem;
    if (!SplitCommandWords(argc, argv, ToolOptionSet{false, false, {kHoldFirstFrame}}, &words, &problem)) {
        fprintf(stderr, "%s: %s\n", kTool, problem.c_str());
        return kExitUsage;
    }
    bool hold = TakeWord(&words.words, kHoldFirstFrame);
    std::string version = VersionText(kTool, {{"quarvdec", QUARVDEC_VERSION}});
    PlayCommand command;
    PlayerStartInput input{words.words, QuickPlaySwitches(), OwnPlayerText(), OwnProgramPath()};
    PlayerStartKind kind = START_PLAY;
    if (!words.common.help && !words.common.version) kind = ResolvePlayerStart(input, &command, &problem);
    if (words.common.version || command.version) {
        fputs(version.c_str(), stdout);
        return kExitWritten;
    }
    if (words.common.help || command.help) return ShowUsage(owner);
    if (kind == START_USAGE) {
        fputs(Usage().c_str(), stderr);  // a failure box shows it over the calling window
        return kExitUsage;
    }
    if (kind == START_REFUSED) {
        fprintf(stderr, "%s: %s\n", kTool, problem.c_str());
        return kExitUsage;
    }
    return PlayCommandLine(command, hold);
}

// The window the report goes to: the one /#N names (none for /#0). A
// program started with neither /# nor standard error, as a self-playing
// program opened from the desktop is, reports in a box of its own.
uintptr_t ReportWindow(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        uintptr_t named;
        if (ParseToolWindowSwitch(argv[i], &named)) return ToolWindowOfCommandLine(argc, argv);
    }
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error == nullptr || error == INVALID_HANDLE_VALUE) return reinterpret_cast<uintptr_t>(GetDesktopWindow());
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    uintptr_t owner = ReportWindow(argc, argv);
    ToolReport report;
    StartToolReport(&report, kTool, owner);
    int status = RunGuarded(kTool, [&] { return Main(argc, argv, owner); });
    if (status != kExitWritten) return EndToolReport(&report, status);
    // A player writes no output the shell should look for: no posted message.
    if (report.copying) StopStderrCopy(&report.copy);
    return status;
}
