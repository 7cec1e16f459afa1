// Every write and every allocation of an encode (audio, checkpoints, close)
// and of a mix fails in turn. Each failure must be reported, must leave the
// old output byte for byte and no temporary file; where a failure is harmless
// (a stream that lost its buffer writes unbuffered) the output must be the
// very file of an undisturbed run. Leaks show in the sanitizer build.
#include <gtest/gtest.h>

#include "encoder/platform/platform.h"
#include "reliability_support.h"

namespace {
struct FaultKind {
    const char *what;
    OsFaultPlan (*plan)(uint32_t n);
};

const FaultKind kWriteFaults[] = {
    {"write transfers nothing", [](uint32_t n) { return OsFaultPlan{n, 0, 0, 0}; }},
    {"write falls short", [](uint32_t n) { return OsFaultPlan{n, 5, 0, 0}; }},
};

struct FaultRun : ::testing::Test {
    TempDir dir;
    std::string input = dir.File("input.qvx");
    std::string output = dir.File("clip.qvx");
    int32_t threadsBefore = 0;
    void SetUp() override {
        // Worker threads would make the order of allocations vary.
        threadsBefore = QuarvMakeSetMaxCPUs(1);
        OsSetFaultPlan(OsFaultPlan{});
        SentMessages().clear();
    }
    void TearDown() override {
        OsSetFaultPlan(OsFaultPlan{});
        QuarvMakeSetMaxCPUs(threadsBefore);
    }
};

// The undisturbed run: its bytes, and how many writes and allocations it makes.
struct Reference {
    std::vector<uint8_t> bytes;
    uint32_t writes, allocations;
};

template <typename Run>
Reference Undisturbed(const std::string &output, Run run) {
    OsSetFaultPlan(OsFaultPlan{});
    EXPECT_GT(run(), 0u);
    Reference r{ReadWholeFile(output), OsWriteCalls(), OsAllocCalls()};
    EXPECT_TRUE(SentMessages().empty());
    EXPECT_GT(r.writes, 2u);
    EXPECT_GT(r.allocations, 2u);
    return r;
}

bool IsOneOf(const std::string &text, std::initializer_list<const char *> prefixes) {
    for (const char *p : prefixes)
        if (text.rfind(p, 0) == 0) return true;
    return false;
}

TEST_F(FaultRun, EveryFailingWriteOfAnEncodeDiscardsIt) {
    EncodeJob job;
    auto encode = [&] { return RunEncodeJob(output, job); };
    Reference ref = Undisturbed(output, encode);
    uint32_t injected = 0;
    for (const FaultKind &kind : kWriteFaults)
        for (uint32_t n = 1; n <= ref.writes; ++n) {
            SCOPED_TRACE(testing::Message() << kind.what << ", write " << n << " of " << ref.writes);
            WriteWholeFile(output, OldOutputBytes());
            SentMessages().clear();
            OsSetFaultPlan(kind.plan(n));
            EXPECT_EQ(encode(), 0u);
            OsSetFaultPlan(OsFaultPlan{});
            ExpectOldOutputKept(output);
            // A write that fails inside a frame fails the instance quietly; one
            // in a flush or the close is named.
            for (const SentMessage &m : SentMessages())
                EXPECT_TRUE(IsOneOf(m.text, {"Quarv couldn't write the whole output file"})) << m.text;
            ++injected;
        }
    RecordProperty("write_faults", static_cast<int>(injected));
    std::remove(output.c_str());
    EXPECT_GT(encode(), 0u);
    EXPECT_EQ(ReadWholeFile(output), ref.bytes);
}

TEST_F(FaultRun, EveryFailingAllocationOfAnEncodeIsReportedOrHarmless) {
    EncodeJob job;
    auto encode = [&] { return RunEncodeJob(output, job); };
    Reference ref = Undisturbed(output, encode);
    uint32_t failed = 0;
    for (uint32_t n = 1; n <= ref.allocations; ++n) {
        SCOPED_TRACE(testing::Message() << "allocation " << n << " of " << ref.allocations);
        WriteWholeFile(output, OldOutputBytes());
        SentMessages().clear();
        OsSetFaultPlan(OsFaultPlan{0, 0, n, 0});
        uint64_t size = encode();
        OsSetFaultPlan(OsFaultPlan{});
        if (size) {
            // A stream without its buffer writes the same bytes unbuffered; a
            // frame whose promotion queue cannot be had is coded with cheaper
            // choices: either way a whole file.
            uint32_t frames = 0;
            EXPECT_EQ(DecodeEverything(output, &frames), QVXD_OK);
            EXPECT_EQ(frames, job.clip.frames);
            EXPECT_EQ(ReadWholeFile(output).size(), size);
            EXPECT_TRUE(SentMessages().empty());
            EXPECT_FALSE(FileExists(output + ".tmp"));
            continue;
        }
        ++failed;
        ExpectOldOutputKept(output);
        // QuarvMake names its lack of memory (the stream itself is memory, so
        // the temporary file cannot be created either); a frame that cannot
        // get its working memory fails the instance, which the close discards.
        for (const SentMessage &m : SentMessages())
            EXPECT_TRUE(IsOneOf(m.text, {"Out of memory!", "Couldn't create temporary file."})) << m.text;
    }
    EXPECT_GT(failed, 0u);
    std::remove(output.c_str());
    EXPECT_GT(encode(), 0u);
    EXPECT_EQ(ReadWholeFile(output), ref.bytes);
}

TEST_F(FaultRun, EveryFailingWriteOfAMixDiscardsIt) {
    ASSERT_GT(RunEncodeJob(input, EncodeJob{}), 0u);
    auto mix = [&] { return RunMixJob(input, output); };
    Reference ref = Undisturbed(output, mix);
    std::vector<uint8_t> inputBytes = ReadWholeFile(input);
    for (const FaultKind &kind : kWriteFaults)
        for (uint32_t n = 1; n <= ref.writes; ++n) {
            SCOPED_TRACE(testing::Message() << kind.what << ", write " << n << " of " << ref.writes);
            WriteWholeFile(output, OldOutputBytes());
            SentMessages().clear();
            OsSetFaultPlan(kind.plan(n));
            EXPECT_EQ(mix(), 0u);
            OsSetFaultPlan(OsFaultPlan{});
            ExpectOldOutputKept(output);
            ASSERT_EQ(SentMessages().size(), 1u);
            EXPECT_TRUE(IsOneOf(SentMessages()[0].text, {"Quarv couldn't write the whole output file"}))
                << SentMessages()[0].text;
        }
    EXPECT_EQ(ReadWholeFile(input), inputBytes);
}

TEST_F(FaultRun, EveryFailingAllocationOfAMixIsReportedOrHarmless) {
    ASSERT_GT(RunEncodeJob(input, EncodeJob{}), 0u);
    auto mix = [&] { return RunMixJob(input, output); };
    Reference ref = Undisturbed(output, mix);
    for (uint32_t n = 1; n <= ref.allocations; ++n) {
        SCOPED_TRACE(testing::Message() << "allocation " << n << " of " << ref.allocations);
        WriteWholeFile(output, OldOutputBytes());
        SentMessages().clear();
        OsSetFaultPlan(OsFaultPlan{0, 0, n, 0});
        uint32_t size = mix();
        OsSetFaultPlan(OsFaultPlan{});
        if (size) {
            EXPECT_EQ(ReadWholeFile(output), ref.bytes);
            EXPECT_TRUE(SentMessages().empty());
            EXPECT_FALSE(FileExists(output + ".tmp"));
            continue;
        }
        ExpectOldOutputKept(output);
        ASSERT_EQ(SentMessages().size(), 1u);
        // The input's stream is the first thing a mix allocates.
        EXPECT_TRUE(IsOneOf(SentMessages()[0].text, {"Out of memory!", "Couldn't open input Quarv file.",
                                                      "Couldn't create temporary file."}))
            << SentMessages()[0].text;
    }
}

// The mixed file is a whole file: our decoder reads every frame and packet.
TEST_F(FaultRun, UndisturbedOutputsDecodeCompletely) {
    EncodeJob job;
    ASSERT_GT(RunEncodeJob(input, job), 0u);
    ASSERT_GT(RunMixJob(input, output), 0u);
    for (const std::string &name : {input, output}) {
        uint32_t frames = 0;
        EXPECT_EQ(DecodeEverything(name, &frames), QVXD_OK) << name;
        EXPECT_EQ(frames, job.clip.frames) << name;
    }
}
}  // namespace
