/*
 * Opens the file, decodes frames strictly in order and compares each plane byte for byte with the
 * reconstruction the encoder kept for that frame. After the last expected frame it checks that one
 * more decode reports the end.
 */
#include "system/end_to_end/decodes_to_reconstruction.h"

#include <gtest/gtest.h>

#include <cstring>

#include "quarvdec.h"

void ExpectDecodesToReconstruction(const std::string &name, const EncodeResult &encoded, uint32_t frames) {
    int status = 0;
    QvxDecoder *d = QvxOpenFile(name.c_str(), &status);
    ASSERT_NE(d, nullptr) << QvxStatusText(status);
    ASSERT_EQ(encoded.frames.size(), frames);
    for (uint32_t f = 0; f < frames; ++f) {
        QvxPicture picture;
        ASSERT_EQ(QvxDecodeNextFrame(d, &picture), QVXD_OK) << "frame " << f;
        for (int kind = 0; kind < 4; ++kind) {
            const std::vector<uint8_t> &expected = encoded.frames[f].planes[kind];
            // An empty kept plane means the format has no such plane, so the decoder must hand
            // back null for it.
            if (expected.empty()) {
                EXPECT_EQ(picture.planes[kind], nullptr);
                continue;
            }
            ASSERT_NE(picture.planes[kind], nullptr);
            // The kept plane must be a whole number of rows at the decoder's stride, so the memcmp
            // below compares row layouts that match.
            size_t rows = expected.size() / picture.stride[kind];
            ASSERT_EQ(rows * picture.stride[kind], expected.size());
            EXPECT_EQ(0, memcmp(picture.planes[kind], expected.data(), expected.size()))
                << "frame " << f << " plane " << kind;
        }
    }
    QvxPicture past;
    // A file holding extra frames fails here.
    EXPECT_EQ(QvxDecodeNextFrame(d, &past), QVXD_END);
    QvxClose(d);
}
