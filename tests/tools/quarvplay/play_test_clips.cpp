/*
 * Builds test clips with the encoder and reads them back with the decoder, so the player's tests
 * can hold what it shows and plays to the decoder's own results. MakePlayClip encodes rendered
 * frames together with sound tracks made from generated signals. DecodedFrames, DecodedPlane,
 * DecodedTrack and KeyFrames each open the named file, walk it frame by frame and close it again.
 * Because each reader opens its own decoder, they can be called in any order once the clip is
 * written. CopyWithJunkBefore places a finished clip at a byte offset inside another file.
 */
#include "tools/quarvplay/play_test_clips.h"

#include <cstdio>

#include "quarvdec.h"
#include "quarvmake.h"
#include "support/audio_test_signals.h"
#include "support/temp_dir.h"

// Tracks alternate by index: even tracks are stereo tones and odd tracks a mono chirp, each seeded
// with 7 + t so that no two tracks carry the same samples.
bool MakePlayClip(const std::string &name, const PlayClipRecipe &recipe) {
    const ClipSpec &c = recipe.clip;
    std::vector<std::vector<uint8_t>> sounds;
    std::vector<BufferSource> sources(recipe.tracks);
    std::vector<AudioTrackDesc> tracks(recipe.tracks);
    for (uint32_t t = 0; t < recipe.tracks; ++t) {
        uint32_t channels = t % 2 ? 1 : 2;
        sounds.push_back(PcmBytes(MakeSignal(t % 2 ? SIGNAL_CHIRP : SIGNAL_TONES, 22050, channels, 1.0, 7 + t)));
        // The sources point into the inner vectors of sounds, so sounds must outlive the encoder's
        // use of them through QuarvMakeClose.
        sources[t] = BufferSource{sounds[t].data(), static_cast<uint32_t>(sounds[t].size()), 0, 0};
        // Track numbers given to the encoder count from 1, while t counts from 0.
        tracks[t] = AudioTrackDesc{t + 1, 22050, 16, channels, 4, &sources[t], ReadBufferSource};
    }
    // The stride is width * 4 bytes, one uint32_t per pixel, matching the rows that
    // RenderClipFrame returns.
    EncoderInstance *e =
        QuarvMake(name.c_str(), static_cast<int32_t>(c.width * 4), c.width, c.height, c.frames, recipe.keyInterval,
                  recipe.formatCode, recipe.rate, 1, recipe.tracks, tracks.data(), 4, nullptr);
    if (!e) return false;
    for (uint32_t f = 0; f < c.frames; ++f) {
        std::vector<uint32_t> pixels = RenderClipFrame(c, f);
        QuarvMakePutVideo(e, 6000, 24000, 0, pixels.data());
    }
    // Only a positive result from closing counts as a written clip.
    return QuarvMakeClose(e, 0) > 0;
}

std::vector<std::vector<uint32_t>> DecodedFrames(const std::string &name) {
    std::vector<std::vector<uint32_t>> frames;
    QvxDecoder *d = QvxOpenFile(name.c_str(), nullptr);
    QvxPicture p;
    // Reading stops at the first status other than QVXD_OK; when the open failed, d is null and no
    // frame is read.
    while (d && QvxDecodeNextFrame(d, &p) == QVXD_OK) {
        // Each frame is sized from plane 0, and QvxPictureToBgra then fills it with packed rows of
        // width * 4 bytes.
        frames.emplace_back(size_t{p.width[0]} * p.height[0]);
        QvxPictureToBgra(&p, frames.back().data(), static_cast<int32_t>(p.width[0] * 4));
    }
    QvxClose(d);
    return frames;
}

std::vector<int16_t> DecodedTrack(const std::string &name, uint32_t track) {
    std::vector<int16_t> samples;
    QvxDecoder *d = QvxOpenFile(name.c_str(), nullptr);
    // Value-initialised, so frameCount starts at 0 and the loop below reads nothing unless
    // QvxGetInfo fills it.
    QvxInfo info{};
    QvxGetInfo(d, &info);
    for (uint32_t f = 0; d && f < info.frameCount; ++f) {
        QvxAudio a;
        // The first frame without decoded audio ends the track, so later frames are not read.
        if (QvxDecodeAudio(d, f, track, &a) != QVXD_OK) break;
        // Little-endian 16-bit samples: bytes 0x34, 0x12 give 0x1234; an odd trailing byte is
        // dropped.
        for (uint32_t i = 0; i + 1 < a.bytes; i += 2)
            samples.push_back(static_cast<int16_t>(a.pcm[i] | a.pcm[i + 1] << 8));
    }
    QvxClose(d);
    return samples;
}

std::vector<uint32_t> KeyFrames(const std::string &name) {
    std::vector<uint32_t> keys;
    QvxDecoder *d = QvxOpenFile(name.c_str(), nullptr);
    QvxInfo info{};
    QvxGetInfo(d, &info);
    QvxFrame frame;
    for (uint32_t f = 0; d && f < info.frameCount; ++f)
        if (QvxGetFrame(d, f, &frame) == QVXD_OK && frame.key) keys.push_back(f);
    QvxClose(d);
    return keys;
}

uint64_t CopyWithJunkBefore(const std::string &name, const std::string &copy, uint32_t junkBytes) {
    std::vector<uint8_t> bytes = ReadWholeFile(name);
    std::vector<uint8_t> junk(junkBytes);
    for (uint32_t i = 0; i < junkBytes; ++i) junk[i] = static_cast<uint8_t>(i * 37 + 11);
    if (junkBytes >= 3) junk[0] = 'Q', junk[1] = 'V', junk[2] = 'X';  // a false start must not be taken
    FILE *f = fopen(copy.c_str(), "wb");
    // Returns 0 when the copy cannot be written, which a caller cannot tell apart from zero junk
    // bytes.
    if (!f) return 0;
    fwrite(junk.data(), 1, junk.size(), f);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    // The clip starts right after the junk, so its offset equals the junk length: 4099 junk bytes
    // give offset 4099.
    return junkBytes;
}

std::vector<std::vector<uint8_t>> DecodedPlane(const std::string &name, int kind) {
    std::vector<std::vector<uint8_t>> frames;
    QvxDecoder *d = QvxOpenFile(name.c_str(), nullptr);
    QvxPicture p;
    while (d && QvxDecodeNextFrame(d, &p) == QVXD_OK) {
        frames.emplace_back();
        // Only width[kind] samples of each row are kept, leaving out the stride padding; a frame
        // without that plane yields an empty vector.
        for (uint32_t y = 0; p.planes[kind] && y < p.height[kind]; ++y)
            frames.back().insert(frames.back().end(), p.planes[kind] + size_t{y} * p.stride[kind],
                                 p.planes[kind] + size_t{y} * p.stride[kind] + p.width[kind]);
    }
    QvxClose(d);
    return frames;
}
