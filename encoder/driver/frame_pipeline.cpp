/*
 * Compresses one queued frame in a single allocation. PlanFrame lists the coded planes in coding
 * order and sizes the memory. CompressFramePlanes splits that memory into 8x8 records laid end to
 * end and a scratch buffer whose start holds the 16x16 area records. RunStages estimates costs,
 * analyses every plane at full and scaled resolution, allocates bandwidth and merges once across
 * all planes, then encodes plane by plane. Each plane reads its reference from
 * recon[kind][reconIndex] and writes the new reconstruction to the other slot; only a finished
 * frame flips reconIndex.
 */
#include "encoder/driver/frame_pipeline.h"

#include <cstdlib>

#include "encoder/driver/progress.h"
#include "encoder/platform/allocator.h"
#include "encoder/report/messages.h"
#include "encoder/report/report.h"
#include "encoder/video/analysis/allocate_bandwidth.h"
#include "encoder/video/analysis/analyze_plane.h"
#include "encoder/video/analysis/analyze_scaled_plane.h"
#include "encoder/video/analysis/merge_resolutions.h"
#include "encoder/video/analysis/speed_choices.h"
#include "encoder/video/bitstream/block_record.h"
#include "encoder/video/bitstream/plane_cost_model.h"
#include "encoder/video/bitstream/plane_encoder.h"

namespace {
constexpr uint32_t kMinScratch = 131072;
// Scratch bytes reserved per 16x16 area of the luma size and per area of the chroma size.
constexpr uint32_t kAreaRecordScratch = 768;
// Luma-sized planes (Y, alpha) and chroma planes (Cr, Cb) come in pairs, so
// two area records per area of one luma and one chroma plane must fit.
static_assert(2 * sizeof(BlockRecord) <= kAreaRecordScratch, "area records outgrow the scratch buffer");

// One coded plane: kind indexes the instance's per-kind inputs, reconstructions, cost models and
// outputs; records and areas stay null until CompressFramePlanes points them into the allocation.
struct PlaneJob {
    int kind;
    uint32_t width, height;
    BlockRecord *records;
    BlockRecord *areas;  // in the scratch buffer until the planes are encoded
};

// The coded planes in coding order, with their 8x8 records laid out one
// after the other.
struct FramePlan {
    PlaneJob jobs[PLANE_KINDS];
    int count;
    // records8 is room for the 8x8 records of two luma-sized and two chroma planes, whichever are
    // coded; nY16 and nC16 count the 16x16 areas of one luma and one chroma plane.
    uint32_t records8;
    uint32_t nY16, nC16;
    uint64_t scratchBytes;
};

// Scratch is the largest of four floors: area-record room, twice the luma samples, twice the
// budget and kMinScratch. For 640x480 with 320x240 chroma, nY16 = 40*30 = 1200 and nC16 = 20*15 =
// 300, so the area room is 1500*768 = 1152000 bytes, above the 614400 for twice the luma; only a
// budget above 576000 bytes raises it. records8 is 2*(4800+1200) = 12000.
FramePlan PlanFrame(const EncoderInstance *e, uint32_t budgetBytes) {
    const PlaneGeometry &g = e->geometry;
    bool gray = e->status.formatFlags & FLAG_GRAYSCALE, alpha = e->status.formatFlags & FLAG_ALPHA;
    FramePlan plan{};
    auto add = [&](int kind, uint32_t w, uint32_t h) {
        plan.jobs[plan.count++] = PlaneJob{kind, w, h, nullptr, nullptr};
    };
    add(PLANE_Y, g.lumaWidth, g.lumaHeight);
    if (!gray) {
        add(PLANE_CR, g.chromaWidth, g.chromaHeight);
        add(PLANE_CB, g.chromaWidth, g.chromaHeight);
    }
    if (alpha) add(PLANE_ALPHA, g.lumaWidth, g.lumaHeight);
    // Dimensions are widened to 64 bits before multiplying, so the counts cannot wrap.
    uint64_t nY8 = uint64_t{g.lumaWidth} * g.lumaHeight / 64, nC8 = uint64_t{g.chromaWidth} * g.chromaHeight / 64;
    uint64_t nY16 = uint64_t{g.lumaWidth / 16} * (g.lumaHeight / 16);
    uint64_t nC16 = uint64_t{g.chromaWidth / 16} * (g.chromaHeight / 16);
    plan.records8 = static_cast<uint32_t>(2 * (nY8 + nC8));
    plan.nY16 = static_cast<uint32_t>(nY16);
    plan.nC16 = static_cast<uint32_t>(nC16);
    uint64_t scratch = (nY16 + nC16) * kAreaRecordScratch;
    uint64_t lumaTwice = uint64_t{g.lumaWidth} * g.lumaHeight * 2;
    if (scratch < lumaTwice) scratch = lumaTwice;
    if (scratch < 2 * uint64_t{budgetBytes}) scratch = 2 * uint64_t{budgetBytes};
    if (scratch < kMinScratch) scratch = kMinScratch;
    plan.scratchBytes = scratch;
    return plan;
}

// Sends a stage text; false when the caller has asked to abort.
bool ReportStage(EncoderInstance *e, const char *text) { return ReportProgress(e, -1, text); }

const char *AnalyseText(int kind) {
    static const char *const texts[] = {"Compressing Y plane", "Compressing Cr plane", "Compressing Cb plane",
                                        "Compressing alpha plane"};
    return texts[kind];
}

// Cb shares the Cr text: both chroma high-planes run under one stage.
const char *ScaledAnalyseText(int kind) {
    static const char *const texts[] = {"Compressing Y high-plane", "Compressing Cr high-plane", nullptr,
                                        "Compressing alpha high-plane"};
    return texts[kind];
}

const char *EncodeText(int kind) {
    static const char *const texts[] = {"Encoding Y plane", "Encoding Cr plane", "Encoding Cb plane",
                                        "Encoding alpha plane"};
    return texts[kind];
}

// Each stage runs over all planes before the next begins. Returns false, with sizes partly filled,
// on an abort or a plane that does not fit.
bool RunStages(EncoderInstance *e, uint32_t slot, uint32_t budgetBytes, FramePlan &plan, uint8_t *scratch,
               uint32_t sizes[PLANE_KINDS]) {
    const PlaneSet &input = e->queue[slot];
    bool key = e->queueKey[slot] != 0;
    uint32_t reference = e->reconIndex;
    const SpeedChoices &choices = SpeedChoicesOf(e->speedLevel);
    for (int j = 0; j < plan.count; ++j) {
        const PlaneJob &p = plan.jobs[j];
        // Runs for every plane before the first stage report, so each cost model is filled before
        // the analysis reads it.
        EstimateColorCost(input.planes[p.kind], &e->costModels[p.kind], key ? nullptr : e->recon[p.kind][reference],
                          p.width, p.height);
    }
    for (int j = 0; j < plan.count; ++j) {
        const PlaneJob &p = plan.jobs[j];
        if (!ReportStage(e, AnalyseText(p.kind))) return false;
        AnalyzePlane(p.records, input.planes[p.kind], e->recon[p.kind][reference], static_cast<int>(p.width),
                     static_cast<int>(p.height), key, e->costModels[p.kind], choices);
    }
    for (int j = 0; j < plan.count; ++j) {
        const PlaneJob &p = plan.jobs[j];
        if (ScaledAnalyseText(p.kind) && !ReportStage(e, ScaledAnalyseText(p.kind))) return false;
        AnalyzeScaledPlane(p.areas, input.planes[p.kind], e->recon[p.kind][reference], static_cast<int>(p.width),
                           static_cast<int>(p.height), key, e->costModels[p.kind], choices);
    }
    if (!ReportStage(e, "Allocating bandwidth")) return false;
    uint32_t coded = 0;
    // Sums the 8x8 blocks of the coded planes only: 4800 + 1200 + 1200 = 7200 for 640x480 colour
    // without alpha. AllocateBandwidth starts at the first plane's records and relies on every
    // plane's records lying end to end.
    for (int j = 0; j < plan.count; ++j) coded += plan.jobs[j].width * plan.jobs[j].height / 64;
    AllocateBandwidth(plan.jobs[0].records, coded, budgetBytes);
    if (!ReportStage(e, "Merging multi-resolution planes")) return false;
    const PlaneGeometry &g = e->geometry;
    // The merge reads the area records from the start of scratch, so it must finish before
    // EncodePlane is handed that same buffer as working space.
    MergeResolutions(plan.jobs[0].records, plan.jobs[0].areas, g.lumaWidth, g.lumaHeight, g.chromaWidth, g.chromaHeight,
                     plan.nY16, plan.nC16, e->status.formatFlags, budgetBytes);
    for (int j = 0; j < plan.count; ++j) {
        const PlaneJob &p = plan.jobs[j];
        if (!ReportStage(e, EncodeText(p.kind))) return false;
        // The new reconstruction goes into slot reference ^ 1. On failure the caller leaves
        // reconIndex as it was, so a partial reconstruction never becomes a reference.
        size_t bytes = EncodePlane(e->output[p.kind], e->outputCapacity[p.kind], scratch, plan.scratchBytes, p.records,
                                   e->recon[p.kind][reference], static_cast<int>(p.width), static_cast<int>(p.height),
                                   &e->costModels[p.kind], input.planes[p.kind], e->recon[p.kind][reference ^ 1]);
        if (bytes == 0) return false;  // the plane did not fit its buffers
        sizes[p.kind] = static_cast<uint32_t>(bytes);
    }
    return true;
}
}  // namespace

// The planes are compared as width*height packed samples, with no stride.
uint32_t PlaneSad(const uint8_t *a, const uint8_t *b, uint32_t width, uint32_t height) {
    uint32_t sum = 0;
    for (uint32_t i = 0, n = width * height; i < n; ++i) sum += static_cast<uint32_t>(std::abs(a[i] - b[i]));
    return sum;
}

int CompressFramePlanes(EncoderInstance *e, uint32_t slot, uint32_t budgetBytes, uint32_t sizes[PLANE_KINDS],
                        uint32_t sads[PLANE_KINDS]) {
    FramePlan plan = PlanFrame(e, budgetBytes);
    // Records are rounded up to a multiple of 32 bytes, so scratch begins 32-byte aligned within
    // the block: 100 bytes of records take 128.
    uint64_t recordBytes = (uint64_t{plan.records8} * sizeof(BlockRecord) + 31) & ~uint64_t{31};
    uint64_t total = recordBytes + plan.scratchBytes;
    // AlignedAlloc takes a 32-bit size, so totals at or above 0xFFFFFF00 are refused. They fail
    // the same way as a null allocation.
    auto *memory = total < 0xFFFFFF00u ? static_cast<uint8_t *>(AlignedAlloc(static_cast<uint32_t>(total))) : nullptr;
    if (!memory) {
        ReportError(e->progress, nullptr, msg::kOutOfMemory);  // the frame fails with its reason
        return 0;
    }
    auto *records = reinterpret_cast<BlockRecord *>(memory);
    uint8_t *scratch = memory + recordBytes;
    // The area records sit at the start of the scratch buffer, which the
    // plane encoder takes over once the merge has read them.
    auto *areas = reinterpret_cast<BlockRecord *>(scratch);
    // Planes are laid out in coding order. Each plane's records follow the previous plane's w*h/64
    // records, and its areas follow the previous plane's (w/16)*(h/16) areas.
    for (int j = 0, offset = 0, areaOffset = 0; j < plan.count; ++j) {
        PlaneJob &p = plan.jobs[j];
        p.records = records + offset;
        p.areas = areas + areaOffset;
        offset += static_cast<int>(p.width * p.height / 64);
        areaOffset += static_cast<int>((p.width / 16) * (p.height / 16));
    }
    // Cleared for all four kinds, so planes that are not coded report 0.
    for (int kind = 0; kind < PLANE_KINDS; ++kind) sizes[kind] = sads[kind] = 0;
    if (!RunStages(e, slot, budgetBytes, plan, scratch, sizes)) {
        AlignedFree(memory);
        return 0;
    }
    // The flip makes the new reconstruction current, so sads compare it with the input frame.
    e->reconIndex ^= 1;
    for (int j = 0; j < plan.count; ++j) {
        const PlaneJob &p = plan.jobs[j];
        sads[p.kind] = PlaneSad(e->recon[p.kind][e->reconIndex], e->queue[slot].planes[p.kind], p.width, p.height);
        // Colour correction is carried forward only after a successful frame.
        CarryColorCorrection(&e->costModels[p.kind]);
    }
    AlignedFree(memory);
    return 1;
}
