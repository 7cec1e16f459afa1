// The block map of a decoded frame: on planes coded from known records it
// is exactly what the encoder chose; on files of the real encoder a key
// frame holds only types that need no reference, a still frame is mostly
// copies; and a damaged frame has no map.
#include <gtest/gtest.h>

#include <random>

#include "quarvdec.h"
#include "quarvmake.h"
#include "support/plane_test_support.h"
#include "support/temp_dir.h"
#include "synthetic_qvx.h"

namespace {
// What the public map shows for records coded in a plane: the chosen type,
// BLOCK_SCALED in all four blocks of an area, and the area with the
// top-right record's type as its sub-type.
struct ExpectedBlocks {
    // One byte per block, row after row with no padding, so it can be compared directly with the
    // map's rows once their stride padding is dropped.
    std::vector<uint8_t> types;
    // Areas in the order their top-left block is met when scanning row by row, which is the order
    // ExpectPlaneBlocks compares against the map's areas.
    std::vector<QvxBlockArea> areas;
};

// columns and rows count 8-sample blocks, and record (row, column) sits at index row * columns +
// column. A record of BLOCK_SCALED starts an area only at an even row and even column. The block
// to its right then also shows BLOCK_SCALED, and that right-hand record's own type becomes the
// area's sub-type. Blocks in odd rows take their type from their own record.
ExpectedBlocks ExpectedFromRecords(const std::vector<BlockRecord> &records, int columns, int rows) {
    ExpectedBlocks expected;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const BlockRecord &record = records[static_cast<size_t>(row * columns + column)];
            // With columns 5, a BLOCK_SCALED record at row 2, column 2 starts an area at (2, 2).
            // At row 1 or column 3 it starts none.
            const bool areaStart = record.chosenType == BLOCK_SCALED && row % 2 == 0 && column % 2 == 0;
            if (areaStart) {
                // The sub-type is the type chosen by the record just to the right of the area's
                // start, in the same row.
                const uint32_t sub =
                    static_cast<uint32_t>(records[static_cast<size_t>(row * columns + column + 1)].chosenType);
                expected.areas.push_back(QvxBlockArea{uint32_t(column), uint32_t(row), 2, 2, sub});
            }
            // An odd column in an even row whose left neighbour chose BLOCK_SCALED is the
            // top-right block of an area. It shows BLOCK_SCALED whatever its own record chose.
            const bool inArea = record.chosenType == BLOCK_SCALED ||
                                (column % 2 == 1 && row % 2 == 0 &&
                                 records[static_cast<size_t>(row * columns + column - 1)].chosenType == BLOCK_SCALED);
            expected.types.push_back(static_cast<uint8_t>(inArea ? BLOCK_SCALED : record.chosenType));
        }
    }
    return expected;
}

struct RecordedClip {
    std::vector<uint8_t> file;
    // Filled for all four plane kinds whatever the flags. Readers compare only the kinds the
    // decoded picture has.
    std::vector<std::vector<ExpectedBlocks>> expected;  // [frame][kind]
};

// Frames of mixed content coded with random valid records, as the decoder
// tests' files are, keeping what each plane's records chose.
RecordedClip RecordedFile(uint32_t flags, int frames) {
    // The seed depends on the flags, so each format gets different but repeatable records and
    // content.
    std::mt19937 rng(31 + flags);
    SyntheticClip clip;
    clip.width = 40;
    clip.height = 24;
    clip.videoFlags = flags;
    // Samples per plane kind. With 8-sample blocks, luma and alpha are 5 x 3 blocks and chroma is
    // 3 x 2.
    const int widths[4] = {40, 24, 24, 40}, heights[4] = {24, 16, 16, 24};
    std::vector<TestPlane> previous;
    // One running reference per plane kind, replaced after each frame by that frame's
    // reconstruction.
    for (int k = 0; k < 4; ++k) previous.emplace_back(widths[k], heights[k]);
    std::vector<std::vector<std::vector<uint8_t>>> payloads;
    RecordedClip recorded;
    for (int f = 0; f < frames; ++f) {
        // Only the first frame is marked key.
        clip.frames.push_back(SyntheticFrame{f == 0, {0, 0, 0, 0}, {}});
        payloads.emplace_back();
        recorded.expected.emplace_back();
        for (int k = 0; k < 4; ++k) {
            // f > 0 is false only for the key frame, where there is no earlier reconstruction to
            // refer to.
            const std::vector<BlockRecord> records = RandomValidRecords(widths[k], heights[k], rng, true, f > 0);
            EncodedPlane coded = Encode(records, previous[k], MixedContentPlane(widths[k], heights[k], rng));
            payloads.back().push_back(coded.payload);
            recorded.expected.back().push_back(ExpectedFromRecords(records, widths[k] / 8, heights[k] / 8));
            // The next frame is coded against the reconstruction rather than the source plane,
            // because the reconstruction is all the decoder will have.
            previous[k] = coded.reconstruction;
        }
    }
    // payloads is indexed [frame][kind], matching how it was filled above.
    recorded.file = BuildQvxWithPayloads(clip, payloads);
    return recorded;
}

// Compares all five fields: position, extent and sub-type.
bool SameArea(const QvxBlockArea &a, const QvxBlockArea &b) {
    return a.column == b.column && a.row == b.row && a.columns == b.columns && a.rows == b.rows &&
           a.subType == b.subType;
}

// Copies the first columns bytes of each stride-wide row, dropping padding, then compares types
// and areas index by index.
void ExpectPlaneBlocks(const QvxPlaneBlocks &plane, const ExpectedBlocks &expected, const std::string &where) {
    // The size_t operand keeps the product from being formed in 32 bits.
    ASSERT_EQ(size_t{plane.columns} * plane.rows, expected.types.size()) << where;
    std::vector<uint8_t> types;
    for (uint32_t row = 0; row < plane.rows; ++row)
        types.insert(types.end(), plane.types + row * plane.stride, plane.types + row * plane.stride + plane.columns);
    EXPECT_EQ(types, expected.types) << where;
    // Asserted before the loop so plane.areas is never indexed past areaCount.
    ASSERT_EQ(plane.areaCount, expected.areas.size()) << where;
    for (size_t i = 0; i < expected.areas.size(); ++i)
        EXPECT_TRUE(SameArea(plane.areas[i], expected.areas[i])) << where << " area " << i;
}

TEST(BlockMap, IsWhatTheRecordsChose) {
    for (uint32_t flags : {0u, QVXD_FLAG_ALPHA, QVXD_FLAG_GRAYSCALE}) {
        RecordedClip recorded = RecordedFile(flags, 4);
        int status = 0;
        // No plane decoder is set, unlike the fake-format tests. The payloads come from Encode and
        // must decode as they are.
        QvxDecoder *d = QvxOpenMemory(recorded.file.data(), recorded.file.size(), &status);
        ASSERT_NE(d, nullptr) << QvxStatusText(status);
        for (uint32_t f = 0; f < recorded.expected.size(); ++f) {
            QvxPicture picture;
            ASSERT_EQ(QvxDecodeNextFrame(d, &picture), QVXD_OK);
            QvxBlockMap map;
            ASSERT_EQ(QvxGetBlockMap(d, &map), QVXD_OK);
            // Frames are decoded in order, so the map's frame number equals the loop index.
            EXPECT_EQ(map.frame, f);
            for (int k = 0; k < 4; ++k) {
                const std::string where =
                    "flags " + std::to_string(flags) + " frame " + std::to_string(f) + " plane " + std::to_string(k);
                // A plane the format lacks must have no types in the map either.
                if (picture.planes[k] == nullptr) {
                    EXPECT_EQ(map.planes[k].types, nullptr) << where;
                    continue;
                }
                ExpectPlaneBlocks(map.planes[k], recorded.expected[f][k], where);
            }
            // Asking again gives the same map (the areas are gathered once).
            QvxBlockMap again;
            // A second call on the same frame must give the same areas, not a doubled or empty
            // list.
            ASSERT_EQ(QvxGetBlockMap(d, &again), QVXD_OK);
            EXPECT_EQ(again.planes[0].areaCount, map.planes[0].areaCount);
            ExpectPlaneBlocks(again.planes[0], recorded.expected[f][0], "again");
        }
        QvxClose(d);
    }
}

TEST(BlockMap, FailsWithoutADecodedFrameAndAfterADamagedOne) {
    RecordedClip recorded = RecordedFile(0, 2);
    QvxBlockMap map;
    // A null decoder is refused before the map argument is looked at.
    EXPECT_EQ(QvxGetBlockMap(nullptr, &map), QVXD_ERR_ARGUMENT);
    int status = 0;
    QvxDecoder *d = QvxOpenMemory(recorded.file.data(), recorded.file.size(), &status);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(QvxGetBlockMap(d, nullptr), QVXD_ERR_ARGUMENT);
    // With a valid decoder and no frame decoded yet, there is no map to give, and the call reports
    // an argument error.
    EXPECT_EQ(QvxGetBlockMap(d, &map), QVXD_ERR_ARGUMENT) << "no frame decoded yet";
    QvxClose(d);

    // The second frame's luma payload cut short in its middle: its record's
    // words still fit, the plane does not.
    std::vector<uint8_t> damaged = recorded.file;
    // The frame's offset and part sizes are read from a decoder opened on the still-undamaged
    // copy, which is then closed.
    QvxFrame second;
    d = QvxOpenMemory(damaged.data(), damaged.size(), &status);
    ASSERT_EQ(QvxGetFrame(d, 1, &second), QVXD_OK);
    QvxFrameParts parts;
    ASSERT_EQ(QvxGetFrameParts(d, 1, &parts), QVXD_OK);
    QvxClose(d);
    // The frame's start, past its audio bytes and the luma part's 4-byte length word, then half
    // the rest. For offset 100, 8 audio bytes and 40 luma bytes: 100 + 8 + 4 + 18 = 130.
    const size_t lumaMiddle = second.offset + parts.audioBytes + 4 + (parts.lumaBytes - 4) / 2;
    // Flips bits in eight bytes there while leaving every length word intact.
    for (size_t i = lumaMiddle; i < lumaMiddle + 8; ++i) damaged[i] ^= 0x5a;
    d = QvxOpenMemory(damaged.data(), damaged.size(), &status);
    QvxPicture picture;
    // Frame 0 is untouched, so it decodes and its map is available.
    ASSERT_EQ(QvxDecodeNextFrame(d, &picture), QVXD_OK);
    EXPECT_EQ(QvxGetBlockMap(d, &map), QVXD_OK);
    // The second frame must fail, and after that the map call returns the same failure rather than
    // the previous frame's map.
    const int failure = QvxDecodeNextFrame(d, &picture);
    ASSERT_LT(failure, 0) << "the damage went unnoticed";
    EXPECT_EQ(QvxGetBlockMap(d, &map), failure);
    QvxClose(d);
}

// Intra types: the block needs no previous frame.
bool NeedsNoReference(uint8_t type) {
    // Any value other than these four counts as needing no reference, including values outside the
    // named types.
    return type != QVXD_BLOCK_SKIP && type != QVXD_BLOCK_MOTION && type != QVXD_BLOCK_RESIDUE &&
           type != QVXD_BLOCK_INTER;
}

// A textured still, every frame the same, through the real encoder.
std::string EncodeStill(const TempDir &dir, uint32_t width, uint32_t height, uint32_t formatCode) {
    const std::string name = dir.File("still.qvx");
    // width * 4 matches the byte length of one row of the uint32_t pixels built below.
    EncoderInstance *e = QuarvMake(name.c_str(), static_cast<int32_t>(width * 4), width, height, 3, 0, formatCode, 25,
                                   1, 0, nullptr, 4, nullptr);
    EXPECT_NE(e, nullptr);
    // On failure the name is still returned. Nothing was written, so the caller's open fails and
    // reports it.
    if (!e) return name;
    std::vector<uint32_t> pixels(size_t{width} * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t r = (x * 7 + y * 3) & 0xff, g = ((x / 4) ^ (y / 4)) * 16 & 0xff, b = (y * 11) & 0xff;
            // Alpha is 255 except where (x / 8 + y / 8) is a multiple of 3. There it ramps with x,
            // so the alpha plane has texture too.
            const uint32_t a = (x / 8 + y / 8) % 3 ? 255 : (x * 9) & 0xff;
            // Packed as alpha, red, green, blue from the high byte down.
            pixels[size_t{y} * width + x] = a << 24 | r << 16 | g << 8 | b;
        }
    // The same pixels three times, with the fourth argument nonzero only for the first frame.
    for (int f = 0; f < 3; ++f) QuarvMakePutVideo(e, 3000, 20000, f == 0, pixels.data());
    QuarvMakeClose(e, 0);
    return name;
}

struct StillCase {
    uint32_t formatCode;
    bool chroma, alpha;
};

TEST(BlockMap, RealEncoderKeyFrameIsIntraAndStillFrameIsCopies) {
    // Each case states which planes its format code must produce: chroma and alpha, chroma only,
    // or luma only.
    const StillCase cases[] = {{0, true, false}, {1000, true, true}, {100, false, false}};
    for (const StillCase &c : cases) {
        TempDir dir;
        const std::string name = EncodeStill(dir, 50, 30, c.formatCode);
        int status = 0;
        QvxDecoder *d = QvxOpenFile(name.c_str(), &status);
        ASSERT_NE(d, nullptr) << "format " << c.formatCode << ": " << QvxStatusText(status);
        QvxPicture picture;
        QvxBlockMap map;
        ASSERT_EQ(QvxDecodeNextFrame(d, &picture), QVXD_OK);
        ASSERT_EQ(QvxGetBlockMap(d, &map), QVXD_OK);
        // 50 x 30: luma 7 x 4 blocks; chroma 25 x 15 samples, 4 x 2 blocks.
        const uint32_t columns[4] = {7, 4, 4, 7}, rows[4] = {4, 2, 2, 4};
        // Luma is always present; the other planes depend on the case.
        const bool present[4] = {true, c.chroma, c.chroma, c.alpha};
        for (int k = 0; k < 4; ++k) {
            ASSERT_EQ(map.planes[k].types != nullptr, present[k]) << "format " << c.formatCode << " plane " << k;
            if (!present[k]) continue;
            EXPECT_EQ(map.planes[k].columns, columns[k]);
            EXPECT_EQ(map.planes[k].rows, rows[k]);
            // Runs over rows * stride entries, so any padding entries past the last column must
            // also be reference-free types.
            for (uint32_t i = 0; i < map.planes[k].rows * map.planes[k].stride; ++i)
                EXPECT_TRUE(NeedsNoReference(map.planes[k].types[i])) << "key frame plane " << k << " block " << i;
        }
        // The second frame has the same pixels as the first.
        ASSERT_EQ(QvxDecodeNextFrame(d, &picture), QVXD_OK);
        ASSERT_EQ(QvxGetBlockMap(d, &map), QVXD_OK);
        uint32_t copies = 0, blocks = 0;
        for (int k = 0; k < 4; ++k) {
            if (!present[k]) continue;
            for (uint32_t i = 0; i < map.planes[k].rows * map.planes[k].stride; ++i, ++blocks)
                copies += map.planes[k].types[i] == QVXD_BLOCK_SKIP;
        }
        // At least nine tenths skipped, checked in integers. With 40 blocks, at least 36 must be
        // skips.
        EXPECT_GE(copies * 10, blocks * 9)
            << "format " << c.formatCode << ": " << copies << " of " << blocks << " blocks of a still frame skipped";
        QvxClose(d);
    }
}

TEST(BlockMap, TypeNamesForLegends) {
    const struct {
        int type;
        const char *name;
    } names[] = {{QVXD_BLOCK_SKIP, "skip"},
                 {QVXD_BLOCK_SCALED, "scaled"},
                 {QVXD_BLOCK_MOTION, "motion"},
                 {QVXD_BLOCK_INTRA, "intra"},
                 {QVXD_BLOCK_RAW, "raw"},
                 {QVXD_BLOCK_TYPES, "unknown"},
                 {-1, "unknown"},
                 {15, "unknown"}};
    // QVXD_BLOCK_TYPES itself, a negative value and 15 must all give "unknown", never a null
    // pointer.
    for (const auto &n : names) EXPECT_STREQ(QvxBlockTypeName(n.type), n.name) << n.type;
}
}  // namespace
