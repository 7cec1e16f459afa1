// A build without the picture libraries (the 32-bit Linux build) refuses
// PNG, JPEG, TIFF and GIF by naming the library it lacks, and still writes
// the kinds we write ourselves.
#include <gtest/gtest.h>

#include "tools/common/picture_files.h"
#include "tools/picture_files/test_pictures.h"

TEST(LibraryPictureFiles, MissingLibrariesAreNamed) {
    const struct {
        PictureFileKind kind;
        const char *library;
    } cases[] = {{PictureFileKind::PNG, "libpng"},
                 {PictureFileKind::JPEG, "libjpeg"},
                 {PictureFileKind::TIFF, "libtiff"},
                 {PictureFileKind::GIF, "giflib"}};
    IndexedPicture picture = PatternPicture(4, 4, 4);
    for (const auto &c : cases) {
        std::string why, error;
        std::vector<uint8_t> bytes;
        EXPECT_FALSE(CanWritePictureFile(c.kind, &why));
        EXPECT_NE(why.find(c.library), std::string::npos) << why;
        EXPECT_FALSE(EncodePictureFile(c.kind, nullptr, false, &picture, 90, &bytes, &error));
        EXPECT_EQ(error, why);
    }
    std::string why;
    EXPECT_TRUE(CanWritePictureFile(PictureFileKind::PCX, &why));
}
