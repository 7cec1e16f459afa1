/*
 * decode_to_y4m — decodes every frame of a Quarv file to a YUV4MPEG2 stream
 * through quarvdec.h.
 *
 *   decode_to_y4m INPUT.qvx OUTPUT.y4m
 *
 * The stream is 4:2:0 (C420jpeg, as the planes are stored); a greyscale file
 * gets neutral chroma. The alpha plane, when there is one, is not written.
 *
 * Build against an installed toolkit:
 *   cc decode_to_y4m.c $(pkg-config --cflags --libs quarvdec)
 */
#include <quarvdec.h>

#include <stdio.h>
#include <string.h>

static int WritePlane(FILE *out, const QvxPicture *p, int kind, int chromaOf) {
    uint32_t width = p->width[chromaOf], height = p->height[chromaOf];
    for (uint32_t row = 0; row < height; ++row) {
        if (p->planes[kind]) {
            if (fwrite(p->planes[kind] + (size_t)row * p->stride[kind], 1, width, out) != width) return 0;
        } else {
            for (uint32_t x = 0; x < width; ++x)
                if (putc(128, out) == EOF) return 0;
        }
    }
    return 1;
}

/* Y4M orders the chroma planes Cb, Cr; the decoder indexes them by kind. A
 * greyscale picture has no chroma planes but still reports their size. */
static int WriteFrame(FILE *out, const QvxPicture *p) {
    return fputs("FRAME\n", out) >= 0 && WritePlane(out, p, QVXD_PLANE_Y, QVXD_PLANE_Y) &&
           WritePlane(out, p, QVXD_PLANE_CB, QVXD_PLANE_CB) && WritePlane(out, p, QVXD_PLANE_CR, QVXD_PLANE_CR);
}

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s INPUT.qvx OUTPUT.y4m\n", argv[0]);
        return 2;
    }
    int status = QVXD_OK;
    QvxDecoder *d = QvxOpenFile(argv[1], &status);
    if (!d) {
        fprintf(stderr, "%s: %s\n", argv[1], QvxStatusText(status));
        return 1;
    }
    QvxInfo info;
    QvxGetInfo(d, &info);
    FILE *out = fopen(argv[2], "wb");
    if (!out) {
        fprintf(stderr, "%s cannot be created\n", argv[2]);
        QvxClose(d);
        return 1;
    }
    int ok = fprintf(out, "YUV4MPEG2 W%u H%u F%u:%u Ip A1:1 C420jpeg\n", (unsigned)info.width, (unsigned)info.height,
                     (unsigned)info.rateNum, (unsigned)info.rateDen) > 0;
    uint32_t decoded = 0;
    QvxPicture picture;
    while (ok && (status = QvxDecodeNextFrame(d, &picture)) == QVXD_OK) {
        ok = WriteFrame(out, &picture);
        ++decoded;
    }
    if (fclose(out) != 0) ok = 0;
    if (!ok)
        fprintf(stderr, "%s: write failed\n", argv[2]);
    else if (status != QVXD_END)
        fprintf(stderr, "%s: frame %u: %s\n", argv[1], (unsigned)decoded, QvxStatusText(status));
    else
        printf("%s: %u frames of %ux%u, %u audio tracks\n", argv[2], (unsigned)decoded, (unsigned)info.width,
               (unsigned)info.height, (unsigned)info.trackCount);
    QvxClose(d);
    return ok && status == QVXD_END ? 0 : 1;
}
