// Shared helpers: brushes, pens, clips and arcs in Qt terms; picture format sniffing.
#include "framework/gdiplus/GdiPlusObjects.h"

namespace gdip
{

// Reads the packed value as alpha in the top byte, then red, green and blue, so 0x80FF0000 becomes
// QColor(255, 0, 0, 128).
QColor ToQColor(ARGB c)
{
    return QColor(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF), int(c >> 24));
}

// A gradient from a at position 0 to b at position 1, with no stops between.
QGradientStops TwoStops(ARGB a, ARGB b)
{
    return {{0.0, ToQColor(a)}, {1.0, ToQColor(b)}};
}

QRect VisibleArea(const QPainter& p)
{
    const QPaintDevice* device = p.device();
    if (!device)
        return {};
    // The device rectangle is mapped back through the inverse of the full transform, so the result
    // is in the painter's logical coordinates. With a scale of 2 on a 100 x 100 device it is 0,0
    // to 50,50. toAlignedRect then rounds outwards to whole pixels.
    QRectF r = p.combinedTransform().inverted().mapRect(QRectF(0, 0, device->width(), device->height()));
    if (p.hasClipping())
        r = r.intersected(p.clipBoundingRect());
    return r.toAlignedRect();
}

// visible matters only for path gradients, whose image is sized to the part of their path that
// lies inside it.
QBrush ToQBrush(const GpBrush& b, const QRect& visible)
{
    switch (b.type) {
    case BrushTypeSolidColor:
        return QBrush(ToQColor(b.color));
    case BrushTypeHatchFill:
        return QBrush(HatchTile(b.hatch, b.color, b.back));
    case BrushTypeTextureFill:
        return QBrush(b.texture);
    case BrushTypeLinearGradient: {
        QLinearGradient g(b.p1, b.p2);
        g.setStops(b.gamma ? GammaStops(b.stops) : b.stops);
        // Tile repeats and Clamp pads; every flip mode becomes a plain reflect.
        g.setSpread(b.wrap == WrapModeTile
                        ? QGradient::RepeatSpread
                        : (b.wrap == WrapModeClamp ? QGradient::PadSpread : QGradient::ReflectSpread));
        return QBrush(g);
    }
    case BrushTypePathGradient: {
        const QRect area = b.path.boundingRect().toAlignedRect().intersected(visible);
        // The image starts at the top-left corner of area, so the brush is shifted there to line
        // its pixels up with the path.
        QBrush brush(PathGradientImage(b, area));
        brush.setTransform(QTransform::fromTranslate(area.left(), area.top()));
        return brush;
    }
    }
    // A type outside the switch gives an empty brush, which paints nothing.
    return QBrush();
}

QPen ToQPen(const GpPen& pen, const QRect& visible)
{
    QPen p;
    if (pen.hasBrush)
        p.setBrush(ToQBrush(pen.brush, visible));
    else
        p.setColor(ToQColor(pen.color));
    // A width of zero or less strokes one unit wide.
    p.setWidthF(pen.width <= 0 ? 1.0 : pen.width);
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    switch (pen.dash) {
    case DashStyleDash:
        p.setStyle(Qt::DashLine);
        break;
    case DashStyleDot:
        p.setStyle(Qt::DotLine);
        break;
    case DashStyleDashDot:
        p.setStyle(Qt::DashDotLine);
        break;
    case DashStyleDashDotDot:
        p.setStyle(Qt::DashDotDotLine);
        break;
    // Solid and Custom keep QPen's default solid line.
    default:
        break;
    }
    return p;
}

void FillWith(GpGraphics* g, const GpBrush& b, const QPainterPath& area)
{
    QPainter& p = *g->p;
    // save and restore keep NoPen and the fill brush out of the caller's painter state.
    p.save();
    p.setPen(Qt::NoPen);
    if (b.type == BrushTypePathGradient) {
        // Drawn only inside its own path, and only over the pixels the fill covers that can be seen.
        const QPainterPath shape = area.intersected(b.path);
        const QRect r = shape.boundingRect().toAlignedRect().intersected(VisibleArea(p));
        QBrush brush(PathGradientImage(b, r));
        brush.setTransform(QTransform::fromTranslate(r.left(), r.top()));
        p.fillPath(shape, brush);
    } else {
        p.fillPath(area, ToQBrush(b, VisibleArea(p)));
    }
    p.restore();
}

void Stroke(GpGraphics* g, const GpPen& pen, const QPainterPath& path)
{
    g->p->save();
    g->p->strokePath(path, ToQPen(pen, VisibleArea(*g->p)));
    g->p->restore();
}

QPainterPath CurrentClip(QPainter& p)
{
    if (p.hasClipping())
        return p.clipPath();
    QPainterPath all;
    // With no clip, a square two million units wide stands for everything, so the path operations
    // below have a finite shape to work on. Exclude with no clip therefore leaves that square
    // minus path.
    all.addRect(QRectF(-1e6, -1e6, 2e6, 2e6));
    return all;
}

void ApplyClip(GpGraphics* g, const QPainterPath& path, CombineMode mode)
{
    QPainter& p = *g->p;
    switch (mode) {
    case CombineModeReplace:
        p.setClipPath(path, Qt::ReplaceClip);
        break;
    case CombineModeIntersect:
        p.setClipPath(path, Qt::IntersectClip);
        break;
    case CombineModeUnion:
        // setClipPath combines only by replacing or intersecting, so the other modes are built
        // with path operations and then set as a replacement.
        p.setClipPath(CurrentClip(p).united(path));
        break;
    case CombineModeExclude:
        p.setClipPath(CurrentClip(p).subtracted(path));
        break;
    case CombineModeXor: {
        const QPainterPath c = CurrentClip(p);
        // Xor keeps what lies in either path but not in both.
        p.setClipPath(c.united(path).subtracted(c.intersected(path)));
        break;
    }
    case CombineModeComplement:
        // Complement keeps the part of the new path that lies outside the current clip.
        p.setClipPath(path.subtracted(CurrentClip(p)));
        break;
    }
}

// Arc in GDI+ terms: clockwise degrees from the x axis in y-down space.
void ArcTo(QPainterPath& path, const QRectF& r, REAL start, REAL sweep, bool move)
{
    // Qt counts angles counter-clockwise, so start and sweep are both negated; a start of 90
    // becomes -90, the bottom of the ellipse in y-down space. Without the move, arcTo joins the
    // arc to the current point with a straight line.
    if (move || path.isEmpty())
        path.arcMoveTo(r, -start);
    path.arcTo(r, -start, -sweep);
}

int PixelFormatOf(const QImage& image, RawFormat raw)
{
    // Mono images are reported as 8bpp indexed too.
    if (image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono ||
        image.format() == QImage::Format_MonoLSB)
        return PixelFormat8bppIndexed;
    if (image.hasAlphaChannel())
        return PixelFormat32bppARGB;
    // Opaque BMP and JPEG report 24 bits; any other opaque format reports 32 bits without alpha.
    if (raw == RawBMP || raw == RawJPEG)
        return PixelFormat24bppRGB;
    return PixelFormat32bppRGB;
}

QImage KeyedCopy(const QImage& src, ARGB low, ARGB high)
{
    // The format is non-premultiplied ARGB32, so writing 0 gives a fully transparent pixel.
    QImage out = src.convertToFormat(QImage::Format_ARGB32);
    const int lr = (low >> 16) & 0xFF, lg = (low >> 8) & 0xFF, lb = low & 0xFF;
    const int hr = (high >> 16) & 0xFF, hg = (high >> 8) & 0xFF, hb = high & 0xFF;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int r = qRed(line[x]), gg = qGreen(line[x]), b = qBlue(line[x]);
            // Red, green and blue must each lie in their inclusive range, and alpha is ignored.
            // With low 0x00F0F0F0 and high 0x00FFFFFF, near-white pixels turn transparent. A
            // channel whose low is above its high matches nothing.
            if (r >= lr && r <= hr && gg >= lg && gg <= hg && b >= lb && b <= hb)
                line[x] = 0;
        }
    }
    return out;
}

RawFormat SniffRawFormat(const QByteArray& bytes)
{
    // Past the end, at returns 0x100, which no byte equals, so short input simply fails each byte
    // test.
    auto at = [&](int i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0x100u; };
    if (at(0) == 'B' && at(1) == 'M')
        return RawBMP;
    if (at(0) == 0xFF && at(1) == 0xD8)
        return RawJPEG;
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return RawPNG;
    if (bytes.startsWith("GIF8"))
        return RawGIF;
    if (bytes.startsWith("II*") || bytes.startsWith("MM\0*"))
        return RawTIFF;
    if (at(0) == 0 && at(1) == 0 && at(2) == 1 && at(3) == 0)
        return RawIcon;
    // The EMF mark sits at offset 40 rather than at the start, so the input needs at least 44
    // bytes.
    if (bytes.size() >= 44 && bytes.mid(40, 4) == " EMF")
        return RawEMF;
    if (at(0) == 0xD7 && at(1) == 0xCD && at(2) == 0xC6 && at(3) == 0x9A)
        return RawWMF;
    return RawUndefined;
}

} // namespace gdip
