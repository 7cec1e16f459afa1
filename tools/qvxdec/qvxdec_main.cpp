// qvxdec: decodes a Quarv file to a Y4M stream (alpha to a second one) or to
// numbered BMP pictures.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "quarvdec.h"
#include "tools/quarv/sequence_pattern.h"
#include "tools/qvxdec/picture_writers.h"

namespace {
const char kUsage[] =
    "usage: qvxdec INPUT.qvx OUTPUT.y4m [ALPHA.y4m]\n"
    "       qvxdec INPUT.qvx frame????.bmp\n"
    "Decodes every frame to a Y4M 4:2:0 stream (the alpha plane, when the file has one, to ALPHA.y4m\n"
    "as grey levels) or to BMP pictures: the frame number (from 0) fills the ?s from the right, and\n"
    "pictures are 32-bit when the file has alpha, 24-bit otherwise.\n";

bool EndsWith(const std::string &text, const char *suffix) {
    size_t n = strlen(suffix);
    if (text.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (tolower(static_cast<unsigned char>(text[text.size() - n + i])) != suffix[i]) return false;
    return true;
}

struct Outputs {
    FILE *y4m = nullptr, *alpha = nullptr;
    std::string bmpPattern;
};

bool WriteFrame(Outputs *out, const QvxPicture &p, std::vector<uint32_t> *pixels) {
    if (out->y4m) return WriteY4mFrame(out->y4m, p) && (!out->alpha || WriteY4mAlphaFrame(out->alpha, p));
    uint32_t w = p.width[QVXD_PLANE_Y], h = p.height[QVXD_PLANE_Y];
    pixels->resize(size_t{w} * h);
    QvxPictureToBgra(&p, pixels->data(), static_cast<int32_t>(w * 4));
    std::vector<uint8_t> bmp = EncodeBmp(pixels->data(), w, h, p.planes[QVXD_PLANE_ALPHA] != nullptr);
    std::string name = SequenceFileName(out->bmpPattern, p.frame);
    FILE *f = fopen(name.c_str(), "wb");
    bool ok = f && fwrite(bmp.data(), 1, bmp.size(), f) == bmp.size();
    if (f && fclose(f) != 0) ok = false;
    if (!ok) fprintf(stderr, "qvxdec: cannot write '%s'.\n", name.c_str());
    return ok;
}

bool OpenOutputs(int argc, char **argv, const QvxInfo &info, Outputs *out) {
    std::string target = argv[2];
    if (EndsWith(target, ".bmp")) {
        if (info.frameCount > 1 && target.find('?') == std::string::npos) {
            fprintf(stderr, "qvxdec: '%s' needs ? placeholders for the frame number.\n", argv[2]);
            return false;
        }
        out->bmpPattern = target;
        return true;
    }
    out->y4m = fopen(argv[2], "wb");
    if (argc > 3) out->alpha = fopen(argv[3], "wb");
    if (!out->y4m || (argc > 3 && !out->alpha)) {
        fprintf(stderr, "qvxdec: cannot create '%s'.\n", !out->y4m ? argv[2] : argv[3]);
        return false;
    }
    bool ok = WriteY4mHeader(out->y4m, info.width, info.height, info.rateNum, info.rateDen);
    if (out->alpha) ok = ok && WriteY4mHeader(out->alpha, info.width, info.height, info.rateNum, info.rateDen);
    return ok;
}

bool CloseOutputs(Outputs *out) {
    bool ok = true;
    if (out->y4m && fclose(out->y4m) != 0) ok = false;
    if (out->alpha && fclose(out->alpha) != 0) ok = false;
    return ok;
}
}  // namespace

int main(int argc, char **argv) {
    if (argc >= 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "/?") == 0)) {
        fputs(kUsage, stdout);
        return 0;
    }
    if (argc < 3 || argc > 4) {
        fputs(kUsage, stderr);
        return 2;
    }
    int status = QVXD_OK;
    QvxDecoder *d = QvxOpenFile(argv[1], &status);
    if (!d) {
        fprintf(stderr, "qvxdec: %s: %s\n", argv[1], QvxStatusText(status));
        return 1;
    }
    QvxInfo info;
    QvxGetInfo(d, &info);
    Outputs out;
    bool ok = OpenOutputs(argc, argv, info, &out);
    QvxPicture picture;
    std::vector<uint32_t> pixels;
    uint32_t decoded = 0;
    while (ok && (status = QvxDecodeNextFrame(d, &picture)) == QVXD_OK) {
        ok = WriteFrame(&out, picture, &pixels);
        ++decoded;
    }
    if (ok && status != QVXD_END) {
        fprintf(stderr, "qvxdec: %s, frame %u: %s\n", argv[1], decoded, QvxStatusText(status));
        ok = false;
    }
    if (!CloseOutputs(&out)) ok = false;
    QvxClose(d);
    if (ok) printf("%s: %u frames decoded\n", argv[1], decoded);
    return ok ? 0 : 1;
}
