// QuarvMix: rewrites a Quarv file with a different set of audio tracks. The
// video and every untouched audio block are copied byte for byte; new and
// replaced tracks are encoded as during compression. The output grows under
// a temporary name with a zero magic, so that an unfinished file is never
// taken for a valid one, and replaces the output name only when complete.
#include <cstdio>
#include <cstring>

#include "encoder/audio/audio_packet.h"
#include "encoder/mix/mix_input.h"
#include "encoder/mix/mix_output.h"
#include "encoder/mix/mix_tracks.h"
#include "encoder/platform/allocator.h"
#include "encoder/platform/platform.h"
#include "encoder/platform/thread_limit.h"
#include "encoder/report/messages.h"
#include "encoder/report/report.h"

namespace {
constexpr uint32_t kMixStreamBuffer = 0x40000;  // 256 KB for the input and for the output
// Damaged headers can declare huge tables; what one allocation may take.
constexpr uint64_t kMaxWorkBytes = 0x7FFFFFFF;
constexpr uint64_t kLargestIndexedOffset = 0xFFFFFFFF;

// Everything of one mix that grows with the input, carved from one block.
struct MixWork {
    uint8_t *record;  // the longest input record
    TrackEntry *inputTracks;
    uint32_t *inputIndex;   // capacity + 1, of which frameCount + 1 are read
    uint32_t *outputIndex;  // capacity + 1, zero where no frame is written
    AudioTrackState *tracks;
    MixTrackRole *roles;
    uint32_t *descriptorOf;
    uint8_t *descriptorUsed;
    uint32_t *blockStart;  // trackCount + 1 offsets inside the current record
};

struct MixJob {
    MixStatus status;  // first, its address is what callbacks receive
    ProgressCallback progress;
    MixNames names;
    MixInput in;
    FileStream *output;
    MixWork *work;
    MixTrackPlan plan;
    const AudioTrackDesc *descriptors;
    uint32_t descriptorCount;
    int32_t audioStart;
    uint32_t largestOutput;
    bool cancelled;
};

// Descriptors that would add audio must be encodable; removals only need an id.
bool DescriptorsAreUsable(const AudioTrackDesc *descriptors, uint32_t count) {
    if (!descriptors) return false;
    for (uint32_t d = 0; d < count; ++d)
        if (descriptors[d].source && !TrackIsEncodable(descriptors[d])) return false;
    return true;
}

const char *FaultText(MixInputFault fault) {
    switch (fault) {
    case MIX_INPUT_OK: return nullptr;
    case MIX_INPUT_NOT_QUARV: return msg::kMixNotQuarv;
    case MIX_INPUT_OFFSET_PAST_END: return msg::kMixNothingAtOffset;
    case MIX_INPUT_TRUNCATED: return msg::kMixTruncated;
    case MIX_INPUT_BAD_HEADER: return msg::kMixBadHeader;
    case MIX_INPUT_BAD_INDEX: return msg::kMixBadIndex;
    case MIX_INPUT_RECORD_TOO_LARGE: return msg::kMixRecordTooLarge;
    case MIX_INPUT_BAD_AUDIO_BLOCK: return msg::kMixBadAudioBlock;
    case MIX_INPUT_BAD_RECORD: return msg::kMixBadRecord;
    case MIX_INPUT_BAD_LAYOUT: return msg::kMixBadIndexEntry;  // LayoutText words each finding
    }
    return msg::kMixNotQuarv;
}

const char *LayoutText(ContainerFindingKind kind) {
    switch (kind) {
    case FINDING_EMPTY_PICTURE: return msg::kMixEmptyPicture;
    case FINDING_ZERO_RATE: return msg::kMixBadRate;
    case FINDING_VIDEO_FLAGS: return msg::kMixBadVideoFlags;
    case FINDING_TRACK_FLAGS: return msg::kMixBadTrackFlags;
    case FINDING_TRACK_NO_CODER: return msg::kMixTrackWithoutCoder;
    case FINDING_END_KEY: return msg::kMixKeyOnIndexEnd;
    case FINDING_SIZE_FIELD:  // written afresh by the mix: never refused
    case FINDING_LARGEST_FRAME:
    case FINDING_RECORDS_END:
    case FINDING_UNREDUCED_RATE:
    case FINDING_INDEX_ENTRY: break;
    }
    return msg::kMixBadIndexEntry;
}

void ReportLayoutFault(MixJob *job, const ContainerFinding &finding) {
    char offset[24];
    snprintf(offset, sizeof offset, "%llu", static_cast<unsigned long long>(finding.offset));
    ReportError(job->progress, &job->status, LayoutText(finding.kind), offset);
}

void ReportFault(MixJob *job, MixInputFault fault, uint32_t frame) {
    char number[16];
    snprintf(number, sizeof number, "%u", frame);
    ReportError(job->progress, &job->status, FaultText(fault), number);
}

bool Reserve(void *slot, uint64_t bytes) {
    return bytes <= kMaxWorkBytes && ReserveBuffer(static_cast<void **>(slot), static_cast<uint32_t>(bytes));
}

// The header and the index scan have bounded every size by the input file,
// but a file of many gigabytes could still ask for more than one block holds.
MixWork *AllocateMixWork(const MixInput &in, uint32_t descriptorCount) {
    const ContainerHeader &h = in.header;
    uint64_t tracks = h.trackCount, slots = tracks + descriptorCount, indexWords = uint64_t{h.capacity} + 1;
    MixWork image{};
    bool ok = Reserve(&image.record, in.largestRecord) && Reserve(&image.inputTracks, sizeof(TrackEntry) * tracks) &&
              Reserve(&image.inputIndex, 4 * indexWords) && Reserve(&image.outputIndex, 4 * indexWords) &&
              Reserve(&image.tracks, slots * sizeof(AudioTrackState)) &&
              Reserve(&image.roles, slots * sizeof(MixTrackRole)) && Reserve(&image.descriptorOf, 4 * slots) &&
              Reserve(&image.descriptorUsed, descriptorCount) && Reserve(&image.blockStart, 4 * (tracks + 1));
    if (!ok) {
        CancelReservations();
        return nullptr;
    }
    auto *work = static_cast<MixWork *>(AllocateWithReserved(sizeof(MixWork)));
    if (!work) return nullptr;
    *work = image;
    memset(work->outputIndex, 0, 4 * indexWords);
    memset(work->tracks, 0, slots * sizeof(AudioTrackState));
    return work;
}

void FillStatus(MixJob *job, uint64_t inputFileBytes) {
    const ContainerHeader &h = job->in.header;
    job->status.inputSize = static_cast<uint32_t>(inputFileBytes);
    job->status.width = h.width;
    job->status.height = h.height;
    job->status.frameCount = h.frameCount;
    job->status.rateNum = h.rateNum;
    job->status.rateDen = h.rateDen;
}

// Kept and removed tracks carry the input's table words; the others get a
// fresh coder fed through the silence wrapper.
bool PrepareTracks(MixJob *job) {
    MixWork *w = job->work;
    const ContainerHeader &h = job->in.header;
    job->plan = PlanMixTracks(w->inputTracks, h.trackCount, job->descriptors, job->descriptorCount, w->roles,
                              w->descriptorOf, w->descriptorUsed);
    if (job->plan.firstChanged >= 0) job->status.changedTrack = &w->tracks[job->plan.firstChanged];
    for (uint32_t i = 0; i < job->plan.slots; ++i) {
        AudioTrackState *s = &w->tracks[i];
        if (w->roles[i] == MIX_TRACK_KEEP) {
            s->trackId = w->inputTracks[i].trackId;
            s->rateAndFlags = w->inputTracks[i].rateAndFlags;
            s->maxPacketPcmBytes = w->inputTracks[i].maxPacketPcmBytes;
        }
        if (w->roles[i] != MIX_TRACK_REPLACE && w->roles[i] != MIX_TRACK_NEW) continue;
        const AudioTrackDesc &desc = job->descriptors[w->descriptorOf[i]];
        if (!InitAudioTrack(desc, s, h.frameCount, h.rateNum, h.rateDen)) return false;
        WrapMixSource(s, desc, LeadingSilenceBytes(job->audioStart, s->bytesPerSecond, h.rateNum, h.rateDen));
    }
    return true;
}

void FreeTracks(MixJob *job) {
    for (uint32_t i = 0; i < job->plan.slots; ++i) FreeAudioTrack(&job->work->tracks[i]);
}

void WriteHeaderAndTables(MixJob *job, const ContainerHeader &h, bool final) {
    MixWork *w = job->work;
    uint8_t bytes[kHeaderBytes];
    SerializeHeader(h, bytes);
    StreamSeek(job->output, 0);
    StreamWrite(job->output, bytes, kHeaderBytes);
    for (uint32_t array = 0; array < kTrackTableArrays; ++array)
        for (uint32_t i = 0; i < job->plan.slots; ++i) {
            if (w->roles[i] == MIX_TRACK_REMOVE) continue;
            StreamWriteWord(job->output, final ? TrackTableWord(TrackEntryOf(w->tracks[i]), array) : 0);
        }
    for (uint32_t f = 0; f <= h.capacity; ++f) StreamWriteWord(job->output, w->outputIndex[f]);
}

// Until the end the magic and the largest frame are 0.
void WriteProvisionalHeader(MixJob *job) {
    ContainerHeader h = job->in.header;
    memset(h.magic, 0, sizeof h.magic);
    h.largestFrame = 0;
    WriteHeaderAndTables(job, h, false);
}

void WriteFinalHeader(MixJob *job) {
    ContainerHeader h = job->in.header;
    h.sizeMinus8 = static_cast<uint32_t>(StreamSize(job->output) - 8);
    h.largestFrame = job->largestOutput;
    h.trackCount = job->plan.outputCount;
    WriteHeaderAndTables(job, h, true);
}

// Audio blocks in output track order: the input's tracks (copied, re-encoded
// or dropped), then the new tracks; then the video as it was.
void WriteRecord(MixJob *job, uint32_t frame, uint32_t length) {
    MixWork *w = job->work;
    const ContainerHeader &h = job->in.header;
    for (uint32_t i = 0; i < job->plan.slots; ++i) {
        if (w->roles[i] == MIX_TRACK_KEEP)
            StreamWrite(job->output, w->record + w->blockStart[i], w->blockStart[i + 1] - w->blockStart[i]);
        else if (w->roles[i] != MIX_TRACK_REMOVE)
            WriteAudioPacket(job->output, &w->tracks[i], frame, h.rateNum, h.rateDen, &job->status);
    }
    uint32_t video = w->blockStart[h.trackCount];
    StreamWrite(job->output, w->record + video, length - video);
}

bool MixFrame(MixJob *job, uint32_t frame) {
    MixWork *w = job->work;
    uint64_t position = StreamPosition(job->output);
    job->status.currentFrame = frame;
    job->status.outputPosition = static_cast<uint32_t>(position);
    if (Report(job->progress, MSG_PROGRESS, &job->status, "")) job->cancelled = true;

    uint64_t offset = 0;
    uint32_t length = 0;
    MixInputFault fault = MixRecordSpan(job->in, w->inputIndex, frame, &offset, &length);
    if (fault == MIX_INPUT_OK) {
        StreamSeek(job->in.stream, offset);
        if (StreamRead(job->in.stream, w->record, length) != length) fault = MIX_INPUT_TRUNCATED;
    }
    if (fault == MIX_INPUT_OK) fault = FindAudioBlocks(w->record, length, job->in.header.trackCount, w->blockStart);
    if (fault == MIX_INPUT_OK) fault = CheckRecordPlanes(w->record, length, job->in.header);
    if (fault != MIX_INPUT_OK) {
        ReportFault(job, fault, frame);
        return false;
    }
    w->outputIndex[frame] = static_cast<uint32_t>(position) | (w->inputIndex[frame] & 1);
    WriteRecord(job, frame, length);
    uint64_t end = StreamPosition(job->output);
    if (end > kLargestIndexedOffset) {
        ReportError(job->progress, &job->status, msg::kMixTooLarge);
        return false;
    }
    w->outputIndex[frame + 1] = static_cast<uint32_t>(end) | (w->inputIndex[frame + 1] & 1);
    if (end - position > job->largestOutput) job->largestOutput = static_cast<uint32_t>(end - position);
    if (job->output->writeError) {
        ReportError(job->progress, &job->status, msg::kShortWrite, job->names.temp);
        return false;
    }
    return true;
}

// Opens the input and checks everything about it that can be checked before
// an output exists.
bool OpenInput(MixJob *job, const char *inputName, uint32_t startOffset, uint32_t rateNum, uint32_t rateDen) {
    FileStream *stream = OpenFileStream(kMixStreamBuffer, inputName);
    if (!stream) {
        ReportError(job->progress, &job->status, msg::kMixCannotOpenInput);
        return false;
    }
    MixInputFault fault = ReadMixInputHeader(stream, startOffset, &job->in);
    ContainerHeader &h = job->in.header;
    if (fault == MIX_INPUT_OK && rateNum && rateDen) {
        h.rateNum = rateNum;
        h.rateDen = rateDen;
    }
    if (fault == MIX_INPUT_OK) {
        FillStatus(job, StreamSize(stream));
        if (!h.rateNum || !h.rateDen) {
            ReportError(job->progress, &job->status, msg::kMixBadRate);
            CloseFileStream(stream);
            return false;
        }
        fault = ScanMixInputIndex(&job->in);
    }
    ContainerFinding finding;
    if (fault == MIX_INPUT_OK && (fault = CheckMixInputLayout(&job->in, &finding)) == MIX_INPUT_BAD_LAYOUT) {
        ReportLayoutFault(job, finding);
        CloseFileStream(stream);
        return false;
    }
    if (fault != MIX_INPUT_OK) {
        ReportError(job->progress, &job->status, FaultText(fault));
        CloseFileStream(stream);
        return false;
    }
    return true;
}

bool LoadInputTables(MixJob *job) {
    MixWork *w = job->work;
    if (ReadMixInputTables(job->in, w->inputTracks, w->inputIndex)) return true;
    ReportError(job->progress, &job->status, msg::kMixTruncated);
    return false;
}

// After a failure: nothing of the output survives, the old output stays.
void Abandon(MixJob *job) {
    FreeTracks(job);
    if (job->in.stream) CloseFileStream(job->in.stream);
    if (job->output) {
        CloseFileStream(job->output);
        OsDeleteFile(job->names.temp);
    }
    AlignedFree(job->work);
}

// Writes the final header, closes both files and puts the result in place.
// Returns the output size, or 0 when the result is not under the output name.
uint32_t Finish(MixJob *job) {
    CloseFileStream(job->in.stream);
    job->in.stream = nullptr;
    uint64_t size = StreamSize(job->output);
    if (!job->cancelled) WriteFinalHeader(job);
    FreeTracks(job);
    job->plan.slots = 0;
    bool complete = !job->output->writeError;
    complete = CloseFileStream(job->output) && complete;
    job->output = nullptr;
    AlignedFree(job->work);
    job->work = nullptr;
    if (job->cancelled) {
        OsDeleteFile(job->names.temp);
        return static_cast<uint32_t>(size);
    }
    // A short write anywhere means the file on disk is not the one described.
    if (!complete) {
        ReportError(job->progress, &job->status, msg::kShortWrite, job->names.temp);
        OsDeleteFile(job->names.temp);
        return 0;
    }
    if (PublishMixOutput(job->names, job->progress, &job->status) == MIX_RENAME_FAILED) return 0;
    return static_cast<uint32_t>(size);
}

const char *RefusalOf(const char *inputName, const char *outputName, uint32_t count, const AudioTrackDesc *descriptors,
                      MixNames *names) {
    if (!inputName) return msg::kMixCannotOpenInput;
    if (!FormMixNames(outputName, names)) return msg::kNameTooLong;
    if (!DescriptorsAreUsable(descriptors, count)) return msg::kBadAudioTrack;
    return nullptr;
}
}  // namespace

extern "C" QUARV_API uint32_t QUARV_CALL QuarvMix(const char *inputName, const char *outputName, uint32_t startOffset,
                                                  uint32_t rateNum, uint32_t rateDen, int32_t audioStart,
                                                  uint32_t trackCount, const AudioTrackDesc *tracks,
                                                  ProgressCallback progress) {
    if (trackCount == 0) return 0;
    InitThreadLimit();
    MixJob job;
    memset(&job, 0, sizeof job);
    job.progress = progress;
    job.descriptors = tracks;
    job.descriptorCount = trackCount;
    job.audioStart = audioStart;
    if (const char *refusal = RefusalOf(inputName, outputName, trackCount, tracks, &job.names)) {
        ReportError(progress, &job.status, refusal);
        return 0;
    }
    // Compared as files: "./in.qvx.tmp" or a link to the input is the input too.
    if (strcmp(job.names.temp, inputName) == 0 || OsSameFile(job.names.temp, inputName)) {
        ReportError(progress, &job.status, msg::kMixTempIsInput, job.names.output, inputName);
        return 0;
    }
    if (!OpenInput(&job, inputName, startOffset, rateNum, rateDen)) return 0;

    job.work = AllocateMixWork(job.in, trackCount);
    if (!job.work) ReportError(progress, nullptr, msg::kOutOfMemory);
    if (!job.work || !LoadInputTables(&job)) {
        Abandon(&job);
        return 0;
    }
    bool inUse = false;
    job.output = CreateFileStream(kMixStreamBuffer, job.names.temp, false, &inUse);
    if (!job.output) {
        if (inUse)
            ReportError(progress, &job.status, msg::kTempInUse, job.names.temp);
        else
            ReportError(progress, &job.status, msg::kMixCannotCreateTemp);
        Abandon(&job);
        return 0;
    }
    if (!PrepareTracks(&job)) {
        ReportError(progress, nullptr, msg::kOutOfMemory);
        Abandon(&job);
        return 0;
    }
    WriteProvisionalHeader(&job);
    for (uint32_t f = 0; f < job.in.header.frameCount && !job.cancelled; ++f) {
        if (!MixFrame(&job, f)) {
            Abandon(&job);
            return 0;
        }
    }
    return Finish(&job);
}
