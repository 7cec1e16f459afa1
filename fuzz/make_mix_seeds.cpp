// Writes the seed inputs of mix_input_fuzz into the folder given as the
// argument: small synthetic containers of each revision and with 0 to 3
// tracks, an embedded one, and a file made by the encoder. Each seed is the
// three option bytes of the fuzz target followed by the file.
#include <cstdio>
#include <string>
#include <vector>

#include "quarvmake.h"
#include "support/opaque_qvx.h"
#include "support/temp_dir.h"

namespace {
void WriteSeed(const std::string &folder, const std::string &name, std::vector<uint8_t> options,
               const std::vector<uint8_t> &file) {
    options.insert(options.end(), file.begin(), file.end());
    WriteWholeFile(folder + "/" + name, options);
}

std::vector<uint8_t> Shrunk(TestQvx q) {
    for (TestFrame &f : q.frames) {
        f.video.resize(12);
        PutWordAt(f.video, 0, 8);
        for (std::vector<uint8_t> &a : f.audio)
            if (a.size() > 8) a.resize(8);
    }
    for (TestTrack &t : q.tracks) t.largestPcm = 9000;
    return BuildQvx(q);
}
}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: make_mix_seeds FOLDER\n");
        return 2;
    }
    std::string folder = argv[1];
    const char revisions[] = {'f', 'g', 'h', 'i'};
    for (uint32_t tracks = 0; tracks < 4; ++tracks) {
        std::vector<uint32_t> ids;
        for (uint32_t t = 1; t <= tracks; ++t) ids.push_back(t);
        TestQvx q = MakeTestQvx(3 + tracks, ids, tracks);
        q.revision = revisions[tracks];
        for (uint8_t option = 0; option < 4; ++option)
            WriteSeed(folder, "synthetic-" + std::to_string(tracks) + "-tracks-" + std::to_string(option),
                      {option, 0, 1}, Shrunk(q));
    }
    std::vector<uint8_t> embedded(8, 0xEE), inner = Shrunk(MakeTestQvx(2, {1, 2}, 9));
    embedded.insert(embedded.end(), inner.begin(), inner.end());
    WriteSeed(folder, "embedded-at-8", {3, 2, 0xF6}, embedded);

    TempDir dir;
    std::string name = dir.File("made.qvx");
    AudioTrackDesc track{1, 8000, 16, 1, 50, nullptr, nullptr};
    std::vector<uint32_t> pixels(16 * 16, 0xFF336699u);
    EncoderInstance *e = QuarvMake(name.c_str(), 64, 16, 16, 2, 0, 0, 30, 1, 1, &track, 2, nullptr);
    if (!e) return 1;
    QuarvMakePutVideo(e, 200, 800, 1, pixels.data());
    QuarvMakePutVideo(e, 200, 800, 0, pixels.data());
    if (!QuarvMakeClose(e, 0)) return 1;
    WriteSeed(folder, "encoder-made", {2, 0, 0}, ReadWholeFile(name));
    return 0;
}
