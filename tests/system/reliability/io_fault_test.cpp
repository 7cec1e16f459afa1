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
    {"write transfers nothing",
     [](uint32_t n) {
         return OsFaultPlan{n, 0, 0, 0};
     }},
    {"write falls short",
     [](uint32_t n) {
         return OsFaultPlan{n, 5, 0, 0};
     }},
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

// Every message sent must start with one of the texts.
void ExpectMessagesAmong(std::initializer_list<const char *> texts) {
    for (const SentMessage &m : SentMessages()) EXPECT_TRUE(IsOneOf(m.text, texts)) << m.text;
}

// Makes the run with the plan of each n in turn, over an old output. A run
// that fails must keep the old output and leave no temporary file; one that
// succeeds is handed to harmless. Returns the runs that failed.
template <typename Run, typename Harmless>
uint32_t FailEach(const std::string &output, const char *what, uint32_t calls, OsFaultPlan (*plan)(uint32_t), Run run,
                  Harmless harmless) {
    uint32_t failed = 0;
    for (uint32_t n = 1; n <= calls; ++n) {
        SCOPED_TRACE(testing::Message() << what << " " << n << " of " << calls);
        WriteWholeFile(output, OldOutputBytes());
        SentMessages().clear();
        OsSetFaultPlan(plan(n));
        uint64_t size = run();
        OsSetFaultPlan(OsFaultPlan{});
        if (size) {
            EXPECT_EQ(ReadWholeFile(output).size(), size);
            EXPECT_TRUE(SentMessages().empty());
            EXPECT_FALSE(FileExists(output + ".tmp"));
            harmless();
            continue;
        }
        ++failed;
        ExpectOldOutputKept(output);
    }
    return failed;
}

OsFaultPlan AllocationFault(uint32_t n) { return OsFaultPlan{0, 0, n, 0}; }

// No write can fail harmlessly.
void Unexpected() { ADD_FAILURE() << "succeeded although a write failed"; }

TEST_F(FaultRun, EveryFailingWriteOfAnEncodeDiscardsIt) {
    EncodeJob job;
    auto encode = [&] { return RunEncodeJob(output, job); };
    Reference ref = Undisturbed(output, encode);
    for (const FaultKind &kind : kWriteFaults) {
        SCOPED_TRACE(kind.what);
        // A write that fails inside a frame fails the instance quietly (the
        // close returns 0); one in a flush or the close is also named.
        auto run = [&] {
            uint64_t size = encode();
            ExpectMessagesAmong({"Quarv couldn't write the whole output file"});
            return size;
        };
        EXPECT_EQ(FailEach(output, "write", ref.writes, kind.plan, run, Unexpected), ref.writes);
    }
    RecordProperty("writes", static_cast<int>(ref.writes));
    std::remove(output.c_str());
    EXPECT_GT(encode(), 0u);
    EXPECT_EQ(ReadWholeFile(output), ref.bytes);
}

TEST_F(FaultRun, EveryFailingAllocationOfAnEncodeIsReportedOrHarmless) {
    EncodeJob job;
    auto encode = [&] { return RunEncodeJob(output, job); };
    Reference ref = Undisturbed(output, encode);
    // QuarvMake names its lack of memory (the stream itself is memory, so the
    // temporary file cannot be created either); a frame that cannot get its
    // working memory fails the instance, which the close discards.
    auto run = [&] {
        uint64_t size = encode();
        ExpectMessagesAmong({"Out of memory!", "Couldn't create temporary file."});
        return size;
    };
    // A stream without its buffer writes the same bytes unbuffered; a frame
    // whose promotion queue cannot be had is coded with cheaper choices:
    // either way a whole file.
    auto whole = [&] {
        uint32_t frames = 0;
        EXPECT_EQ(DecodeEverything(output, &frames), QVXD_OK);
        EXPECT_EQ(frames, job.clip.frames);
    };
    EXPECT_GT(FailEach(output, "allocation", ref.allocations, AllocationFault, run, whole), 0u);
    RecordProperty("allocations", static_cast<int>(ref.allocations));
    std::remove(output.c_str());
    EXPECT_GT(encode(), 0u);
    EXPECT_EQ(ReadWholeFile(output), ref.bytes);
}

TEST_F(FaultRun, EveryFailingWriteOfAMixDiscardsIt) {
    ASSERT_GT(RunEncodeJob(input, EncodeJob{}), 0u);
    std::vector<uint8_t> inputBytes = ReadWholeFile(input);
    Reference ref = Undisturbed(output, [&] { return RunMixJob(input, output); });
    auto run = [&] {
        uint32_t size = RunMixJob(input, output);
        EXPECT_EQ(SentMessages().size(), 1u);
        ExpectMessagesAmong({"Quarv couldn't write the whole output file"});
        return size;
    };
    for (const FaultKind &kind : kWriteFaults) {
        SCOPED_TRACE(kind.what);
        EXPECT_EQ(FailEach(output, "write", ref.writes, kind.plan, run, Unexpected), ref.writes);
    }
    RecordProperty("writes", static_cast<int>(ref.writes));
    EXPECT_EQ(ReadWholeFile(input), inputBytes);
}

TEST_F(FaultRun, EveryFailingAllocationOfAMixIsReportedOrHarmless) {
    ASSERT_GT(RunEncodeJob(input, EncodeJob{}), 0u);
    Reference ref = Undisturbed(output, [&] { return RunMixJob(input, output); });
    // The input's stream is the first thing a mix allocates.
    auto run = [&] {
        uint32_t size = RunMixJob(input, output);
        if (!size) {
            EXPECT_EQ(SentMessages().size(), 1u);
        }
        ExpectMessagesAmong({"Out of memory!", "Couldn't open input Quarv file.", "Couldn't create temporary file."});
        return size;
    };
    // Only stream buffers can be missed, and unbuffered streams write the same file.
    auto same = [&] { EXPECT_EQ(ReadWholeFile(output), ref.bytes); };
    EXPECT_GT(FailEach(output, "allocation", ref.allocations, AllocationFault, run, same), 0u);
    RecordProperty("allocations", static_cast<int>(ref.allocations));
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
