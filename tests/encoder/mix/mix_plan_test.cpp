// The mixer's small decisions: which input tracks stay, go or change and
// which descriptors add tracks; how long the leading silence is; where a
// record's audio blocks end.
#include <gtest/gtest.h>

#include <vector>

#include "encoder/mix/mix_input.h"
#include "encoder/mix/mix_tracks.h"
#include "support/opaque_qvx.h"

namespace {
uint32_t QUARV_CALL NoSound(void *, void *, void *, uint32_t) { return 0; }

struct Descriptor {
    uint32_t id;
    bool hasSource;
};

struct PlanCase {
    const char *name;
    std::vector<uint32_t> inputIds;
    std::vector<Descriptor> descriptors;
    std::vector<MixTrackRole> roles;     // per slot
    std::vector<uint32_t> descriptorOf;  // per slot, only where a descriptor decided
    uint32_t outputCount;
    int32_t firstChanged;
};

const PlanCase kPlanCases[] = {
    {"remove 1, add 3",
     {1, 2},
     {{1, false}, {3, true}},
     {MIX_TRACK_REMOVE, MIX_TRACK_KEEP, MIX_TRACK_NEW},
     {0, 0, 1},
     2,
     0},
    {"absent removal is ignored", {1, 2}, {{7, false}}, {MIX_TRACK_KEEP, MIX_TRACK_KEEP}, {0, 0}, 2, -1},
    {"replace the second", {1, 2}, {{2, true}}, {MIX_TRACK_KEEP, MIX_TRACK_REPLACE}, {0, 0}, 2, 1},
    {"new tracks in descriptor order", {}, {{9, true}, {4, true}}, {MIX_TRACK_NEW, MIX_TRACK_NEW}, {0, 1}, 2, 0},
    // Only the first descriptor of an id meets the input track; the second
    // one of the same id is left over and becomes a new track.
    {"repeated id", {5}, {{5, true}, {5, true}}, {MIX_TRACK_REPLACE, MIX_TRACK_NEW}, {0, 1}, 2, 0},
    {"first input track with a repeated id", {3, 3}, {{3, false}}, {MIX_TRACK_REMOVE, MIX_TRACK_KEEP}, {0, 0}, 1, 0},
    {"remove everything", {1, 2}, {{2, false}, {1, false}}, {MIX_TRACK_REMOVE, MIX_TRACK_REMOVE}, {1, 0}, 0, 0},
};

TEST(MixPlan, OutputTrackListFollowsInputThenDescriptors) {
    for (const PlanCase &c : kPlanCases) {
        SCOPED_TRACE(c.name);
        std::vector<AudioTrackDesc> descriptors;
        for (const Descriptor &d : c.descriptors)
            descriptors.push_back(AudioTrackDesc{d.id, 22050, 16, 1, 0, nullptr, d.hasSource ? NoSound : nullptr});
        size_t room = c.inputIds.size() + descriptors.size();
        std::vector<MixTrackRole> roles(room);
        std::vector<uint32_t> descriptorOf(room, 99);
        std::vector<uint8_t> used(descriptors.size());
        std::vector<TrackEntry> inputs;
        for (uint32_t id : c.inputIds) inputs.push_back(TrackEntry{0, 0, id});
        MixTrackPlan plan =
            PlanMixTracks(inputs.data(), static_cast<uint32_t>(inputs.size()), descriptors.data(),
                          static_cast<uint32_t>(descriptors.size()), roles.data(), descriptorOf.data(), used.data());
        ASSERT_EQ(plan.slots, c.roles.size());
        EXPECT_EQ(plan.outputCount, c.outputCount);
        EXPECT_EQ(plan.firstChanged, c.firstChanged);
        for (size_t i = 0; i < c.roles.size(); ++i) {
            EXPECT_EQ(roles[i], c.roles[i]) << i;
            if (c.roles[i] != MIX_TRACK_KEEP) {
                EXPECT_EQ(descriptorOf[i], c.descriptorOf[i]) << i;
            }
        }
    }
}

struct SilenceCase {
    int32_t audioStart;
    uint32_t bytesPerSecond, rateNum, rateDen;
    uint32_t bytes;
};

const SilenceCase kSilenceCases[] = {
    {0, 176400, 30, 1, 0},
    {1, 176400, 30, 1, 0},                            // frame 1 is the first: no silence
    {31, 176400, 30, 1, 176400},                      // thirty frames at 30 fps: one second
    {-500, 176400, 30, 1, 88200},                     // half a second
    {2, 44100, 30000, 1001, 1468},                    // 1471.47 rounded down to whole words
    {-1, 22050, 25, 1, 20},                           // 22.05 bytes down to a word
    {31, 176400, 0, 1, 0},                            // no rate: no frames to count
    {0x7FFFFFFF, 262140, 1, 0xFFFFFFFF, 0xFFFFFFFC},  // beyond 32 bits: held at the largest word count
    {INT32_MIN, 262140, 30, 1, 0xFFFFFFFC},
};

TEST(MixPlan, LeadingSilenceInFramesOrMilliseconds) {
    for (const SilenceCase &c : kSilenceCases) {
        EXPECT_EQ(LeadingSilenceBytes(c.audioStart, c.bytesPerSecond, c.rateNum, c.rateDen), c.bytes)
            << c.audioStart << " at " << c.rateNum << "/" << c.rateDen;
    }
}

struct BlockCase {
    const char *name;
    std::vector<uint32_t> words;  // the record
    uint32_t tracks;
    MixInputFault fault;
    std::vector<uint32_t> starts;
};

const BlockCase kBlockCases[] = {
    {"no tracks", {8, 1, 2}, 0, MIX_INPUT_OK, {0}},
    {"zero words", {0, 0, 8, 7}, 2, MIX_INPUT_OK, {0, 4, 8}},
    {"a packet and a zero word", {8, 100, 5, 0, 8, 9}, 2, MIX_INPUT_OK, {0, 12, 16}},
    {"audio filling the record", {4, 100}, 1, MIX_INPUT_OK, {0, 8}},
    {"length past the record", {12, 100, 5}, 1, MIX_INPUT_BAD_AUDIO_BLOCK, {}},
    {"length word missing", {0}, 2, MIX_INPUT_BAD_AUDIO_BLOCK, {}},
    {"length of odd bytes", {2, 100, 5}, 1, MIX_INPUT_BAD_AUDIO_BLOCK, {}},
    {"length that wraps", {0xFFFFFFFC, 1}, 1, MIX_INPUT_BAD_AUDIO_BLOCK, {}},
};

TEST(MixPlan, AudioBlocksMustFitTheirRecord) {
    for (const BlockCase &c : kBlockCases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> record(4 * c.words.size());
        for (size_t i = 0; i < c.words.size(); ++i) PutWordAt(record, 4 * i, c.words[i]);
        std::vector<uint32_t> starts(c.tracks + 1);
        ASSERT_EQ(FindAudioBlocks(record.data(), static_cast<uint32_t>(record.size()), c.tracks, starts.data()),
                  c.fault);
        if (c.fault == MIX_INPUT_OK) {
            EXPECT_EQ(starts, c.starts);
        }
    }
}
}  // namespace
