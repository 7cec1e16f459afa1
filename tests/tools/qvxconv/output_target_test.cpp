// The output's kind by its extension, and the names of a picture series.
#include <gtest/gtest.h>

#include "tools/qvxconv/output_target.h"

namespace {
TEST(OutputTarget, KindByExtension) {
    const std::pair<const char *, OutputKind> cases[] = {
        {"a.avi", OutputKind::AVI},       {"A.AVI", OutputKind::AVI},
        {"s.wav", OutputKind::WAV},       {"x.flc", OutputKind::FLC},
        {"x.fli", OutputKind::FLC},       {"p.bmp", OutputKind::PICTURES},
        {"p.JPEG", OutputKind::PICTURES}, {"dir.v2/p.tif", OutputKind::PICTURES},
    };
    for (const auto &[name, kind] : cases) {
        OutputTarget t;
        std::string error;
        ASSERT_TRUE(OutputTargetOf(name, &t, &error)) << name << ": " << error;
        EXPECT_EQ(t.kind, kind) << name;
    }
    OutputTarget t;
    std::string error;
    ASSERT_TRUE(OutputTargetOf("p.jpg", &t, &error));
    EXPECT_EQ(t.pictures, PictureFileKind::JPEG);
    for (const char *name : {"movie.mp4", "noextension", "dir.avi/file"}) {
        EXPECT_FALSE(OutputTargetOf(name, &t, &error)) << name;
        EXPECT_NE(error.find(".avi, .wav, .flc"), std::string::npos) << error;
    }
}

TEST(OutputTarget, PictureSeriesNames) {
    struct Case {
        const char *name;
        uint32_t number, count;
        const char *expected;
    };
    const Case cases[] = {
        {"pic.bmp", 0, 1, "pic.bmp"},      // one picture keeps its name
        {"pic.bmp", 0, 2, "pic0000.bmp"},  // a series numbers from 0
        {"pic.bmp", 12345, 20000, "pic12345.bmp"},
        {"f??.png", 7, 10, "f07.png"},  // the run of ? takes the number
        {"f??.png", 0, 1, "f00.png"},
        {"d?r/pic.tga", 3, 5, "d?r/pic0003.tga"},  // only the last component's ? count
        {"noext", 2, 3, "noext0002"},
    };
    for (const Case &c : cases) EXPECT_EQ(PictureName(c.name, c.number, c.count), c.expected) << c.name;
}
}  // namespace
