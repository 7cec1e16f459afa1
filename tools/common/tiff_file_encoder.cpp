// TIFF through libtiff, written to memory through libtiff's client
// procedures (it seeks back to patch its directory, so the memory is a
// file with a position).
#include <tiffio.h>

#include <algorithm>
#include <cstring>

#include "tools/common/debian_picture_encoders.h"
#include "tools/common/picture_samples.h"

namespace {
// The handle libtiff passes to every client procedure: the caller's vector that receives the file,
// and the position of the next write, which libtiff's seeks move back and forth.
struct MemoryFile {
    std::vector<uint8_t> *bytes;
    uint64_t at;
};

// The file is opened with "w", so reads are not served and always return 0 bytes.
tmsize_t ReadNothing(thandle_t, void *, tmsize_t) { return 0; }

tmsize_t WriteAt(thandle_t handle, void *data, tmsize_t size) {
    auto *m = static_cast<MemoryFile *>(handle);
    // A write past the end grows the vector to the write's end, and one after a seek back
    // overwrites in place. For example, with at 100, size 8 and 104 bytes so far, the vector
    // becomes 108 bytes long.
    if (m->bytes->size() < m->at + size) m->bytes->resize(m->at + size);
    memcpy(m->bytes->data() + m->at, data, static_cast<size_t>(size));
    m->at += size;
    return size;
}

toff_t SeekTo(thandle_t handle, toff_t offset, int whence) {
    auto *m = static_cast<MemoryFile *>(handle);
    // SEEK_SET and any other whence count from 0. A seek past the end only moves the position; the
    // next write's resize fills the gap with zero bytes.
    uint64_t base = whence == SEEK_CUR ? m->at : whence == SEEK_END ? m->bytes->size() : 0;
    m->at = base + offset;
    return m->at;
}

// Nothing to close: the vector belongs to the caller and keeps the file.
int CloseNothing(thandle_t) { return 0; }

toff_t SizeOf(thandle_t handle) { return static_cast<MemoryFile *>(handle)->bytes->size(); }

// No mapping of the memory is offered.
int MapNothing(thandle_t, void **, toff_t *) { return 0; }

void UnmapNothing(thandle_t, void *, toff_t) {}

void SetColourMap(TIFF *tiff, const std::vector<uint32_t> &palette) {
    // 256 entries per channel, as 8 bits per sample call for; entries past the palette's end stay
    // 0.
    uint16_t channels[3][256] = {};
    for (size_t i = 0; i < palette.size(); ++i)
        for (int c = 0; c < 3; ++c) channels[c][i] = static_cast<uint16_t>(ByteOf(palette[i], 16 - 8 * c) * 257);
    TIFFSetField(tiff, TIFFTAG_COLORMAP, channels[0], channels[1], channels[2]);
}

// The layout comes first: libtiff sizes the colour map by the bits per
// sample.
void SetLayout(TIFF *tiff, uint32_t width, uint32_t height, uint32_t samplesPerPixel, uint16_t photometric) {
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samplesPerPixel);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    // With 0, TIFFDefaultStripSize chooses the rows per strip itself.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
}

bool WriteRows(TIFF *tiff, uint32_t width, uint32_t height, uint32_t samplesPerPixel, const uint8_t *samples) {
    // TIFFWriteScanline takes a non-const buffer, so each row is copied out of the const samples
    // first.
    std::vector<uint8_t> row(size_t{width} * samplesPerPixel);
    for (uint32_t r = 0; r < height; ++r) {
        std::copy_n(samples + r * row.size(), row.size(), row.begin());
        // Rows go in order from 0, and the first failure ends the loop.
        if (TIFFWriteScanline(tiff, row.data(), r, 0) < 0) return false;
    }
    return true;
}
}  // namespace

// indexed, when given, wins; truecolour and alpha are read only when indexed is null.
bool EncodeTiffFile(const Picture *truecolour, bool alpha, const IndexedPicture *indexed, std::vector<uint8_t> *bytes,
                    std::string *error) {
    bytes->clear();
    // memory must outlive tiff; TIFFClose runs before the return.
    MemoryFile memory{bytes, 0};
    TIFF *tiff = TIFFClientOpen("picture", "w", &memory, ReadNothing, WriteAt, SeekTo, CloseNothing, SizeOf, MapNothing,
                                UnmapNothing);
    if (!tiff) {
        *error = "libtiff could not start the picture.";
        return false;
    }
    bool ok;
    if (indexed) {
        SetLayout(tiff, indexed->width, indexed->height, 1, PHOTOMETRIC_PALETTE);
        SetColourMap(tiff, indexed->palette);
        ok = WriteRows(tiff, indexed->width, indexed->height, 1, indexed->indices.data());
    } else {
        SetLayout(tiff, truecolour->width, truecolour->height, alpha ? 4 : 3, PHOTOMETRIC_RGB);
        if (alpha) {
            // The fourth sample is unassociated alpha, so the colours are not premultiplied by it.
            uint16_t extra = EXTRASAMPLE_UNASSALPHA;
            TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &extra);
        }
        std::vector<uint8_t> samples = RgbSamples(*truecolour, alpha);
        ok = WriteRows(tiff, truecolour->width, truecolour->height, alpha ? 4 : 3, samples.data());
    }
    // The directory is written first, even after a failed row, so that both results decide ok.
    ok = TIFFWriteDirectory(tiff) && ok;
    // Closing calls CloseNothing, which leaves the finished file in *bytes.
    TIFFClose(tiff);
    if (!ok) *error = "libtiff could not write the picture.";
    return ok;
}
