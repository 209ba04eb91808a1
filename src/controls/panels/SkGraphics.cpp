#include "controls/panels/SkGraphics.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace sk
{

using namespace fw;

namespace
{

struct Fixed {
    long long r, g, b; // 16.16
    static Fixed Of(TColor c)
    {
        c = ColorToRGB(c);
        return {(long long)GetRValue(c) << 16, (long long)GetGValue(c) << 16, (long long)GetBValue(c) << 16};
    }
    QRgb Rgb() const { return qRgb(int(r >> 16), int(g >> 16), int(b >> 16)); }
};

// The fewest pixels (or sweep steps) a band takes for a colour-steps argument k: m + 1, where a k above 8
// is read as a count of bands first.
int MinBand(int k, bool box)
{
    if (k > 8)
        k = (box ? 256 : 255) / k + 1;
    return std::max(k - 1, 0) + 1;
}

// A colour stepping from a towards b in `steps` steps, grouped in bands: a band keeps its first colour
// while the colour stays or until it holds minBand steps.
struct BandRamp {
    Fixed cur;
    long long sr, sg, sb;
    int minBand;
    QRgb band;
    int taken = 0;

    BandRamp(TColor a, TColor b, int steps, int minBand)
        : cur(Fixed::Of(a)), minBand(minBand), band(cur.Rgb())
    {
        const Fixed fb = Fixed::Of(b);
        sr = (fb.r - cur.r) / steps;
        sg = (fb.g - cur.g) / steps;
        sb = (fb.b - cur.b) / steps;
    }
    // The band colour of this step (`restart`: a new band begins here), then one step on.
    QRgb Next(bool restart = false)
    {
        if (restart || (cur.Rgb() != band && taken >= minBand)) {
            band = cur.Rgb();
            taken = 0;
        }
        ++taken;
        cur.r += sr;
        cur.g += sg;
        cur.b += sb;
        return band;
    }
};

// Linear run over the pixels from index `from` down to `to` (colour a at `from`) stepping towards b.
void LinearRun(std::vector<QRgb>& out, int from, int to, TColor a, TColor b, int minBand)
{
    const int n = from - to + 1;
    if (n <= 0)
        return;
    BandRamp ramp(a, b, n, minBand);
    for (int i = from; i >= to; --i)
        out[std::size_t(i)] = ramp.Next();
}

std::vector<QRgb> LinearBands(int n, TColor a, TColor b, int centre, int minBand)
{
    std::vector<QRgb> out(std::size_t(std::max(n, 0)));
    if (n <= 0)
        return out;
    if (centre < 0) {
        LinearRun(out, n - 1, 0, a, b, minBand);
    } else {
        LinearRun(out, centre, 0, a, b, minBand);
        // from n-1 down to centre+1: starts at b, goes towards a
        LinearRun(out, n - 1, centre + 1, b, a, minBand);
    }
    return out;
}

void BoxBands(QImage& img, int w, int h, int e, int f, TColor A, TColor B, int minBand)
{
    QPainter p(&img);
    if (ColorToRGB(A) == ColorToRGB(B) || w < 5 || h <= 4) {
        p.fillRect(QRect(0, 0, w + 1, h + 1), ToQColor(B));
        return;
    }
    const int cx = (w - 1) >> 1, cy = (h - 1) >> 1;
    const int n = std::max(cx - f, cy - e) + 1;
    BandRamp ramp(A, B, n, minBand);
    long long x = (long long)(cx - f) * 65536, y = (long long)(cy - e) * 65536;
    const long long dx = (long long)(cx - f) * 65536 / n, dy = (long long)(cy - e) * 65536 / n;
    int px = cx + 1, py = cy + 1;
    // Each step fills the ring between its corner and the last one, out from the centre's quarter.
    while (true) {
        const QColor col = QColor::fromRgb(ramp.Next());
        x -= dx;
        y -= dy;
        const int nx = std::max(int(std::max(x, -65536LL) >> 16), 0);
        const int ny = std::max(int(std::max(y, -65536LL) >> 16), 0);
        if (cx + 1 > nx && py > ny)
            p.fillRect(QRect(nx, ny, cx + 1 - nx, py - ny), col);
        if (px > nx && cy + 1 > py)
            p.fillRect(QRect(nx, py, px - nx, cy + 1 - py), col);
        px = nx;
        py = ny;
        if ((x < 0 && y < 0) || (px == 0 && py == 0))
            break;
    }
}

// The band colour of each sweep step of a diagonal gradient: L = trunc(sqrt(w^2 + h^2)) + 1 colour steps
// from `first` towards `last`, swept in two halves of L div 2 steps; bands are grouped within a half.
std::vector<QRgb> DiagonalStepColours(int w, int h, TColor first, TColor last, int minBand)
{
    const int L = int(std::sqrt(double(w) * w + double(h) * h)) + 1;
    const int half = std::max(L / 2, 1);
    BandRamp ramp(first, last, L, minBand);
    std::vector<QRgb> out(std::size_t(2 * half));
    for (int i = 0; i < 2 * half; ++i)
        out[std::size_t(i)] = ramp.Next(i == half);
    return out;
}

// Diagonal bands: the sweep lines run parallel to the line from the far top corner to the near bottom
// one, so a step covers the same share of the width and of the height on any rectangle. Upward: the
// start colour at the bottom-left corner; downward: at the top-left corner (the sweep then starts at
// the bottom-right corner with the end colour).
void DiagonalBands(QImage& img, int w, int h, bool up, TColor start, TColor end, int minBand)
{
    const std::vector<QRgb> colours = DiagonalStepColours(w, h, up ? start : end, up ? end : start, minBand);
    const int half = int(colours.size()) / 2;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        const double fromBottom = (h - y - 0.5) / h;
        for (int x = 0; x < w; ++x) {
            const double fromEdge = (up ? x + 0.5 : w - x - 0.5) / w;
            const int step = std::clamp(int((fromEdge + fromBottom) * half), 0, 2 * half - 1);
            line[x] = colours[std::size_t(step)];
        }
    }
}

void MirrorQuadrant(QImage& img, int w, int h)
{
    const QImage snap = img.copy();
    QPainter p(&img);
    const int hw = w / 2, hh = h / 2;
    // top-left quarter upside down onto the bottom-left
    p.drawImage(QPoint(0, h - hh), snap.copy(0, 0, hw + 1, hh).mirrored(false, true));
    p.end();
    const QImage snap2 = img.copy();
    QPainter q(&img);
    const int half = w - hw;
    q.drawImage(QPoint(w - half, 0), snap2.copy(0, 0, half, h).mirrored(true, false));
}

} // namespace

QImage RenderGradientImage(int w, int h, TGradientDirection dir, TColor start, TColor end, int steps)
{
    w = std::abs(w);
    h = std::abs(h);
    if (w == 0 || h == 0)
        return {};
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(ToQColor(start));
    const TColor A = end, B = start;
    const int band = MinBand(steps, false), boxBand = MinBand(steps, true);
    switch (dir) {
    case gdHorizontalEnd:
    case gdHorizontalCenter: {
        const auto rows = LinearBands(h, A, B, dir == gdHorizontalCenter ? h / 2 : -1, band);
        for (int y = 0; y < h; ++y)
            std::fill_n(reinterpret_cast<QRgb*>(img.scanLine(y)), w, rows[std::size_t(y)]);
        break;
    }
    case gdVerticalEnd:
    case gdVerticalCenter: {
        const auto cols = LinearBands(w, A, B, dir == gdVerticalCenter ? w / 2 : -1, band);
        for (int y = 0; y < h; ++y)
            std::copy(cols.begin(), cols.end(), reinterpret_cast<QRgb*>(img.scanLine(y)));
        break;
    }
    case gdHorizontalBox:
    case gdVerticalBox:
    case gdSquareBox:
    case gdBigSquareBox: {
        const bool insetX = dir == gdHorizontalBox || dir == gdBigSquareBox;
        const bool insetY = dir == gdVerticalBox || dir == gdBigSquareBox;
        BoxBands(img, w, h, insetY ? h >> 2 : 0, insetX ? w >> 2 : 0, A, B, boxBand);
        MirrorQuadrant(img, w, h);
        break;
    }
    case gdDiagonalUp:
    case gdDiagonalDown:
        if (ColorToRGB(start) != ColorToRGB(end))
            DiagonalBands(img, w, h, dir == gdDiagonalUp, start, end, band);
        break;
    }
    return img;
}

void RenderGradientBitmap(TCanvas& c, TRect r, TGradientDirection dir, TColor start, TColor end, int steps)
{
    const QImage img = RenderGradientImage(r.Width(), r.Height(), dir, start, end, steps);
    if (!img.isNull())
        c.Draw(std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), img);
}

void GradientFillRect(TCanvas& c, TRect r, TGradientDirection dir, TColor start, TColor end, int steps)
{
    if (r.IsEmpty())
        return;
    if (dir == gdHorizontalEnd || dir == gdVerticalEnd) {
        // the framework's two-colour fill: start at the top (left), end at the bottom (right)
        const TColor s = ColorToRGB(start), e = ColorToRGB(end);
        const int n = dir == gdHorizontalEnd ? r.Height() : r.Width();
        QPainter& p = c.Painter();
        for (int i = 0; i < n; ++i) {
            const double t = n > 1 ? double(i) / (n - 1) : 0;
            auto ch = [t](int a, int b) { return int(a + (b - a) * t + 0.5); };
            const QColor col(ch(GetRValue(s), GetRValue(e)), ch(GetGValue(s), GetGValue(e)),
                             ch(GetBValue(s), GetBValue(e)));
            if (dir == gdHorizontalEnd)
                p.fillRect(QRect(r.Left, r.Top + i, r.Width(), 1), col);
            else
                p.fillRect(QRect(r.Left + i, r.Top, 1, r.Height()), col);
        }
        return;
    }
    RenderGradientBitmap(c, r, dir, start, end, steps);
}

void PaintGradientRim(TCanvas& c, TRect r, TGradientDirection dir, TColor start, TColor end)
{
    if (!ScreenHasFullColor() || r.IsEmpty())
        return;
    QPainter& p = c.Painter();
    p.save();
    QRegion clip(r.ToQRect());
    TRect inner = r;
    InflateRect(inner, -2, -2);
    if (!inner.IsEmpty())
        clip -= QRegion(inner.ToQRect());
    p.setClipRegion(clip, Qt::IntersectClip);
    GradientFillRect(c, r, dir, start, end, 1);
    p.restore();
}

void CopyTransparentPart(TCanvas& c, const QImage& bmp, TRect d, TColor key, TRect s)
{
    if (bmp.isNull() || d.IsEmpty())
        return;
    s = IntersectRect(s, Rect(0, 0, bmp.width(), bmp.height()));
    if (s.IsEmpty())
        return;
    // The whole bitmap goes as it is, so that the canvas can reuse its masked copy.
    const bool whole = s == Rect(0, 0, bmp.width(), bmp.height());
    c.DrawTransparent(d, whole ? bmp : bmp.copy(s.ToQRect()), key);
}

void StretchTransparentPart(TCanvas& c, const QImage& bmp, TRect d, TColor key, TRect s)
{
    CopyTransparentPart(c, bmp, d, key, s);
}

void DrawTransparentBitmap(TCanvas& c, const QImage& bmp, TRect d, TColor key)
{
    CopyTransparentPart(c, bmp, d, key, Rect(0, 0, bmp.width(), bmp.height()));
}

void TileTransparentBitmap(TCanvas& c, const QImage& bmp, TRect d, TColor key)
{
    if (bmp.isNull() || d.IsEmpty())
        return;
    const int bw = bmp.width(), bh = bmp.height();
    for (int y = d.Top; y < d.Bottom; y += bh)
        for (int x = d.Left; x < d.Right; x += bw) {
            const int w = std::min(bw, d.Right - x), h = std::min(bh, d.Bottom - y);
            CopyTransparentPart(c, bmp, Bounds(x, y, w, h), key, Rect(0, 0, w, h));
        }
}

void PaintParentBackground(const QWidget* control, QImage& target)
{
    if (!control || !control->parentWidget() || target.isNull())
        return;
    if (!target.hasAlphaChannel())
        target = target.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&target);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRect(0, 0, control->width(), control->height()), Qt::transparent);
}

} // namespace sk
