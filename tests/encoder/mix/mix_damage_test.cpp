// Damaged inputs, failing writes and allocations, an old output that cannot
// be replaced and a rename that fails: every one is reported, returns 0
// (except the kept temporary of an undeletable output) and leaves neither a
// temporary file nor a changed old output behind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "encoder/platform/platform.h"
#include "mix_test_support.h"
#include "quarvmake.h"
#include "support/opaque_qvx.h"
#include "support/temp_dir.h"

namespace {

// Contents of the output before each mix. ExpectRefused compares the output name against these
// bytes to show that a failed mix neither shortened nor replaced the old file.
const std::vector<uint8_t> kOldOutput = {9, 9, 9, 9};

// Each test gets a fresh temporary folder with input and output names inside it, plus the
// temporary name the mixer is expected to write beside the output (output name plus ".tmp"). SetUp
// clears the recorded messages, removes any fault plan and writes kOldOutput, so every test starts
// with an old output that must survive a failure.
struct MixDamageTest : ::testing::Test {
    TempDir dir;
    std::string in = dir.File("in.qvx");
    std::string out = dir.File("out.qvx");
    std::string temp = out + ".tmp";
    std::vector<uint8_t> pcm = std::vector<uint8_t>(200000, 3);
    void SetUp() override {
        gMix = MixRecorder{};
        OsSetFaultPlan(OsFaultPlan{});
        WriteWholeFile(out, kOldOutput);
    }
    // Clearing the fault plan here as well keeps a test that stops partway from leaving injected
    // faults active for the next test.
    void TearDown() override { OsSetFaultPlan(OsFaultPlan{}); }
    // Replaces track 2 and adds track 5, so that coders and sources are live
    // when a failure strikes.
    uint32_t Mix(uint32_t startOffset = 0, uint32_t num = 0, uint32_t den = 0) {
        // Both descriptors have a null source and use Silence to read, so the new audio is all
        // zeros. The two tracks differ in id, rate, bits, channels and compression, so two
        // different coders are live at once.
        AudioTrackDesc tracks[2] = {{2, 11025, 16, 1, 20, nullptr, Silence}, {5, 8000, 8, 2, 120, nullptr, Silence}};
        // The audio start is 0 and two descriptors are passed. When num and den are both 0, no
        // frame rate is forced and the input's own rate is used.
        return QuarvMix(in.c_str(), out.c_str(), startOffset, num, den, 0, 2, tracks, RecordMix);
    }
    // Zeros as many bytes as the mixer asks for and reports every byte as delivered, so this
    // source never runs dry.
    static uint32_t QUARV_CALL Silence(void *, void *, void *buffer, uint32_t bytes) {
        memset(buffer, 0, bytes);
        return bytes;
    }
    // Checks the three outcomes a refusal must have: exactly one error with the given text, no
    // temporary file, and the old output unchanged. A failed ASSERT returns only from this helper,
    // so the caller's loop still goes on to its next case.
    void ExpectRefused(const std::string &message) {
        std::vector<std::string> errors = MixErrors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], message);
        EXPECT_FALSE(FileExists(temp));
        EXPECT_EQ(ReadWholeFile(out), kOldOutput);
    }
};

// A valid six-frame input with tracks 1 and 2. It is rebuilt on every call, so each damage case
// edits its own fresh copy and damages never pile up.
std::vector<uint8_t> GoodFile() { return BuildQvx(MakeTestQvx(6, {1, 2}, 21)); }

// Offsets inside GoodFile(): two tracks, capacity 6.
constexpr size_t kIndexAt = 44 + 24;
// Reads the frame's index entry and masks off bit 0, which the index uses as a key-frame bit. For
// example, an entry of 0x1A1 gives a record at 0x1A0.
size_t RecordAt(const std::vector<uint8_t> &file, uint32_t frame) { return WordAt(file, kIndexAt + 4 * frame) & ~1u; }

// One corruption of GoodFile: a label for the failure trace, a function that edits the file bytes
// in place, and the exact single error the mix must report.
struct DamageCase {
    const char *name;
    std::function<void(std::vector<uint8_t> &)> damage;
    std::string message;
};

// Used by every case whose declared layout reaches past the end of the data, whether the file was
// cut short or a count in the header was inflated.
const std::string kTruncated =
    "Input Quarv file is damaged: it ends before the data its header and frame index describe.";

// The word offsets written here are the same positions the expected messages give as bytes. For
// example, PutWordAt(f, 20, 0) must be reported as byte 20, and kIndexAt + 8 = 76 as byte 76.
const DamageCase kDamageCases[] = {
    {"magic of a later revision", [](std::vector<uint8_t> &f) { f[3] = 'j'; }, "Input file isn't a Quarv file."},
    {"magic of an earlier revision", [](std::vector<uint8_t> &f) { f[3] = 'e'; }, "Input file isn't a Quarv file."},
    {"empty file", [](std::vector<uint8_t> &f) { f.clear(); }, "Input file isn't a Quarv file."},
    {"cut inside the header", [](std::vector<uint8_t> &f) { f.resize(30); }, kTruncated},
    {"cut inside the track table", [](std::vector<uint8_t> &f) { f.resize(50); }, kTruncated},
    {"cut inside the index", [](std::vector<uint8_t> &f) { f.resize(kIndexAt + 10); }, kTruncated},
    {"cut inside the last record", [](std::vector<uint8_t> &f) { f.resize(f.size() - 6); }, kTruncated},
    {"cut before the first record ends", [](std::vector<uint8_t> &f) { f.resize(RecordAt(f, 1) - 4); }, kTruncated},
    {"track count beyond the file", [](std::vector<uint8_t> &f) { PutWordAt(f, 40, 0x10000000); }, kTruncated},
    {"capacity beyond the file", [](std::vector<uint8_t> &f) { PutWordAt(f, 16, 0xFFFFFFFF); }, kTruncated},
    {"more frames than the index holds", [](std::vector<uint8_t> &f) { PutWordAt(f, 8, 7); },
     "Input Quarv file is damaged: its header counts more frames than its frame index holds."},
    {"frame rate 0", [](std::vector<uint8_t> &f) { PutWordAt(f, 28, 0); },
     "Input Quarv file is damaged: its frame rate is 0 (force a frame rate to mix into it)."},
    {"an index entry before the one it follows",
     [](std::vector<uint8_t> &f) { PutWordAt(f, kIndexAt + 12, WordAt(f, kIndexAt + 8) - 8); },
     "Input Quarv file is damaged: its frame index is out of order."},
    {"first record inside the index", [](std::vector<uint8_t> &f) { PutWordAt(f, kIndexAt, 40); },
     "Input Quarv file is damaged: its frame index is out of order."},
    {"a record larger than the header's largest frame",
     [](std::vector<uint8_t> &f) { PutWordAt(f, 12, WordAt(f, 12) - 4); },
     "Input Quarv file is damaged: a frame is larger than the largest frame size its header states."},
    {"an audio block running past its record",
     [](std::vector<uint8_t> &f) { PutWordAt(f, RecordAt(f, 1), 0x7FFFFFF0); },
     "Input Quarv file is damaged: an audio block of frame 1 doesn't fit inside the frame."},
    {"an audio block of odd length",
     [](std::vector<uint8_t> &f) {
         // Skips frame 4's first block (its length word plus that many bytes) to reach the second
         // block's length word, then sets that length to 2, which the block check refuses.
         size_t second = RecordAt(f, 4) + 4 + WordAt(f, RecordAt(f, 4));
         PutWordAt(f, second, 2);
     },
     "Input Quarv file is damaged: an audio block of frame 4 doesn't fit inside the frame."},
    {"a block length word past the record's end",
     [](std::vector<uint8_t> &f) {
         // Frame 5's first block swallows the whole record: no room for the second length word.
         size_t at = RecordAt(f, 5);
         // The first length word now covers every byte from there to the end of the file. Frame 5
         // is the last record, so no room is left for the second track's length word.
         PutWordAt(f, at, static_cast<uint32_t>(f.size() - at - 4));
     },
     "Input Quarv file is damaged: an audio block of frame 5 doesn't fit inside the frame."},
    // Faults a reader passes over but a mix would carry into its output:
    // the first is named with the byte of the word at fault.
    {"a picture width of 0", [](std::vector<uint8_t> &f) { PutWordAt(f, 20, 0); },
     "Input Quarv file is damaged: its picture size (byte 20) is 0."},
    {"an undefined video flag", [](std::vector<uint8_t> &f) { PutWordAt(f, 36, WordAt(f, 36) | 0x400u); },
     "Input Quarv file is damaged: its video flags (byte 36) set bits that Quarv files don't use."},
    {"an undefined bit in track 2's rate word",
     [](std::vector<uint8_t> &f) { PutWordAt(f, 44 + 8 + 4, WordAt(f, 44 + 8 + 4) | 0x00100000u); },
     "Input Quarv file is damaged: a track's rate word (byte 56) sets bits that Quarv files don't use."},
    {"a track naming no coder", [](std::vector<uint8_t> &f) { PutWordAt(f, 44 + 8, WordAt(f, 44 + 8) & 0xFFFFu); },
     "Input Quarv file is damaged: a track's rate word (byte 52) names no audio coder."},
    {"an index entry off a word boundary, then the key bit on the end entry",
     [](std::vector<uint8_t> &f) {
         // Moves frame 2's start entry 2 bytes off a word boundary and also sets the key bit on
         // the end entry. The expected message names byte 76, not byte 92, so the earlier fault in
         // the index is the one reported.
         PutWordAt(f, kIndexAt + 8, WordAt(f, kIndexAt + 8) + 2);
         PutWordAt(f, kIndexAt + 24, WordAt(f, kIndexAt + 24) | 1);
     },
     "Input Quarv file is damaged: an entry of its frame index (byte 76) doesn't bound a frame."},
    {"the key bit on the end entry",
     [](std::vector<uint8_t> &f) { PutWordAt(f, kIndexAt + 24, WordAt(f, kIndexAt + 24) | 1); },
     "Input Quarv file is damaged: the index entry that ends its last frame (byte 92) carries a key-frame bit."},
    {"a luma length word past its record",
     [](std::vector<uint8_t> &f) {
         // Steps over both tracks' audio blocks of frame 2, each a length word plus its bytes, to
         // the first word after the audio. Then it makes that word a huge length, which must be
         // reported as a length-word fault rather than an audio-block fault.
         size_t at = RecordAt(f, 2);
         at += 4 + WordAt(f, at);
         at += 4 + WordAt(f, at);
         PutWordAt(f, at, 0x7FFFFFF0);
     },
     "Input Quarv file is damaged: the length words of frame 2 don't fit inside the frame."},
};

// Each case resets the recorder and writes its damaged input over the same name. The old output is
// written only by SetUp, so a case that replaced it would also make every later case's check fail.
TEST_F(MixDamageTest, DamagedInputIsRefusedWithAClearMessage) {
    for (const DamageCase &c : kDamageCases) {
        SCOPED_TRACE(c.name);
        gMix = MixRecorder{};
        std::vector<uint8_t> file = GoodFile();
        c.damage(file);
        WriteWholeFile(in, file);
        EXPECT_EQ(Mix(), 0u);
        ExpectRefused(c.message);
    }
}

// Offsets equal to the file size, 5 past it, and the largest 32-bit value all get the same
// refusal. The last check points the input name at a file that was never written.
TEST_F(MixDamageTest, InputThatIsMissingOrNotThere) {
    WriteWholeFile(in, GoodFile());
    uint32_t size = static_cast<uint32_t>(GoodFile().size());
    for (uint32_t offset : {size, size + 5, 0xFFFFFFFFu}) {
        gMix = MixRecorder{};
        EXPECT_EQ(Mix(offset), 0u);
        ExpectRefused(
            "Input file holds no Quarv file at the given offset: the offset lies beyond the end of the file.");
    }
    gMix = MixRecorder{};
    in = dir.File("missing.qvx");
    EXPECT_EQ(Mix(), 0u);
    ExpectRefused("Couldn't open input Quarv file.");
}

// What the index describes is what is copied; header values that only
// overstate are harmless.
TEST_F(MixDamageTest, OverstatedHeaderValuesStillMix) {
    std::vector<uint8_t> file = GoodFile();
    PutWordAt(file, 4, WordAt(file, 4) + 64);  // file size: the mix writes its own
    PutWordAt(file, 12, 0xFFFFFFF0);           // largest frame
    PutWordAt(file, 28, 0);                    // frame rate 0, overridden below
    file.resize(file.size() + 8, 0);           // bytes after the last record are left behind
    WriteWholeFile(in, file);
    // Forcing 30/1 is what lets the zeroed frame rate through; without it, the "frame rate is 0"
    // refusal from the damage table would apply.
    EXPECT_GT(Mix(0, 30, 1), 0u);
    EXPECT_TRUE(MixErrors().empty());
    ParsedQvx b = ParseQvx(ReadWholeFile(out));
    uint32_t largest = 0;
    // Rebuilds the largest frame size from the output's own index, with key bits masked, to show
    // that the header's overstated value was replaced rather than copied.
    for (uint32_t f = 0; f < 6; ++f) largest = std::max(largest, (b.index[f + 1] & ~1u) - (b.index[f] & ~1u));
    EXPECT_EQ(b.words[H_LARGEST], largest);
    EXPECT_EQ(b.words[H_NUM], 30u);
}

// A clean mix first counts the writes a mix makes. Then each write in turn is cut short, once
// after 0 bytes and once after 3, and each run must be refused with the disk-full message. The
// final clean mix shows that the injected faults left nothing behind that changes the result.
TEST_F(MixDamageTest, EveryShortWriteIsReportedAndDiscarded) {
    WriteWholeFile(in, GoodFile());
    ASSERT_GT(Mix(), 0u);
    uint32_t writes = OsWriteCalls();
    std::vector<uint8_t> good = ReadWholeFile(out);
    ASSERT_GT(writes, 1u);
    for (uint32_t shortBytes : {0u, 3u}) {
        for (uint32_t n = 1; n <= writes; ++n) {
            SCOPED_TRACE(testing::Message() << "write " << n << " of " << writes << ", " << shortBytes << " bytes");
            gMix = MixRecorder{};
            WriteWholeFile(out, kOldOutput);
            // The plan names the write that fails (counting from 1) and how many bytes it gets
            // through; it is cleared straight after the mix so ExpectRefused's file reads run
            // unfaulted.
            OsSetFaultPlan(OsFaultPlan{n, shortBytes, 0, 0});
            EXPECT_EQ(Mix(), 0u);
            OsSetFaultPlan(OsFaultPlan{});
            ExpectRefused("Quarv couldn't write the whole output file (is the disk full?), so it was discarded: '" +
                          temp + "'.");
        }
    }
    WriteWholeFile(out, kOldOutput);
    ASSERT_GT(Mix(), 0u);
    EXPECT_EQ(ReadWholeFile(out), good);
}

// Each allocation of a clean mix is failed in turn. Either the mix still succeeds, and its output
// must then equal the clean output byte for byte, or it fails with exactly one of the listed
// errors, no temporary file and the old output intact.
TEST_F(MixDamageTest, EveryFailedAllocationIsReportedOrHarmless) {
    WriteWholeFile(in, GoodFile());
    OsSetFaultPlan(OsFaultPlan{});
    ASSERT_GT(Mix(), 0u);
    uint32_t allocations = OsAllocCalls();
    ASSERT_GT(allocations, 3u);
    std::vector<uint8_t> good = ReadWholeFile(out);
    for (uint32_t n = 1; n <= allocations; ++n) {
        SCOPED_TRACE(n);
        gMix = MixRecorder{};
        WriteWholeFile(out, kOldOutput);
        OsSetFaultPlan(OsFaultPlan{0, 0, n, 0});
        uint32_t size = Mix();
        OsSetFaultPlan(OsFaultPlan{});
        if (size) {  // a stream that lost its buffer works unbuffered
            EXPECT_EQ(ReadWholeFile(out), good);
            EXPECT_TRUE(MixErrors().empty());
            continue;
        }
        ASSERT_EQ(MixErrors().size(), 1u);
        // The temporary-file error is matched by its start only, because its full text goes on to
        // list possible reasons.
        EXPECT_TRUE(MixErrors()[0] == "Out of memory!" || MixErrors()[0] == "Couldn't open input Quarv file." ||
                    MixErrors()[0].rfind("Couldn't create temporary file.", 0) == 0)
            << MixErrors()[0];
        EXPECT_FALSE(FileExists(temp));
        EXPECT_EQ(ReadWholeFile(out), kOldOutput);
    }
}

// Replacing the old output with a non-empty folder makes deleting it fail. The mix must still
// return the size of the finished temporary file and report the one error naming both files, and
// the temporary must hold a whole file that parses with magic "QVXi".
TEST_F(MixDamageTest, AnOldOutputThatCannotBeDeletedKeepsTheTemporaryName) {
    WriteWholeFile(in, GoodFile());
    ASSERT_EQ(unlink(out.c_str()), 0);
    ASSERT_EQ(mkdir(out.c_str(), 0755), 0);  // a folder cannot be deleted as a file
    // A file inside keeps the folder from being empty, so it cannot be removed as an empty
    // directory either.
    WriteWholeFile(out + "/inside", {1});
    uint32_t size = Mix();
    EXPECT_EQ(size, ReadWholeFile(temp).size());
    ASSERT_EQ(MixErrors().size(), 1u);
    EXPECT_EQ(MixErrors()[0],
              "Quarv couldn't overwrite, '" + out + "', so the new Quarv file is called: '" + temp + "'.");
    EXPECT_EQ(ParseQvx(ReadWholeFile(temp)).magic, "QVXi");
}

// Global because onProgress is a plain function pointer and cannot capture the fixture's temporary
// name.
std::string gTempToLose;
void LoseTemporaryAtLastFrame(const MixStatus &s) {
    // Runs at the report for the last frame, so the temporary is unlinked after the earlier frames
    // are written but before the mix tries to rename it.
    if (s.currentFrame + 1 == s.frameCount) unlink(gTempToLose.c_str());
}

// The temporary file vanishes under the mix (on Windows: something holds the
// output name); the rename fails and the call must not claim success.
TEST_F(MixDamageTest, AFailedRenameIsReported) {
    WriteWholeFile(in, GoodFile());
    gTempToLose = temp;
    gMix.onProgress = LoseTemporaryAtLastFrame;
    EXPECT_EQ(Mix(), 0u);
    ASSERT_EQ(MixErrors().size(), 1u);
    EXPECT_EQ(MixErrors()[0], "Quarv couldn't rename the temporary file.");
    // SetUp had written kOldOutput at this name, so its absence shows the old output was removed
    // before the rename was tried, and the failed rename created nothing in its place.
    EXPECT_FALSE(FileExists(out));
}
}  // namespace
