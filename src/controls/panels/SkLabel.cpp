/*
 * TSkLabel draws its caption in one of two ways: flat, optionally turned about the control's
 * centre through the painter's transform, or one character at a time along an elliptic arc, with
 * optional raised, recessed or shadow copies drawn behind it. The colour the text uses,
 * FCurrentColor, switches between the font colour, the blink colour and the fly-by colour. The
 * shared blinking list sets it through BlinkTo, and MouseEnter and MouseLeave set it while the
 * mouse hovers, with FFlyBySaved holding the colour that hovering replaced. Whenever a property
 * that affects size changes, AdjustBounds resizes the control to fit the measured text plus its
 * frames, margin, shadow and rotated extent. PaintTo does all the drawing for both Paint and
 * Render.
 */
#include "controls/panels/SkLabel.h"

#include <QPainter>
#include <cmath>

namespace sk
{

using namespace fw;

TSkLabel::TSkLabel(QWidget* parent) : TControl(parent)
{
    SetColor(clBtnFace);
    FFontColor = FCurrentColor = Font().Color();
    // Shared(true) creates the list if it does not exist yet. The callback returns false and
    // changes nothing while this label is not blinking.
    TSkBlinkingControlsList::Shared(true)->Add(this, [this](TBlinkState s) { return BlinkTo(s); });
    AdjustBounds();
}

TSkLabel::~TSkLabel()
{
    // Shared(false) does not create a list, so destroying a label when no list exists does
    // nothing. After this label is removed, the list is released if it is now empty.
    if (auto* list = TSkBlinkingControlsList::Shared(false)) {
        list->Remove(this);
        TSkBlinkingControlsList::ReleaseBlinkListIfEmpty();
    }
}

void TSkLabel::SetAngle(int v)
{
    // This brings any angle into 0..359. For example, 725 becomes 5 and -90 becomes 360 + (-90) =
    // 270, while -360 gives 360 + 0 = 360, which the next check maps to 0.
    v = v < 0 ? 360 + (v % 360) : v % 360;
    if (v == 360)
        v = 0;
    FAngle = v;
    // A non-zero angle on an unrotated label switches it to flat rotation. Setting the angle back
    // to 0 does not switch it back to roNone.
    if (v != 0 && FRotation == roNone)
        FRotation = roFlat;
    AdjustBounds();
    update();
}

void TSkLabel::SetRotation(TRotation v)
{
    if (v == FRotation)
        return;
    FRotation = v;
    // Both roNone and roFlat reset the angle, and roFlat also puts the centre point back to
    // cpCenter. For roCurve the angle is kept, because there it is where the arc starts.
    if (v == roNone)
        FAngle = 0;
    else if (v == roFlat) {
        FAngle = 0;
        FCenterPoint = cpCenter;
    }
    update();
}

void TSkLabel::SetTransparent(bool v)
{
    FTransparent = v;
    setProperty("skTransparent", v);
    update();
}

void TSkLabel::SetAutoSize(bool v)
{
    FAutoSize = v;
    AdjustBounds();
}

void TSkLabel::SetCondenseCaption(TSkCondenseCaption v)
{
    if (v != ccNone)
        SetAutoSize(false);
    Set(FCondenseCaption, v);
}

unsigned TSkLabel::CondenseFlag() const
{
    return FCondenseCaption == ccAtEnd        ? unsigned(DT_END_ELLIPSIS)
           : FCondenseCaption == ccWithinPath ? unsigned(DT_PATH_ELLIPSIS)
                                              : 0u;
}

bool TSkLabel::BlinkTo(TBlinkState s)
{
    // The return value tells the list whether this label took part in the blink. A state of bsOn
    // shows the blink colour and any other state shows the font colour.
    if (!FBlinking)
        return false;
    FCurrentColor = s == bsOn ? FBlinkColor : FFontColor;
    update();
    return true;
}

void TSkLabel::SetBlinking(bool v)
{
    if (v == FBlinking)
        return;
    FBlinking = v;
    // BlinkTo ignores a label that is not blinking, so the font colour has to be put back here, or
    // the last blink colour would stay on screen.
    if (!v) {
        FCurrentColor = FFontColor;
        update();
    }
}

// The on and off intervals are stored on the shared list, so reading or setting them through any
// label reads or changes the timing of every blinking label.
int TSkLabel::BlinkIntervalOn() const
{
    return TSkBlinkingControlsList::Shared(true)->IntervalOn();
}
void TSkLabel::SetBlinkIntervalOn(int ms)
{
    TSkBlinkingControlsList::Shared(true)->SetIntervalOn(ms);
}
int TSkLabel::BlinkIntervalOff() const
{
    return TSkBlinkingControlsList::Shared(true)->IntervalOff();
}
void TSkLabel::SetBlinkIntervalOff(int ms)
{
    TSkBlinkingControlsList::Shared(true)->SetIntervalOff(ms);
}

void TSkLabel::SetFlyByEnabled(bool v)
{
    if (v == FFlyByEnabled)
        return;
    FFlyByEnabled = v;
    // Turning fly-by off while the mouse is over the label ends the hover now, restoring the
    // colour that was there before the mouse entered.
    if (!v && FHovering) {
        FHovering = false;
        FCurrentColor = FFlyBySaved;
        update();
    }
}

void TSkLabel::MouseEnter()
{
    // The colour is saved only on the first entry, so repeated enter events cannot save the fly-by
    // colour in place of the real one.
    if (FFlyByEnabled && !FHovering) {
        FHovering = true;
        FFlyBySaved = FCurrentColor;
        FCurrentColor = FFlyByColor;
        update();
    }
    TControl::MouseEnter();
}

void TSkLabel::MouseLeave()
{
    // This check tests only FHovering and not FFlyByEnabled, so a hover always ends correctly even
    // if fly-by was changed during it.
    if (FHovering) {
        FHovering = false;
        FCurrentColor = FFlyBySaved;
        update();
    }
    TControl::MouseLeave();
}

void TSkLabel::FontChanged()
{
    // While the label is blinking, a new font colour is not recorded, so BlinkTo keeps switching
    // to the colour that was recorded earlier. While the mouse hovers, the fly-by colour stays on
    // screen.
    if (!FBlinking) {
        FFontColor = Font().Color();
        if (!FHovering)
            FCurrentColor = FFontColor;
    }
    AdjustBounds();
    update();
}

void TSkLabel::TextChanged()
{
    AdjustBounds();
    update();
}

TRect TSkLabel::TextArea() const
{
    // The border width is taken off all four sides; only the frames are limited to the sides in
    // FBorderSides.
    TRect r = ClientRect();
    InflateRect(r, -FBorderWidth, -FBorderWidth);
    return InsetByFrames(r, FBorderSides, FBorderOuter, FBorderInner, FBevelWidth);
}

void TSkLabel::Loaded()
{
    TControl::Loaded();
    AdjustBounds();
}

void TSkLabel::AdjustBounds()
{
    if (!FAutoSize || Loading())
        return;
    // The text is measured with the text area's width (at least 1) as the wrap width. DT_CALCRECT
    // makes MeasureText return the needed height in m.
    TRect m = Rect(0, 0, std::max(1, TextArea().Width()), 0);
    MeasureText(Font(), Caption(), m,
                DT_CALCRECT | DT_EXPANDTABS | (FWordWrap ? DT_WORDBREAK : 0u) | CondenseFlag());
    int w = m.Width(), h = m.Height();
    // t is the total frame thickness on each framed side. It is added once for each side that
    // FBorderSides includes.
    const int t = FrameStyleThickness(FBorderOuter, FBevelWidth) +
                  FrameStyleThickness(FBorderInner, FBevelWidth) + FBorderWidth;
    w += (HasSide(FBorderSides, sdLeft) ? t : 0) + (HasSide(FBorderSides, sdRight) ? t : 0) + 2 * FTextMargin;
    h += (HasSide(FBorderSides, sdTop) ? t : 0) + (HasSide(FBorderSides, sdBottom) ? t : 0) + 2 * FTextMargin;
    if (FTextStyle == tsShadow && FRotation == roNone) {
        w += FShadowDepth;
        h += FShadowDepth;
    }
    // The box is widened to hold the rotated text. For example, w=100, h=20 at 30 degrees gives nw
    // = round(86.6 + 10) = 97 and nh = round(50 + 17.3) = 67. At 90 or 270 degrees the width and
    // height simply swap, and at 180 the box is the same as at 0.
    if (FRotation == roFlat && FAngle != 0 && FAngle != 180) {
        const double d = (FAngle == 90 || FAngle == 270 ? 90 : FAngle % 90) * M_PI / 180;
        const int nw = int(std::lround(w * std::cos(d) + h * std::sin(d)));
        const int nh = int(std::lround(w * std::sin(d) + h * std::cos(d)));
        w = nw;
        h = nh;
    }
    // A right-justified label keeps its right edge fixed and grows or shrinks to the left.
    const int left = FAlignment == taRightJustify ? Left() + Width() - w : Left();
    SetBounds(left, Top(), w, h);
}

void TSkLabel::DrawFlat(TCanvas& c, TRect r)
{
    unsigned flags = DT_EXPANDTABS | (FWordWrap ? DT_WORDBREAK : 0u) | CondenseFlag();
    flags |= FAlignment == taRightJustify ? unsigned(DT_RIGHT)
             : FAlignment == taCenter     ? unsigned(DT_CENTER)
                                          : 0u;
    auto draw = [&](TRect t, int dx, int dy, TColor colour) {
        OffsetRect(t, dx, dy);
        c.Font.SetColor(colour);
        c.DrawText(Caption(), t, flags | DT_NOCLIP);
    };
    if (FRotation == roNone) {
        TRect m = r;
        // The height is measured on the copy m so that r keeps its size. For example, with r 50
        // pixels high and h = 14, tlCenter moves the top down by 18 and tlBottom by 36.
        const int h = c.DrawText(Caption(), m, flags | DT_CALCRECT);
        if (FLayout == tlBottom)
            r.Top += r.Height() - h;
        else if (FLayout == tlCenter)
            r.Top += (r.Height() - h) / 2;
    } else {
        // rotated about the centre point: draw through the painter's transform
        QPainter& p = c.Painter();
        p.save();
        // The painter's origin moves to the centre of r, and rotate(-FAngle) turns positive angles
        // counter-clockwise on screen, because the y axis points down.
        p.translate((r.Left + r.Right) / 2.0, (r.Top + r.Bottom) / 2.0);
        p.rotate(-FAngle);
        // The box is centred on the new origin, its height taken from "Pp" so it includes both
        // ascender and descender. The flags become DT_SINGLELINE alone, so alignment, wrapping and
        // condensing are not used for rotated text.
        const int tw = c.TextWidth(Caption()), th = c.TextHeight(QStringLiteral("Pp"));
        r = Bounds(-tw / 2, -th / 2, tw, th);
        flags = DT_SINGLELINE;
    }
    // A disabled label draws only grey text, without any style copies.
    if (!Enabled()) {
        draw(r, 0, 0, clGrayText);
    } else {
        switch (FTextStyle) {
        // Copies are drawn in order, each on top of the last, so the main text drawn at the end
        // stays in front. Light style leaves out the dark copy.
        case tsRaised:
            if (!FLightTextStyle)
                draw(r, 1, 1, FShadowColor);
            draw(r, -1, -1, FHighlightColor);
            break;
        case tsRecessed:
            draw(r, 1, 1, FHighlightColor);
            if (!FLightTextStyle)
                draw(r, -1, -1, FShadowColor);
            break;
        case tsShadow:
            draw(r, FShadowDepth, FShadowDepth, FShadowColor);
            break;
        default:
            break;
        }
        draw(r, 0, 0, FCurrentColor);
    }
    // This restore matches the save made in the rotated branch.
    if (FRotation != roNone)
        c.Painter().restore();
}

void TSkLabel::DrawCurved(TCanvas& c)
{
    const int B = FBorderWidth, W = Width(), H = Height();
    // cpCenter uses these defaults. The corner and edge centre points take the whole width or
    // height less twice the border as the radius, because the arc only needs to cover the part of
    // the ellipse that lies inside the control.
    int cx = W / 2, cy = H / 2, rx = W / 2 - 2 * B, ry = H / 2 - 2 * B;
    switch (FCenterPoint) {
    case cpUpperLeft:
        cx = B, cy = B, rx = W - 2 * B, ry = H - 2 * B;
        break;
    case cpUpperCenter:
        cx = W / 2, cy = B, rx = W / 2 - 2 * B, ry = H - 2 * B;
        break;
    case cpUpperRight:
        cx = W - B, cy = B, rx = W - 2 * B, ry = H - 2 * B;
        break;
    case cpLeftCenter:
        cx = B, cy = H / 2, rx = W - 2 * B, ry = H / 2 - 2 * B;
        break;
    case cpCenter:
        break;
    case cpRightCenter:
        cx = W - B, cy = H / 2, rx = W - 2 * B, ry = H / 2 - 2 * B;
        break;
    case cpLowerLeft:
        cx = B, cy = H - B, rx = W - 2 * B, ry = H - 2 * B;
        break;
    case cpLowerCenter:
        cx = W / 2, cy = H - B, rx = W / 2 - 2 * B, ry = H - 2 * B;
        break;
    case cpLowerRight:
        cx = W - B, cy = H - B, rx = W - 2 * B, ry = H - 2 * B;
        break;
    }
    if (rx <= 0 || ry <= 0) {
        // No room for an arc: straight text instead of a division by the radius.
        DrawFlat(c, TextArea());
        return;
    }
    const int h = c.TextHeight(QStringLiteral("Yy"));
    const int ascent = CurrentTextMetrics().Ascent(c.Font.ToQFont());
    const int step = c.TextWidth(QStringLiteral("w")) + 2;
    double t = FAngle * M_PI / 180;
    QPainter& p = c.Painter();
    for (QChar ch : Caption()) {
        // At t = 0 the character sits straight above the centre, h pixels inside the ellipse. Each
        // character is turned by t so that its baseline lies along the arc.
        const int x = cx - int(std::lround((rx - h) * std::sin(t)));
        const int y = cy - int(std::lround((ry - h) * std::cos(t)));
        p.save();
        p.translate(x, y);
        p.rotate(-t * 180 / M_PI);
        const int cw = c.TextWidth(QString(ch));
        // (x, y) is the character's baseline centre
        auto draw = [&](int dx, int dy, TColor colour) {
            c.Font.SetColor(colour);
            c.TextOut(-cw / 2 + dx, -ascent + dy, QString(ch));
        };
        // The clear brush stops each character from painting a background box over the characters
        // next to it.
        c.Brush.Style = bsClear;
        if (!Enabled()) {
            // Disabled text on the arc is drawn embossed, with highlight and shadow, where flat
            // text uses clGrayText.
            draw(1, 1, clBtnHighlight);
            draw(0, 0, clBtnShadow);
        } else {
            if (FTextStyle == tsRaised) {
                if (!FLightTextStyle)
                    draw(1, 1, FShadowColor);
                draw(-1, -1, FHighlightColor);
            } else if (FTextStyle == tsRecessed) {
                draw(1, 1, FHighlightColor);
                if (!FLightTextStyle)
                    draw(-1, -1, FShadowColor);
            } else if (FTextStyle == tsShadow) {
                draw(FShadowDepth, FShadowDepth, FShadowColor);
            }
            draw(0, 0, FCurrentColor);
        }
        p.restore();
        // Each character moves by the same arc length, the width of "w" plus 2, whatever its own
        // width. For example, rx = 100 and step = 10 give 0.1 radian, about 5.7 degrees, per
        // character.
        t -= double(step) / rx;
    }
}

void TSkLabel::PaintTo(TCanvas& c)
{
    TPanelFrameArgs a;
    a.Outer = FBorderOuter;
    a.Inner = FBorderInner;
    a.BorderWidth = FBorderWidth;
    a.Sides = FBorderSides;
    a.BevelWidth = FBevelWidth;
    a.FlatColor = FFlatColor;
    a.Color = Color();
    a.Transparent = FTransparent;
    // The frame is painted first and returns the rectangle inside it. Only that inner rectangle
    // gets the background fill.
    TRect inner = PaintPanelFrame(c, ClientRect(), a);
    if (!FTransparent) {
        c.Brush.Style = bsSolid;
        c.Brush.Color = Color();
        c.FillRect(inner);
    }
    c.Brush.Style = bsClear;
    c.Font.Assign(Font());
    // Curved text takes its geometry from the control's own size and border width, so the text
    // margin does not apply to it.
    if (FRotation == roCurve) {
        DrawCurved(c);
    } else {
        InflateRect(inner, -FTextMargin, -FTextMargin);
        DrawFlat(c, inner);
    }
}

QImage TSkLabel::Render()
{
    // This renders the same drawing as Paint into an off-screen image of the control's size.
    return RenderToImage(Width(), Height(), [this](TCanvas& c) { PaintTo(c); });
}

void TSkLabel::Paint(TCanvas& canvas)
{
    PaintTo(canvas);
}

} // namespace sk
