// The Windows backend: the system's GDI+ writes PNG, JPEG, TIFF and GIF
// into a memory stream, so that the interface stays "bytes out". Indexed
// pictures go in as 8-bit indexed bitmaps with our palette set on them, so
// that a GIF (or a palette PNG or TIFF) keeps the converter's colours.
#include <windows.h>
#include <gdiplus.h>
#include <objidl.h>

#include <algorithm>
#include <cwchar>

#include "tools/common/library_pictures.h"
#include "tools/common/picture_samples.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {
struct KindMime {
    PictureFileKind kind;
    const wchar_t *mime;
};

constexpr KindMime kMimes[] = {{PictureFileKind::PNG, L"image/png"},
                               {PictureFileKind::JPEG, L"image/jpeg"},
                               {PictureFileKind::TIFF, L"image/tiff"},
                               {PictureFileKind::GIF, L"image/gif"}};

// The JPEG quality parameter's GUID, spelled out so that no import library
// of GDI+'s GUIDs is needed.
constexpr GUID kEncoderQuality = {0x1d5be4b5, 0xfa4a, 0x452d, {0x9c, 0xdd, 0x5d, 0xb3, 0x51, 0x05, 0xe7, 0xeb}};

bool StartGdiPlus() {
    static bool started = [] {
        GdiplusStartupInput input;
        ULONG_PTR token = 0;
        return GdiplusStartup(&token, &input, nullptr) == Ok;
    }();
    return started;
}

const wchar_t *MimeOf(PictureFileKind kind) {
    for (const KindMime &m : kMimes)
        if (m.kind == kind) return m.mime;
    return nullptr;
}

bool EncoderOf(PictureFileKind kind, CLSID *clsid) {
    const wchar_t *mime = MimeOf(kind);
    UINT count = 0, bytes = 0;
    if (!mime || !StartGdiPlus() || GdipGetImageEncodersSize(&count, &bytes) != Ok || bytes == 0) return false;
    std::vector<uint8_t> buffer(bytes);
    auto *codecs = reinterpret_cast<ImageCodecInfo *>(buffer.data());
    if (GdipGetImageEncoders(count, bytes, codecs) != Ok) return false;
    for (UINT i = 0; i < count; ++i)
        if (codecs[i].MimeType && wcscmp(codecs[i].MimeType, mime) == 0) {
            *clsid = codecs[i].Clsid;
            return true;
        }
    return false;
}

// Rows as the bitmap holds them: top first, padded to 32-bit words.
struct BitmapRows {
    std::vector<uint8_t> bytes;
    INT stride;
    PixelFormat format;
};

BitmapRows TruecolourRows(const Picture &p, bool alpha) {
    const uint32_t bytesPerPixel = alpha ? 4 : 3, stride = (p.width * bytesPerPixel + 3) & ~3u;
    BitmapRows rows{std::vector<uint8_t>(size_t{stride} * p.height, 0), static_cast<INT>(stride),
                    alpha ? PixelFormat32bppARGB : PixelFormat24bppRGB};
    for (uint32_t r = 0; r < p.height; ++r)
        for (uint32_t c = 0; c < p.width; ++c)
            for (uint32_t b = 0; b < bytesPerPixel; ++b)
                rows.bytes[size_t{r} * stride + c * bytesPerPixel + b] =
                    static_cast<uint8_t>(p.pixels[size_t{r} * p.width + c] >> (8 * b));
    return rows;
}

BitmapRows IndexedRows(const IndexedPicture &p) {
    const uint32_t stride = (p.width + 3) & ~3u;
    BitmapRows rows{std::vector<uint8_t>(size_t{stride} * p.height, 0), static_cast<INT>(stride),
                    PixelFormat8bppIndexed};
    for (uint32_t r = 0; r < p.height; ++r)
        std::copy_n(&p.indices[size_t{r} * p.width], p.width, &rows.bytes[size_t{r} * stride]);
    return rows;
}

bool SetPalette(GpBitmap *bitmap, const std::vector<uint32_t> &palette) {
    std::vector<uint8_t> buffer(sizeof(ColorPalette) + sizeof(ARGB) * 256);
    auto *p = reinterpret_cast<ColorPalette *>(buffer.data());
    p->Flags = 0;
    p->Count = static_cast<UINT>(palette.size());
    for (size_t i = 0; i < palette.size(); ++i) p->Entries[i] = 0xFF000000u | palette[i];
    return GdipSetImagePalette(bitmap, p) == Ok;
}

// The stream's bytes, all of them: an encoder may seek back (TIFF writes
// its directory last and then patches the header), so the position at the
// end is not the size.
bool StreamBytes(IStream *stream, std::vector<uint8_t> *bytes) {
    STATSTG stat{};
    HGLOBAL memory = nullptr;
    if (stream->Stat(&stat, STATFLAG_NONAME) != S_OK || GetHGlobalFromStream(stream, &memory) != S_OK) return false;
    const auto *data = static_cast<const uint8_t *>(GlobalLock(memory));
    if (!data) return false;
    bytes->assign(data, data + stat.cbSize.QuadPart);
    GlobalUnlock(memory);
    return true;
}

bool Save(GpBitmap *bitmap, const CLSID &encoder, PictureFileKind kind, int jpegQuality, std::vector<uint8_t> *bytes) {
    IStream *stream = nullptr;
    if (CreateStreamOnHGlobal(nullptr, TRUE, &stream) != S_OK) return false;
    ULONG quality = static_cast<ULONG>(jpegQuality);
    EncoderParameters parameters{};
    parameters.Count = 1;
    parameters.Parameter[0] = EncoderParameter{kEncoderQuality, 1, EncoderParameterValueTypeLong, &quality};
    bool ok =
        GdipSaveImageToStream(bitmap, stream, &encoder, kind == PictureFileKind::JPEG ? &parameters : nullptr) == Ok &&
        StreamBytes(stream, bytes);
    stream->Release();
    return ok;
}
}  // namespace

bool LibraryCanWrite(PictureFileKind kind, std::string *why) {
    CLSID encoder;
    if (!MimeOf(kind)) {
        *why = "this kind of picture file is not written through a library.";
        return false;
    }
    if (!EncoderOf(kind, &encoder)) {
        *why = std::string("this system's GDI+ has no encoder for ") + PictureFileExtension(kind) + " files.";
        return false;
    }
    return true;
}

bool EncodeLibraryPicture(PictureFileKind kind, const Picture *truecolour, bool alpha, const IndexedPicture *indexed,
                          int jpegQuality, std::vector<uint8_t> *bytes, std::string *error) {
    CLSID encoder;
    if (!LibraryCanWrite(kind, error) || !EncoderOf(kind, &encoder)) return false;
    // JPEG has neither alpha nor palettes: GDI+ gets plain 24-bit pixels.
    Picture expanded;
    if (kind == PictureFileKind::JPEG && indexed) {
        expanded = ExpandIndexed(*indexed);
        truecolour = &expanded;
        indexed = nullptr;
    }
    BitmapRows rows =
        indexed ? IndexedRows(*indexed) : TruecolourRows(*truecolour, alpha && kind != PictureFileKind::JPEG);
    uint32_t width = indexed ? indexed->width : truecolour->width;
    uint32_t height = indexed ? indexed->height : truecolour->height;
    GpBitmap *bitmap = nullptr;
    bool ok = GdipCreateBitmapFromScan0(static_cast<INT>(width), static_cast<INT>(height), rows.stride, rows.format,
                                        rows.bytes.data(), &bitmap) == Ok;
    ok = ok && (!indexed || SetPalette(bitmap, indexed->palette));
    ok = ok && Save(bitmap, encoder, kind, jpegQuality, bytes);
    if (bitmap) GdipDisposeImage(bitmap);
    if (!ok) *error = std::string("GDI+ could not write the ") + PictureFileExtension(kind) + " picture.";
    return ok;
}
