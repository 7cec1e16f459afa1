// The chunks an AVI writer puts together, as bytes: the header chunks it
// writes first and patches at the end, the frame and palette change data,
// and the indexes ("indx" of each stream, "ix00"/"ix01" of each RIFF, and
// "idx1" of the first).
#pragma once

#include <cstdint>
#include <vector>

#include "format/bits/byte_order.h"
#include "tools/common/avi_format.h"
#include "tools/common/avi_writer.h"

constexpr uint32_t kAviVideo = 0, kAviSound = 1;  // stream numbers
constexpr uint32_t kAviMostParts = 512;           // RIFFs a file can have: 512 GB at the usual limit
constexpr uint32_t kAviSuperIndexEntryBytes = 16;
constexpr uint32_t kAviStandardIndexHeaderBytes = 24, kAviStandardIndexEntryBytes = 8;
constexpr uint32_t kAviIdx1EntryBytes = 16;

// Bytes put together for one write.
struct AviBytes {
    std::vector<uint8_t> data;
    void Word(uint32_t v) {
        data.resize(data.size() + 4);
        StoreLe32(&data[data.size() - 4], v);
    }
    void Half(uint32_t v) {
        data.resize(data.size() + 2);
        StoreLe16(&data[data.size() - 2], static_cast<uint16_t>(v));
    }
    void Tag(const char (&t)[5]) { Word(RiffTag(t)); }
    void Zeros(size_t n) { data.resize(data.size() + n, 0); }
};

// "00db", "01wb", "00pc", ...
uint32_t AviChunkTag(uint32_t stream, const char (&kind)[3]);

uint32_t AviFrameStride(const AviWriterSettings &s);
uint32_t AviFrameDataBytes(const AviWriterSettings &s);
uint32_t AviSoundBlock(const AviWriterSettings &s);
uint32_t AviStreams(const AviWriterSettings &s);

// The header chunks, as the writer's counts say now.
void AppendAviMainHeader(const AviWriter &w, AviBytes *b);
void AppendAviStreamHeader(const AviWriter &w, uint32_t stream, AviBytes *b);
void AppendAviVideoFormat(const AviWriterSettings &s, const std::vector<uint32_t> &palette, AviBytes *b);
void AppendAviSoundFormat(const AviWriterSettings &s, AviBytes *b);
// Room for kAviMostParts entries, those of w.superIndex[stream] filled.
void AppendAviSuperIndex(const AviWriter &w, uint32_t stream, AviBytes *b);

// A list's header (its length patched by EndAviList); returns where it is.
uint64_t BeginAviList(AviBytes *b, const char (&type)[5], const char (&tag)[5] = "LIST");
void EndAviList(AviBytes *b, uint64_t at);

// A palette change of all 256 entries.
std::vector<uint8_t> AviPaletteChangeData(const std::vector<uint32_t> &palette);
// A frame's rows, bottom first, padded to whole 32-bit words.
std::vector<uint8_t> AviFrameData(const AviWriterSettings &s, const Picture *truecolour, const IndexedPicture *indexed);
// The stream's chunks in the RIFF being written; empty when it has none.
std::vector<uint8_t> AviStandardIndex(const AviWriter &w, uint32_t stream);
// Every chunk of the first RIFF.
std::vector<uint8_t> AviOldIndex(const AviWriter &w);
