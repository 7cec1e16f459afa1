// What the mixer's tests share: the messages a mix sent, running a mix, and
// reading a mixed file's parts back through our decoder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quarvmake.h"

struct MixMessage {
    int code;
    std::string text;
};

// Records every message; a progress callback may also act on a frame.
struct MixRecorder {
    std::vector<MixMessage> messages;
    std::vector<MixStatus> progress;  // the status block at every progress report
    // The changed track's leading silence at every report, read while the
    // mix (and its track states) still exists.
    std::vector<uint32_t> silenceAtReport;
    int cancelAtFrame = -1;
    void (*onProgress)(const MixStatus &status) = nullptr;
};
extern MixRecorder gMix;
int QUARV_CALL RecordMix(int code, void *status, const char *text);
std::vector<std::string> MixErrors();

// The video bytes of every frame (everything after the audio blocks), as our
// decoder locates them; empty when the decoder refuses the file.
std::vector<std::vector<uint8_t>> VideoByDecoder(const std::vector<uint8_t> &file);

// The PCM of track t rebuilt from every frame's packet by our decoder.
std::vector<int16_t> DecodeTrackOfFile(const std::vector<uint8_t> &file, uint32_t track);
