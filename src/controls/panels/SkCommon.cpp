/*
 * Provides the shared drawing and state helpers of the panel family: colour arithmetic on a 0..240
 * HLS scale, border painters, text helpers, a shared blink timer and a frame controller. Every
 * border painter takes a rectangle and returns the rectangle left inside what it drew, so callers
 * stack frames by feeding one painter's result into the next, as PaintPanelFrame does with outer
 * frame, border band and inner frame. The blinking list is a single lazily created instance kept
 * in a function-local slot. The frame controller pushes each setting change to its registered
 * controls unless an update bracket is open. Modal results travel as a property on the top-level
 * window, and beeps pass through a replaceable hook.
 */
#include "controls/panels/SkCommon.h"

#include "base/Rounding.h"

#include <QApplication>
#include <QDialog>
#include <QPainter>
#include <QRawFont>
#include <QVariant>
#include <algorithm>
#include <cmath>

namespace sk
{

using namespace fw;

// ---- Colours ----

namespace
{
// Upper-left and lower-right line colours of one frame style; clNone means that half is not drawn.
struct Sys3 {
    TColor UL, LR;
};
// Indexed by the TFrameStyle value fsNone (0) through fsFlatBold (10); fsFlatRounded (11) has no
// entry, so PaintStyleFrameSides range-checks before indexing.
const Sys3 kStyleColors[11] = {
    {clWindow, clWindow},          {cl3DDkShadow, cl3DDkShadow},
    {clBtnShadow, clBtnHighlight}, {clBtnHighlight, clBtnShadow},
    {clBtnShadow, clBtnHighlight}, {clNone, clNone},
    {cl3DDkShadow, clBtnFace},     {clNone, clNone},
    {clBtnShadow, clBtnHighlight}, {clBtnHighlight, clBtnShadow},
    {clBtnShadow, clBtnShadow},
};
} // namespace

// Classic RGB to HLS with each component scaled to 0..240. Example: pure red gives mx 1, mn 0, l
// 0.5, s 1 (the l >= 0.5 branch) and h 0, so the result is {0, 240, 120}; pure blue takes the last
// hue branch, h = 4/6, giving H 160.
THls SplitColorHls(TColor c)
{
    c = ColorToRGB(c);
    const double r = GetRValue(c) / 255.0, g = GetGValue(c) / 255.0, b = GetBValue(c) / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    double h = 0, s = 0;
    const double l = (mx + mn) / 2;
    // A grey (all channels equal) keeps hue and saturation 0, which also avoids dividing by d = 0.
    if (mx != mn) {
        const double d = mx - mn;
        s = l < 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
        if (r == mx)
            h = (g - b) / d;
        else if (g == mx)
            h = 2 + (b - r) / d;
        else
            h = 4 + (r - g) / d;
        h /= 6;
        // The red-is-max branch yields a negative hue when blue exceeds green, so it wraps into
        // 0..1.
        if (h < 0)
            h += 1;
    }
    return {RoundInt(h * 240), RoundInt(s * 240), RoundInt(l * 240)};
}

int HueOfColor(TColor c)
{
    return SplitColorHls(c).H;
}

// Inverse of SplitColorHls on the same 0..240 scale. Example: H 0, S 240, L 120 gives l 0.5, s 1,
// v 1, m 0, sextant 0 and f 0, so the default case yields R 1, G 0, B 0, which is RGB(255, 0, 0).
TColor ColorFromHls(int H, int S, int L)
{
    const double l = L / 240.0, s = S / 240.0;
    const double v = l < 0.5 ? l * (1 + s) : l + s - l * s;
    // v is 0 only when L is 0, and returning here also keeps the division by v below from dividing
    // by zero.
    if (v <= 0)
        return clBlack;
    // The hue is scaled by 239, so both H 239 and H 240 land in sextant 6, which the default case
    // handles like sextant 0.
    const double h = H / 239.0 * 6;
    const int sextant = int(h);
    const double f = h - sextant;
    const double m = 2 * l - v;
    // Equal to (v - m) * f: how far the rising or falling channel has moved within this sextant.
    const double t = v * ((v - m) / v) * f;
    const double mid1 = m + t, mid2 = v - t;
    double R = 0, G = 0, B = 0;
    switch (sextant) {
    case 1:
        R = mid2, G = v, B = m;
        break;
    case 2:
        R = m, G = v, B = mid1;
        break;
    case 3:
        R = m, G = mid2, B = v;
        break;
    case 4:
        R = mid1, G = m, B = v;
        break;
    case 5:
        R = v, G = m, B = mid2;
        break;
    default:
        R = v, G = mid1, B = m;
        break; // 0 and 6
    }
    // Channels are capped at 1.0 before scaling and then clamped to 0..255, so L or S above 240
    // cannot overflow a byte.
    auto ch = [](double x) { return std::clamp(RoundInt(std::min(x, 1.0) * 255), 0, 255); };
    return RGB(ch(R), ch(G), ch(B));
}

// Lowers lightness by amount on the 240 scale, stopping at 0; hue and saturation are kept.
TColor DarkenColor(TColor c, int amount)
{
    const THls hls = SplitColorHls(c);
    return ColorFromHls(hls.H, hls.S, std::max(hls.L - amount, 0));
}

TColor LightenColor(TColor c, int amount)
{
    const THls hls = SplitColorHls(c);
    // The lightness sum is capped at 255; anything past 240 still ends up as channel values
    // clamped to 255 by ColorFromHls.
    return ColorFromHls(hls.H, hls.S, std::min(hls.L + amount, 255));
}

// Negative amounts darken and positive amounts lighten. Zero returns c as given, without resolving
// a system colour to RGB as the other two paths do.
TColor ShiftColor(TColor c, int amount)
{
    if (amount < 0)
        return DarkenColor(c, -amount);
    if (amount == 0)
        return c;
    return LightenColor(c, amount);
}

// weight is c1's share out of 255. Weight 255 gives c1 and 0 gives c2; white and black at 128 give
// w 0.502 and 128 per channel.
TColor MixColors(TColor c1, TColor c2, int weight)
{
    c1 = ColorToRGB(c1);
    c2 = ColorToRGB(c2);
    const float w = float(weight) / 255.0f;
    auto mix = [w](int a, int b) { return RoundInt(double(float(a) * w + float(b) * (1.0f - w))); };
    return RGB(mix(GetRValue(c1), GetRValue(c2)), mix(GetGValue(c1), GetGValue(c2)),
               mix(GetBValue(c1), GetBValue(c2)));
}

// Compares only hue and lightness; saturation is ignored and hue is not wrapped, so hues 5 and 235
// count as far apart. Example: black (L 0) against RGB(64, 64, 64) (L 60) is not nearly equal,
// because 60 is not below 60.
bool ColorsNearlyEqual(TColor c1, TColor c2)
{
    const THls a = SplitColorHls(c1), b = SplitColorHls(c2);
    return std::abs(a.H - b.H) < 20 && std::abs(a.L - b.L) < 60;
}

// Turns the hue half way round the 240 scale (hue 40 becomes 160, hue 200 becomes 80) at full
// saturation and the requested lightness.
TColor OppositeHueColor(TColor c, int L)
{
    const int h = HueOfColor(c);
    return ColorFromHls(h < 120 ? h + 120 : h - 120, 240, L);
}

// Fixed answer, so callers always take their unthemed branch.
bool ThemesEnabled()
{
    return false;
}

// The kind argument is ignored; every element gets the button face colour.
TColor ThemedElementColor(int)
{
    return clBtnFace;
}

// The style argument is ignored; every scheme gets the same window-to-darkened-face pair.
void SchemeGradientColors(TSkGradientColorStyle, TColor& start, TColor& stop)
{
    start = clWindow;
    stop = DarkenColor(clBtnFace, 10);
}

TColor SchemeFrameColor(TSkGradientColorStyle)
{
    return LightenColor(clBtnShadow, 30);
}

// The style argument is ignored here as well.
void SchemeGroupColors(TSkGradientColorStyle, TColor& stop, TColor& start, TColor& frame)
{
    stop = DarkenColor(clBtnFace, 20);
    start = clWindow;
    frame = DarkenColor(clBtnFace, 40);
}

bool ScreenHasFullColor()
{
    return true;
}

// ---- Border routines ----

TRect PaintSideLines(TCanvas& c, TRect r, TColor ul, TColor lr, TSides sides)
{
    // ul draws the left and top lines and lr the right and bottom lines. The right and bottom
    // lines sit at Right - 1 and Bottom - 1 because Right and Bottom lie outside the rectangle.
    // Pen width is not set here; the caller's current pen applies.
    if (ul != clNone) {
        c.Pen.Color = ul;
        if (HasSide(sides, sdLeft)) {
            c.MoveTo(r.Left, r.Top);
            c.LineTo(r.Left, r.Bottom);
        }
        if (HasSide(sides, sdTop)) {
            c.MoveTo(r.Left, r.Top);
            c.LineTo(r.Right, r.Top);
        }
    }
    if (lr != clNone) {
        c.Pen.Color = lr;
        if (HasSide(sides, sdRight)) {
            c.MoveTo(r.Right - 1, r.Top);
            c.LineTo(r.Right - 1, r.Bottom);
        }
        if (HasSide(sides, sdBottom)) {
            c.MoveTo(r.Left, r.Bottom - 1);
            c.LineTo(r.Right, r.Bottom - 1);
        }
    }
    // Each requested side is inset by one even when its colour was clNone and nothing was drawn,
    // so frame thickness does not depend on the colours.
    if (HasSide(sides, sdLeft))
        ++r.Left;
    if (HasSide(sides, sdTop))
        ++r.Top;
    if (HasSide(sides, sdRight))
        --r.Right;
    if (HasSide(sides, sdBottom))
        --r.Bottom;
    return r;
}

// Draws count nested one-pixel rings, each inside the previous one. For example, count 2 on (0, 0,
// 10, 10) returns (2, 2, 8, 8); a count of 0 or less draws nothing and returns r.
TRect PaintBevelLines(TCanvas& c, TRect r, TColor ul, TColor lr, TSides sides, int count)
{
    c.Pen.Width = 1;
    for (int i = 0; i < count; ++i)
        r = PaintSideLines(c, r, ul, lr, sides);
    return r;
}

// Two rings, so every requested side is inset by 2, matching FrameStyleThickness for fsLowered and
// fsRaised. Lowered puts the shadow on the outer upper-left; raised reverses the pairs.
TRect PaintSunkenRaisedSides(TCanvas& c, TRect r, bool lowered, TSides sides)
{
    if (lowered) {
        r = PaintBevelLines(c, r, clBtnShadow, clBtnHighlight, sides, 1);
        return PaintBevelLines(c, r, cl3DDkShadow, cl3DLight, sides, 1);
    }
    r = PaintBevelLines(c, r, cl3DLight, cl3DDkShadow, sides, 1);
    return PaintBevelLines(c, r, clBtnHighlight, clBtnShadow, sides, 1);
}

// Down paints two flat rings (text colour, then shadow); up paints the two-tone raised button
// edge. Either way the inset is 2.
TRect PaintPushFrameSides(TCanvas& c, TRect r, bool down, TSides sides)
{
    if (down) {
        r = PaintBevelLines(c, r, clBtnText, clBtnText, sides, 1);
        return PaintBevelLines(c, r, clBtnShadow, clBtnShadow, sides, 1);
    }
    r = PaintBevelLines(c, r, clBtnHighlight, cl3DDkShadow, sides, 1);
    return PaintBevelLines(c, r, cl3DLight, clBtnShadow, sides, 1);
}

TRect PaintPushFrame(TCanvas& c, TRect r, bool down)
{
    return PaintPushFrameSides(c, r, down, AllSides);
}

// Tinted counterpart: every ring colour is derived from face by lightening or darkening on the 240
// scale instead of using system colours.
TRect PaintTintedPushFrameSides(TCanvas& c, TRect r, TColor face, bool down, TSides sides)
{
    if (down) {
        const TColor o = DarkenColor(face, 100), i = DarkenColor(face, 50);
        r = PaintSideLines(c, r, o, o, sides);
        return PaintSideLines(c, r, i, i, sides);
    }
    r = PaintSideLines(c, r, LightenColor(face, 100), DarkenColor(face, 100), sides);
    return PaintSideLines(c, r, LightenColor(face, 40), DarkenColor(face, 50), sides);
}

TRect PaintTintedPushFrame(TCanvas& c, TRect r, TColor face, bool down)
{
    return PaintTintedPushFrameSides(c, r, face, down, AllSides);
}

namespace
{
// Draws an etched (groove or bump) edge as two one-pixel rings: an lr ring shifted one pixel right
// and down, then the ul ring drawn over it. The single pixels patch the corners where an adjacent
// side is absent, so the open end of a line is not left half-coloured. Their own returned
// rectangles are ignored, and the result is inset by 2 on each requested side.
TRect PaintEtched(TCanvas& c, TRect r, TColor ul, TColor lr, TSides s)
{
    const bool L = HasSide(s, sdLeft), T = HasSide(s, sdTop), R = HasSide(s, sdRight),
               B = HasSide(s, sdBottom);
    if (R)
        c.SetPixel(r.Right - 1, r.Top, lr);
    if (T && !R)
        c.SetPixel(r.Right - 1, r.Top, ul);
    if (B)
        c.SetPixel(r.Left, r.Bottom - 1, lr);
    if (L && !B)
        c.SetPixel(r.Left, r.Bottom - 1, ul);
    if (T && !L)
        c.SetPixel(r.Left, r.Top + 1, lr);
    if (L && !T)
        c.SetPixel(r.Left + 1, r.Top, lr);
    if (B && !R)
        c.SetPixel(r.Right - 1, r.Bottom - 2, ul);
    if (R && !B)
        c.SetPixel(r.Right - 2, r.Bottom - 1, ul);
    PaintSideLines(c, Rect(r.Left + 1, r.Top + 1, r.Right, r.Bottom), lr, lr, s);
    PaintSideLines(c, Rect(r.Left, r.Top, r.Right - 1, r.Bottom - 1), ul, ul, s);
    if (L)
        r.Left += 2;
    if (T)
        r.Top += 2;
    if (R)
        r.Right -= 2;
    if (B)
        r.Bottom -= 2;
    return r;
}
} // namespace

// The range check keeps fsFlatRounded and out-of-range values from indexing past kStyleColors;
// such styles paint nothing and return r.
TRect PaintStyleFrameSides(TCanvas& c, TRect r, TFrameStyle style, TSides sides)
{
    if (style < fsNone || style > fsFlatBold)
        return r;
    const Sys3 k = kStyleColors[style];
    switch (style) {
    case fsNone:
        return r;
    case fsFlat:
    case fsStatus:
    case fsPopup:
        return PaintSideLines(c, r, k.UL, k.LR, sides);
    case fsLowered:
    case fsRaised:
        return PaintSunkenRaisedSides(c, r, style == fsLowered, sides);
    case fsButtonDown:
    case fsButtonUp:
        return PaintPushFrameSides(c, r, style == fsButtonDown, sides);
    case fsFlatBold:
        return PaintBevelLines(c, r, k.UL, k.LR, sides, 2);
    case fsGroove:
    case fsBump:
        return PaintEtched(c, r, k.UL, k.LR, sides);
    default:
        return r;
    }
}

TRect PaintStyleFrame(TCanvas& c, TRect r, TFrameStyle style)
{
    return PaintStyleFrameSides(c, r, style, AllSides);
}

TRect PaintTintedStyleFrameSides(TCanvas& c, TRect r, TColor face, TFrameStyle style, TSides sides)
{
    // D(n) and Li(n) darken or lighten face by n on the 240 lightness scale.
    auto D = [face](int n) { return DarkenColor(face, n); };
    auto Li = [face](int n) { return LightenColor(face, n); };
    switch (style) {
    case fsNone:
        return r;
    case fsFlat:
        return PaintSideLines(c, r, D(50), D(50), sides);
    case fsGroove:
        return PaintEtched(c, r, D(50), Li(100), sides);
    case fsLowered:
        r = PaintSideLines(c, r, D(50), Li(100), sides);
        return PaintSideLines(c, r, D(100), Li(50), sides);
    case fsRaised:
        r = PaintSideLines(c, r, Li(50), D(100), sides);
        return PaintSideLines(c, r, Li(100), D(50), sides);
    case fsButtonDown:
    case fsButtonUp:
        return PaintTintedPushFrameSides(c, r, face, style == fsButtonDown, sides);
    case fsStatus:
        return PaintSideLines(c, r, D(50), Li(100), sides);
    case fsPopup:
        return PaintSideLines(c, r, Li(100), D(50), sides);
    case fsFlatBold:
        return PaintBevelLines(c, r, D(50), D(50), sides, 2);
    default:
        return PaintEtched(c, r, Li(100), D(50), sides); // fsBump and above
    }
}

TRect PaintTintedStyleFrame(TCanvas& c, TRect r, TColor face, TFrameStyle style)
{
    return PaintTintedStyleFrameSides(c, r, face, style, AllSides);
}

TRect PaintOnePixelBox(TCanvas& c, TRect r, TColor colour)
{
    return PaintSideLines(c, r, colour, colour, AllSides);
}

// Sets every second pixel, starting one pixel in from each corner along each edge, in black, then
// returns the rectangle inset by one.
TRect PaintDottedBox(TCanvas& c, TRect r)
{
    for (int x = r.Left + 1; x < r.Right; x += 2) {
        c.SetPixel(x, r.Top, clBlack);
        c.SetPixel(x, r.Bottom - 1, clBlack);
    }
    for (int y = r.Top + 1; y < r.Bottom; y += 2) {
        c.SetPixel(r.Left, y, clBlack);
        c.SetPixel(r.Right - 1, y, clBlack);
    }
    InflateRect(r, -1, -1);
    return r;
}

// Lines stop two pixels short of a corner where both adjoining sides are drawn, and a single
// diagonal pixel one pixel in bridges the gap, giving a clipped corner. Each requested side is
// inset by 2.
TRect PaintRoundedSides(TCanvas& c, TRect r, TColor colour, TSides s)
{
    const bool L = HasSide(s, sdLeft), T = HasSide(s, sdTop), R = HasSide(s, sdRight),
               B = HasSide(s, sdBottom);
    c.Pen.Color = colour;
    if (L) {
        c.MoveTo(r.Left, T ? r.Top + 2 : r.Top);
        c.LineTo(r.Left, B ? r.Bottom - 2 : r.Bottom);
    }
    if (T) {
        c.MoveTo(L ? r.Left + 2 : r.Left, r.Top);
        c.LineTo(R ? r.Right - 2 : r.Right, r.Top);
    }
    if (R) {
        c.MoveTo(r.Right - 1, T ? r.Top + 2 : r.Top);
        c.LineTo(r.Right - 1, B ? r.Bottom - 2 : r.Bottom);
    }
    if (B) {
        c.MoveTo(L ? r.Left + 2 : r.Left, r.Bottom - 1);
        c.LineTo(R ? r.Right - 2 : r.Right, r.Bottom - 1);
    }
    if (L && T)
        c.SetPixel(r.Left + 1, r.Top + 1, colour);
    if (T && R)
        c.SetPixel(r.Right - 2, r.Top + 1, colour);
    if (R && B)
        c.SetPixel(r.Right - 2, r.Bottom - 2, colour);
    if (B && L)
        c.SetPixel(r.Left + 1, r.Bottom - 2, colour);
    if (L)
        r.Left += 2;
    if (T)
        r.Top += 2;
    if (R)
        r.Right -= 2;
    if (B)
        r.Bottom -= 2;
    return r;
}

// Matches the insets the painters produce: the default case (grooves, bumps, bevels, button edges,
// fsFlatBold and fsFlatRounded) is two pixels, while status and popup take the caller's bevel
// width.
int FrameStyleThickness(TFrameStyleEx style, int bevelWidth)
{
    switch (style) {
    case fsNone:
        return 0;
    case fsFlat:
        return 1;
    case fsStatus:
    case fsPopup:
        return bevelWidth;
    default:
        return 2;
    }
}

TRect InsetByFrames(TRect r, TSides sides, TFrameStyleEx outer, TFrameStyleEx inner, int bevelWidth)
{
    // Example: outer fsRaised (2) with inner fsFlat (1) insets each requested side by 3.
    const int t = FrameStyleThickness(outer, bevelWidth) + FrameStyleThickness(inner, bevelWidth);
    if (HasSide(sides, sdLeft))
        r.Left += t;
    if (HasSide(sides, sdTop))
        r.Top += t;
    if (HasSide(sides, sdRight))
        r.Right -= t;
    if (HasSide(sides, sdBottom))
        r.Bottom -= t;
    return r;
}

// Width and height are raised to at least 1, since a zero-sized QImage would be null and could not
// be painted.
QImage RenderToImage(int width, int height, const std::function<void(TCanvas&)>& paint)
{
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        TCanvas c(p);
        paint(c);
    }
    return image;
}

// Paints in three layers, outer frame, then BorderWidth rings of BorderColor, then the inner
// frame, each starting from the rectangle the previous layer left. F is FlatColor shifted by
// FlatAdjustment; with the defaults, that is the button shadow lightened by 30.
TRect PaintPanelFrame(TCanvas& c, TRect bounds, const TPanelFrameArgs& a)
{
    const TColor F = ShiftColor(a.FlatColor, a.FlatAdjustment);
    TRect r = bounds;
    // Decides whether anything sits just inside a rounded outer frame, which sets the colour the
    // rounded corners blend into.
    const bool ringNeeded = a.BorderWidth > 0 || a.Inner != fsNone;
    switch (a.Outer) {
    case fsFlat:
        r = PaintSideLines(c, r, F, F, a.Sides);
        break;
    case fsFlatBold:
        r = PaintBevelLines(c, r, F, F, a.Sides, 2);
        break;
    // When opaque, the outermost ring takes the parent colour so the clipped corners match what
    // lies behind. The next ring takes the border colour if a border or inner frame follows, or
    // the panel colour otherwise. PaintRoundedSides then draws over both from the original
    // rectangle, so the inset is 2.
    case fsFlatRounded:
        if (!a.Transparent) {
            const TRect r1 = PaintSideLines(c, r, a.ParentColor, a.ParentColor, a.Sides);
            const TColor k = ringNeeded ? a.BorderColor : a.Color;
            PaintSideLines(c, r1, k, k, a.Sides);
        } else if (ringNeeded) {
            TRect r1 = r;
            InflateRect(r1, -1, -1);
            PaintSideLines(c, r1, a.BorderColor, a.BorderColor, a.Sides);
        }
        r = PaintRoundedSides(c, r, F, a.Sides);
        break;
    case fsPopup:
        r = PaintBevelLines(c, r, a.Highlight, a.Shadow, a.Sides, a.BevelWidth);
        break;
    case fsStatus:
        r = PaintBevelLines(c, r, a.Shadow, a.Highlight, a.Sides, a.BevelWidth);
        break;
    default:
        r = PaintStyleFrameSides(c, r, a.Outer, a.Sides);
        break;
    }
    // A border band of BorderWidth one-pixel rings, so each requested side moves in by
    // BorderWidth.
    if (a.BorderWidth > 0)
        r = PaintBevelLines(c, r, a.BorderColor, a.BorderColor, a.Sides, a.BorderWidth);
    switch (a.Inner) {
    case fsFlat:
        // Leaves the four corner pixels of the ring unpainted and insets every side by one.
        if (!a.CutCorners) {
            r = PaintSideLines(c, r, F, F, a.Sides);
        } else {
            c.Pen.Color = F;
            c.MoveTo(r.Left, r.Top + 1);
            c.LineTo(r.Left, r.Bottom - 1);
            c.MoveTo(r.Left + 1, r.Top);
            c.LineTo(r.Right - 1, r.Top);
            c.MoveTo(r.Right - 1, r.Top + 1);
            c.LineTo(r.Right - 1, r.Bottom - 1);
            c.MoveTo(r.Left + 1, r.Bottom - 1);
            c.LineTo(r.Right - 1, r.Bottom - 1);
            InflateRect(r, -1, -1);
        }
        break;
    case fsFlatBold:
        r = PaintBevelLines(c, r, F, F, a.Sides, 2);
        break;
    // Fills the two-pixel band with a border ring and, when opaque, a panel-colour ring, then
    // draws the rounded outline from the rectangle before that band, so the inset is 2.
    case fsFlatRounded: {
        const TRect before = r;
        const TRect r1 = PaintSideLines(c, r, a.BorderColor, a.BorderColor, a.Sides);
        if (!a.Transparent)
            PaintSideLines(c, r1, a.Color, a.Color, a.Sides);
        r = PaintRoundedSides(c, before, F, a.Sides);
        break;
    }
    case fsPopup:
        r = PaintBevelLines(c, r, a.Highlight, a.Shadow, a.Sides, a.BevelWidth);
        break;
    case fsStatus:
        r = PaintBevelLines(c, r, a.Shadow, a.Highlight, a.Sides, a.BevelWidth);
        break;
    default:
        r = PaintStyleFrameSides(c, r, a.Inner, a.Sides);
        break;
    }
    return r;
}

// Fills a small downward triangle centred in r. The colour is shadow when disabled, and black when
// enabled unless the brush is already nearly black, in which case dark shadow is used. The pen is
// cleared so only the brush fills, and both are restored afterwards.
void PaintDropArrow(TCanvas& c, TRect r, int style, bool enabled)
{
    (void)style; // no themed button here: the flat arrow of style 2
    TColor colour = clBtnShadow;
    if (enabled)
        colour = ColorsNearlyEqual(c.Brush.Color, clBlack) ? cl3DDkShadow : clBlack;
    const TPen savedPen = c.Pen;
    const TBrush savedBrush = c.Brush;
    c.Pen.Style = fw::psClear;
    c.Brush.Color = colour;
    c.Brush.Style = fw::bsSolid;
    const int cx = r.Left + (r.Right - r.Left) / 2;
    // Example: top 0, height 16 gives cy 8, which the even height moves to 7 and the +2 moves to
    // 9. The triangle then has its point at (cx, 9) and its base from cx - 3 to cx + 4 on row 5.
    int cy = r.Top + (r.Bottom - r.Top) / 2;
    if ((r.Bottom - r.Top) % 2 == 0)
        --cy;
    cy += 2;
    c.Polygon({{cx, cy}, {cx - 3, cy - 4}, {cx + 4, cy - 4}});
    c.Pen = savedPen;
    c.Brush = savedBrush;
}

// ---- Text helpers ----

QString StripAccelerators(const QString& text)
{
    // Drops each '&' that is not followed by another '&'; in a pair, the first is kept and the
    // second dropped. The last character is always kept. Examples: "&File" gives "File", "A&&B"
    // gives "A&B", and a trailing "&" stays.
    QString out;
    const int n = int(text.size());
    for (int i = 0; i < n - 1; ++i)
        if (text[i] != u'&' || text[i + 1] == u'&')
            out.append(text[i]);
    if (n > 0)
        out.append(text[n - 1]);
    return out;
}

QChar FinalChar(const QString& text)
{
    // An empty string gives a null QChar.
    return text.isEmpty() ? QChar() : text.back();
}

// r is passed on by reference, so whatever DrawText does to it reaches the caller.
int DrawTextIn(TCanvas& c, const QString& text, TRect& r, unsigned flags)
{
    return c.DrawText(text, r, flags);
}

void DrawTextCentered(TCanvas& c, const QString& text, TRect r)
{
    c.DrawText(text, r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

std::unique_ptr<fw::TFont> MakeAngledFont(const fw::TFont& font, int angle)
{
    auto angled = std::make_unique<fw::TFont>();
    angled->Assign(font);
    angled->SetOrientation(angle * 10);
    return angled;
}

bool FontIsTrueType(const fw::TFont& font)
{
    // TrueType outlines live in the face's "glyf" table.
    return !QRawFont::fromFont(font.ToQFont()).fontTable("glyf").isEmpty();
}

// Only direct children that are widgets are considered, and update() only schedules the repaint. A
// null container does nothing.
void RepaintTransparentChildren(QWidget* container)
{
    if (!container)
        return;
    for (QObject* o : container->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w->property("skTransparent").toBool())
            w->update();
}

// ---- Blinking list ----

namespace
{
// One function-local slot, returned by reference so that Shared, the destructor and
// ReleaseBlinkListIfEmpty read and reset the same pointer. It starts null, and the instance it
// holds is created with new.
TSkBlinkingControlsList*& SharedList()
{
    static TSkBlinkingControlsList* list = nullptr;
    return list;
}
} // namespace

// The first period uses the off interval because FBlinkState starts as bsOff, so the first Tick
// switches to on. The lambda captures this, which holds because the timer is a member and dies
// with the list.
TSkBlinkingControlsList::TSkBlinkingControlsList()
{
    FTimer.OnTimer = [this](TTimer*) { Tick(); };
    FTimer.SetInterval(FIntervalOff);
    FTimer.SetEnabled(true);
}

// Clears the shared slot when that instance is destroyed directly, so Shared never returns a
// deleted list.
TSkBlinkingControlsList::~TSkBlinkingControlsList()
{
    if (SharedList() == this)
        SharedList() = nullptr;
}

// A control already present is ignored and keeps its first target; FMembers and FControls always
// hold the same controls.
void TSkBlinkingControlsList::Add(void* control, BlinkTarget target)
{
    if (!FMembers.insert(control).second)
        return;
    FControls.emplace_back(control, std::move(target));
}

// Removing an unknown control does nothing; the remaining entries keep their order.
void TSkBlinkingControlsList::Remove(void* control)
{
    if (FMembers.erase(control) == 0)
        return;
    FControls.erase(std::remove_if(FControls.begin(), FControls.end(),
                                   [control](const auto& e) { return e.first == control; }),
                    FControls.end());
}

// Intervals are at least 1 ms. The running timer is reprogrammed only when the current state is
// the one being changed; otherwise the new value applies at the next Tick that enters that state.
void TSkBlinkingControlsList::SetIntervalOn(int ms)
{
    FIntervalOn = std::max(1, ms);
    if (FBlinkState == bsOn)
        FTimer.SetInterval(FIntervalOn);
}

void TSkBlinkingControlsList::SetIntervalOff(int ms)
{
    FIntervalOff = std::max(1, ms);
    if (FBlinkState == bsOff)
        FTimer.SetInterval(FIntervalOff);
}

// The state flips first, and the timer then takes the new state's interval. The bool a target
// returns is not used here.
void TSkBlinkingControlsList::Tick()
{
    FBlinkState = FBlinkState == bsOff ? bsOn : bsOff;
    FTimer.SetInterval(FBlinkState == bsOn ? FIntervalOn : FIntervalOff);
    // A control may leave the list (or be destroyed) while another one blinks: call only members.
    const auto controls = FControls;
    for (auto& e : controls) {
        if (FMembers.count(e.first) && e.second)
            e.second(FBlinkState);
    }
}

// With create false and no instance, returns null.
TSkBlinkingControlsList* TSkBlinkingControlsList::Shared(bool create)
{
    if (!SharedList() && create)
        SharedList() = new TSkBlinkingControlsList();
    return SharedList();
}

// Deletes the shared list only when it has no controls.
void TSkBlinkingControlsList::ReleaseBlinkListIfEmpty()
{
    if (SharedList() && SharedList()->Count() == 0) {
        delete SharedList();
        SharedList() = nullptr;
    }
}

// ---- Frame controller ----

TSkFrameController::~TSkFrameController() = default;

// Null and duplicate controls are ignored. A new control is told fcpAll at once, even while an
// update bracket is open.
void TSkFrameController::AddControl(ISkFramed* control)
{
    if (!control || std::find(FControls.begin(), FControls.end(), control) != FControls.end())
        return;
    FControls.push_back(control);
    control->NotifyFramingChanged(this, fcpAll);
}

// Removing a control that is not registered is harmless.
void TSkFrameController::RemoveControl(ISkFramed* control)
{
    FControls.erase(std::remove(FControls.begin(), FControls.end(), control), FControls.end());
}

// Extra EndUpdate calls clamp the count at 0. Each time the count reaches 0, controls get fcpAll
// whether or not anything changed. Example: Begin, Begin, End leaves 1 and sends nothing; the next
// End sends fcpAll.
void TSkFrameController::EndUpdate()
{
    --FUpdateCount;
    if (FUpdateCount <= 0) {
        FUpdateCount = 0;
        UpdateControls(fcpAll);
    }
}

void TSkFrameController::UpdateControls(TSkFrameControllerProperty p)
{
    if (FUpdateCount > 0)
        return;
    // Iterates a copy, so a control that registers or unregisters while being notified does not
    // disturb the loop.
    const auto controls = FControls;
    for (ISkFramed* c : controls)
        c->NotifyFramingChanged(this, p);
}

// The focus colour follows the colour while the two are equal. Starting with both at clWindow,
// setting clYellow moves both, but only fcpColor is sent. Setting a colour also clears ParentColor
// without sending fcpParentColor.
void TSkFrameController::SetColor(TColor v)
{
    if (v == FColor)
        return;
    if (FColor == FFocusColor)
        FFocusColor = v;
    FColor = v;
    FParentColor = false;
    UpdateControls(fcpColor);
}

void TSkFrameController::SetParentColor(bool v)
{
    if (v == FParentColor)
        return;
    FParentColor = v;
    UpdateControls(fcpParentColor);
    // Turning parent colour off also resends the own colour, so controls reapply it.
    if (!v)
        UpdateControls(fcpColor);
}

void TSkFrameController::SetFrameHotTrack(bool v)
{
    if (v == FFrameHotTrack)
        return;
    FFrameHotTrack = v;
    if (v) {
        // Turning hot tracking on makes the frame visible, sending fcpFrameVisible through Set
        // unless an update bracket is open.
        SetFrameVisible(true);
        FFrameSides = AllSides; // taken over by the next propagation, not told on its own
    }
    UpdateControls(fcpFrameHotTrack);
}

// The update bracket suppresses notifications while fields are copied and ends with a single
// fcpAll. Registered controls, the update count and the storage are not copied.
void TSkFrameController::Assign(const TSkFrameController& s)
{
    BeginUpdate();
    FColor = s.FColor;
    FDisabledColor = s.FDisabledColor;
    FReadOnlyColor = s.FReadOnlyColor;
    FReadOnlyColorOnFocus = s.FReadOnlyColorOnFocus;
    FFlatButtonColor = s.FFlatButtonColor;
    FFlatButtons = s.FFlatButtons;
    FFocusColor = s.FFocusColor;
    FFrameColor = s.FFrameColor;
    FFrameHotColor = s.FFrameHotColor;
    FFrameHotStyle = s.FFrameHotStyle;
    FFrameHotTrack = s.FFrameHotTrack;
    FFrameSides = s.FFrameSides;
    FFrameStyle = s.FFrameStyle;
    FFrameVisible = s.FFrameVisible;
    FFramingPreference = s.FFramingPreference;
    FParentColor = s.FParentColor;
    EndUpdate();
}

// ---- Modal result and beep ----

void SetFormModalResult(QWidget* control, int modalResult)
{
    // A null control does nothing. The value is stored on the control's top-level window as a
    // dynamic property; 0 is stored but never closes a dialog.
    if (!control)
        return;
    QWidget* form = control->window();
    form->setProperty("ModalResult", modalResult);
    if (auto* dlg = qobject_cast<QDialog*>(form); dlg && modalResult != 0)
        dlg->done(modalResult);
}

int FormModalResult(QWidget* control)
{
    // Gives 0 for a null control or a window whose property was never set, since an invalid
    // QVariant converts to 0.
    return control ? control->window()->property("ModalResult").toInt() : 0;
}

namespace
{
// Function-local hook, empty until SetBeepHook assigns one.
std::function<void()>& BeepHook()
{
    static std::function<void()> hook;
    return hook;
}
} // namespace

void Beep()
{
    // An installed hook replaces the system beep entirely.
    if (BeepHook())
        BeepHook()();
    else
        QApplication::beep();
}

void SetBeepHook(std::function<void()> hook)
{
    // Passing an empty function restores the QApplication beep.
    BeepHook() = std::move(hook);
}

} // namespace sk
