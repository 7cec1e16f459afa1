// qvxplay: the Linux player. The player core decides what to show and when;
// this file gives it SDL's clock-free window, its sound device and its keys.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "quarvdec.h"
#include "tools/common/common_options.h"
#include "tools/common/exit_codes.h"
#include "tools/common/guarded_main.h"
#include "tools/common/help_or_version.h"
#include "tools/common/version_text.h"
#include "tools/quarvplay/core/player_session.h"
#include "tools/quarvplay/sdl/sdl_sound_sink.h"
#include "tools/quarvplay/sdl/sdl_window.h"

namespace {

// Starts every line written to stderr and the window title.
const char kTool[] = "qvxplay";
// The title (time, statistics) is written this often at most.
constexpr uint32_t kTitleMilliseconds = 200;

// Prints each newline-ended message as its own line, prefixed with the tool name.
void PrintMessages(Player *player) {
    std::string messages = TakePlayerMessages(player);
    size_t start = 0, end;
    while ((end = messages.find('\n', start)) != std::string::npos) {
        fprintf(stderr, "%s: %s\n", kTool, messages.substr(start, end - start).c_str());
        start = end + 1;
    }
}

std::string Title(const Player *player, bool statistics) {
    PlayerPosition at = PlayerNow(player);
    std::string title = std::string(kTool) + ": " + at.fileName + "  " + PlayerTimeText(player);
    return statistics ? title + "  |  " + PlayerStatisticsText(player) : title;
}

// For keys it does not handle, *known is false and the PLAY_KEY_PAUSE returned has no meaning. The
// close box arrives as SDL_QUIT, not as a key.
PlayKey KeyOf(SDL_Keycode key, bool *known) {
    *known = true;
    switch (key) {
    case SDLK_SPACE: return PLAY_KEY_PAUSE;
    case SDLK_PERIOD: return PLAY_KEY_NEXT_FILE;
    case SDLK_ESCAPE: return PLAY_KEY_CANCEL;
    case SDLK_LEFT: return PLAY_KEY_PREVIOUS_KEY_FRAME;
    case SDLK_RIGHT: return PLAY_KEY_NEXT_KEY_FRAME;
    }
    *known = false;
    return PLAY_KEY_PAUSE;
}

void HandleEvent(Player *player, const SDL_Event &e) {
    bool known;
    if (e.type == SDL_QUIT) return PlayerKey(player, PLAY_KEY_CLOSE);
    // Auto-repeat is ignored, so holding space does not toggle the pause again and again.
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        PlayKey key = KeyOf(e.key.keysym.sym, &known);
        if (known) PlayerKey(player, key);
    }
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) PlayerKey(player, PLAY_FOCUS_LOST);
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        PlayerKey(player, PLAY_FOCUS_GAINED);
}

// Events until the tick's wait is over (at least one look at the queue).
void WaitForEvents(Player *player, uint64_t waitMicroseconds) {
    SDL_Event e;
    // Waits under 1 ms round down to 0, so there is no blocking wait and only pending events are
    // read. For example, 20000 µs waits up to 20 ms.
    int milliseconds = static_cast<int>(waitMicroseconds / 1000);
    // The blocking wait returns at the first event; the poll then drains the rest without waiting.
    if (milliseconds > 0 && SDL_WaitEventTimeout(&e, milliseconds)) HandleEvent(player, e);
    while (SDL_PollEvent(&e)) HandleEvent(player, e);
}

void Play(Player *player, PlayWindow *window, const PlaySwitches &s) {
    Uint32 lastTitle = 0;
    for (;;) {
        PlayTick tick;
        PlayerTick(player, &tick);
        // Messages are printed before the finished check, so those from the last tick are written
        // too.
        PrintMessages(player);
        if (tick.finished) return;
        if (tick.fileChanged) {
            PlayerPosition at = PlayerNow(player);
            // A new file may differ in size, so the window is fitted to its presented size before
            // its first picture is drawn.
            FitPlayWindow(window, s, at.width, at.height);
        }
        if (tick.picture.pixels) ShowPlayPicture(window, tick.picture.pixels, tick.picture.width, tick.picture.height);
        // Unsigned subtraction of millisecond ticks gives the time since the last title.
        if (SDL_GetTicks() - lastTitle >= kTitleMilliseconds) {
            SDL_SetWindowTitle(window->window, Title(player, s.statistics).c_str());
            lastTitle = SDL_GetTicks();
        }
        WaitForEvents(player, tick.waitMicroseconds);
    }
}

// The version of the SDL library in use, which goes into the version text.
std::string SdlVersion() {
    SDL_version v;
    SDL_GetVersion(&v);
    return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

int PlayCommandLine(const PlayCommand &command) {
    const PlaySwitches &s = command.switches;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        fprintf(stderr, "%s: cannot open a window: %s\n", kTool, SDL_GetError());
        return kExitFailed;
    }
    SdlSoundDevice device;
    PlayerHooks hooks;
    // Sound output is set up only when a track is asked for; otherwise the sound hooks stay null
    // and there is no sound output.
    if (s.track != 0) hooks.sound = SdlSoundSink(&device);
    std::string message;
    Player *player = OpenPlayer(command, hooks, &message);
    if (!player) {
        fprintf(stderr, "%s: %s\n", kTool, message.c_str());
        SDL_Quit();
        return kExitFailed;
    }
    PlayWindow window;
    // The window is first sized to the first file's presented picture.
    PlayerPosition at = PlayerNow(player);
    int status = kExitWritten;
    if (OpenPlayWindow(&window, s, at.width, at.height, &message)) {
        Play(player, &window, s);
    } else {
        fprintf(stderr, "%s: cannot open a window: %s\n", kTool, message.c_str());
        status = kExitFailed;
    }
    PlayerKey(player, PLAY_KEY_CLOSE);  // ends the file, so that its failures are reported
    PrintMessages(player);
    // The summary is read before ClosePlayer frees the player.
    PlaySummary summary = PlayerSummary(player);
    ClosePlayer(player);
    ClosePlayWindow(&window);
    SDL_Quit();
    if (s.summary) fprintf(stderr, "%s: %s\n", kTool, FormatPlaySummary(summary).c_str());
    // Any file that failed to open or decode makes the exit status a failure, even if the list
    // played through.
    return summary.filesFailed ? kExitFailed : status;
}

int Main(int argc, char **argv) {
    CommandWords words;
    std::string error;
    if (!SplitCommandWords(argc, argv, ToolOptionSet{}, &words, &error)) {
        fprintf(stderr, "%s: %s\n", kTool, error.c_str());
        return kExitUsage;
    }
    std::string sdl = SdlVersion();
    std::string version = VersionText(kTool, {{"quarvdec", QUARVDEC_VERSION}, {"SDL", sdl.c_str()}});
    if (AnswerHelpOrVersion(words.common, PlayUsage(kTool).c_str(), version)) return kExitWritten;
    PlayCommand command;
    error = ParsePlayCommandLine(words.words, &command);
    if (!error.empty()) {
        fprintf(stderr, "%s: %s\n", kTool, error.c_str());
        return kExitUsage;
    }
    // The comma expression shows the help and returns 0.
    if (command.help) return AnswerHelpOrVersion(CommonOptions{true}, PlayUsage(kTool).c_str(), version), 0;
    return PlayCommandLine(command);
}

}  // namespace

int main(int argc, char **argv) {
    return RunGuarded(kTool, [&] { return Main(argc, argv); });
}
