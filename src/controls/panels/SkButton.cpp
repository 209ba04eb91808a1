/*
 * Implements two owner-drawn buttons. TSkButton tracks a press through the mouse, the space key,
 * Enter/Escape and accelerators, using flags (FDragging, FKeyToggle, FShowDownVersion, FClicking)
 * that PaintTo reads to choose between a classic bevelled face and a hot-track face with gradient
 * rims. In a group (FGroupIndex nonzero), a click toggles the down state through SetDown.
 * TSkShapeButton draws a bitmap whose bottom-left pixel colour counts as transparent;
 * BitmapChanged precomputes up and down pictures with bevel rings around the shape, and clicks,
 * hints and cursor can be limited to that shape. Handlers hold a QPointer so they stop touching
 * fields if a handler destroyed the button.
 */
#include "controls/panels/SkButton.h"

#include "controls/panels/SkGraphics.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>

namespace sk
{

using namespace fw;

TSkButton::TSkButton(QWidget* parent) : TSkGroupedButton(parent)
{
    // A new button is 75 x 25 and takes part in tab focus.
    resize(75, 25);
    SetTabStop(true);
}

void TSkButton::SetHotTrack(bool v)
{
    if (v == FHotTrack)
        return;
    FHotTrack = v;
    // Hot tracking and transparency are switched together, and the skTransparent property mirrors
    // them.
    FTransparent = v;
    setProperty("skTransparent", v);
    update();
}

void TSkButton::SetDefault(bool v)
{
    FDefault = v;
    // A focused button stays active. Otherwise "active" follows the default flag, and KeyDown lets
    // Enter click an active button.
    if (!hasFocus())
        FActive = v;
    update();
}

void TSkButton::SetDown(bool value)
{
    // An ungrouped button can never be down. In a group, a down button cannot be released unless
    // FAllowAllUp is set. Example: group 1, down, AllowAllUp false: SetDown(false) returns
    // unchanged.
    if (FGroupIndex == 0)
        value = false;
    if (value == FDown || (FDown && !FAllowAllUp && FGroupIndex != 0))
        return;
    FDown = value;
    FState = value ? bsExclusive : bsUp;
    update();
    // Only going down informs the rest of the group.
    if (value)
        UpdateExclusive(false);
}

void TSkButton::DoClickAction()
{
    if (FGroupIndex != 0)
        SetDown(!FDown);
    else
        update();
    // FClicking stays set while Click runs, so PaintClassicFace draws the frame during the click.
    // The guard keeps both the normal exit and the rethrow from writing into a destroyed button.
    QPointer<TSkButton> guard(this);
    FClicking = true;
    try {
        Click();
    } catch (...) {
        if (guard)
            FClicking = false;
        throw;
    }
    if (guard)
        FClicking = false;
}

void TSkButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    QPointer<TSkButton> guard(this);
    TControl::MouseDown(Button, Shift, X, Y);
    // The base handler may run user code that deletes the button. A press then starts only for the
    // left button on an enabled button that can take focus.
    if (!guard || Button != mbLeft || !Enabled() || !CanFocus())
        return;
    SetFocus();
    FShowDownVersion = true;
    FDragging = true;
    update();
}

void TSkButton::MouseMove(TShiftState Shift, int X, int Y)
{
    TControl::MouseMove(Shift, X, Y);
    if (!FDragging)
        return;
    // While dragging, the down look follows whether the pointer is over the button. Moving out and
    // back toggles it, and a repaint happens only on a change.
    const bool in = InClient(X, Y);
    if (in != FShowDownVersion) {
        FShowDownVersion = in;
        update();
    }
}

void TSkButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (!EndMousePress(Button, Shift, X, Y))
        return;
    FShowDownVersion = false;
    QPointer<TSkButton> guard(this);
    // A release outside the client area ends the press without a click.
    if (InClient(X, Y))
        DoClickAction();
    if (guard)
        update();
}

void TSkButton::KeyDown(Word& Key, TShiftState Shift)
{
    QPointer<TSkButton> guard(this);
    // Space without Alt arms a key click that fires on key up. Enter on an active button and
    // Escape on a cancel button call Click at once, skipping the group toggle and FClicking, and
    // they do not pass the key to the base handler.
    if (Key == VK_SPACE && !(Shift & ssAlt)) {
        FKeyToggle = true;
        FShowDownVersion = true;
        update();
    } else if ((Key == VK_RETURN && FActive) || (Key == VK_ESCAPE && FCancel)) {
        Click();
        return;
    }
    if (guard)
        TControl::KeyDown(Key, Shift);
}

void TSkButton::KeyUp(Word& Key, TShiftState Shift)
{
    QPointer<TSkButton> guard(this);
    TControl::KeyUp(Key, Shift);
    // Only the space release finishes a key click. DoExit and disabling clear FKeyToggle, so
    // losing focus between key down and key up cancels the click.
    if (!guard || Key != VK_SPACE)
        return;
    FShowDownVersion = false;
    if (FKeyToggle) {
        FKeyToggle = false;
        DoClickAction();
    }
    if (guard)
        update();
}

bool TSkButton::DialogChar(QChar Key)
{
    // The accelerator path calls Click directly, so a grouped button is not toggled this way.
    if (!IsAccel(Key, Caption()) || !CanFocus())
        return false;
    Click();
    return true;
}

void TSkButton::MouseEnter()
{
    FMouseOverButton = true;
    TControl::MouseEnter();
    // Only the hot-track face reads FMouseOverButton, so a repaint is needed only when hot
    // tracking is on.
    if (FHotTrack)
        update();
}

void TSkButton::MouseLeave()
{
    FMouseOverButton = false;
    TControl::MouseLeave();
    if (FHotTrack)
        update();
}

void TSkButton::DoEnter()
{
    FFocused = true;
    FActive = true;
    update();
    TControl::DoEnter();
}

void TSkButton::DoExit()
{
    FFocused = false;
    FKeyToggle = false;
    FShowDownVersion = false;
    // On leaving focus, the active state falls back to the default flag, and any armed key or drag
    // look is dropped.
    FActive = FDefault;
    update();
    TControl::DoExit();
}

// A press in progress ends without a click when the button is disabled.
void TSkButton::EnabledChanged()
{
    if (!isEnabled()) {
        FDragging = false;
        FKeyToggle = false;
        FShowDownVersion = false;
    }
    TSkGroupedButton::EnabledChanged();
}

void TSkButton::PaintHotOuterFrame(TCanvas& c, TRect r, bool enabled)
{
    // Both frame colours come from the parent's colour: darker on top and left, lighter on bottom
    // and right. When the button is disabled, both equal the parent colour, so the frame blends
    // in. The corner pixels are set separately.
    const TControl* pc = TControl::ControlOf(parentWidget());
    const TColor P = pc ? pc->Color() : clBtnFace;
    const TColor c1 = enabled ? DarkenColor(P, 20) : P, c2 = enabled ? LightenColor(P, 20) : P;
    c.Pen.Color = c1;
    c.MoveTo(r.Left, r.Top + 2);
    c.LineTo(r.Left, r.Bottom - 2);
    c.MoveTo(r.Left + 2, r.Top);
    c.LineTo(r.Right - 2, r.Top);
    c.Pen.Color = c2;
    c.MoveTo(r.Right - 1, r.Top + 2);
    c.LineTo(r.Right - 1, r.Bottom - 2);
    c.MoveTo(r.Left + 2, r.Bottom - 1);
    c.LineTo(r.Right - 2, r.Bottom - 1);
    c.SetPixel(r.Left + 1, r.Top + 1, c1);
    c.SetPixel(r.Right - 2, r.Top + 1, c1);
    c.SetPixel(r.Left + 1, r.Bottom - 2, c1);
    c.SetPixel(r.Right - 2, r.Bottom - 2, c2);
}

void TSkButton::PaintHotInnerFrame(TCanvas& c, TRect r, bool enabled)
{
    // A disabled button's inner frame uses a lightened shadow on the standard face colour, or its
    // own colour darkened by 80 otherwise.
    c.Pen.Color = enabled ? FFrameColor
                          : (Color() == clBtnFace ? LightenColor(clBtnShadow, 30) : DarkenColor(Color(), 80));
    c.MoveTo(r.Left, r.Top + 1);
    c.LineTo(r.Left, r.Bottom - 1);
    c.MoveTo(r.Left + 1, r.Top);
    c.LineTo(r.Right - 1, r.Top);
    c.MoveTo(r.Right - 1, r.Top + 1);
    c.LineTo(r.Right - 1, r.Bottom - 1);
    c.MoveTo(r.Left + 1, r.Bottom - 1);
    c.LineTo(r.Right - 1, r.Bottom - 1);
}

void TSkButton::PaintHotFace(TCanvas& c, TRect b)
{
    c.Pen.Color = DarkenColor(Color(), 20);
    c.MoveTo(b.Left, b.Bottom - 2);
    c.LineTo(b.Right, b.Bottom - 2);
    c.Pen.Color = DarkenColor(Color(), 30);
    c.MoveTo(b.Left, b.Bottom - 1);
    c.LineTo(b.Right, b.Bottom - 1);
    // The bottom two rows hold the dark lines just drawn, so the gradient fills only the rest.
    b.Bottom -= 2;
    GradientFillRect(c, b, gdHorizontalEnd, LightenColor(Color(), 30), DarkenColor(Color(), 10), 1);
}

void TSkButton::PaintCaption(TCanvas& c, TRect r, unsigned flags)
{
    c.Brush.Style = bsClear;
    c.Font.Assign(Font());
    TRect m = r;
    // The caption's wrapped height h is measured into the copy m, and the real rectangle is then
    // fitted to it. Example: top 5, bottom 20, h 12, centred gives top (20 + 5 - 12) / 2 = 6 and
    // bottom 18.
    const int h =
        c.DrawText(Caption(), m, DT_CALCRECT | DT_EXPANDTABS | DT_WORDBREAK | DT_VCENTER | DT_CENTER);
    switch (FAlignmentVertical) {
    case avTop:
        r.Bottom = r.Top + h;
        break;
    case avCenter:
        r.Top = (r.Bottom + r.Top - h) / 2;
        r.Bottom = r.Top + h;
        break;
    case avBottom:
        r.Top = r.Bottom - h - 1;
        break;
    }
    auto at = [&](int dx, int dy, TColor colour) {
        TRect t = r;
        OffsetRect(t, dx, dy);
        c.Font.SetColor(colour);
        c.DrawText(Caption(), t, flags);
    };
    if (Enabled()) {
        if (FTextStyle == tsRaised || FTextStyle == tsRecessed) {
            const TColor first = FTextStyle == tsRaised ? FTextHighlightColor : FTextShadowColor;
            const TColor second = FTextStyle == tsRaised ? FTextShadowColor : FTextHighlightColor;
            // Raised text always draws its highlight copy at (-1, -1); recessed text always draws
            // its highlight at (1, 1). The light text style drops the shadow copy in both cases.
            if (FTextStyle == tsRecessed || !FLightTextStyle)
                at(1, 1, second);
            if (FTextStyle == tsRaised || !FLightTextStyle)
                at(-1, -1, first);
        } else if (FTextStyle == tsShadow) {
            // A right-justified shadow moves only down, and the main text then moves left by the
            // depth. Example: depth 2 puts the shadow at (0, 2) and the text at (-2, 0).
            if (FAlignment == taRightJustify)
                at(0, FTextShadowDepth, FTextShadowColor);
            else
                at(FTextShadowDepth, FTextShadowDepth, FTextShadowColor);
            if (FAlignment == taRightJustify)
                OffsetRect(r, -FTextShadowDepth, 0);
        }
        c.Font.SetColor(Font().Color());
    } else {
        // Disabled text is grey, or the dark 3D shadow colour when the button's own colour is
        // nearly that grey.
        c.Font.SetColor(ColorsNearlyEqual(Color(), clGrayText) ? cl3DDkShadow : clGrayText);
    }
    c.DrawText(Caption(), r, flags);
    c.Brush.Style = bsSolid;
}

TRect TSkButton::PaintHotTrackFace(TCanvas& c, bool pressed)
{
    const bool grouped = FGroupIndex != 0;
    TRect B = ClientRect();
    const bool enabled = Enabled();
    PaintHotOuterFrame(c, B, enabled);
    InflateRect(B, -1, -1);
    PaintHotInnerFrame(c, B, enabled);
    InflateRect(B, -1, -1);
    // The face is chosen in order: disabled, pressed, hovered, plain. An ungrouped button that is
    // active or focused and not shown down falls through to the last case and gets a highlight
    // rim.
    if (!enabled) {
        c.Brush.Style = bsSolid;
        c.Brush.Color = Color();
        c.FillRect(B);
    } else if (pressed) {
        c.Brush.Style = bsSolid;
        c.Brush.Color = DarkenColor(Color(), 10);
        c.FillRect(B);
    } else if (FMouseOverButton) {
        PaintHotFace(c, B);
        if (FHotTrackColorType == htctActual)
            PaintGradientRim(c, B, gdHorizontalEnd, MixColors(clWhite, FHotTrackColor, 190), FHotTrackColor);
        else {
            const TColor O = OppositeHueColor(FHotTrackColor, 180);
            PaintGradientRim(c, B, gdHorizontalEnd, O, DarkenColor(O, 30));
        }
    } else if (grouped || !(FActive || FFocused) || FShowDownVersion) {
        PaintHotFace(c, B);
    } else {
        PaintHotFace(c, B);
        TColor h = FHighlightColor;
        // A highlight equal to the button face is darkened so the rim stays visible.
        if (ColorsNearlyEqual(h, clBtnFace))
            h = DarkenColor(h, 30);
        const TColor f = LightenColor(Color(), 30);
        PaintGradientRim(c, B, gdHorizontalEnd, MixColors(h, f, 60), MixColors(h, f, 160));
    }
    return B;
}

TRect TSkButton::PaintClassicFace(TCanvas& c, bool pressed)
{
    const bool grouped = FGroupIndex != 0;
    TRect B = ClientRect();
    // A one-pixel window frame marks an ungrouped button that is active or focused and not shown
    // down, or one whose click is running.
    if (!grouped && (((FActive || FFocused) && !FShowDownVersion) || FClicking))
        B = PaintOnePixelBox(c, B, clWindowFrame);
    // The standard face colour uses the plain frames. Other colours use tinted ones, and a grouped
    // button uses a lowered style frame when pressed.
    if (Color() == clBtnFace) {
        if (grouped)
            B = PaintStyleFrame(c, B, pressed ? fsLowered : fsButtonUp);
        else
            B = PaintPushFrame(c, B, FShowDownVersion);
    } else if (!grouped) {
        B = PaintTintedPushFrame(c, B, Color(), FShowDownVersion);
    } else if (pressed) {
        B = PaintTintedStyleFrame(c, B, Color(), fsLowered);
    } else {
        B = PaintTintedPushFrame(c, B, Color(), false);
    }
    c.Brush.Style = bsSolid;
    c.Brush.Color = Color();
    c.FillRect(B);
    return B;
}

void TSkButton::PaintDownPattern(TCanvas& c, const TRect& B)
{
    QImage pat(8, 8, QImage::Format_RGB32);
    pat.fill(ToQColor(Color()));
    // The dots form a checkerboard. They use 808080 when the button's RGB is C0C0C0 and C0C0C0
    // otherwise, so they always differ from the fill.
    const TColor dot = ColorToRGB(Color()) == 0xC0C0C0 ? TColor(0x808080) : TColor(0xC0C0C0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if ((x & 1) == (y & 1))
                pat.setPixelColor(x, y, ToQColor(dot));
    c.Painter().fillRect(B.ToQRect(), QBrush(pat));
}

void TSkButton::PaintTo(TCanvas& c)
{
    const bool grouped = FGroupIndex != 0;
    // Pressed covers a down state and also the down look shown during a drag or a held space key.
    const bool pressed = FState == bsDown || FState == bsExclusive || FShowDownVersion;
    TRect F = ClientRect();
    // The focus rectangle sits 3 pixels in for hot tracking and 4 for classic, and moves with a
    // pressed grouped button.
    InflateRect(F, FHotTrack ? -3 : -4, FHotTrack ? -3 : -4);
    if (grouped && pressed)
        OffsetRect(F, 1, 1);
    const bool classic = !FHotTrack;
    const TRect B = classic ? PaintClassicFace(c, pressed) : PaintHotTrackFace(c, pressed);
    if (grouped && FState == bsExclusive && FShowDownPattern)
        PaintDownPattern(c, B);
    TRect cr = ClientRect();
    InflateRect(cr, -5, -5);
    // The caption shifts by (1, 1) only in classic style; the hot-track face does not move the
    // text.
    if (classic && ((grouped && pressed) || (!grouped && FShowDownVersion)))
        OffsetRect(cr, 1, 1);
    unsigned flags = DT_WORDBREAK | DT_EXPANDTABS;
    flags |= FAlignment == taRightJustify ? unsigned(DT_RIGHT)
             : FAlignment == taCenter     ? unsigned(DT_CENTER)
                                          : 0u;
    c.Brush.Color = Color();
    PaintCaption(c, cr, flags);
    if (FFocused && FShowFocusRect)
        PaintDottedBox(c, F);
}

QImage TSkButton::Render()
{
    // Render paints through the same PaintTo into an image of the button's size.
    return RenderToImage(Width(), Height(), [this](TCanvas& c) { PaintTo(c); });
}

void TSkButton::Paint(TCanvas& canvas)
{
    PaintTo(canvas);
}

// ---- Shape button ----

TSkShapeButton::TSkShapeButton(QWidget* parent) : TControl(parent)
{
    resize(80, 80);
    // The shape button is transparent, so only its bitmap and caption cover the parent.
    setProperty("skTransparent", true);
}

TColor TSkShapeButton::TransparentColor() const
{
    if (FBitmap.isNull())
        return clNone;
    // The transparent colour is the bitmap's bottom-left pixel, or clNone without a bitmap.
    return FromQColor(FBitmap.pixelColor(0, FBitmap.height() - 1));
}

void TSkShapeButton::SetBitmap(const QImage& v)
{
    // The bitmap is converted to RGB32 so every later pixel read sees one format; the comparisons
    // mask the alpha anyway.
    FBitmap = v.isNull() ? QImage() : v.convertToFormat(QImage::Format_RGB32);
    BitmapChanged();
}

void TSkShapeButton::SetAutoSize(bool v)
{
    FAutoSize = v;
    // Auto size leaves 2 pixels on each side of the bitmap. This setter resizes but does not
    // rebuild the bevel pictures.
    if (v && !FBitmap.isNull())
        resize(FBitmap.width() + 4, FBitmap.height() + 4);
}

void TSkShapeButton::SetBevelWidth(int v)
{
    // The bevel width is clamped to 0 to 2, so 5 becomes 2 and -1 becomes 0.
    v = std::clamp(v, 0, 2);
    if (v == FBevelWidth)
        return;
    FBevelWidth = v;
    BitmapChanged();
}

void TSkShapeButton::SetCaptionXY(int x, int y)
{
    if (x == FCaptionX && y == FCaptionY)
        return;
    FCaptionX = x;
    FCaptionY = y;
    // Setting explicit coordinates also switches the caption to the cpXY position.
    FCaptionPosition = cpXY;
    update();
}

QImage TSkShapeButton::BuildBevelBitmap(bool up) const
{
    // The bevel grows ring by ring outward from the opaque shape into transparent pixels of the
    // same size image. For ring i, a transparent pixel takes the colour when the original bitmap
    // is opaque at one of the ring's offsets. With j = 1, the source lies i pixels right or below,
    // so the pixel is on the upper-left; j = 0 covers the lower-right. Example: bevel 2 with a
    // single border gives n = 3, so rings 1 and 2 are bevel and ring 3 is border.
    QImage T = FBitmap.copy();
    const QRgb key = ToQColor(TransparentColor()).rgb() & 0xFFFFFF;
    const int w = FBitmap.width(), h = FBitmap.height();
    auto opaqueO = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && (FBitmap.pixel(x, y) & 0xFFFFFF) != key;
    };
    const int n = FBevelWidth + (FBorderSingle ? 1 : 0);
    for (int i = 1; i <= n; ++i) {
        // The upper-left half first: a rim pixel that both halves reach (the shape beside and above or
        // below it) belongs to the side it faces, so the lit half is a real half of the rim.
        for (int j = 1; j >= 0; --j) {
            if (!up && i == n && j == 0)
                continue; // the down picture leaves out the lower-right half of the last ring
            std::vector<std::pair<int, int>> offs;
            if (j == 0) {
                for (int k = -i; k <= i; ++k)
                    offs.emplace_back(i, k);
                for (int k = i - 1; k >= -i; --k)
                    offs.emplace_back(k, i);
            } else {
                for (int k = i - 1; k >= -i; --k)
                    offs.emplace_back(-i, k);
                for (int k = -i + 1; k <= i - 1; ++k)
                    offs.emplace_back(k, -i);
            }
            TColor colour;
            if (FBorderSingle && i == n)
                colour = FBorderColor;
            else
                colour = (j == 1) == up ? FBevelHighlightColor : FBevelShadowColor;
            // A colour that equals the transparent key is darkened by 1 so it is not later treated
            // as transparent.
            if (ColorToRGB(colour) == ColorToRGB(TransparentColor()))
                colour = DarkenColor(colour, 1);
            const QRgb rgb = ToQColor(colour).rgb();
            const QImage before = T.copy();
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // Only pixels still transparent after the earlier rings and halves are
                    // painted. Because the upper-left half runs first, it keeps any pixel both
                    // halves reach.
                    if ((before.pixel(x, y) & 0xFFFFFF) != key)
                        continue;
                    for (auto [ox, oy] : offs)
                        if (opaqueO(x - ox, y - oy)) {
                            T.setPixel(x, y, rgb);
                            break;
                        }
                }
        }
    }
    return T;
}

void TSkShapeButton::BitmapChanged()
{
    if (FAutoSize && !FBitmap.isNull())
        resize(FBitmap.width() + 4, FBitmap.height() + 4);
    if (FBitmap.isNull()) {
        FBitmapUp = QImage();
        FBitmapDown = QImage();
    } else {
        FBitmapUp = BuildBevelBitmap(true);
        FBitmapDown = BuildBevelBitmap(false);
    }
    update();
}

bool TSkShapeButton::PtInMask(int x, int y) const
{
    // Without a bitmap, every point counts as inside the shape.
    if (FBitmapUp.isNull())
        return true;
    if (x < 0 || y < 0 || x >= FBitmapUp.width() || y >= FBitmapUp.height())
        return false;
    const QRgb key = ToQColor(TransparentColor()).rgb() & 0xFFFFFF;
    // A point hits when either the bevelled up picture or the original is not the key colour
    // there, so the bevel rings count as part of the shape.
    return (FBitmapUp.pixel(x, y) & 0xFFFFFF) != key || (FBitmap.pixel(x, y) & 0xFFFFFF) != key;
}

bool TSkShapeButton::Inside(int x, int y) const
{
    return FPreciseClick ? PtInMask(x, y) : (x >= 0 && x < Width() && y >= 0 && y < Height());
}

void TSkShapeButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !Enabled())
        return;
    // The down look appears only over the shape when precise clicking is on, but dragging starts
    // anyway, so moving onto the shape later shows the button down.
    if (!FPreciseClick || PtInMask(X, Y)) {
        FState = bsDown;
        repaint();
    }
    FDragging = true;
}

void TSkShapeButton::FollowMask(int x, int y)
{
    const bool in = PtInMask(x, y);
    // With precise hints, leaving the shape saves ShowHint once and hides the hint. Back over the
    // shape, or when precise clicking is off, the saved hint and cursor are restored. Otherwise,
    // outside the shape, the cursor is saved once and replaced by the arrow.
    if (FPreciseShowHint && !in) {
        if (!FPrevShowHintSaved) {
            FPrevShowHint = ShowHint();
            FPrevShowHintSaved = true;
            SetShowHint(false);
            QToolTip::hideText();
        }
        return;
    }
    if (!FPreciseClick || in) {
        if (FPrevShowHintSaved) {
            FPrevShowHintSaved = false;
            SetShowHint(FPrevShowHint);
        }
        if (FPrevCursorSaved) {
            FPrevCursorSaved = false;
            setCursor(FPrevCursor);
        }
        return;
    }
    if (!FPrevCursorSaved) {
        FPrevCursor = cursor();
        FPrevCursorSaved = true;
    }
    setCursor(Qt::ArrowCursor);
}

void TSkShapeButton::MouseMove(TShiftState Shift, int X, int Y)
{
    TControl::MouseMove(Shift, X, Y);
    FollowMask(X, Y);
    if (!FDragging)
        return;
    const TButtonState want = Inside(X, Y) ? bsDown : bsUp;
    if (want != FState) {
        FState = want;
        repaint();
    }
}

bool TSkShapeButton::DialogChar(QChar Key)
{
    if (!IsAccel(Key, Caption()) || !isEnabled())
        return false;
    if (OnClick)
        OnClick(this);
    return true;
}

void TSkShapeButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    QPointer<TSkShapeButton> guard(this);
    TControl::MouseUp(Button, Shift, X, Y);
    if (!guard || !FDragging) // any button's release ends the press
        return;
    FDragging = false;
    const bool in = Inside(X, Y);
    if (FState == bsDown) {
        FState = bsUp;
        repaint();
    }
    // The state is reset and repainted before OnClick runs, and the click fires only when the
    // release is inside.
    if (in && OnClick)
        OnClick(this);
}

QImage TSkShapeButton::Render()
{
    QImage image(std::max(1, Width()), std::max(1, Height()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    TCanvas c(p);
    // Render resets a disabled or exclusive state to up, so only up and down are ever drawn.
    if (FState == bsDisabled || FState == bsExclusive)
        FState = bsUp;
    const QImage& pic = FState != bsUp ? FBitmapDown : FBitmapUp;
    if (!pic.isNull()) {
        // The down state draws the down picture one pixel right and down.
        const int d = FState == bsDown ? 1 : 0;
        c.DrawTransparent(Bounds(d, d, pic.width(), pic.height()), pic, TransparentColor());
    }
    if (!Caption().isEmpty()) {
        c.Font.Assign(Font());
        TRect r = ClientRect();
        if (FCaptionPosition == cpXY) {
            // For cpXY, the caption is measured from the origin and then moved to (FCaptionX,
            // FCaptionY); otherwise it is centred in the client area.
            r = Rect(0, 0, Width(), 0);
            c.DrawText(Caption(), r, DT_CALCRECT);
            OffsetRect(r, FCaptionX, FCaptionY);
        }
        if (FState == bsDown)
            OffsetRect(r, 1, 1);
        c.Brush.Style = bsClear;
        c.DrawText(Caption(), r, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOCLIP);
    }
    return image;
}

void TSkShapeButton::Paint(TCanvas& canvas)
{
    // Paint draws Render's image, so the screen and any captured image come from the same drawing.
    canvas.Draw(0, 0, Render());
}

} // namespace sk
