/*
 * Plays a list one file at a time. A Player holds the command, the hooks, the place in the list
 * and at most one open PlayRun, whose frame queue, clock and sound feeder each tick works through.
 * PlayerTick feeds the sound, then takes frames from the queue and uses the run's clock to decide
 * whether to wait, skip or show; at the end frame it moves on to the next file that opens.
 * PlayerKey changes the pause flags, seeks to key frames or ends the play, while the text and
 * summary functions read the same state. OpenPlayer must come first and ClosePlayer last.
 */
#include "tools/quarvplay/core/player_session.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "tools/quarvplay/core/play_list.h"
#include "tools/quarvplay/core/play_run.h"

// The whole session state; OpenPlayer makes it and ClosePlayer frees it.
struct Player {
    PlayCommand command;
    PlayerHooks hooks;
    PlayListPlace place;
    std::unique_ptr<PlayRun> run;  // null between files
    bool finished = false;
    // Set each time a run starts; the next PlayerTick reports it once and clears it.
    bool fileChanged = false;
    // The clock is held while either flag is set, so regaining focus does not undo a pause the
    // user asked for.
    bool userPaused = false, focusPaused = false;
    // Whether any file opened since the list last wrapped to a new pass; AdvanceInList uses it to
    // stop a list where nothing opens.
    bool openedThisPass = false;
    PlaySummary summary;
    // Swapped with each shown frame's buffer, so the picture handed out stays valid after the
    // frame is gone.
    std::vector<uint32_t> shown;  // the pixels of the last picture handed out
    // Newline-ended lines, emptied by TakePlayerMessages.
    std::string messages;
};

namespace {

// While nothing is queued, a tick waits this long for the decoder.
constexpr uint64_t kDecoderWait = 5000;
// How long a late frame waits for a later one to take its place.
constexpr uint64_t kLateFrameGrace = 40000;
// The longest a tick asks to be left alone, so that keys stay quick.
constexpr uint64_t kLongestWait = 20000;

// Every message ends with a newline, so a reader can split the text on newlines without losing the
// last one.
void Note(Player *p, const std::string &message) { p->messages += message + "\n"; }

bool Paused(const Player *p) { return p->userPaused || p->focusPaused; }

const std::string &CurrentName(const Player *p) { return p->command.files[p->place.file].name; }

// Each non-empty batch adds one to filesFailed, however many lines it holds; each line is prefixed
// with the quoted file name.
void TakeDecoderMessages(Player *p) {
    std::vector<std::string> failures = TakeQueueMessages(&p->run->queue);
    if (!failures.empty()) ++p->summary.filesFailed;
    for (const std::string &m : failures) Note(p, "'" + CurrentName(p) + "' " + m);
}

// The played time is read before EndPlayRun, while the run's clock still stands. Messages are
// taken after it, so failures reported at the end are counted. A null run makes this do nothing.
void EndRun(Player *p) {
    if (!p->run) return;
    p->summary.playedMicroseconds += RunPlayed(*p->run, p->hooks.clock, p->hooks.sound);
    EndPlayRun(p->run.get(), p->hooks.sound);
    TakeDecoderMessages(p);
    p->run.reset();
}

// To the next file of the list; a pass that opened nothing ends the list,
// so that /l without files that open cannot spin for ever.
bool AdvanceInList(Player *p) {
    // A change of pass means the list wrapped. For example, with /l and two files that both fail,
    // pass 0 opens nothing, so the wrap to pass 1 returns false.
    size_t before = p->place.pass;
    if (!NextInPlayList(p->command, &p->place)) return false;
    if (p->place.pass != before) {
        if (!p->openedThisPass) return false;
        p->openedThisPass = false;
    }
    return true;
}

// Opens the files from the place on until one opens; false when the play
// list ends first.
bool StartRun(Player *p, std::string *firstFailure) {
    for (;;) {
        auto run = std::make_unique<PlayRun>();
        std::string message;
        // With a firstFailure (only from OpenPlayer), the first file that fails ends the search
        // with its message. Otherwise the failure is noted and counted, and the next file is
        // tried.
        if (StartPlayRun(run.get(), p->command.files[p->place.file], p->command.switches, &message)) {
            p->run = std::move(run);
            // A file opened while paused starts with its clock held.
            HoldRunClock(p->run.get(), Paused(p), p->hooks.clock, p->hooks.sound);
            p->openedThisPass = true;
            ++p->summary.filesPlayed;
            p->fileChanged = true;
            return true;
        }
        if (firstFailure) {
            *firstFailure = message;
            return false;
        }
        Note(p, message);
        ++p->summary.filesFailed;
        if (!AdvanceInList(p)) return false;
    }
}

void NextFile(Player *p) {
    EndRun(p);
    // The play ends when the list has no next file or none of the remaining files opens.
    if (!AdvanceInList(p) || !StartRun(p, nullptr)) p->finished = true;
}

void Finish(Player *p) {
    EndRun(p);
    p->finished = true;
}

void ApplyPause(Player *p) {
    if (p->run) HoldRunClock(p->run.get(), Paused(p), p->hooks.clock, p->hooks.sound);
}

// Swapping rather than copying leaves the old buffer in the frame to be freed, and the picture
// points into shown until the next swap.
void Show(Player *p, DecodedFrame *frame, PlayTick *tick) {
    PlayRun *run = p->run.get();
    p->shown.swap(frame->pixels);
    tick->picture = PlayPicture{p->shown.data(), frame->width, frame->height, frame->frame};
    run->lastShown = frame->frame;
    run->anyShown = true;
    ++p->summary.framesShown;
}

uint64_t Clamped(uint64_t wait) { return std::min(wait, kLongestWait); }

// At the end of the frames: the last one stays for its time, then the next
// file.
void AtEnd(Player *p, uint64_t now, PlayTick *tick) {
    // The last frame stays until the clock reaches the file's duration. For example, with a
    // duration of 10,000,000 µs at 9,990,000 µs, the tick waits 10000 µs and then moves on.
    uint64_t duration = RunDuration(*p->run);
    if (p->run->asFastAsPossible || now >= duration) return NextFile(p);
    tick->waitMicroseconds = Clamped(duration - now);
}

// Whether a frame follows the one just taken, soon enough to be shown in its
// place.
bool LaterFrameComes(PlayRun *run) {
    DecodedFrame next;
    return PeekDecodedFrame(&run->queue, kLateFrameGrace, &next) && !next.end;
}

void ShowDueFrame(Player *p, PlayTick *tick) {
    PlayRun *run = p->run.get();
    const PlayerHooks &h = p->hooks;
    DecodedFrame front;
    for (;;) {
        // Nothing decoded yet: a zero wait makes the tick return quickly and look again, so keys
        // stay live.
        if (!PeekDecodedFrame(&run->queue, kDecoderWait, &front)) {
            tick->waitMicroseconds = 0;
            return;
        }
        // The clock starts at the first decoded frame, so the time spent opening and decoding does
        // not make the first frames late.
        if (!run->clock.started) StartRunClock(run, h.clock, h.sound);
        uint64_t now = RunTime(*run, h.clock, h.sound);
        if (front.end) return AtEnd(p, now, tick);
        FrameDecision decision =
            run->asFastAsPossible ? FRAME_SHOW : DecideFrame(run->rate, front.frame, now, p->command.switches.noSkip);
        if (decision == FRAME_WAIT) {
            // For example, a frame due at 1,040,000 µs at 1,000,000 µs would wait 40000 µs; the
            // clamp lowers that to 20000 µs.
            tick->waitMicroseconds = Clamped(FrameTimeMicroseconds(run->rate, front.frame) - now);
            return;
        }
        // Popped before the skip test, so a skipped frame is gone from the queue whether it is
        // then shown or not.
        PopDecodedFrame(&run->queue, &front);
        // A late frame is dropped only when a later frame (not the end) arrives within
        // kLateFrameGrace; the loop then weighs that frame in turn.
        if (decision == FRAME_SKIP && LaterFrameComes(run)) {
            ++p->summary.framesSkipped;
            continue;
        }
        // A late frame gives way to a later one, never to nothing: where the
        // decoder is slower than the clock, its newest picture is shown.
        if (decision == FRAME_SKIP) decision = FRAME_SHOW_LATE;
        if (decision == FRAME_SHOW_LATE) ++p->summary.framesLate;
        Show(p, &front, tick);
        tick->waitMicroseconds = 0;
        return;
    }
}

void FeedRunSound(Player *p) {
    PlayRun *run = p->run.get();
    // Without a sound clock there is nothing to feed. While the clock is held, writing stops, so
    // the sink does not get ahead during a pause.
    if (!run->clock.sound || run->clock.held) return;
    if (FeedSound(&run->feeder, p->hooks.sound) < 0)
        Note(p, "'" + CurrentName(p) + "': damaged sound, played as silence");
}

// The key frame before (or after) the last frame shown.
bool KeyFrameFrom(const PlayRun &run, bool forward, uint32_t *found) {
    uint32_t count = run.info.frameCount;
    QvxFrame record;
    for (uint32_t f = run.lastShown;;) {
        if (forward ? f + 1 >= count : f == 0) return false;
        f = forward ? f + 1 : f - 1;
        if (QvxGetFrame(run.index, f, &record) == QVXD_OK && record.key) {
            *found = f;
            return true;
        }
    }
}

void SeekKeyFrame(Player *p, bool forward) {
    uint32_t target;
    // With no run, or no key frame in that direction, the key does nothing.
    if (p->run && KeyFrameFrom(*p->run, forward, &target))
        SeekRun(p->run.get(), target, p->hooks.clock, p->hooks.sound);
}

// A key acts only when its bit is set in the keys switch.
bool KeyTicked(const Player *p, uint32_t bit) { return (p->command.switches.keys & bit) != 0; }

}  // namespace

Player *OpenPlayer(const PlayCommand &command, const PlayerHooks &hooks, std::string *message) {
    // Both ways of failing set *message and return null; the unique_ptr frees a half-made player.
    if (command.files.empty()) {
        *message = "no file to play.";
        return nullptr;
    }
    auto p = std::make_unique<Player>();
    p->command = command;
    p->hooks = hooks;
    // The message doubles as firstFailure, so only the first file's failure makes opening fail;
    // later failures go to the messages.
    if (!StartRun(p.get(), message)) return nullptr;
    // The caller owns the player from here and frees it with ClosePlayer.
    return p.release();
}

void PlayerTick(Player *p, PlayTick *tick) {
    *tick = PlayTick{};
    if (!p->finished && p->run) {
        // Sound is fed before frames are weighed, so the sound clock has the lead it needs when
        // RunTime reads it.
        FeedRunSound(p);
        ShowDueFrame(p, tick);
    }
    if (p->run) TakeDecoderMessages(p);
    // fileChanged is reported once and cleared, so the front end refits its window only on the
    // tick after a new file begins.
    tick->fileChanged = p->fileChanged;
    p->fileChanged = false;
    tick->finished = p->finished;
}

void PlayerKey(Player *p, PlayKey key) {
    switch (key) {
    case PLAY_KEY_PAUSE:
        if (!KeyTicked(p, kPlayKeyPause)) return;
        p->userPaused = !p->userPaused;
        return ApplyPause(p);
    case PLAY_KEY_NEXT_FILE:
        // Ignored once finished, so it cannot start the list again.
        if (KeyTicked(p, kPlayKeyNextFile) && !p->finished) NextFile(p);
        return;
    case PLAY_KEY_CANCEL:
        if (KeyTicked(p, kPlayKeyCancel)) Finish(p);
        return;
    case PLAY_KEY_CLOSE: return Finish(p);
    // The key-frame seeks are not checked against the keys switch.
    case PLAY_KEY_PREVIOUS_KEY_FRAME: return SeekKeyFrame(p, false);
    case PLAY_KEY_NEXT_KEY_FRAME: return SeekKeyFrame(p, true);
    // /j keeps playing without focus; the user's own pause is left as it is either way.
    case PLAY_FOCUS_LOST: p->focusPaused = !p->command.switches.playWithoutFocus; return ApplyPause(p);
    case PLAY_FOCUS_GAINED: p->focusPaused = false; return ApplyPause(p);
    }
}

PlayerPosition PlayerNow(const Player *p) {
    PlayerPosition at;
    at.file = p->place.file;
    // The name comes from the place in the list, so it is filled even between files; without a
    // run, only the file, the name and the pause flag are set.
    at.fileName = CurrentName(p);
    at.paused = Paused(p);
    const PlayRun *run = p->run.get();
    if (!run) return at;
    at.width = run->width;
    at.height = run->height;
    at.frame = run->lastShown;
    at.frameCount = run->info.frameCount;
    // As fast as possible leaves the rate at 0/0.
    if (!run->asFastAsPossible) {
        at.rateNum = run->rate.num;
        at.rateDen = run->rate.den;
    }
    at.microseconds = RunTime(*run, p->hooks.clock, p->hooks.sound);
    at.durationMicroseconds = RunDuration(*run);
    at.soundPlaying = run->clock.sound;
    return at;
}

namespace {
// Minutes, seconds and tenths, truncated to tenths. For example, 63,250,000 µs is 632 tenths: 632
// / 600 = 1 minute, 63 % 60 = 3 seconds and 2 tenths, giving "01:03.2".
std::string Clock(uint64_t microseconds) {
    uint64_t tenths = microseconds / 100000;
    char text[40];
    snprintf(text, sizeof text, "%02llu:%02llu.%llu", static_cast<unsigned long long>(tenths / 600),
             static_cast<unsigned long long>(tenths / 10 % 60), static_cast<unsigned long long>(tenths % 10));
    return text;
}
}  // namespace

std::string PlayerTimeText(const Player *p) {
    PlayerPosition at = PlayerNow(p);
    std::string text = Clock(at.microseconds) + " / " + Clock(at.durationMicroseconds);
    return at.paused ? text + " (paused)" : text;
}

std::string PlayerStatisticsText(const Player *p) {
    PlayerPosition at = PlayerNow(p);
    char text[200];
    // The frame number is shown counting from 1, so the first frame reads "frame 1/…".
    snprintf(text, sizeof text, "frame %u/%u, shown %llu, skipped %llu, late %llu, queued %zu, %s", at.frame + 1,
             at.frameCount, static_cast<unsigned long long>(p->summary.framesShown),
             static_cast<unsigned long long>(p->summary.framesSkipped),
             static_cast<unsigned long long>(p->summary.framesLate), p->run ? QueuedFrames(&p->run->queue) : size_t{0},
             at.soundPlaying ? "sound clock" : "timer clock");
    return text;
}

std::string TakePlayerMessages(Player *p) {
    std::string taken;
    // Swapping empties the store, so each message is returned once.
    taken.swap(p->messages);
    return taken;
}

PlaySummary PlayerSummary(const Player *p) {
    PlaySummary s = p->summary;
    // Counts the open file's time so far without ending its run, so the summary can be read during
    // play.
    if (p->run) s.playedMicroseconds += RunPlayed(*p->run, p->hooks.clock, p->hooks.sound);
    return s;
}

void ClosePlayer(Player *p) {
    if (!p) return;
    // The open run ends before the player is freed.
    EndRun(p);
    delete p;
}
