/*
 * Decides for every slot of a mix whether an input track is kept, replaced or removed, or whether
 * a new track is added. It also sizes and delivers leading silence for new audio. PlanMixTracks
 * fills roles and descriptorOf, LeadingSilenceBytes computes the silence, and WrapMixSource
 * installs SilenceThenSource with the track state as its user data.
 */
#include "encoder/mix/mix_tracks.h"

#include <cstring>

namespace {
// The largest multiple of 4 in 32 bits, so a capped value is still whole 4-byte sample pairs.
constexpr uint32_t kLargestSilence = 0xFFFFFFFCu;

uint32_t QUARV_CALL SilenceThenSource(void *status, void *userData, void *buffer, uint32_t bytes) {
    auto *s = static_cast<AudioTrackState *>(userData);
    // Silence is consumed across calls; e.g. 10 bytes left and a 4-byte request give 4 zeros and
    // leave 6.
    uint32_t silence = s->leadingSilence < bytes ? s->leadingSilence : bytes;
    std::memset(buffer, 0, silence);
    s->leadingSilence -= silence;
    uint32_t rest = bytes - silence;
    // With no caller source, only the silence is returned, even when that is fewer bytes than
    // asked.
    if (rest == 0 || !s->callerSource) return silence;
    uint32_t got = s->callerSource(status, s->sourceUserData, static_cast<uint8_t *>(buffer) + silence, rest);
    // The source's count is clamped to rest, so an overreporting source cannot push the total past
    // bytes.
    return silence + (got < rest ? got : rest);
}

// Skipping used descriptors lets each descriptor match at most one input track, the first unused
// one with the id.
int32_t FindDescriptor(uint32_t id, const AudioTrackDesc *descriptors, uint32_t count, const uint8_t *used) {
    for (uint32_t d = 0; d < count; ++d)
        if (!used[d] && descriptors[d].trackId == id) return static_cast<int32_t>(d);
    return -1;
}
}  // namespace

MixTrackPlan PlanMixTracks(const TrackEntry *inputTracks, uint32_t inputCount, const AudioTrackDesc *descriptors,
                           uint32_t descriptorCount, MixTrackRole *roles, uint32_t *descriptorOf, uint8_t *used) {
    MixTrackPlan plan{inputCount, 0, -1};
    std::memset(used, 0, descriptorCount);
    for (uint32_t t = 0; t < inputCount; ++t) {
        int32_t d = FindDescriptor(inputTracks[t].trackId, descriptors, descriptorCount, used);
        roles[t] = MIX_TRACK_KEEP;
        descriptorOf[t] = 0;
        if (d < 0) continue;
        used[d] = 1;
        descriptorOf[t] = static_cast<uint32_t>(d);
        roles[t] = descriptors[d].source ? MIX_TRACK_REPLACE : MIX_TRACK_REMOVE;
        if (plan.firstChanged < 0) plan.firstChanged = static_cast<int32_t>(t);
    }
    // Unmatched descriptors without a source are ignored, since there is nothing of theirs to
    // remove.
    for (uint32_t d = 0; d < descriptorCount; ++d) {
        if (used[d] || !descriptors[d].source) continue;
        used[d] = 1;
        // plan.slots starts at inputCount, so new tracks follow the input's slots in descriptor
        // order.
        roles[plan.slots] = MIX_TRACK_NEW;
        descriptorOf[plan.slots] = d;
        if (plan.firstChanged < 0) plan.firstChanged = static_cast<int32_t>(plan.slots);
        ++plan.slots;
    }
    for (uint32_t i = 0; i < plan.slots; ++i) plan.outputCount += roles[i] != MIX_TRACK_REMOVE;
    return plan;
}

uint32_t LeadingSilenceBytes(int32_t audioStart, uint32_t bytesPerSecond, uint32_t rateNum, uint32_t rateDen) {
    uint64_t bytes = 0;
    if (audioStart < 0) {
        // Negating through 64 bits keeps INT32_MIN from overflowing.
        uint64_t ms = uint64_t{0} - static_cast<uint64_t>(int64_t{audioStart});
        bytes = ms * bytesPerSecond / 1000;
    } else if (audioStart > 0 && rateNum != 0) {
        // frames * bytesPerSecond * rateDen / rateNum, split so that no
        // product leaves 64 bits.
        uint64_t pcm = uint64_t(static_cast<uint32_t>(audioStart) - 1) * bytesPerSecond;
        // Dividing by rateNum first keeps both products within 64 bits; e.g. audioStart 3, 176400
        // bytes per second at 30/1 gives pcm 352800, whole 11760, rest 0, so 11760 bytes.
        uint64_t whole = pcm / rateNum, rest = pcm % rateNum;
        bytes = whole > kLargestSilence ? kLargestSilence : whole * rateDen + rest * rateDen / rateNum;
    }
    if (bytes > kLargestSilence) bytes = kLargestSilence;
    return static_cast<uint32_t>(bytes) & ~3u;
}

void WrapMixSource(AudioTrackState *s, const AudioTrackDesc &desc, uint32_t leadingSilence) {
    s->callerSource = desc.source;
    s->sourceUserData = desc.userData;
    // The state's source and userData now point at the wrapper, which calls the caller's source
    // saved above.
    s->source = SilenceThenSource;
    s->userData = s;
    s->leadingSilence = leadingSilence;
}
