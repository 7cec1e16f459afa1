// qvxinfo: what a Quarv file's header, track table and index say, the
// sizes of every audio track's packets, and the size of every frame record.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "quarvdec.h"
#include "tools/common/common_options.h"
#include "tools/common/exit_codes.h"
#include "tools/common/file_failure.h"
#include "tools/common/guarded_main.h"
#include "tools/common/help_or_version.h"
#include "tools/common/standard_input.h"
#include "tools/common/version_text.h"
#include "tools/ozmsiw/system_facts.h"
#include "tools/qvxinfo/check_command.h"

namespace {
void PrintHeader(const char *name, const QvxInfo &i) {
    printf("%s: Quarv revision %c\n", name, i.revision);
    printf("  picture      %u x %u, %u/%u frames per second (%.3f)\n", i.width, i.height, i.rateNum, i.rateDen,
           static_cast<double>(i.rateNum) / i.rateDen);
    printf("  planes       %s%s, scaling mode %u (flags 0x%08X)\n",
           (i.videoFlags & QVXD_FLAG_GRAYSCALE) ? "greyscale" : "colour",
           (i.videoFlags & QVXD_FLAG_ALPHA) ? " with alpha" : "", i.scalingMode, i.videoFlags);
    printf("  frames       %u of %u promised, %u present\n", i.frameCount, i.capacity, i.framesPresent);
    printf("  file         %llu bytes (header says %llu), frames start at %llu\n",
           static_cast<unsigned long long>(i.fileSize), static_cast<unsigned long long>(i.declaredSize),
           static_cast<unsigned long long>(i.frameDataOffset));
    printf("  largest      %u bytes\n", i.largestFrame);
}

// Per track, what its packets hold: coded bytes and the PCM they stand for.
struct TrackSizes {
    uint32_t packets = 0;  // frames that carry audio for the track
    uint64_t packetBytes = 0, pcmBytes = 0;
};

std::vector<TrackSizes> MeasureTracks(QvxDecoder *d, const QvxInfo &info) {
    std::vector<TrackSizes> sizes(info.trackCount);
    for (uint32_t f = 0; f < info.framesPresent; ++f) {
        for (uint32_t t = 0; t < info.trackCount; ++t) {
            QvxAudioPacket packet;
            if (QvxGetAudioPacket(d, f, t, &packet) != QVXD_OK) break;
            sizes[t].packets += packet.pcmBytes ? 1 : 0;
            sizes[t].packetBytes += packet.bytes;
            sizes[t].pcmBytes += packet.pcmBytes;
        }
    }
    return sizes;
}

void PrintTracks(QvxDecoder *d, const QvxInfo &info) {
    printf("  audio tracks %u\n", info.trackCount);
    std::vector<TrackSizes> sizes = MeasureTracks(d, info);
    for (uint32_t t = 0; t < info.trackCount; ++t) {
        QvxTrack track;
        if (QvxGetTrack(d, t, &track) != QVXD_OK) continue;
        uint32_t f = track.rateAndFlags;
        printf("    track %u: id %u, %u Hz, %s, %u-bit, %s coder, largest packet %u PCM bytes\n", t, track.trackId,
               track.sampleRate, track.channels == 2 ? "stereo" : "mono", track.bitsPerSample,
               (f & QVXD_AUDIO_RDFT)  ? "real-FFT"
               : (f & QVXD_AUDIO_DCT) ? "DCT"
                                      : "unknown",
               track.maxPacketPcmBytes);
        const TrackSizes &s = sizes[t];
        // The packets always hold 16-bit samples, whatever the track declares.
        double bytesPerSecond = track.sampleRate * track.channels * 2.0;
        double seconds = bytesPerSecond > 0 ? static_cast<double>(s.pcmBytes) / bytesPerSecond : 0;
        printf("             %u packets, %llu bytes coded for %llu PCM bytes (%.3f s), %.1f:1, %.0f bytes/s\n",
               s.packets, static_cast<unsigned long long>(s.packetBytes), static_cast<unsigned long long>(s.pcmBytes),
               seconds, s.packetBytes ? static_cast<double>(s.pcmBytes) / static_cast<double>(s.packetBytes) : 0.0,
               seconds > 0 ? static_cast<double>(s.packetBytes) / seconds : 0.0);
    }
}

// Returns the first damage status met, QVXD_OK when every record splits.
int PrintFrames(QvxDecoder *d, const QvxInfo &info, bool listEach) {
    uint64_t total = 0, video = 0;
    uint32_t keys = 0, largest = 0;
    int firstError = QVXD_OK;
    if (listEach) printf("  frame       offset    bytes    audio    video  key\n");
    for (uint32_t f = 0; f < info.frameCount; ++f) {
        QvxFrame frame;
        QvxFrameParts parts{};
        QvxGetFrame(d, f, &frame);
        int status = QvxGetFrameParts(d, f, &parts);
        if (status != QVXD_OK && firstError == QVXD_OK) firstError = status;
        keys += frame.key ? 1 : 0;
        if (frame.present) {
            total += frame.bytes;
            video += frame.bytes - parts.audioBytes;
            if (frame.bytes > largest) largest = frame.bytes;
        }
        if (listEach)
            printf("  %5u %12llu %8u %8u %8u  %s%s\n", f, static_cast<unsigned long long>(frame.offset), frame.bytes,
                   parts.audioBytes, frame.bytes - parts.audioBytes, frame.key ? "key" : "",
                   status != QVXD_OK ? QvxStatusText(status) : "");
    }
    printf("  key frames   %u:", keys);
    for (uint32_t f = 0; f < info.frameCount; ++f) {
        QvxFrame frame;
        if (QvxGetFrame(d, f, &frame) == QVXD_OK && frame.key) printf(" %u", f);
    }
    printf("\n");
    uint32_t present = info.framesPresent;
    double seconds = static_cast<double>(present) * info.rateDen / info.rateNum;
    if (present > 0) {
        printf("  data rate    %.0f bytes/s (video %.0f), average frame %.0f bytes, largest %u bytes\n",
               static_cast<double>(total) / seconds, static_cast<double>(video) / seconds,
               static_cast<double>(total) / present, largest);
    }
    return firstError;
}

const char kUsage[] =
    "usage: qvxinfo FILE.qvx [--summary]\n"
    "       qvxinfo --check FILE.qvx...\n"
    "       qvxinfo --system\n"
    "       qvxinfo --help | --version\n"
    "Prints the header, audio tracks, key frames, per-frame sizes (unless --summary) and data rate.\n"
    "--check reads each file strictly against the Quarv format and lists every inconsistency with\n"
    "its byte offset: errors (exit code 1) and warnings (an unreduced frame rate, which quarvmix\n"
    "may write). FILE.qvx may be -, standard input.\n"
    "Options:\n"
    "  --summary    leaves out the line per frame\n"
    "  --check      the strict check of every FILE.qvx named\n"
    "  --system     the machine as the toolkit sees it: version, folder, processors usable,\n"
    "               memory and the instruction set each kernel uses (what OzmSIw.EXE shows)\n"
    "  --version    the versions of qvxinfo and of its quarvdec library\n"
    "  --help, -h   this text (also /?)\n"
    "Exit status: 0 when the whole file was read (with --check: no file has an error), 1 when it\n"
    "could not be opened or is damaged (the description goes as far as the file can be read), 2 when\n"
    "the command line was refused.\n";

// "-" is standard input, read whole into memory (the decoder reads it there).
QvxDecoder *OpenInput(const char *name, std::vector<uint8_t> *memory, int *status) {
    if (strcmp(name, "-") != 0) return QvxOpenFile(name, status);
    if (!ReadAllOfStandardInput(memory)) {
        *status = QVXD_ERR_OPEN;
        return nullptr;
    }
    return QvxOpenMemory(memory->data(), memory->size(), status);
}

int ToolMain(int argc, char **argv) {
    CommandWords command;
    std::string problem;
    if (!SplitCommandWords(argc, argv, ToolOptionSet{false, false, {"--summary", "--check", "--system"}}, &command,
                           &problem)) {
        fprintf(stderr, "qvxinfo: %s\n", problem.c_str());
        return kExitUsage;
    }
    if (AnswerHelpOrVersion(command.common, kUsage, VersionText("qvxinfo", {{"quarvdec", QUARVDEC_VERSION}})))
        return kExitWritten;
    bool listEach = true, check = false, system = false;
    std::vector<std::string> names;
    for (const std::string &word : command.words) {
        if (word == "--summary")
            listEach = false;
        else if (word == "--check")
            check = true;
        else if (word == "--system")
            system = true;
        else
            names.push_back(word);
    }
    if (system && names.empty() && !check && listEach) {
        fputs(SystemText(ReadSystemFacts()).c_str(), stdout);
        return kExitWritten;
    }
    if (system || names.empty() || (!check && names.size() != 1)) {
        fputs(kUsage, stderr);
        return kExitUsage;
    }
    if (check) return RunStrictChecks(names);
    const char *name = names[0].c_str();
    int status = QVXD_OK;
    std::vector<uint8_t> memory;
    QvxDecoder *d = OpenInput(name, &memory, &status);
    if (!d) {
        fprintf(stderr, "qvxinfo: %s: %s\n", name, QvxStatusText(status));
        if (status == QVXD_ERR_OPEN && strcmp(name, "-") != 0)
            fprintf(stderr, "qvxinfo: %s\n", FileFailure("cannot open", name, ReasonCannotRead(name)).c_str());
        return kExitFailed;
    }
    QvxInfo info;
    QvxGetInfo(d, &info);
    PrintHeader(name, info);
    PrintTracks(d, info);
    status = PrintFrames(d, info, listEach);
    QvxClose(d);
    if (info.framesPresent < info.frameCount)
        fprintf(stderr, "qvxinfo: %s: %s\n", name, QvxStatusText(QVXD_ERR_TRUNCATED));
    else if (status != QVXD_OK)
        fprintf(stderr, "qvxinfo: %s: %s\n", name, QvxStatusText(status));
    return info.framesPresent < info.frameCount || status != QVXD_OK ? kExitFailed : kExitWritten;
}
}  // namespace

int main(int argc, char **argv) {
    return RunGuarded("qvxinfo", [&] { return ToolMain(argc, argv); });
}
