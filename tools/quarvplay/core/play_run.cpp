/*
 * Plays one file through two decoders over the same video bytes, read from the preloaded buffer
 * when /p filled it, else from the file at its offset. The first decoder stays on this side for
 * the header, the index and the sound; the second belongs to the decode-ahead thread, which fills
 * the queue. The run's clock follows the sink's played sample frames when the sound opened, else
 * the timer minus the time held. StartPlayRun comes first. StartRunClock starts the clock at the
 * first picture. SeekRun stops the clock and sets a new base, and RunTime stays at that base until
 * StartRunClock is called again. EndPlayRun stops the thread before closing its decoder.
 */
#include "tools/quarvplay/core/play_run.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/quarvplay/core/decode_ahead.h"
#include "tools/quarvplay/core/presentation.h"

namespace {

// Capacity given to the frame queue between the decode-ahead thread and this side.
constexpr size_t kQueuedPictures = 4;

// /p: the video's bytes from its offset to the end of the file.
bool ReadVideoBytes(const PlayFile &file, std::vector<uint8_t> *bytes) {
    FILE *f = fopen(file.name.c_str(), "rb");
    if (!f) return false;
    std::vector<uint8_t> chunk(1 << 16);
    uint64_t skipped = 0;
    size_t got;
    while ((got = fread(chunk.data(), 1, chunk.size(), f)) > 0) {
        // skip is the part of this chunk that still lies before the offset. With offset 100000 and
        // 65536-byte chunks, the first chunk is dropped whole, and the second keeps its bytes from
        // 34464 on. Once skipped reaches the offset, skip is 0.
        size_t skip = static_cast<size_t>(std::min<uint64_t>(got, file.offset - skipped));
        skipped += skip;
        bytes->insert(bytes->end(), chunk.begin() + static_cast<ptrdiff_t>(skip),
                      chunk.begin() + static_cast<ptrdiff_t>(got));
    }
    // A read error is looked for only after the loop, since fread returns 0 both at the end of the
    // file and on an error.
    bool ok = !ferror(f);
    fclose(f);
    return ok;
}

QvxDecoder *OpenVideo(PlayRun *run, const PlayFile &file, int *status) {
    // With /p both decoders open over the same preloaded buffer; otherwise each opens the file
    // itself at the offset.
    if (!run->preloaded.empty()) return QvxOpenMemory(run->preloaded.data(), run->preloaded.size(), status);
    return QvxOpenFileAt(file.name.c_str(), file.offset, status);
}

std::string OpenFailure(const PlayFile &file, int status) {
    std::string message = "cannot play '" + file.name + "': " + QvxStatusText(status);
    // Only an open failure gets the system's reason. The file is opened again here so that errno
    // comes from this fopen, and nothing is added when it does open.
    if (status != QVXD_ERR_OPEN) return message;
    FILE *f = fopen(file.name.c_str(), "rb");
    if (f)
        fclose(f);
    else
        message += std::string(" (") + strerror(errno) + ")";
    return message;
}

// The sound plays at the file's own rate only: /f at another rate (or as
// fast as possible) plays the pictures alone.
bool PlaysSound(const PlayRun &run, const PlaySwitches &s, uint32_t track) {
    // track counts from 1, so 0 and numbers past the file's tracks play no sound.
    if (run.asFastAsPossible || track == 0 || track > run.info.trackCount) return false;
    // Rates are compared by cross-multiplying in 64 bits. /f25 (25/1) against a file at 50/2 gives
    // 25*2 == 50*1, so the sound plays; 2997/100 against 30000/1001 gives 2999997 against 3000000,
    // so it does not.
    return s.rateNum == 0 || uint64_t{s.rateNum} * run.info.rateDen == uint64_t{run.info.rateNum} * s.rateDen;
}

void ChooseSound(PlayRun *run, const PlaySwitches &s) {
    run->soundWanted = PlaysSound(*run, s, s.track);
    if (!run->soundWanted) return;
    QvxTrack track;
    // The decoder counts tracks from 0, while /t counts them from 1.
    run->soundTrack = s.track - 1;
    QvxGetTrack(run->index, run->soundTrack, &track);
    run->soundFormat = SoundFormat{track.sampleRate, track.channels};
}

uint64_t TimerNow(const PlayClock &clock) { return clock.nowMicroseconds(clock.context); }

}  // namespace

bool StartPlayRun(PlayRun *run, const PlayFile &file, const PlaySwitches &s, std::string *message) {
    // The read must succeed and must yield bytes; an offset at or past the end leaves preloaded
    // empty. When errno is 0, the message uses EIO's text.
    if (s.preload && (!ReadVideoBytes(file, &run->preloaded) || run->preloaded.empty())) {
        *message = "cannot read '" + file.name + "': " + strerror(errno ? errno : EIO);
        return false;
    }
    int status = QVXD_OK;
    run->index = OpenVideo(run, file, &status);
    // The decode-ahead decoder opens only when the index decoder did. On either failure, status
    // holds the failing open's code and the index pointer is cleared.
    QvxDecoder *pictures = run->index ? OpenVideo(run, file, &status) : nullptr;
    if (!pictures) {
        QvxClose(run->index);
        run->index = nullptr;
        *message = OpenFailure(file, status);
        return false;
    }
    QvxGetInfo(run->index, &run->info);
    run->asFastAsPossible = s.asFastAsPossible;
    // A /f value overrides the file's rate. rateNum is 0 without /f and with a blank /f, so the
    // header's rate is used.
    run->rate = s.rateNum ? FrameRate{s.rateNum, s.rateDen} : FrameRate{run->info.rateNum, run->info.rateDen};
    ChooseSound(run, s);
    DecodeAheadJob *job = &run->job;
    job->decoder = pictures;
    job->scaling = EffectiveScaling(s.scaling, run->info.scalingMode);
    job->planes = s.planes;
    job->reading = StartReadSimulation(s.readSpeed, s.readAheadBytes, !s.noReadingThread);
    job->queue = &run->queue;
    PresentedSize(job->scaling, run->info.width, run->info.height, &run->width, &run->height);
    run->queue.capacity = kQueuedPictures;
    // When no thread starts, both decoders are closed here and the run is left without an index.
    if (StartDecodeAhead(job, &run->decodeAhead)) return true;
    QvxClose(pictures);
    QvxClose(run->index);
    run->index = nullptr;
    *message = "cannot play '" + file.name + "': no thread to decode on.";
    return false;
}

void EndPlayRun(PlayRun *run, const SoundSink &sink) {
    // Stop is requested before the join, and the thread's decoder is closed only once the join has
    // returned.
    RequestStop(&run->queue);
    JoinPlayThread(&run->decodeAhead);
    QvxClose(run->job.decoder);
    run->job.decoder = nullptr;
    // The sink is stopped only when its start succeeded since the last seek.
    if (run->clock.sound) sink.stop(sink.context);
    QvxClose(run->index);
    run->index = nullptr;
}

uint64_t RunTime(const PlayRun &run, const PlayClock &clock, const SoundSink &sink) {
    const RunClock &c = run.clock;
    if (!c.started) return c.base;
    // Played sample frames become microseconds, multiplying before dividing: 44100 frames at 44100
    // Hz add 1000000 to base.
    if (c.sound) return c.base + sink.played(sink.context) * 1000000 / run.soundFormat.sampleRate;
    // While held, the timer is read as of the hold; heldTotal removes earlier holds. With
    // timerStart 1000, a hold from 5000 to 7000 and now 9000, the result is base + 9000 - 1000 -
    // 2000 = base + 6000.
    uint64_t now = c.held ? c.heldSince : TimerNow(clock);
    return c.base + (now - c.timerStart - c.heldTotal);
}

void StartRunClock(PlayRun *run, const PlayClock &clock, const SoundSink &sink) {
    RunClock *c = &run->clock;
    c->started = true;
    // Sound is used only when a track is wanted and the sink has a start hook that succeeds;
    // otherwise the timer drives the clock.
    c->sound = run->soundWanted && sink.start && sink.start(sink.context, run->soundFormat);
    // heldSince is set too, so a clock that is already held at start reads base until the hold
    // ends.
    c->timerStart = c->heldSince = TimerNow(clock);
    c->heldTotal = 0;
    if (!c->sound) return;
    StartSoundFeeder(&run->feeder, run->index, run->soundTrack, run->soundFormat, run->info.frameCount);
    // The feeder starts at the sample frame of base: base 2000000 µs at 48000 Hz is sample frame
    // 96000.
    RestartSoundFeeder(&run->feeder, c->base * run->soundFormat.sampleRate / 1000000);
    // A hold made before the sound opened also holds the new output.
    if (c->held) sink.hold(sink.context, true);
}

void HoldRunClock(PlayRun *run, bool held, const PlayClock &clock, const SoundSink &sink) {
    RunClock *c = &run->clock;
    // A call that repeats the current state does nothing, so a hold is never counted twice in
    // heldTotal.
    if (c->held == held) return;
    c->held = held;
    // Before the clock starts, only the flag is kept; StartRunClock applies it.
    if (!c->started) return;
    // A held output plays nothing, so its played count stops by itself and no timer bookkeeping is
    // needed.
    if (c->sound) return sink.hold(sink.context, held);
    uint64_t now = TimerNow(clock);
    if (held)
        c->heldSince = now;
    else
        c->heldTotal += now - c->heldSince;
}

void SeekRun(PlayRun *run, uint32_t frame, const PlayClock &clock, const SoundSink &sink) {
    RunClock *c = &run->clock;
    // Time played since the last base is added to playedBefore before base moves, so RunPlayed
    // keeps counting across seeks.
    if (c->started) c->playedBefore += RunTime(*run, clock, sink) - c->base;
    // The sink is closed here, so its played count begins at 0 when StartRunClock opens it again.
    if (c->sound) sink.stop(sink.context);
    c->started = c->sound = false;
    // The new base is the frame's time: frame 50 at 25/1 gives 2000000 µs.
    c->base = FrameTimeMicroseconds(run->rate, frame);
    RequestSeek(&run->queue, frame);
}

uint64_t RunPlayed(const PlayRun &run, const PlayClock &clock, const SoundSink &sink) {
    const RunClock &c = run.clock;
    // Between a seek and the restart of the clock, only playedBefore counts.
    return c.playedBefore + (c.started ? RunTime(run, clock, sink) - c.base : 0);
}

// The time of the frame after the last one: 250 frames at 25/1 give 10000000 µs.
uint64_t RunDuration(const PlayRun &run) { return FrameTimeMicroseconds(run.rate, run.info.frameCount); }
