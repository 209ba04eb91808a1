/*
 * Keeps a picture as its encoded bytes and size, and decodes pixels only when a draw or size query
 * needs them. TPictureBytes holds the bytes, an optional pending ARGB image (FOwed) whose PNG
 * bytes are written only when Data() asks, and cached decoded pixels valid until the next Store or
 * Clear, which also bumps FGeneration. A per-thread ring of recent decodes lets many pictures
 * loaded from the same bytes share one decode. Loaders read a file or a ":/" resource, check it
 * with Probe, Store it and then fire Changed or Cleared. TGDIPPicture draws on a canvas with BMPs
 * keyed on their bottom-left pixel; TFxGDIPPicture draws through the GDI+ wrappers and records the
 * drawn image's properties.
 */
#include "controls/smooth/Pictures.h"

#include "controls/smooth/ImageHeaders.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <zlib.h>

#include <array>

namespace fx
{

namespace
{
// Largest width or height a picture may announce in its header; Probe refuses bigger ones before
// decoding any pixels.
constexpr int kMaxSide = 16384;

// The RGB32 conversion drops any alpha, so only opaque pictures should come here.
QByteArray BmpBytes(const QImage& image)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP");
    return out;
}

// Most significant byte first, as PNG lengths, sizes and CRCs require: 0x00000102 appends 00 00 01
// 02.
void PutBigEndian(QByteArray& out, std::uint32_t v)
{
    out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

// The length counts only the data, while the CRC-32 covers the 4-byte type followed by the data,
// chained through a first crc32 over the type.
void PutChunk(QByteArray& out, const char* type, const QByteArray& data)
{
    PutBigEndian(out, std::uint32_t(data.size()));
    out.append(type, 4).append(data);
    const uLong crc = crc32(crc32(0, reinterpret_cast<const Bytef*>(type), 4),
                            reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()));
    PutBigEndian(out, std::uint32_t(crc));
}

// A plain PNG of an ARGB32 picture: no row filters, stored without compression. Pictures made while the
// program starts are encoded once and drawn from their pixels; squeezing them would only cost time.
QByteArray PngBytes(const QImage& argb)
{
    const int w = argb.width(), h = argb.height();
    // Each row is one filter byte plus 4 bytes per pixel: a 3 x 2 picture gives 2 * (1 + 12) = 26
    // bytes. The sizes are widened before multiplying so that a large picture cannot overflow int.
    QByteArray raw(qsizetype(h) * (1 + 4 * qsizetype(w)), Qt::Uninitialized);
    auto* at = reinterpret_cast<std::uint8_t*>(raw.data());
    for (int y = 0; y < h; ++y) {
        *at++ = 0; // no filter
        // ARGB32 holds one unpremultiplied 32-bit value per pixel, matching PNG's straight alpha;
        // the q* helpers split it into PNG's R, G, B, A byte order.
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            *at++ = std::uint8_t(qRed(line[x]));
            *at++ = std::uint8_t(qGreen(line[x]));
            *at++ = std::uint8_t(qBlue(line[x]));
            *at++ = std::uint8_t(qAlpha(line[x]));
        }
    }
    // compressBound is the worst case for the output; compress2 writes the zlib stream IDAT
    // expects and lowers packedSize to what it wrote.
    uLongf packedSize = compressBound(uLong(raw.size()));
    QByteArray packed(qsizetype(packedSize), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(raw.constData()), uLong(raw.size()),
                  Z_NO_COMPRESSION) != Z_OK)
        return {};
    packed.resize(qsizetype(packedSize));
    QByteArray header;
    PutBigEndian(header, std::uint32_t(w));
    PutBigEndian(header, std::uint32_t(h));
    // Width, height, bit depth 8, colour type 6 (truecolour with alpha), then compression, filter
    // and interlace all 0.
    header.append(char(8)).append(char(6)).append(char(0)).append(char(0)).append(char(0)); // 8-bit RGBA
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", packed);
    // IEND carries no data: length 0, its type and the CRC of the type alone.
    PutChunk(out, "IEND", QByteArray());
    return out;
}

// A bitmap with see-through pixels, as ARGB32 (kept as PNG); null for an opaque one (stored as BMP,
// drawn keyed on its bottom-left pixel like every BMP).
QImage SeeThrough(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return {};
    // Returns the whole picture at the first pixel whose alpha is below 255; a picture in an alpha
    // format whose pixels are all opaque gives null and is stored as BMP.
    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return argb;
    }
    return {};
}

// Fills error only when a pointer is given, naming the file and Qt's reason; a failed open and a
// failed read both return false.
bool ReadFile(const QString& fileName, QByteArray& bytes, QString* error)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("open '%1': %2").arg(fileName, f.errorString());
        return false;
    }
    bytes = f.readAll();
    if (f.error() != QFile::NoError) {
        if (error)
            *error = QStringLiteral("read '%1': %2").arg(fileName, f.errorString());
        return false;
    }
    return true;
}

// The view points into b's buffer, so it holds only while b lives unchanged.
imghdr::Bytes Span(const QByteArray& b)
{
    return {reinterpret_cast<const std::uint8_t*>(b.constData()), std::size_t(b.size())};
}

// The last pictures read on this thread, with their size and, once read or drawn, their pixels: a window
// loads the same few skin pictures into many controls, and each would otherwise decode them again.
struct RecentDecodes {
    struct Entry {
        QByteArray bytes;
        QSize size;
        QImage image; // null until these bytes are read or drawn
    };
    // Eight slots reused in turn: next is the oldest, so a ninth Add overwrites the first.
    std::array<Entry, 8> entries;
    std::size_t next = 0;

    // Shared buffers match without comparing bytes; slots never filled hold empty bytes and are
    // skipped, so empty bytes never match.
    Entry* Find(const QByteArray& bytes)
    {
        for (Entry& e : entries)
            if (!e.bytes.isEmpty() && (e.bytes.isSharedWith(bytes) || e.bytes == bytes))
                return &e;
        return nullptr;
    }
    // Add does not look for an existing entry first; Image() adds only after Find fails, while
    // Data() adds unconditionally.
    Entry& Add(const QByteArray& bytes, QSize size)
    {
        Entry& e = entries[next];
        next = (next + 1) % entries.size();
        e = {bytes, size, QImage()};
        return e;
    }
};

RecentDecodes& Recent()
{
    // One ring per thread, so no locking is needed and one thread's decodes are never reused by
    // another.
    thread_local RecentDecodes recent;
    return recent;
}
} // namespace

bool TPictureBytes::Probe(const QByteArray& bytes, QSize& size, QString* error)
{
    if (bytes.isEmpty()) {
        if (error)
            *error = QStringLiteral("no picture data");
        return false;
    }
    // A hit returns the size recorded when the bytes were first seen, without reading or checking
    // them again.
    if (const RecentDecodes::Entry* known = Recent().Find(bytes)) {
        size = known->size;
        return true;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Only the header is read here; a format that announces no size skips the limit and is judged
    // by the full decode below.
    const QSize announced = reader.size();
    if (announced.isValid() && (announced.width() > kMaxSide || announced.height() > kMaxSide)) {
        if (error)
            *error =
                QStringLiteral("picture too large (%1 x %2)").arg(announced.width()).arg(announced.height());
        return false;
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = QStringLiteral("picture data cannot be read: %1").arg(reader.errorString());
        return false;
    }
    size = image.size();
    RecentDecodes::Entry& entry = Recent().Add(bytes, size);
    // Pixels a draw would decode alike are kept, so that the first draw decodes nothing (a colour
    // table is completed when drawn: those pixels wait for the draw).
    if (image.colorCount() == 0)
        entry.image = image;
    return true;
}

// The size is taken as given and no event fires; callers call Changed or Cleared. Dropping FOwed
// and FDecodedValid and bumping FGeneration makes every derived image rebuild.
void TPictureBytes::Store(const QByteArray& bytes, QSize size)
{
    FData = bytes;
    FOwed = QImage();
    FIsEmpty = bytes.isEmpty();
    FWidth = size.width();
    FHeight = size.height();
    FDecodedValid = false;
    ++FGeneration;
}

void TPictureBytes::Clear()
{
    FData.clear();
    FOwed = QImage();
    FIsEmpty = true;
    FWidth = 0;
    FHeight = 0;
    FDecodedValid = false;
    ++FGeneration;
}

// A null source clears and fires Changed then Cleared; assigning to itself does nothing, not even
// Changed.
void TPictureBytes::AssignFrom(const TPictureBytes* source)
{
    if (!source) {
        Clear();
        Changed();
        Cleared();
        return;
    }
    if (source == this)
        return;
    Store(source->FData, QSize(source->FWidth, source->FHeight));
    // Store set FIsEmpty from the source's empty FData while its bytes are still owed, so
    // emptiness, the owed pixels and the decode are all restored from the source and nothing is
    // encoded or decoded.
    if (!source->FOwed.isNull()) {
        FIsEmpty = false;
        FOwed = source->FOwed;
        FDecoded = source->FDecoded;
        FDecodedValid = true;
    }
    Changed();
    GetImageSizes();
}

void TPictureBytes::AssignImage(const QImage& bitmap)
{
    if (bitmap.isNull()) {
        Clear();
        Changed();
        Cleared();
        return;
    }
    // A picture with transparency is stored as PNG, which reads back as these very pixels: drawing it
    // needs no decode, and its bytes are written only when asked for.
    if (QImage argb = SeeThrough(bitmap); !argb.isNull()) {
        // Storing empty bytes marks the picture empty, so the flag is reset: the pixels stand in
        // for the bytes until Data() writes them.
        Store(QByteArray(), bitmap.size());
        FIsEmpty = false;
        FOwed = argb;
        FDecoded = argb;
        FDecodedValid = true;
    } else {
        Store(BmpBytes(bitmap), bitmap.size());
    }
    Changed();
    GetImageSizes();
}

// On failure the picture keeps its old contents and error says why; on success no event fires.
bool TPictureBytes::StoreChecked(const QByteArray& bytes, QString* error)
{
    QSize size;
    if (!Probe(bytes, size, error))
        return false;
    Store(bytes, size);
    return true;
}

bool TPictureBytes::ReadResourceBytes(const QString& name, QByteArray& bytes)
{
    // Names are looked up in Qt's resource system under ":/"; an empty or missing name returns
    // false without a message.
    return !name.isEmpty() && QFile::exists(QStringLiteral(":/") + name) &&
           ReadFile(QStringLiteral(":/") + name, bytes, nullptr);
}

bool TPictureBytes::ReadResourceID(int id, QByteArray& bytes, QString* error)
{
    if (ReadResourceBytes(QString::number(id), bytes))
        return true;
    if (error)
        *error = QStringLiteral("Resource %1 not found").arg(id);
    return false;
}

void TPictureBytes::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TPictureBytes::Cleared()
{
    if (OnClear)
        OnClear(this);
}

const QByteArray& TPictureBytes::Data() const
{
    // Data() is const but fills FData: the owed pixels are encoded as PNG on first request and put
    // in the ring under the new bytes, so a copy decoding these bytes finds them. FOwed is then
    // null for good.
    if (!FOwed.isNull()) {
        FData = PngBytes(FOwed);
        Recent().Add(FData, FOwed.size()).image = FOwed;
        FOwed = QImage();
    }
    return FData;
}

const QByteArray& TPictureBytes::FormatBytes() const
{
    // While pixels are owed only the PNG signature is returned, so format sniffing does not force
    // the encode.
    static const QByteArray png("\x89PNG\r\n\x1a\n", 8);
    return FOwed.isNull() ? FData : png;
}

bool TPictureBytes::GetImageSizes()
{
    // An empty picture leaves the size untouched; a failed decode sets it to 0 x 0 and returns
    // false.
    if (FIsEmpty || !HasBytes())
        return false;
    const QImage img = Image();
    FWidth = img.width();
    FHeight = img.height();
    return !img.isNull();
}

QImage TPictureBytes::Image() const
{
    if (FIsEmpty || !HasBytes())
        return {};
    // A failed decode also sets FDecodedValid, so the null result is kept and not retried until
    // Store or Clear changes the bytes.
    if (!FDecodedValid) {
        RecentDecodes::Entry* known = Recent().Find(FData);
        if (known && !known->image.isNull()) {
            FDecoded = known->image;
        } else {
            gdip::GpImage* native = nullptr;
            FDecoded = gdip::GdipLoadImageFromBytes(FData, &native) == gdip::Ok
                           ? gdip::GdipImagePixels(native)
                           : QImage();
            gdip::GdipDisposeImage(native);
            if (!FDecoded.isNull())
                (known ? *known : Recent().Add(FData, FDecoded.size())).image = FDecoded;
        }
        FDecodedValid = true;
    }
    return FDecoded;
}

// ---- TGDIPPicture ----

void TGDIPPicture::Assign(const TGDIPPicture* source)
{
    AssignFrom(source);
}

void TGDIPPicture::AssignBitmap(const QImage& bitmap)
{
    AssignImage(bitmap);
}

bool TGDIPPicture::LoadFromStream(const QByteArray& bytes, QString* error)
{
    if (!StoreChecked(bytes, error))
        return false;
    Changed();
    return true;
}

bool TGDIPPicture::LoadFromFile(const QString& fileName, QString* error)
{
    QByteArray bytes;
    if (!ReadFile(fileName, bytes, error) || !StoreChecked(bytes, error))
        return false;
    Cleared();
    Changed();
    return true;
}

bool TGDIPPicture::ReadData(const QByteArray& bytes, QString* error)
{
    return StoreChecked(bytes, error);
}

bool TGDIPPicture::LoadFromResourceName(const QString& name)
{
    QByteArray bytes;
    return ReadResourceBytes(name, bytes) && LoadFromStream(bytes);
}

bool TGDIPPicture::LoadFromResourceID(int id, QString* error)
{
    QByteArray bytes;
    return ReadResourceID(id, bytes, error) && LoadFromStream(bytes, error);
}

bool TGDIPPicture::LoadFromURL(const QString& url)
{
    if (url.startsWith(QStringLiteral("RES://"), Qt::CaseInsensitive))
        return LoadFromResourceName(url.mid(6));
    if (url.startsWith(QStringLiteral("FILE://"), Qt::CaseInsensitive) && url.size() > 7)
        return LoadFromFile(url.mid(7));
    return false;
}

bool TGDIPPicture::IsBitmap() const
{
    // Sniffs FormatBytes, so a picture whose PNG is still owed counts as PNG, not bitmap.
    return gdip::SniffRawFormat(FormatBytes()) == gdip::RawBMP;
}

QImage TGDIPPicture::TransparentImage() const
{
    // The keyed copy is rebuilt only when the generation differs, that is after a Store or Clear.
    if (FTransparentGeneration != FGeneration) {
        QImage img = Image();
        // In a BMP every pixel of the bottom-left pixel's colour becomes see-through; other
        // formats are used as decoded.
        if (!img.isNull() && IsBitmap())
            img = fw::MaskedCopy(img, fw::FromQColor(img.pixelColor(0, img.height() - 1)));
        FTransparent = img;
        FTransparentGeneration = FGeneration;
    }
    return FTransparent;
}

void TGDIPPicture::Draw(fw::TCanvas& canvas, const fw::TRect& rect) const
{
    const QImage img = TransparentImage();
    if (img.isNull() || rect.IsEmpty())
        return;
    // A rectangle of the picture's own size draws it unscaled; any other size stretches it to
    // fill, ignoring its aspect ratio.
    if (img.width() == rect.Width() && img.height() == rect.Height())
        canvas.Painter().drawImage(rect.Left, rect.Top, img);
    else
        canvas.Painter().drawImage(rect.ToQRect(), img);
}

void TGDIPPicture::DrawAt(fw::TCanvas& canvas, int x, int y) const
{
    const QImage img = TransparentImage();
    if (!img.isNull())
        canvas.Painter().drawImage(x, y, img);
}

void TGDIPPicture::DrawImage(gp::TGPGraphics& g, int x, int y) const
{
    // Pictures with owed pixels are not empty, so they draw from KnownImage without being encoded.
    if (FIsEmpty)
        return;
    gp::TGPImage image(FormatBytes(), KnownImage());
    g.DrawImage(&image, x, y);
}

void TGDIPPicture::DrawImageRect(gp::TGPGraphics& g, int x, int y, int w, int h) const
{
    if (FIsEmpty)
        return;
    gp::TGPImage image(FormatBytes(), KnownImage());
    g.DrawImageRect(&image, x, y, w, h);
}

// ---- TFxGDIPPicture ----

void TFxGDIPPicture::Assign(const TFxGDIPPicture* source)
{
    AssignFrom(source);
}

void TFxGDIPPicture::AssignBitmap(const QImage& bitmap)
{
    AssignImage(bitmap);
}

// Unlike TGDIPPicture, the size is then reread from the file's header by its extension before
// Changed fires.
bool TFxGDIPPicture::LoadFromFile(const QString& fileName, QString* error)
{
    QByteArray bytes;
    if (!ReadFile(fileName, bytes, error) || !StoreChecked(bytes, error))
        return false;
    Cleared();
    GetImageSizesFromFileName(fileName);
    Changed();
    return true;
}

bool TFxGDIPPicture::LoadFromStream(const QByteArray& bytes, QString* error)
{
    if (!StoreChecked(bytes, error))
        return false;
    Changed();
    return true;
}

bool TFxGDIPPicture::ReadData(const QByteArray& bytes, QString* error)
{
    return StoreChecked(bytes, error);
}

bool TFxGDIPPicture::LoadFromResourceName(const QString& name)
{
    QByteArray bytes;
    return ReadResourceBytes(name, bytes) && LoadFromStream(bytes);
}

bool TFxGDIPPicture::LoadFromResourceID(int id, QString* error)
{
    QByteArray bytes;
    return ReadResourceID(id, bytes, error) && LoadFromStream(bytes, error);
}

bool TFxGDIPPicture::LoadFromURL(const QString& url)
{
    if (url.startsWith(QStringLiteral("RES://"), Qt::CaseInsensitive) && url.size() > 6)
        return LoadFromResourceName(url.mid(6));
    if (url.startsWith(QStringLiteral("FILE://"), Qt::CaseInsensitive) && url.size() > 7)
        return LoadFromFile(url.mid(7));
    return false;
}

// Overrides the size Probe found with the one the header gives for the file name's extension, read
// over Data(), which here is the file's own bytes.
void TFxGDIPPicture::GetImageSizesFromFileName(const QString& fileName)
{
    if (FIsEmpty || !HasBytes())
        return;
    const QByteArray name = fileName.toUtf8();
    const imghdr::ImageSize s = imghdr::ReadSizeByExtension(
        std::string_view(name.constData(), std::size_t(name.size())), Span(Data()));
    FWidth = s.Width;
    FHeight = s.Height;
}

// The public fields describe the image last drawn, and the size follows it rather than the probed
// size.
void TFxGDIPPicture::Record(gp::TGPImage& image)
{
    HasAlpha = image.HasAlphaChannel();
    HasPalette = image.HasPalette();
    PixelDepth = image.GetPixelDepth();
    PixelFormat = image.GetPixelFormat();
    FWidth = int(image.GetWidth());
    FHeight = int(image.GetHeight());
}

void TFxGDIPPicture::Draw(fw::TCanvas& canvas, const fw::TRect& rect) const
{
    const QImage img = Image();
    if (img.isNull())
        return;
    if (gdip::SniffRawFormat(FormatBytes()) == gdip::RawBMP)
        canvas.Painter().drawImage(rect.Left, rect.Top,
                                   fw::MaskedCopy(img, fw::FromQColor(img.pixelColor(0, img.height() - 1))));
    else
        canvas.Painter().drawImage(rect.ToQRect(), img);
}

// In fixed mode the key is TransparentColor at full alpha; otherwise the stored bytes are opened
// again as a bitmap and their bottom-left pixel is read. Equal low and high keys drop only that
// exact colour.
void TFxGDIPPicture::DrawKeyed(gp::TGPGraphics& g, gp::TGPImage& image, const gp::TGPRectF& dest)
{
    gp::TGPImageAttributes attr;
    gdip::ARGB key = gp::ArgbFromColor(255, TransparentColor);
    if (TransparentMode != tmFixed) {
        gp::TGPBitmap bmp(Data());
        bmp.GetPixel(0, int(bmp.GetHeight()) - 1, key);
    }
    attr.SetColorKey(key, key, gdip::ColorAdjustTypeDefault);
    g.DrawImage(&image, dest, 0, 0, gp::REAL(image.GetWidth()), gp::REAL(image.GetHeight()), gdip::UnitPixel,
                &attr);
}

void TFxGDIPPicture::GDIPDraw(gp::TGPGraphics& g, const fw::TRect& rect)
{
    if (FIsEmpty || !HasBytes())
        return;
    gp::TGPImage image(FormatBytes(), KnownImage());
    Record(image);
    // Keyed BMPs draw at their own size as just recorded, not stretched to rect; everything else
    // is stretched.
    if (image.GetFormat() == gp::ifBMP && Transparent)
        DrawKeyed(g, image,
                  gp::TGPRectF{gp::REAL(rect.Left), gp::REAL(rect.Top), gp::REAL(FWidth), gp::REAL(FHeight)});
    else
        g.DrawImageRect(&image, rect.Left, rect.Top, rect.Width(), rect.Height());
}

void TFxGDIPPicture::GDIPDraw(gp::TGPGraphics& g, const gp::TGPRectF& rect)
{
    // FDrawing makes a call that starts while a draw of this picture is running return at once.
    if (FDrawing || FIsEmpty || !HasBytes())
        return;
    FDrawing = true;
    gp::TGPImage image(FormatBytes(), KnownImage());
    Record(image);
    if (image.GetFormat() == gp::ifBMP && Transparent)
        DrawKeyed(g, image, rect);
    else
        g.DrawImageRect(&image, rect);
    FDrawing = false;
}

void TFxGDIPPicture::FillRect(gp::TGPGraphics& g, const gp::TGPRectF& rect)
{
    if (FIsEmpty || !HasBytes())
        return;
    gp::TGPImage image(FormatBytes(), KnownImage());
    // The brush tiles the picture across the area; no colour key is applied, even to a transparent
    // BMP.
    gp::TGPTextureBrush brush(&image, gdip::WrapModeTile);
    g.FillRectangle(&brush, rect);
}

void TFxGDIPPicture::FillPath(gp::TGPGraphics& g, gp::TGPGraphicsPath& path)
{
    if (FIsEmpty || !HasBytes())
        return;
    gp::TGPImage image(FormatBytes(), KnownImage());
    gp::TGPTextureBrush brush(&image, gdip::WrapModeTile);
    g.FillPath(&brush, &path);
}

} // namespace fx
