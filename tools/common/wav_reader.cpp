/*
 * Walks a RIFF/WAVE file's chunks to its format chunk and then its data chunk. It checks for
 * integer PCM of one or two channels at 8 to 32 bits, and records where the whole sample frames
 * lie. WavSamples needs a successful ParseWavHeader on the same bytes first.
 */
#include "tools/common/wav_reader.h"

#include <cstring>

#include "format/bits/byte_order.h"
#include "tools/common/riff_walk.h"

namespace {
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// The plain PCM format chunk, up to and including bits per sample.
constexpr size_t kFmtBytes = 16;

// The sub-format of WAVE_FORMAT_EXTENSIBLE starts with the plain format code.
uint16_t FormatCode(const uint8_t *fmt, size_t size) {
    uint16_t code = LoadLe16(fmt);
    // The sub-format's code sits at byte 24, so 26 bytes are needed. A shorter extensible chunk
    // keeps 0xFFFE and is refused as not PCM.
    if (code == kFormatExtensible && size >= 26) code = LoadLe16(fmt + 24);
    return code;
}

const char *ReadFmt(const uint8_t *fmt, size_t size, WavFormat *format) {
    if (size < kFmtBytes) return "the WAV file's format chunk is too short.";
    if (FormatCode(fmt, size) != kFormatPcm)
        return "the WAV file isn't integer PCM (compressed or floating-point sound).";
    // Byte rate and block alignment, at 8..13, are not read; the frame size is derived from
    // channels and bits.
    format->channels = LoadLe16(fmt + 2);
    format->sampleRate = LoadLe32(fmt + 4);
    format->bitsPerSample = LoadLe16(fmt + 14);
    if (format->channels < 1 || format->channels > 2) return "the WAV file must have 1 or 2 channels.";
    if (format->bitsPerSample != 8 && format->bitsPerSample != 16 && format->bitsPerSample != 24 &&
        format->bitsPerSample != 32)
        return "the WAV file must have 8, 16, 24 or 32 bits per sample.";
    if (format->sampleRate == 0) return "the WAV file's sample rate is 0.";
    return nullptr;
}
}  // namespace

const char *ParseWavHeader(const uint8_t *bytes, size_t size, WavFormat *format) {
    if (size < 12 || memcmp(bytes, "RIFF", 4) != 0 || memcmp(bytes + 8, "WAVE", 4) != 0)
        return "the sound file isn't a WAV file.";
    bool haveFormat = false;
    // The walk stops when fewer than 8 bytes remain for a chunk's tag and length.
    for (size_t at = 12; size - at >= 8; at = NextRiffChunk(at, LoadLe32(bytes + at + 4), size)) {
        const uint8_t *chunk = bytes + at;
        // room is what follows the chunk header in the file; each length is clamped to it.
        size_t length = LoadLe32(chunk + 4), room = size - at - 8;
        if (memcmp(chunk, "fmt ", 4) == 0) {
            // A later fmt chunk overwrites an earlier one.
            if (const char *problem = ReadFmt(chunk + 8, length < room ? length : room, format)) return problem;
            haveFormat = true;
        } else if (memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return "the WAV file's sample data comes before its format chunk.";
            // Writers that stream leave the length unknown or too long: take
            // what the file holds, in whole sample frames.
            size_t frameBytes = format->channels * format->bitsPerSample / 8;
            size_t present = length < room ? length : room;
            format->dataOffset = at + 8;
            format->dataBytes = present - present % frameBytes;
            return nullptr;
        }
    }
    return haveFormat ? "the WAV file has no sample data." : "the WAV file has no format chunk.";
}

std::vector<int16_t> WavSamples(const uint8_t *bytes, const WavFormat &format) {
    uint32_t sampleBytes = format.bitsPerSample / 8;
    // dataBytes holds whole frames, so it divides exactly.
    std::vector<int16_t> samples(format.dataBytes / sampleBytes);
    const uint8_t *p = bytes + format.dataOffset;
    for (size_t i = 0; i < samples.size(); ++i, p += sampleBytes) {
        if (sampleBytes == 1)
            samples[i] = static_cast<int16_t>((p[0] - 128) * 256);
        else
            samples[i] = static_cast<int16_t>(LoadLe16(p + sampleBytes - 2));
    }
    return samples;
}
