/*
 * Builds the text qvxinfo prints about an opened Quarv file, together with the list of frame sizes
 * the chart uses. DescribeQuarvFile reads the header info once. It then appends the header lines,
 * the track lines and the frame lines, in that order, to one string through AppendFormat. The
 * frame pass also fills FileDescription.frames and keeps the first damage status that any frame's
 * parts report, which the caller turns into the exit code.
 */
#include "tools/qvxinfo/file_description.h"

#include <cstdarg>
#include <cstdio>

namespace {
#if defined(__GNUC__)
// Lets GCC and Clang check the format string against the arguments.
__attribute__((format(printf, 2, 3)))
#endif
void AppendFormat(std::string *text, const char *format, ...) {
    va_list args;
    va_start(args, format);
    char buffer[512];
    // vsnprintf returns the full length it needed even when it truncates, so a result of 512 or
    // more means the text did not fit.
    int length = vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length < 0) return;
    if (static_cast<size_t>(length) < sizeof buffer) {
        text->append(buffer, static_cast<size_t>(length));
        return;
    }
    // The second pass needs its own va_start because the first pass used up the list. The one
    // extra byte holds the terminating NUL, which pop_back then drops.
    std::string longer(static_cast<size_t>(length) + 1, '\0');
    va_start(args, format);
    vsnprintf(&longer[0], longer.size(), format, args);
    va_end(args);
    longer.pop_back();
    *text += longer;
}

void DescribeHeader(const char *name, const QvxInfo &i, std::string *text) {
    AppendFormat(text, "%s: Quarv revision %c\n", name, i.revision);
    AppendFormat(text, "  picture      %u x %u, %u/%u frames per second (%.3f)\n", i.width, i.height, i.rateNum,
                 i.rateDen, static_cast<double>(i.rateNum) / i.rateDen);
    AppendFormat(text, "  planes       %s%s, scaling mode %u (flags 0x%08X)\n",
                 (i.videoFlags & QVXD_FLAG_GRAYSCALE) ? "greyscale" : "colour",
                 (i.videoFlags & QVXD_FLAG_ALPHA) ? " with alpha" : "", i.scalingMode, i.videoFlags);
    AppendFormat(text, "  frames       %u of %u promised, %u present\n", i.frameCount, i.capacity, i.framesPresent);
    AppendFormat(text, "  file         %llu bytes (header says %llu), frames start at %llu\n",
                 static_cast<unsigned long long>(i.fileSize), static_cast<unsigned long long>(i.declaredSize),
                 static_cast<unsigned long long>(i.frameDataOffset));
    AppendFormat(text, "  largest      %u bytes\n", i.largestFrame);
}

// Per track, what its packets hold: coded bytes and the PCM they stand for.
struct TrackSizes {
    uint32_t packets = 0;  // frames that carry audio for the track
    uint64_t packetBytes = 0, pcmBytes = 0;
};

std::vector<TrackSizes> MeasureTracks(QvxDecoder *d, const QvxInfo &info) {
    // One entry per track, all zero until packets are counted.
    std::vector<TrackSizes> sizes(info.trackCount);
    for (uint32_t f = 0; f < info.framesPresent; ++f) {
        for (uint32_t t = 0; t < info.trackCount; ++t) {
            QvxAudioPacket packet;
            // The first failed packet read skips the rest of this frame's tracks but not the later
            // frames.
            if (QvxGetAudioPacket(d, f, t, &packet) != QVXD_OK) break;
            // Only packets that announce PCM bytes count as packets, but the coded bytes of every
            // packet are summed.
            sizes[t].packets += packet.pcmBytes ? 1 : 0;
            sizes[t].packetBytes += packet.bytes;
            sizes[t].pcmBytes += packet.pcmBytes;
        }
    }
    return sizes;
}

void DescribeTracks(QvxDecoder *d, const QvxInfo &info, std::string *text) {
    AppendFormat(text, "  audio tracks %u\n", info.trackCount);
    std::vector<TrackSizes> sizes = MeasureTracks(d, info);
    for (uint32_t t = 0; t < info.trackCount; ++t) {
        QvxTrack track;
        if (QvxGetTrack(d, t, &track) != QVXD_OK) continue;
        uint32_t f = track.rateAndFlags;
        AppendFormat(text, "    track %u: id %u, %u Hz, %s, %u-bit, %s coder, largest packet %u PCM bytes\n", t,
                     track.trackId, track.sampleRate, track.channels == 2 ? "stereo" : "mono", track.bitsPerSample,
                     (f & QVXD_AUDIO_RDFT)  ? "real-FFT"
                     : (f & QVXD_AUDIO_DCT) ? "DCT"
                                            : "unknown",
                     track.maxPacketPcmBytes);
        const TrackSizes &s = sizes[t];
        // The packets always hold 16-bit samples, whatever the track declares.
        double bytesPerSecond = track.sampleRate * track.channels * 2.0;
        // Example: 44100 Hz stereo gives 176400 bytes per second, so 352800 PCM bytes last 2.000
        // s. A zero rate or channel count gives 0 s instead of a division by zero.
        double seconds = bytesPerSecond > 0 ? static_cast<double>(s.pcmBytes) / bytesPerSecond : 0;
        AppendFormat(
            text, "             %u packets, %llu bytes coded for %llu PCM bytes (%.3f s), %.1f:1, %.0f bytes/s\n",
            s.packets, static_cast<unsigned long long>(s.packetBytes), static_cast<unsigned long long>(s.pcmBytes),
            seconds, s.packetBytes ? static_cast<double>(s.pcmBytes) / static_cast<double>(s.packetBytes) : 0.0,
            seconds > 0 ? static_cast<double>(s.packetBytes) / seconds : 0.0);
    }
}

void DescribeFrames(QvxDecoder *d, bool listEach, FileDescription *out) {
    const QvxInfo &info = out->info;
    std::string *text = &out->text;
    uint64_t total = 0, video = 0;
    uint32_t keys = 0, largest = 0;
    if (listEach) AppendFormat(text, "  frame       offset    bytes    audio    video  key\n");
    // One entry for every frame the header promises, including frames the file lacks.
    out->frames.resize(info.frameCount);
    for (uint32_t f = 0; f < info.frameCount; ++f) {
        QvxFrame frame{};
        QvxFrameParts parts{};
        QvxGetFrame(d, f, &frame);
        int status = QvxGetFrameParts(d, f, &parts);
        // Only the first damage status is kept. Later ones still appear on their own frame's line
        // when each frame is listed.
        if (status != QVXD_OK && out->damage == QVXD_OK) out->damage = status;
        keys += frame.key ? 1 : 0;
        out->frames[f] = FrameRecordSize{frame.present ? frame.bytes : 0, frame.key != 0, frame.present != 0};
        if (frame.present) {
            total += frame.bytes;
            // The video share is the whole record minus its audio bytes.
            video += frame.bytes - parts.audioBytes;
            if (frame.bytes > largest) largest = frame.bytes;
        }
        if (listEach)
            AppendFormat(text, "  %5u %12llu %8u %8u %8u  %s%s\n", f, static_cast<unsigned long long>(frame.offset),
                         frame.bytes, parts.audioBytes, frame.bytes - parts.audioBytes, frame.key ? "key" : "",
                         status != QVXD_OK ? QvxStatusText(status) : "");
    }
    AppendFormat(text, "  key frames   %u:", keys);
    for (uint32_t f = 0; f < info.frameCount; ++f)
        if (out->frames[f].key) AppendFormat(text, " %u", f);
    AppendFormat(text, "\n");
    uint32_t present = info.framesPresent;
    // The duration is frames times rateDen over rateNum, so 300 frames at 30/1 last 10 s. The
    // rates below divide by it, which is why they are skipped when no frame is present.
    double seconds = static_cast<double>(present) * info.rateDen / info.rateNum;
    if (present > 0) {
        AppendFormat(text, "  data rate    %.0f bytes/s (video %.0f), average frame %.0f bytes, largest %u bytes\n",
                     static_cast<double>(total) / seconds, static_cast<double>(video) / seconds,
                     static_cast<double>(total) / present, largest);
    }
}
}  // namespace

FileDescription DescribeQuarvFile(QvxDecoder *decoder, const char *name, bool listEachFrame) {
    FileDescription out;
    QvxGetInfo(decoder, &out.info);
    DescribeHeader(name, out.info, &out.text);
    DescribeTracks(decoder, out.info, &out.text);
    // Runs last because it reads out->info, which QvxGetInfo filled first, and it adds the frame
    // list and damage status to the same description.
    DescribeFrames(decoder, listEachFrame, &out);
    return out;
}
