// The sound side of the tools: WAV files written for decoded tracks, and the
// compressor's preparation of an input's sound for a track.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "tools/common/pcm_convert.h"
#include "tools/common/wav_reader.h"
#include "tools/common/wav_writer.h"
#include "tools/quarv/sound_tracks.h"

namespace {
// The header is always 44 bytes. RIFF size is 36 + data, byte rate is rate × channels × bits / 8,
// and block align is channels × bits / 8. For 44100 Hz stereo 16-bit: 176400 and 4; 1000 data
// bytes give 1036. A data size of 5·2^32 saturates both sizes to UINT32_MAX.
TEST(WavWriter, HeaderFieldsAndReadingBack) {
    struct Case {
        uint32_t rate, channels, bits;
        uint64_t dataBytes;
        uint32_t riffSize, byteRate, blockAlign, dataSize;
    } cases[] = {
        {44100, 2, 16, 1000, 1036, 176400, 4, 1000},
        {11025, 1, 8, 7, 43, 11025, 1, 7},
        {22050, 2, 8, 0, 36, 44100, 2, 0},
        {8000, 1, 16, uint64_t{5} << 32, UINT32_MAX, 16000, 2, UINT32_MAX},  // sizes saturate
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> h = WavHeader(c.rate, c.channels, c.bits, c.dataBytes);
        ASSERT_EQ(h.size(), 44u);
        // Reads a little-endian 32-bit word at a byte offset of the header.
        auto word = [&](size_t at) {
            return uint32_t{h[at]} | uint32_t{h[at + 1]} << 8 | uint32_t{h[at + 2]} << 16 | uint32_t{h[at + 3]} << 24;
        };
        EXPECT_EQ(word(4), c.riffSize);
        EXPECT_EQ(word(28), c.byteRate);
        EXPECT_EQ(h[32], c.blockAlign);
        EXPECT_EQ(word(40), c.dataSize);
        // Saturated headers are not read back, since a file of their declared size would need
        // gigabytes.
        if (c.dataBytes > 0xFFFF) continue;
        std::vector<uint8_t> file = h;
        // Filling with 0x80 gives the reader real sample bytes after the header.
        file.resize(44 + c.dataBytes, 0x80);
        WavFormat format{};
        ASSERT_EQ(ParseWavHeader(file.data(), file.size(), &format), nullptr);
        EXPECT_EQ(format.sampleRate, c.rate);
        EXPECT_EQ(format.channels, c.channels);
        EXPECT_EQ(format.bitsPerSample, c.bits);
        EXPECT_EQ(format.dataOffset, 44u);
    }
}

// 8-bit samples written and read back are the 8-bit rounding of the 16-bit
// ones, the rounding the compressor applies to an 8-bit track's sound.
TEST(WavWriter, EightBitSamplesRoundTrip) {
    // The values sit at and around the edges where 8-bit rounding changes its result, and at both
    // ends of the 16-bit range.
    PcmSound sound{{-32768, -32641, -129, -128, -1, 0, 127, 128, 255, 32511, 32512, 32767}, 8000, 1};
    std::vector<uint8_t> pcm;
    for (int16_t v : sound.samples) {
        // Builds 16-bit little-endian PCM bytes, which AppendWavSamples takes as its input.
        pcm.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v)));
        pcm.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
    }
    // One byte a sample at 8 bits, so the data size equals the sample count.
    std::vector<uint8_t> file = WavHeader(8000, 1, 8, sound.samples.size());
    AppendWavSamples(pcm.data(), pcm.size(), 8, &file);
    WavFormat format{};
    ASSERT_EQ(ParseWavHeader(file.data(), file.size(), &format), nullptr);
    // WavSamples widens the 8-bit data back to 16-bit values. These must equal what ReduceTo8Bits
    // makes from the original samples.
    std::vector<int16_t> back = WavSamples(file.data(), format);
    ReduceTo8Bits(&sound);
    EXPECT_EQ(back, sound.samples);

    std::vector<uint8_t> same;
    // Asked for 16 bits, AppendWavSamples copies the PCM bytes unchanged.
    AppendWavSamples(pcm.data(), pcm.size(), 16, &same);
    EXPECT_EQ(same, pcm);
}

// Builds a RIFF chunk: a 4-byte tag, a little-endian length, then the data. The length is not
// checked against the data, which lets the reader cases declare lengths the bytes do not have.
std::vector<uint8_t> Chunk(const char *tag, uint32_t length, std::vector<uint8_t> data = {}) {
    std::vector<uint8_t> out(tag, tag + 4);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(length >> (8 * i)));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<uint8_t> WavFile(std::initializer_list<std::vector<uint8_t>> chunks) {
    // The RIFF size is left 0, yet the readable cases below still parse, so the reader goes by the
    // buffer's length and not by this field.
    std::vector<uint8_t> file = Chunk("RIFF", 0, {'W', 'A', 'V', 'E'});
    for (const std::vector<uint8_t> &c : chunks) file.insert(file.end(), c.begin(), c.end());
    return file;
}

// The chunk walk stays inside the file for any chunk length: a last chunk of
// odd length without its pad byte, lengths of 0, past the end and
// 0xFFFFFFFF. The file is held in a buffer of its own size so that a read
// past it shows.
TEST(WavReader, ChunksOfAnyLength) {
    // A 16-byte PCM format chunk for 16-bit samples and one for 8-bit samples; fmtLongest is the
    // 16-bit one with its length bytes set to 0xFF.
    const std::vector<uint8_t> fmt16 = Chunk("fmt ", 16, {1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x80, 0x3E, 0, 0, 2, 0, 16, 0});
    const std::vector<uint8_t> fmt8 = Chunk("fmt ", 16, {1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0, 1, 0, 8, 0});
    std::vector<uint8_t> fmtLongest = fmt16;
    fmtLongest[4] = fmtLongest[5] = fmtLongest[6] = fmtLongest[7] = 0xFF;
    struct Case {
        const char *name;
        std::vector<uint8_t> file;
        const char *says;  // null: read, with dataBytes of sample data
        size_t dataBytes;
    } cases[] = {
        {"odd last chunk without pad", WavFile({Chunk("LIST", 5, {1, 2, 3, 4, 5})}), "no format chunk", 0},
        {"format, odd last chunk without pad", WavFile({fmt16, Chunk("LIST", 3, {1, 2, 3})}), "no sample data", 0},
        {"odd data without pad", WavFile({fmt8, Chunk("data", 3, {1, 2, 3})}), nullptr, 3},
        {"zero-length chunk", WavFile({Chunk("JUNK", 0), fmt16, Chunk("data", 2, {1, 2})}), nullptr, 2},
        {"chunk past the end", WavFile({fmt16, Chunk("JUNK", 1000, {1, 2})}), "no sample data", 0},
        {"chunk of the largest length", WavFile({fmt16, Chunk("JUNK", UINT32_MAX, {1})}), "no sample data", 0},
        {"format of the largest length", WavFile({fmtLongest}), "no sample data", 0},
        {"data of the largest length", WavFile({fmt16, Chunk("data", UINT32_MAX, {1, 2, 3, 4, 5})}), nullptr, 4},
        {"chunk header cut short", WavFile({fmt16, {'d', 'a', 't', 'a', 9}}), "no sample data", 0},
        {"data before format", WavFile({Chunk("data", 2, {1, 2}), fmt16}), "comes before its format", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = std::make_unique<uint8_t[]>(c.file.size());
        std::copy(c.file.begin(), c.file.end(), bytes.get());
        WavFormat format{};
        const char *problem = ParseWavHeader(bytes.get(), c.file.size(), &format);
        if (c.says) {
            ASSERT_NE(problem, nullptr);
            EXPECT_NE(std::string(problem).find(c.says), std::string::npos) << problem;
        } else {
            ASSERT_EQ(problem, nullptr) << problem;
            EXPECT_EQ(format.dataBytes, c.dataBytes);
            // Whatever a chunk declares, the data found must lie inside the file.
            EXPECT_LE(format.dataOffset + format.dataBytes, c.file.size());
        }
    }
}

TEST(SoundTracks, SampleOfAFrame) {
    struct Case {
        uint32_t rate, frame, num, den;
        uint64_t sample;
    } cases[] = {
        {44100, 0, 25, 1, 0},
        {44100, 25, 25, 1, 44100},
        {48000, 1, 30000, 1001, 1601},                                      // 1601.6
        {22050, 3, 2997, 100, 2207},                                        // 2207.2
        {65535, UINT32_MAX, 1, 1000, uint64_t{UINT32_MAX} * 1000 * 65535},  // no 64-bit overflow
    };
    for (const Case &c : cases)
        EXPECT_EQ(SampleFrameOfVideoFrame(c.rate, c.frame, c.num, c.den), c.sample) << c.rate << " " << c.frame;
}

// Interleaved samples that rise by 3 from -20000, so a sample's value tells where it stood before
// a cut.
PcmSound Ramp(uint32_t rate, uint32_t channels, size_t frames) {
    PcmSound s{{}, rate, channels};
    for (size_t i = 0; i < frames * channels; ++i) s.samples.push_back(static_cast<int16_t>(i * 3 - 20000));
    return s;
}

// A SoundConversion is rate, bits, channels, and 0 keeps the input's value. The bits then default
// to inputBits, so 8-bit input without /b gives an 8-bit track.
TEST(SoundTracks, CutThenConverted) {
    struct Case {
        SoundConversion c;
        uint32_t inputBits, first;
        uint32_t rate, channels, bits;
        size_t frames;
    } cases[] = {
        {{0, 0, 0}, 16, 0, 22050, 2, 16, 22050},
        {{0, 0, 0}, 8, 0, 22050, 2, 8, 22050},
        {{0, 16, 0}, 8, 0, 22050, 2, 16, 22050},
        {{11025, 8, 1}, 16, 0, 11025, 1, 8, 11025},
        {{44100, 0, 0}, 16, 0, 44100, 2, 16, 44100},
        {{0, 0, 0}, 16, 10, 22050, 2, 16, 22050 - 8820},  // 10 frames at 25 fps: 0.4 s
    };
    for (const Case &k : cases) {
        PcmSound sound = Ramp(22050, 2, 22050);
        // At 22050 Hz and 25 fps a video frame covers 882 sample frames of 2 samples. Starting at
        // frame 10 drops 8820 frames, and the sample at that position must come first.
        int16_t firstKept = sound.samples[size_t{k.first} * 882 * 2];
        uint32_t bits = 0;
        std::string error;
        ASSERT_TRUE(PrepareTrackSound(k.c, k.inputBits, k.first, 25, 1, &sound, &bits, &error)) << error;
        EXPECT_EQ(sound.rate, k.rate);
        EXPECT_EQ(sound.channels, k.channels);
        EXPECT_EQ(bits, k.bits);
        EXPECT_EQ(sound.samples.size(), k.frames * k.channels);
        // Only without resampling, remixing or 8-bit reduction can the first sample be compared
        // unchanged.
        if (k.c.rate == 0 && k.c.channels == 0 && k.bits == 16) {
            EXPECT_EQ(sound.samples[0], firstKept);
        }
        if (k.bits == 8) {
            // An 8-bit track's samples keep their 16-bit form with a zero low byte.
            for (int16_t v : sound.samples) ASSERT_EQ(v & 0xFF, 0);
        }
    }
    PcmSound high = Ramp(96000, 1, 100);
    uint32_t bits = 0;
    std::string error;
    // 96000 Hz is above what a track holds, so keeping it fails with an error that points to /r;
    // asking for 48000 with /r succeeds.
    EXPECT_FALSE(PrepareTrackSound(SoundConversion{0, 0, 0}, 16, 0, 25, 1, &high, &bits, &error));
    EXPECT_NE(error.find("/r"), std::string::npos);
    high = Ramp(96000, 1, 100);
    EXPECT_TRUE(PrepareTrackSound(SoundConversion{48000, 0, 0}, 16, 0, 25, 1, &high, &bits, &error));
}
// A sound declared at 1 Hz and resampled up would need many times the memory
// its file takes: the conversion is refused before anything is allocated,
// and the sound is left as it was.
TEST(SoundTracks, ConversionsLongerThanATrackAreRefused) {
    struct Case {
        const char *name;
        uint32_t rate, channels;
        size_t frames;
        SoundConversion c;
    } cases[] = {
        {"1 Hz to 65535 Hz", 1, 1, 500000, {65535, 0, 0}},
        {"1 Hz stereo to 65535 Hz", 1, 2, 250000, {65535, 0, 0}},
        {"1 Hz mono to 65535 Hz stereo", 1, 1, 40000, {65535, 0, 2}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        PcmSound sound = Ramp(k.rate, k.channels, k.frames);
        uint32_t bits = 0;
        std::string error;
        EXPECT_FALSE(PrepareTrackSound(k.c, 16, 0, 25, 1, &sound, &bits, &error));
        EXPECT_NE(error.find("too long for a Quarv track"), std::string::npos) << error;
        // The refusal leaves the samples and the rate as they were.
        EXPECT_EQ(sound.samples.size(), k.frames * k.channels);
        EXPECT_EQ(sound.rate, k.rate);
    }
}

// What a conversion would make is worked out without converting, up to the
// largest sound a track holds (a 32-bit count of PCM bytes).
TEST(SoundTracks, ConvertedSizeWithoutConverting) {
    // Bytes are whole output frames × channels × 2, with 0 keeping the input's channels. 7 frames
    // at 3 Hz to 2 Hz is 4.67 frames, so 4 × 2 = 8 bytes.
    struct Case {
        uint32_t rate, channels;
        size_t frames;
        uint32_t toChannels, toRate;
        uint64_t bytes;
    } cases[] = {
        {22050, 2, 22050, 0, 0, 88200},
        {22050, 2, 22050, 1, 11025, 22050},
        {22050, 1, 22050, 2, 44100, 176400},
        {3, 1, 7, 0, 2, 8},  // 4.67 frames: whole frames only
        {1, 1, 32767, 0, 65535, uint64_t{32767} * 65535 * 2},
        {1, 2, 32768, 0, 65535, uint64_t{32768} * 65535 * 4},
    };
    for (const Case &k : cases) {
        PcmSound sound = Ramp(k.rate, k.channels, k.frames);
        EXPECT_EQ(ConvertedPcmBytes(sound, k.toChannels, k.toRate), k.bytes) << k.rate << " " << k.frames;
    }
    // 32768 frames at 1 Hz to 65535 Hz mono is 32768 × 65535 × 2 = 4294901760 bytes, inside the
    // limit. One more input frame takes the count past 32 bits.
    EXPECT_LE(ConvertedPcmBytes(Ramp(1, 1, 32768), 0, 65535), kMostTrackPcmBytes);
    EXPECT_GT(ConvertedPcmBytes(Ramp(1, 1, 32769), 0, 65535), kMostTrackPcmBytes);
}
}  // namespace
