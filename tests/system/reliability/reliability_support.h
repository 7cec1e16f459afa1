// What the reliability tests share: a small encode with an audio track and
// checkpoints, a mix of its output, the messages the library sent, and the
// checks every failure must pass (no output under the final name, the old
// output untouched, no temporary file left).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "quarvdec.h"
#include "quarvmake.h"
#include "support/temp_dir.h"
#include "support/test_clips.h"

struct SentMessage {
    int code;
    std::string text;
};

inline std::vector<SentMessage> &SentMessages() {
    static std::vector<SentMessage> messages;
    return messages;
}

inline int QUARV_CALL RecordMessage(int code, void *, const char *text) {
    if (code == MSG_ERROR) SentMessages().push_back(SentMessage{code, text});
    return 0;
}

// A deterministic 16-bit mono tone; the state counts samples delivered.
struct ToneState {
    uint32_t sample = 0;
    uint32_t total = 0;  // samples the source has; fewer than asked ends it
};

inline uint32_t QUARV_CALL ToneSource(void *, void *user, void *buffer, uint32_t bytes) {
    auto *tone = static_cast<ToneState *>(user);
    auto *out = static_cast<uint8_t *>(buffer);
    uint32_t samples = bytes / 2;
    if (samples > tone->total - tone->sample) samples = tone->total - tone->sample;
    for (uint32_t i = 0; i < samples; ++i, ++tone->sample) {
        // A triangle of period 40 samples with a slow sweep of its height.
        uint32_t phase = tone->sample % 40;
        int32_t triangle = phase < 20 ? static_cast<int32_t>(phase) - 10 : 30 - static_cast<int32_t>(phase);
        int32_t value = triangle * static_cast<int32_t>(300 + tone->sample % 2000);
        out[2 * i] = static_cast<uint8_t>(value & 0xFF);
        out[2 * i + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
    }
    return samples * 2;
}

// Called once the instance exists (covering 0 frames: the file already has
// its provisional header) and after every checkpoint a job asks for, with the
// frames it covers.
using CheckpointObserver = void (*)(void *context, uint32_t framesCovered);

struct EncodeJob {
    ClipSpec clip{16, 16, 6, 3, false};
    uint32_t formatCode = 0;
    int32_t keyInterval = 0;
    int32_t lookAhead = 2;
    uint32_t target = 400, maximum = 4000;
    uint32_t flushEvery = 2;  // QuarvMakeFlush after every this many frames handed in; 0 never
    bool audio = true;
    CheckpointObserver observer = nullptr;
    void *observerContext = nullptr;
};

// Runs the job through the public interface; returns QuarvMakeClose's result
// (0 also when QuarvMake refused).
inline uint64_t RunEncodeJob(const std::string &name, const EncodeJob &job) {
    ToneState tone;
    tone.total = 8000 * job.clip.frames / 25 + 1000;  // runs out before the last frame: a short source
    AudioTrackDesc track{1, 8000, 16, 1, 30, &tone, ToneSource};
    EncoderInstance *e = QuarvMake(name.c_str(), static_cast<int32_t>(job.clip.width * 4), job.clip.width,
                                   job.clip.height, job.clip.frames, job.keyInterval, job.formatCode, 25, 1,
                                   job.audio ? 1 : 0, job.audio ? &track : nullptr, job.lookAhead, RecordMessage);
    if (!e) return 0;
    if (job.observer) job.observer(job.observerContext, 0);
    for (uint32_t f = 0; f < job.clip.frames; ++f) {
        std::vector<uint32_t> pixels = RenderClipFrame(job.clip, f);
        QuarvMakePutVideo(e, job.target, job.maximum, 0, pixels.data());
        if (job.flushEvery && (f + 1) % job.flushEvery == 0 && QuarvMakeFlush(e) && job.observer)
            job.observer(job.observerContext, reinterpret_cast<EncoderStatus *>(e)->framesWritten);
    }
    return QuarvMakeClose(e, 0);
}

// Replaces track 1 of the input with a new tone and appends track 5.
inline uint32_t RunMixJob(const std::string &input, const std::string &output) {
    ToneState replaced, added;
    replaced.total = added.total = 100000;
    AudioTrackDesc tracks[2] = {{1, 8000, 16, 1, 60, &replaced, ToneSource}, {5, 11025, 8, 2, 120, &added, ToneSource}};
    return QuarvMix(input.c_str(), output.c_str(), 0, 0, 0, 3, 2, tracks, RecordMessage);
}

inline const std::vector<uint8_t> &OldOutputBytes() {
    static const std::vector<uint8_t> old = {'o', 'l', 'd', ' ', 'o', 'u', 't', 'p', 'u', 't', 0, 1, 2, 3};
    return old;
}

// After a failed call: the old output is byte for byte what it was and the
// temporary file is gone.
inline void ExpectOldOutputKept(const std::string &output) {
    EXPECT_EQ(ReadWholeFile(output), OldOutputBytes());
    EXPECT_FALSE(FileExists(output + ".tmp"));
}

// Decodes every frame and every audio packet; the status of the first failure.
inline int DecodeEverything(const std::string &name, uint32_t *frames) {
    int status = QVXD_OK;
    QvxDecoder *d = QvxOpenFile(name.c_str(), &status);
    if (!d) return status;
    QvxInfo info;
    QvxGetInfo(d, &info);
    *frames = 0;
    QvxPicture picture;
    while ((status = QvxDecodeNextFrame(d, &picture)) == QVXD_OK) {
        for (uint32_t t = 0; t < info.trackCount && status == QVXD_OK; ++t) {
            QvxAudio audio;
            status = QvxDecodeAudio(d, picture.frame, t, &audio);
        }
        if (status != QVXD_OK) break;
        ++*frames;
    }
    QvxClose(d);
    return status == QVXD_END ? QVXD_OK : status;
}
