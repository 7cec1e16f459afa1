// JPEG through libjpeg-turbo, written to memory. libjpeg's default error
// handler ends the process, so failures long-jump back here instead.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "tools/common/debian_picture_encoders.h"
#include "tools/common/picture_samples.h"

namespace {
// The manager comes first so that the err pointer libjpeg holds can be cast back to the whole
// struct in JumpBack.
struct JpegFailure {
    jpeg_error_mgr manager;
    jmp_buf back;
};

// It replaces error_exit, returning to the setjmp in EncodeJpegFile with the value 1 instead of
// ending the process.
void JumpBack(j_common_ptr info) { longjmp(reinterpret_cast<JpegFailure *>(info->err)->back, 1); }

bool Compress(jpeg_compress_struct *c, const Picture &picture, int quality, const uint8_t *samples) {
    c->image_width = picture.width;
    c->image_height = picture.height;
    // Three components: the samples are packed RGB rows of width * 3 bytes.
    c->input_components = 3;
    c->in_color_space = JCS_RGB;
    jpeg_set_defaults(c);
    jpeg_set_quality(c, quality, TRUE);
    jpeg_start_compress(c, TRUE);
    // next_scanline grows with each written row, so row r starts at r * width * 3.
    while (c->next_scanline < c->image_height) {
        auto row = const_cast<JSAMPROW>(samples + size_t{c->next_scanline} * picture.width * 3);
        jpeg_write_scanlines(c, &row, 1);
    }
    jpeg_finish_compress(c);
    return true;
}
}  // namespace

bool EncodeJpegFile(const Picture &picture, int quality, std::vector<uint8_t> *bytes, std::string *error) {
    std::vector<uint8_t> samples = RgbSamples(picture, false);
    jpeg_compress_struct c{};
    JpegFailure failure{};
    c.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = JumpBack;
    unsigned char *memory = nullptr;
    unsigned long size = 0;
    bool ok = false;
    // setjmp gives 0 on the direct call; after a libjpeg error it gives 1, so the block is skipped
    // and ok stays false.
    if (setjmp(failure.back) == 0) {
        jpeg_create_compress(&c);
        jpeg_mem_dest(&c, &memory, &size);
        ok = Compress(&c, picture, quality, samples.data());
    }
    // Destruction runs on both paths; the memory buffer is released separately with free after its
    // bytes are copied.
    jpeg_destroy_compress(&c);
    if (ok) bytes->assign(memory, memory + size);
    free(memory);
    if (!ok) *error = "libjpeg could not write the picture.";
    return ok;
}
