/*
 * Keeps an integer position between FMin and FMax and draws it as a thumb on a track, with
 * optional step buttons, a value label, tick rows and a slider bar. All geometry is recomputed
 * from the current settings on each call: GetInnerRect and GetTrackRect are the base, and the
 * tick, slider and thumb rectangles are stacked across the track from them. The trackgeom helpers
 * convert between pixels and values in both directions. Mouse, key, wheel and repeat-timer input
 * all end in SetPosition, which clamps, repaints only the affected area and then fires OnChange.
 * When both rating pictures are set, the control switches to a rating mode where values are picked
 * from a grid of pictures; the mouse handlers share press, hover and slide flags that MouseUp and
 * MouseLeave reset.
 */
#include "controls/smooth/TrackBar.h"

#include "controls/smooth/ProgressBar.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <cmath>

namespace fx
{

using namespace fw;
using gp::Round;
using trackgeom::Absent;
using trackgeom::kAbsent;

// ---- pure geometry ----

namespace trackgeom
{

// Pixel distance of the thumb from the start of the track, proportional to the position. Example:
// travel 100, position 25 in 0..50 gives 100 * 25 / 50 = 50. A zero range or no travel yields 0,
// and the clamp keeps a position outside min..max from placing the thumb off the track.
int ThumbOffset(int travel, int position, int min, int max)
{
    if (max == min || travel <= 0)
        return 0;
    const int off = Round(double(travel) * (position - min) / double(max - min));
    return std::clamp(off, 0, travel);
}

namespace
{
// Turns a mapped value into an int within min..max. A NaN or infinite value keeps `current`. The
// clamp to plus or minus 2e9 keeps the rounded result inside int range. If min exceeds max, the
// last test wins, so the result is min.
int ClampMapped(double raw, int min, int max, int current)
{
    if (!std::isfinite(raw))
        return current;
    raw = std::clamp(raw, -2.0e9, 2.0e9);
    int v = Round(raw);
    if (v > max)
        v = max;
    if (v < min)
        v = min;
    return v;
}
} // namespace

// Value for a click that jumps the thumb. Horizontally, the click minus the pointer offset is
// taken as the thumb's new start. Example: track Left 10, width 110, thumb 10 gives travel 100;
// with pointer offset 5, a click at x 65 gives (65 - 10 - 5) / 100 = 0.5, which is 100 in 0..200.
// Vertically, distance is measured upward from Bottom minus the thumb, so larger values sit
// higher; that branch does not use the pointer offset.
int JumpValue(bool vertical, const TRect& track, int thumbWidth, int pointerOffset, int x, int y, int min,
              int max, int current)
{
    const int travel = (vertical ? track.Height() : track.Width()) - thumbWidth;
    if (travel <= 0)
        return current; // a track no longer than the thumb has no positions to map to
    // The span is computed in double so that max - min cannot overflow int for wide ranges.
    const double span = double(max) - double(min);
    const double raw = vertical ? double((track.Bottom - thumbWidth) - y) / travel * span + min
                                : double(x - track.Left - pointerOffset) / travel * span + min;
    return ClampMapped(raw, min, max, current);
}

// Value while dragging. gripX and gripY are the press point's offset from the thumb centre,
// recorded in MouseDown, so the thumb keeps its place under the cursor. Example: track Left 0,
// width 120, thumb 20 gives travel 100; with grip 3 and x 63, (63 - 0 - 3 - 10) / 100 = 0.5 of the
// span.
int DragValue(bool vertical, const TRect& track, int thumbLength, int gripX, int gripY, int x, int y, int min,
              int max, int current)
{
    const int travel = (vertical ? track.Height() : track.Width()) - thumbLength;
    if (travel <= 0)
        return current;
    const double span = double(max) - double(min);
    const double raw =
        vertical ? double(track.Bottom - thumbLength + thumbLength / 2 + gripY - y) / travel * span + min
                 : double(x - track.Left - gripX - thumbLength / 2) / travel * span + min;
    return ClampMapped(raw, min, max, current);
}

// Moves the hint left or up so that it ends 2 pixels inside the monitor's right or bottom edge
// when it would overflow; only those two edges are tested. Example: a monitor at x 0 with width
// 1920, a hint 100 wide and a wanted x of 1850 gives 1850 + 100 > 1920, so x becomes 1920 - 2 -
// 100 = 1818.
QPoint HintPosition(QPoint wanted, QSize size, const QRect& monitor)
{
    // Edges as one past the last pixel, for the hint and the monitor alike.
    const int right = monitor.x() + monitor.width(), bottom = monitor.y() + monitor.height();
    QPoint at = wanted;
    if (at.x() + size.width() > right)
        at.setX(right - 2 - size.width());
    if (at.y() + size.height() > bottom)
        at.setY(bottom - 2 - size.height());
    return at;
}

} // namespace trackgeom

// ---- construction ----

TCustomTrackBar::TCustomTrackBar(QWidget* parent) : TControl(parent)
{
    SetColor(clNone);
    // Default size of 150 x 26 at the current position, which suits the horizontal layout.
    SetBounds(Left(), Top(), 150, 26);
    SetTabStop(true);
    // Whether the drag hint is shown starts out from the control's ShowHint setting.
    FTrackHint = ShowHint();
    FThumb = std::make_unique<TTrackBarThumb>(this);
    FSlider = std::make_unique<TTrackBarSlider>(this);
    FTickMark = std::make_unique<TTrackBarTick>();
    FButtons = std::make_unique<TTrackBarButtons>(this);
    FTrackLabel = std::make_unique<TTrackBarLabel>();
    // Part changes go to PartChanged. A tick-mark change goes to TickChanged instead, because its
    // font sets FTextHeight, which the tick rectangles use.
    FThumb->OnChange = [this] { PartChanged(); };
    FSlider->OnChange = [this] { PartChanged(); };
    FButtons->OnChange = [this] { PartChanged(); };
    FTrackLabel->OnChange = [this] { PartChanged(); };
    FTickMark->OnChange = [this] { TickChanged(); };
    for (TGDIPPicture* p : {&FIBackGround, &FIBackGroundDisabled, &FIRateActive, &FIRateInActive})
        p->OnChange = [this](TPictureBytes*) { update(); };
    // Computes FTextHeight before the first layout so that the tick rectangles have their extent
    // from the start.
    TickChanged();
}

TCustomTrackBar::~TCustomTrackBar()
{
    // The hint label is created with no Qt parent in ShowTrackHint, so the control deletes it
    // here.
    delete FTrackHintWnd;
}

void TCustomTrackBar::TickChanged()
{
    // Height of one line of tick text, plus FTickTextOffset above and below; it is added to a tick
    // row's extent when tick text is shown.
    FTextHeight = CurrentTextMetrics().Height(FTickMark->Font().ToQFont()) + 2 * FTickTextOffset;
    update();
}

// After the stored properties are read, the text height and the sizes of the button and thumb
// pictures are measured again so that the geometry matches the loaded settings.
void TCustomTrackBar::Loaded()
{
    TControl::Loaded();
    TickChanged();
    FButtons->MeasurePicture();
    FThumb->MeasurePicture();
    update();
}

void TCustomTrackBar::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

// ---- properties ----

void TCustomTrackBar::SetMin(int value)
{
    if (value == FMin)
        return;
    FMin = value;
    // A new minimum above the current position pulls the position up. SetPosition clamps it and
    // fires OnChange.
    if (FMin > FPosition)
        SetPosition(FMin);
    update();
}

void TCustomTrackBar::SetMax(int value)
{
    if (value == FMax)
        return;
    FMax = value;
    // A new maximum below the current position pulls it down in the same way.
    if (FPosition > FMax)
        SetPosition(FMax);
    update();
}

void TCustomTrackBar::SetOrientation(TTrackBarOrientation value)
{
    if (value == FOrientation)
        return;
    FOrientation = value;
    // At run time, swapping width and height turns the control with its orientation. While
    // loading, the stored bounds already match the stored orientation.
    if (!Loading())
        SetBounds(Left(), Top(), Height(), Width());
    update();
}

void TCustomTrackBar::SetTransparent(bool value)
{
    if (value == FTransparent)
        return;
    FTransparent = value;
    update();
}

void TCustomTrackBar::SetBorderColor(TColor value)
{
    if (value == FBorderColor)
        return;
    FBorderColor = value;
    update();
}

void TCustomTrackBar::SetColorTo(TColor value)
{
    if (value == FColorTo)
        return;
    FColorTo = value;
    update();
}

void TCustomTrackBar::SetDirection(TGradientDirection value)
{
    if (value == FDirection)
        return;
    FDirection = value;
    update();
}

void TCustomTrackBar::SetBackGroundStretched(bool value)
{
    if (value == FBackGroundStretched)
        return;
    FBackGroundStretched = value;
    update();
}

void TCustomTrackBar::SetTickImages(TCustomImageList* value)
{
    if (value == FImages)
        return;
    // Drops the destroyed-signal connection to the previous list before another list is watched.
    if (FImagesGone)
        QObject::disconnect(FImagesGone);
    FImages = value;
    // Repaints when the list is destroyed, so the ticks are drawn again.
    if (value)
        FImagesGone = connect(value, &QObject::destroyed, this, [this] { update(); });
    update();
}

bool TCustomTrackBar::IsRatingMode() const
{
    // Rating mode requires both the active and the inactive picture; with only one set, the
    // control stays a normal track bar.
    return !FIRateActive.Empty() && !FIRateInActive.Empty();
}

// ---- geometry ----

bool TCustomTrackBar::HasTopLeftTicks() const
{
    // Ticks above or to the left exist only when a tick style is set and the position is top-left
    // or both.
    return FTickMark->Style() != tsNone &&
           (FTickMark->Position() == tmTopLeft || FTickMark->Position() == tmBoth);
}

bool TCustomTrackBar::HasBottomRightTicks() const
{
    return FTickMark->Style() != tsNone &&
           (FTickMark->Position() == tmBottomRight || FTickMark->Position() == tmBoth);
}

TRect TCustomTrackBar::GetInnerRect() const
{
    TRect r = ClientRect();
    // Shrinks the client area by border width plus offset on every side; all other rectangles lie
    // inside this one.
    InflateRect(r, -(FBorderWidth + FOffset), -(FBorderWidth + FOffset));
    return r;
}

TRect TCustomTrackBar::GetMinButtonRect() const
{
    const TRect in = GetInnerRect();
    const int s = FButtons->Size();
    // Vertically, the minimum button sits at the bottom, because values grow upward; horizontally
    // it sits at the left.
    return Vertical() ? TRect{in.Left, in.Bottom - s, in.Right, in.Bottom}
                      : TRect{in.Left, in.Top, in.Left + s, in.Bottom};
}

TRect TCustomTrackBar::GetMaxButtonRect() const
{
    const TRect in = GetInnerRect();
    const int s = FButtons->Size();
    return Vertical() ? TRect{in.Left, in.Top, in.Right, in.Top + s}
                      : TRect{in.Right - s, in.Top, in.Right, in.Bottom};
}

QString TCustomTrackBar::TrackLabelText() const
{
    // The label text is the position formatted with the label's format string; OnGetTrackLabelText
    // may replace it.
    QString text = FormatIntegers(FTrackLabel->Format(), {FPosition});
    if (OnGetTrackLabelText)
        OnGetTrackLabelText(const_cast<TCustomTrackBar*>(this), FPosition, text);
    return text;
}

TRect TCustomTrackBar::GetTrackLabelRect(bool textExtent) const
{
    if (!FTrackLabel->Visible())
        return kAbsent;
    QString text = TrackLabelText();
    // When the handler yields empty text, the placeholder is measured so that the label still has
    // a size.
    if (text.isEmpty() && OnGetTrackLabelText)
        text = QStringLiteral("Pos");
    const QFont f = FTrackLabel->Font().ToQFont();
    const int w = CurrentTextMetrics().Width(f, text), h = CurrentTextMetrics().Height(f);
    const TRect in = GetInnerRect();
    // The label positions up to lpTopRight lie above or left of the track; later ones lie below or
    // right.
    const bool top = FTrackLabel->Position() <= lpTopRight;
    TRect r = in;
    // The label's thickness across the track is the text height plus the label spacing.
    const int thick = h + FTrackLabel->Spacing();
    if (Vertical()) {
        int start = in.Left + FSlider->Offset();
        if (!top) {
            const TRect br = GetBottomRightTickRect();
            // A label below or right of the track starts one pixel past the bottom-right ticks, or
            // at the slider offset when there are none.
            start = Absent(br) ? in.Left + FSlider->Offset() : br.Right + 1;
        }
        r.Left = start;
        r.Right = start + thick;
    } else {
        int start = in.Top + FSlider->Offset();
        if (!top) {
            const TRect br = GetBottomRightTickRect();
            start = Absent(br) ? in.Top + FSlider->Offset() : br.Bottom + 1;
        }
        r.Top = start;
        r.Bottom = start + thick;
    }
    // With textExtent, the band is narrowed along the track to the text width, plus 5 pixels at
    // the chosen side.
    if (textExtent) {
        const TLabelPosition p = FTrackLabel->Position();
        const bool left = p == lpTopLeft || p == lpBottomLeft, right = p == lpTopRight || p == lpBottomRight;
        if (Vertical()) {
            // Text reads upward from the stored top, which lies below the stored bottom.
            if (left) {
                r.Top = in.Bottom;
                r.Bottom = in.Bottom - (w + 5);
            } else if (right) {
                r.Top = in.Top + w + 5;
                r.Bottom = in.Top;
            } else {
                // Centered vertical text, for example with in.Top 0, in.Height 200 and w 40: Top =
                // (200 + 40) / 2 = 120 and Bottom = 80, which keeps Top greater than Bottom.
                r.Top = in.Top + (in.Height() + w) / 2;
                r.Bottom = r.Top - w;
            }
        } else {
            if (left)
                r.Right = r.Left + w + 5;
            else if (right)
                r.Left = r.Right - (w + 5);
            else {
                r.Left = in.Left + (in.Width() - w) / 2;
                r.Right = r.Left + w;
            }
        }
    }
    return r;
}

TRect TCustomTrackBar::GetTrackRect() const
{
    // The track starts from the inner rect. Only its top edge (horizontal) or left edge (vertical)
    // is inset, by the slider offset.
    TRect r = GetInnerRect();
    int inset = FSlider->Offset();
    if (FTrackLabel->Visible() && FTrackLabel->Position() <= lpTopRight) {
        const QFont f = FTrackLabel->Font().ToQFont();
        // A label above or left of the track also takes its text height, its spacing and one pixel
        // from the track.
        inset += CurrentTextMetrics().Height(f) + FTrackLabel->Spacing() + 1;
    }
    if (Vertical())
        r.Left += inset;
    else
        r.Top += inset;
    // Visible buttons cut the track at both ends, with the button spacing kept as a gap.
    if (FButtons->Visible()) {
        const TRect mn = GetMinButtonRect(), mx = GetMaxButtonRect();
        if (Vertical()) {
            r.Bottom = mn.Top - FButtons->Spacing();
            r.Top = mx.Bottom + FButtons->Spacing();
        } else {
            r.Left = mn.Right + FButtons->Spacing();
            r.Right = mx.Left - FButtons->Spacing();
        }
    }
    return r;
}

int TCustomTrackBar::TrackLength() const
{
    const TRect t = GetTrackRect();
    return Vertical() ? t.Height() : t.Width();
}

int TCustomTrackBar::GetThumbLength() const
{
    // Width is the thumb's length along the track; Size is its extent across the track.
    return FThumb->Width();
}

// The point where the thumb's pointer lies along its width: 0 for left, half the width for center,
// the full width for right. Example: width 11 with center gives 5. The tick rows are inset by this
// amount so that the ticks line up with the pointer.
int TCustomTrackBar::GetThumbPointerOffset() const
{
    if (FThumb->Width() <= 0)
        return 0;
    switch (FThumb->ThumbPointer()) {
    case tpLeft:
        return 0;
    case tpCenter:
        return FThumb->Width() / 2;
    case tpRight:
        return FThumb->Width();
    }
    return 0;
}

TRect TCustomTrackBar::GetTopLeftTickRect() const
{
    if (!HasTopLeftTicks())
        return kAbsent;
    const TRect t = GetTrackRect();
    const int p = GetThumbPointerOffset();
    // A tick row's extent across the track is the tick size, plus the text height when tick text
    // is shown. Its length is the track shortened by the pointer offset at each end.
    const int e = FTickMark->Size() + (FTickMark->ShowText() ? FTextHeight : 0);
    return Vertical() ? TRect{t.Left, t.Top + p, t.Left + e, t.Bottom - p}
                      : TRect{t.Left + p, t.Top, t.Right - p, t.Top + e};
}

TRect TCustomTrackBar::GetSliderRect() const
{
    // No slider rectangle when the slider is hidden or has no size.
    if (FSlider->Size() <= 0 || !FSlider->Visible())
        return kAbsent;
    const TRect t = GetTrackRect();
    int start = Vertical() ? t.Left : t.Top;
    // The slider sits after the top-left tick row, separated from it by the tick spacing.
    if (HasTopLeftTicks()) {
        const TRect tl = GetTopLeftTickRect();
        start = (Vertical() ? tl.Right : tl.Bottom) + FTickMark->Spacing();
    }
    return Vertical() ? TRect{start, t.Top, start + FSlider->Size(), t.Bottom}
                      : TRect{t.Left, start, t.Right, start + FSlider->Size()};
}

TRect TCustomTrackBar::GetBottomRightTickRect() const
{
    if (!HasBottomRightTicks())
        return kAbsent;
    const TRect t = GetTrackRect();
    const int p = GetThumbPointerOffset();
    const int e = FTickMark->Size() + (FTickMark->ShowText() ? FTextHeight : 0);
    int b;
    // Bottom-right ticks follow the slider, one pixel earlier when the slider has a 3D border.
    // Without a slider they follow the top-left ticks at twice the spacing, and with neither they
    // start at the track's edge.
    if (FSlider->Visible() && FSlider->Size() > 0) {
        const TRect s = GetSliderRect();
        b = (Vertical() ? s.Right : s.Bottom) - (FSlider->Border3D() ? 1 : 0) + FTickMark->Spacing();
    } else if (HasTopLeftTicks()) {
        const TRect tl = GetTopLeftTickRect();
        b = (Vertical() ? tl.Right : tl.Bottom) + 2 * FTickMark->Spacing();
    } else {
        b = Vertical() ? t.Left : t.Top;
    }
    return Vertical() ? TRect{b, t.Top + p, b + e, t.Bottom - p} : TRect{t.Left + p, b, t.Right - p, b + e};
}

// Across the track, the thumb is centered on the slider when there is one, at the track edge
// without ticks, at the start of the bottom-right row when that is the only row, and otherwise
// straddles the top-left row. Along the track it moves by ThumbOffset. Example: track Left 10,
// length 110, thumb 10, position 50 in 0..100 gives offset 50, so Left is 60 and Right 70.
TRect TCustomTrackBar::GetThumbRect() const
{
    const TRect t = GetTrackRect();
    int start;
    if (FSlider->Visible() && FSlider->Size() > 0) {
        const TRect s = GetSliderRect();
        const int s0 = Vertical() ? s.Left : s.Top, s1 = Vertical() ? s.Right : s.Bottom;
        start = s0 + (s1 - s0) / 2 - FThumb->Size() / 2;
    } else if (FTickMark->Style() == tsNone) {
        start = Vertical() ? t.Left : t.Top;
    } else if (HasBottomRightTicks() && !HasTopLeftTicks()) {
        const TRect br = GetBottomRightTickRect();
        start = Vertical() ? br.Left : br.Top;
    } else {
        const TRect tl = GetTopLeftTickRect();
        start = (Vertical() ? tl.Left : tl.Top) + FTickMark->Spacing() - FThumb->Size() / 2;
    }
    const int end = start + FThumb->Size();
    const int offset = trackgeom::ThumbOffset(TrackLength() - GetThumbLength(), FPosition, FMin, FMax);
    TRect r;
    if (Vertical()) {
        // Vertically, the offset is measured up from the bottom, so FMin sits at the bottom.
        r.Bottom = t.Bottom - offset;
        r.Top = r.Bottom - FThumb->Width();
        r.Left = start;
        r.Right = end;
    } else {
        r.Left = t.Left + offset;
        r.Right = r.Left + FThumb->Width();
        r.Top = start;
        r.Bottom = end;
    }
    // A line-shaped thumb without a picture spans the whole inner height (or width), from the
    // inner edge to the border.
    if (FThumb->Shape() == tsLine && FThumb->Picture().Empty()) {
        const TRect in = GetInnerRect();
        if (Vertical()) {
            r.Left = in.Left;
            r.Right = Width() - FBorderWidth;
        } else {
            r.Top = in.Top;
            r.Bottom = Height() - FBorderWidth;
        }
    }
    return r;
}

// Rating pictures are laid out row by row, starting with FMin + 1 at the track's top-left. Each
// later value moves one picture width to the right and wraps when the next one would not fit.
// Example: track Left 0, Right 100, width 30 gives x 0, 30 and 60, and the fourth picture wraps to
// a new row. Pictures without a size, or rows past the track's bottom, are absent.
TRect TCustomTrackBar::GetRateRect(int value) const
{
    const int w = std::max(FIRateActive.Width(), FIRateInActive.Width());
    const int h = std::max(FIRateActive.Height(), FIRateInActive.Height());
    const TRect t = GetTrackRect();
    if (w <= 0 || h <= 0)
        return kAbsent;
    int x = t.Left, y = t.Top;
    // Each call walks from FMin + 1 up to the value, so the grid is recomputed every time.
    for (int v = FMin + 1; v < value; ++v) {
        if (t.Right < x + 2 * w) {
            x = t.Left;
            y += h;
        } else {
            x += w;
        }
        if (y > t.Bottom)
            return kAbsent;
    }
    if (y > t.Bottom)
        return kAbsent;
    return {x, y, x + w, y + h};
}

// The first value whose picture contains the point, or -1 when there is none.
int TCustomTrackBar::RateValueAt(int X, int Y) const
{
    for (int v = FMin + 1; v <= FMax; ++v) {
        const TRect r = GetRateRect(v);
        if (!Absent(r) && r.Contains({X, Y}))
            return v;
    }
    return -1;
}

// ---- value ----

void TCustomTrackBar::SetPosition(int Value)
{
    // The equality test runs before clamping; then the value is clamped to FMin..FMax.
    if (Value == FPosition)
        return;
    int v = Value;
    if (Value < FMin)
        v = FMin;
    else if (Value > FMax)
        v = FMax;
    // The old thumb rectangle must be taken before FPosition changes, because GetThumbRect reads
    // it.
    TRect oldR = GetThumbRect();
    FPosition = v;
    TRect newR = GetThumbRect();
    if (IsRatingMode()) {
        update();
    } else {
        // The one-pixel margin covers the thumb's outline and its hot frame.
        InflateRect(oldR, 1, 1);
        InflateRect(newR, 1, 1);
        QRegion region(oldR.ToQRect());
        region += newR.ToQRect();
        // A slider that shows a completed part (a colour or picture) changes along its whole
        // length, so all of it is repainted.
        const bool completed = FSlider->ColorCompleted() != clNone || !FSlider->PictureCompleted().Empty();
        if (completed && !Absent(GetSliderRect()))
            region += GetSliderRect().ToQRect();
        // When images are drawn only at the thumb, strips as wide as the track at the old and new
        // thumb places are repainted so the old image disappears.
        if (FTickMark->ShowImageAtThumbOnly()) {
            const TRect t = GetTrackRect();
            for (const TRect& r : {oldR, newR})
                region += Vertical() ? QRect(t.Left, r.Top, t.Width(), r.Height())
                                     : QRect(r.Left, t.Top, r.Width(), t.Height());
        }
        update(region);
        InvalidateTrackLabel();
    }
    // OnChange fires after the repaint is queued, in both modes.
    DoChange();
}

void TCustomTrackBar::DoChange()
{
    if (OnChange)
        OnChange(this);
}

void TCustomTrackBar::InvalidateTrackLabel()
{
    if (!FTrackLabel->Visible())
        return;
    // Only the text extent is used when there is no handler; handler text may change width, so the
    // whole label band is taken. Vertical rectangles keep Top above Bottom in value, so they are
    // put in order before 10 pixels are added at each end.
    TRect r = GetTrackLabelRect(!OnGetTrackLabelText);
    if (Vertical()) {
        const int top = std::min(r.Top, r.Bottom), bottom = std::max(r.Top, r.Bottom);
        r.Top = top - 10;
        r.Bottom = bottom + 10;
    } else {
        InflateRect(r, 5, 0);
    }
    update(r.ToQRect());
}

void TCustomTrackBar::StepDown()
{
    // SetPosition clamps, so a step that overshoots lands on FMin.
    if (FPosition > FMin)
        SetPosition(FPosition - FButtons->Step());
}

void TCustomTrackBar::StepUp()
{
    if (FPosition < FMax)
        SetPosition(FPosition + FButtons->Step());
}

// Pages the position by FPageSize toward the pressed point. s is pixels per value and r is the
// thumb's pixel start. Paging happens only when the press is at least one value step away.
// Example: track length 110, thumb 10, range 0..100 gives s 1; at position 50, r is 50, and a
// press at x 80 is 30 away, so dir is 1.
void TCustomTrackBar::PageStepToPressPoint()
{
    if (FMax <= FMin)
        return; // no range to page through
    const double s = double(TrackLength() - GetThumbLength()) / double(FMax - FMin);
    if (s <= 0)
        return;
    const TRect t = GetTrackRect();
    const int p = GetThumbPointerOffset();
    int dir = 0;
    if (Vertical()) {
        const int r = t.Bottom - Round((FPosition - FMin) * s);
        const int y = FSliderDownPt.Y;
        // Vertically, a press below the thumb's start is measured from y plus the pointer offset;
        // horizontally, a press to the left uses x minus it, so a press on the pointer side of the
        // thumb does not page.
        const int y2 = y >= r ? y + p : y;
        if (std::abs(y2 - r) >= s)
            dir = y < r ? 1 : -1;
    } else {
        const int r = t.Left + Round((FPosition - FMin) * s);
        const int x = FSliderDownPt.X;
        const int x2 = x < r ? x - p : x;
        if (std::abs(x2 - r) >= s)
            dir = x < r ? -1 : 1;
    }
    if (dir == 0)
        return;
    // Page toward the pressed point and stop once the thumb has reached it, rather than stepping back.
    if (FPageDirection == 0)
        FPageDirection = dir;
    else if (dir != FPageDirection)
        return;
    // The sum is formed in long long so that FPosition + FPageSize cannot overflow before the
    // clamp.
    const long long target = (long long)FPosition + (long long)dir * FPageSize;
    const int next = int(std::clamp<long long>(target, FMin, FMax));
    if (next == FPosition)
        return;
    SetPosition(next);
}

// ---- repeat ----

void TCustomTrackBar::StartRepeatTimer()
{
    // The timer is created on the first press and reused. The first interval is the initial pause;
    // each tick switches it to the repeat pause.
    if (!FRepeatTimer) {
        FRepeatTimer = std::make_unique<TTimer>();
        FRepeatTimer->OnTimer = [this](TTimer*) { RepeatTimerTick(); };
    }
    FRepeatTimer->Restart(FButtons->InitRepeatPause());
}

void TCustomTrackBar::RepeatTimerTick()
{
    FRepeatTimer->SetInterval(FButtons->RepeatPause());
    // Without mouse capture a tick does nothing, but the timer stays enabled.
    if (!MouseCaptured())
        return;
    // Repeats whichever press is active: paging, the minimum button or the maximum button. With
    // none active, the timer stops.
    try {
        if (FSliderButtonDown)
            PageStepToPressPoint();
        else if (FMinButtonDown)
            StepDown();
        else if (FMaxButtonDown)
            StepUp();
        else
            FRepeatTimer->SetEnabled(false);
    } catch (...) {
        // The timer is stopped before the exception is passed on, so a failing handler does not
        // fire again on every tick.
        FRepeatTimer->SetEnabled(false);
        throw;
    }
}

// ---- mouse ----

void TCustomTrackBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The guard becomes null if the control is destroyed during a call. It is checked after the
    // base handler and after calls that fire OnChange.
    QPointer<TCustomTrackBar> guard(this);
    TControl::MouseDown(Button, Shift, X, Y);
    if (!guard)
        return;
    if (!Focused() && CanFocus())
        SetFocus();
    TRect T = GetTrackRect();
    // The track is enlarged by 4 pixels, so a press just beside it still pages.
    InflateRect(T, 4, 4);
    const TPoint pt{X, Y};
    const bool inMin = FButtons->Visible() && GetMinButtonRect().Contains(pt);
    const bool inMax = FButtons->Visible() && GetMaxButtonRect().Contains(pt);
    const TRect thumb = GetThumbRect();
    // Click-to-move: a left press in normal mode, off the thumb and off both buttons, jumps to the
    // pressed value. mcMoveSlide then goes on as a drag.
    if (!IsRatingMode() && !thumb.Contains(pt) && Button == mbLeft &&
        (FMoveOnClick == mcMove || FMoveOnClick == mcMoveSlide) && !inMin && !inMax) {
        SetPosition(trackgeom::JumpValue(Vertical(), GetTrackRect(), FThumb->Width(), GetThumbPointerOffset(),
                                         X, Y, FMin, FMax, FPosition));
        if (guard && FMoveOnClick == mcMoveSlide) {
            FThumbDown = true;
            FSliding = true;
        }
        return;
    }
    if (Button != mbLeft || IsRatingMode())
        return;
    if (!thumb.Contains(pt)) {
        // The press point and a cleared direction lock are stored before the first page step,
        // because PageStepToPressPoint reads both; the timer then repeats it.
        if (T.Contains(pt) && CanPageStep()) {
            FSliderButtonDown = true;
            FSliderDownPt = pt;
            FPageDirection = 0;
            PageStepToPressPoint();
            if (guard)
                StartRepeatTimer();
        } else if (FButtons->Visible()) {
            // A button press only marks the button as down and repaints it; the single step
            // happens in MouseUp. RepeatClick adds timer steps while the button is held.
            if (inMin && !FMinButtonDown) {
                FMinButtonDown = true;
                update(GetMinButtonRect().ToQRect());
                if (FButtons->RepeatClick())
                    StartRepeatTimer();
            }
            if (inMax && !FMaxButtonDown) {
                FMaxButtonDown = true;
                update(GetMaxButtonRect().ToQRect());
                if (FButtons->RepeatClick())
                    StartRepeatTimer();
            }
        }
        return;
    }
    if (CanDragThumb()) {
        FSliding = true;
        FThumbDown = true;
        update(thumb.ToQRect().adjusted(-1, -1, 1, 1));
        // Offset of the press from the thumb center, passed to DragValue on every move.
        FThumbCenterOffsetX = X - (thumb.Left + thumb.Width() / 2);
        FThumbCenterOffsetY = Y - (thumb.Top + thumb.Height() / 2);
    }
}

void TCustomTrackBar::MouseMove(TShiftState Shift, int X, int Y)
{
    QPointer<TCustomTrackBar> guard(this);
    TControl::MouseMove(Shift, X, Y);
    if (!guard || IsRatingMode())
        return;
    const TPoint pt{X, Y};
    if (FSliding) {
        const int v = trackgeom::DragValue(Vertical(), GetTrackRect(), GetThumbLength(), FThumbCenterOffsetX,
                                           FThumbCenterOffsetY, X, Y, FMin, FMax, FPosition);
        // The hint is updated only when the value changes and differs from the value it last
        // showed.
        if (v != FPosition && FTrackHint && v != FHintTickIndex) {
            ShowTrackHint(v);
            FHintTickIndex = v;
        }
        // Dragging ends any paging, so a pending repeat tick does nothing.
        FSliderButtonDown = false;
        SetPosition(v);
        return;
    }
    if (FButtons->Visible()) {
        const bool inMin = GetMinButtonRect().Contains(pt), inMax = GetMaxButtonRect().Contains(pt);
        if (inMin != FMinButtonHot) {
            FMinButtonHot = inMin;
            // Leaving a button clears its pressed state, so releasing outside it does not step.
            if (!inMin)
                FMinButtonDown = false;
            update(GetMinButtonRect().ToQRect());
        }
        if (inMax != FMaxButtonHot) {
            FMaxButtonHot = inMax;
            if (!inMax)
                FMaxButtonDown = false;
            update(GetMaxButtonRect().ToQRect());
        }
    }
    const TRect thumb = GetThumbRect();
    if (thumb.Contains(pt) && CanDragThumb()) {
        if (!FThumbHot) {
            FThumbHot = true;
            update(thumb.ToQRect().adjusted(-1, -1, 1, 1));
        }
    } else if (FThumbHot) {
        FThumbHot = false;
        FThumbDown = false;
        update(thumb.ToQRect().adjusted(-1, -1, 1, 1));
    }
}

void TCustomTrackBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    QPointer<TCustomTrackBar> guard(this);
    // Repeat and paging state end on any release, before the other handling.
    if (FRepeatTimer)
        FRepeatTimer->SetEnabled(false);
    FSliderButtonDown = false;
    FPageDirection = 0;
    const TPoint pt{X, Y};
    if (IsRatingMode() && Button == mbLeft) {
        const int v = RateValueAt(X, Y);
        if (v >= 0) {
            SetPosition(v);
        } else {
            const TRect first = GetRateRect(FMin + 1);
            // In rating mode, a release in the 4 pixels just left of the first picture sets FMin,
            // which shows no picture as active.
            if (!Absent(first) && X >= first.Left - 4 && X <= first.Left - 1 && Y >= first.Top &&
                Y < first.Bottom)
                SetPosition(FMin);
        }
    } else if (Button == mbLeft) {
        HideTrackHint();
        FSliding = false;
        if (FThumbDown) {
            FThumbDown = false;
            const TRect thumb = GetThumbRect();
            // The thumb stays hot only if the release is still over it.
            if (!thumb.Contains(pt))
                FThumbHot = false;
            update(thumb.ToQRect().adjusted(-1, -1, 1, 1));
        }
        if (FButtons->Visible()) {
            // A button steps only when the release is over the same button that was pressed.
            if (FMinButtonDown && GetMinButtonRect().Contains(pt)) {
                FMinButtonDown = false;
                update(GetMinButtonRect().ToQRect());
                StepDown();
            }
            // StepDown fires OnChange, so the guard is checked again before the maximum button is
            // tested.
            if (guard && FMaxButtonDown && GetMaxButtonRect().Contains(pt)) {
                FMaxButtonDown = false;
                update(GetMaxButtonRect().ToQRect());
                StepUp();
            }
        }
    }
    if (guard)
        TControl::MouseUp(Button, Shift, X, Y);
}

void TCustomTrackBar::MouseLeave()
{
    TControl::MouseLeave();
    if (FMinButtonHot || FMinButtonDown || FMaxButtonHot || FMaxButtonDown) {
        FMinButtonHot = FMinButtonDown = FMaxButtonHot = FMaxButtonDown = false;
        update();
    }
    // While sliding, the thumb keeps its state, so a drag can continue outside the control.
    if ((FThumbHot || FThumbDown) && !FSliding) {
        FThumbHot = FThumbDown = false;
        update();
    }
}

// ---- keys, wheel, focus ----

void TCustomTrackBar::KeyDown(Word& Key, TShiftState Shift)
{
    QPointer<TCustomTrackBar> guard(this);
    TControl::KeyDown(Key, Shift);
    // Shift suppresses all key handling.
    if (!guard || (Shift & ssShift))
        return;
    switch (Key) {
    case VK_PRIOR:
        SetPosition(FPosition + FPageSize);
        break;
    case VK_NEXT:
        SetPosition(FPosition - FPageSize);
        break;
    case VK_END:
        // Vertical orientation swaps the targets of End and Home.
        SetPosition(Vertical() ? GetMinPosition() : GetMaxPosition());
        break;
    case VK_HOME:
        SetPosition(Vertical() ? GetMaxPosition() : GetMinPosition());
        break;
    // Up and Right both increase the position by one, whatever the orientation.
    case VK_UP:
    case VK_RIGHT:
        if (FPosition < FMax)
            SetPosition(FPosition + 1);
        break;
    case VK_LEFT:
    case VK_DOWN:
        if (FPosition > FMin)
            SetPosition(FPosition - 1);
        break;
    default:
        break;
    }
}

bool TCustomTrackBar::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    QPointer<TCustomTrackBar> guard(this);
    TControl::DoMouseWheel(Shift, WheelDelta, MousePos);
    if (!guard)
        return true;
    // Each wheel event moves by one, whatever the size of the delta, and always reports the wheel
    // as handled.
    if (WheelDelta < 0) {
        if (FPosition > FMin)
            SetPosition(FPosition - 1);
    } else if (FPosition < FMax) {
        SetPosition(FPosition + 1);
    }
    return true;
}

void TCustomTrackBar::DoEnter()
{
    TControl::DoEnter();
    // Repaints so that the focus state is drawn again.
    update();
}

void TCustomTrackBar::DoExit()
{
    TControl::DoExit();
    update();
}

// ---- value hint ----

void TCustomTrackBar::ShowTrackHint(int value)
{
    QString text = QString::number(value);
    // OnGetTrackHint may replace the default text, which is the plain number.
    if (OnGetTrackHint)
        OnGetTrackHint(this, value, text);
    // The hint label is created once, as a frameless top-level tooltip. Its border is light on the
    // top and left and dark on the bottom and right.
    if (!FTrackHintWnd) {
        FTrackHintWnd = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
        FTrackHintWnd->setAlignment(Qt::AlignCenter);
        FTrackHintWnd->setStyleSheet(
            QStringLiteral("QLabel { background: %1; border: 1px solid; "
                           "border-color: %2 %3 %3 %2; }")
                .arg(ToQColor(clInfoBk).name(), ToQColor(cl3DLight).name(), ToQColor(cl3DDkShadow).name()));
    }
    FTrackHintWnd->setText(text);
    const QFontMetrics m(FTrackHintWnd->font());
    // The size is the text width plus 16 pixels and the line height plus 4 pixels.
    const QSize size(m.horizontalAdvance(text) + 16, m.height() + 4);
    // The hint goes 10 pixels right of the cursor and is kept inside the screen under the cursor,
    // or the primary screen when there is none.
    QPoint at = QCursor::pos() + QPoint(10, 0);
    QScreen* screen = QApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        at = trackgeom::HintPosition(at, size, screen->geometry());
    FTrackHintWnd->setGeometry(QRect(at, size));
    FTrackHintWnd->show();
    FTrackHintShow = true;
}

void TCustomTrackBar::HideTrackHint()
{
    if (FTrackHintShow && FTrackHintWnd)
        FTrackHintWnd->hide();
    FTrackHintShow = false;
}

// ---- colour styles ----

namespace
{
// One colour set: fill, its gradient end, mirror fill, mirror end and border.
struct StyleColors {
    TColor color, colorTo, mirror, mirrorTo, border;
};
// The hot and pressed colours, shared by several styles.
struct HotDown {
    StyleColors hot, down;
};
const HotDown kSetA{{13432063, 11332863, 5888767, 9556223, 10079963},
                    {7778289, 4296947, 946929, 5021693, 4548219}};
const HotDown kSetB{{15465983, 11332863, 5888767, 10807807, 10079963},
                    {7778289, 4296947, 946929, 5021693, 4548219}};
const HotDown kSetXP{{15717318, 15717318, 15717318, 15717318, clHighlight},
                     {11899524, 11899524, 11899524, 11899524, clHighlight}};
const HotDown kSetVista{{16776697, 16775920, clNone, clNone, 16703386},
                        {16710128, 16642263, clNone, clNone, 16703386}};
const HotDown kSet7{{16645114, 16643051, clNone, clNone, 14922381},
                    {16575452, 16571329, clNone, clNone, 13542013}};
const HotDown kSetTerminal{{clSilver, clSilver, clNone, clNone, clBlack},
                           {clHighlight, clHighlight, clNone, clNone, clBlack}};
const HotDown kSet2010{{14678013, 7987195, 7987195, 14678013, 3457776},
                       {6670325, 9102591, 9102591, 6670325, 2914498}};

// One style's normal thumb and button colours, the colour used for the slider border and the
// ticks, and its hot/pressed set.
struct StyleRow {
    TTMSStyle style;
    StyleColors thumb, buttons;
    TColor slider;
    const HotDown* set;
};
const StyleRow kStyles[] = {
    {tsOffice2003Blue,
     {15653832, 16178633, 15586496, 16245200, 14727579},
     {16706781, 16374724, 16706781, 14854529, 10248507},
     12752500,
     &kSetA},
    {tsOffice2003Silver,
     {15586496, 15128792, 15586496, 13152947, 9598070},
     {15586496, 15128792, 15586496, 13152947, 9598070},
     9598070,
     &kSetA},
    {tsOffice2003Olive,
     {13627626, 13627626, 13627626, 9224369, 9224369},
     {13627626, 13627626, 13627626, 9224369, 9224369},
     9224369,
     &kSetA},
    {tsOffice2003Classic,
     {16777215, 13226453, 16777215, 13226453, 0},
     {16777215, 13226453, 16777215, 13226453, 0},
     9598070,
     &kSetB},
    {tsOffice2007Luna,
     {15653832, 16178633, 15586496, 16245200, 14727579},
     {15653832, 16178633, 15586496, 16245200, 14727579},
     12752500,
     &kSetB},
    {tsOffice2007Obsidian,
     {14671574, 15000283, 14144974, 15197664, 12631218},
     {14671574, 15000283, 14144974, 15197664, 12631218},
     12631218,
     &kSetB},
    {tsWindowsXP,
     {16777215, 12179676, 12179676, 12179676, 12179676},
     {16777215, 12179676, 12179676, 12179676, 12179676},
     9598070,
     &kSetXP},
    {tsWhidbey,
     {16777215, 14675440, 14675440, 14675440, 10070188},
     {16777215, 14675440, 14675440, 14675440, 10070188},
     9598070,
     &kSetA},
    {tsOffice2007Silver,
     {15987697, 16119283, 15657703, 16316406, 13421257},
     {15987697, 16119283, 15657703, 16316406, 13421257},
     13421257,
     &kSetB},
    {tsWindowsVista,
     {16776697, 16642263, clNone, clNone, 16703386},
     {16776697, 16642263, 16776697, 16642263, 16703386},
     16703386,
     &kSetVista},
    {tsWindows7,
     {16575452, 16571329, clNone, clNone, 13542013},
     {16575452, 16571329, 16575452, 16571329, 13542013},
     13542013,
     &kSet7},
    {tsTerminal,
     {clBtnFace, clBtnFace, clNone, clNone, clBlack},
     {clBtnFace, clBtnFace, clBtnFace, clBtnFace, clBlack},
     clBlack,
     &kSetTerminal},
    {tsOffice2010Blue,
     {16710905, 15391181, clNone, clNone, 10060659},
     {16710905, 15391181, 15391181, 15391181, 10060659},
     10060659,
     &kSet2010},
    {tsOffice2010Silver,
     {16645370, 16645370, clNone, clNone, 9734527},
     {16645370, 16645370, 16645370, 16645370, 9734527},
     9734527,
     &kSet2010},
    {tsOffice2010Black,
     {13224393, 8421504, clNone, clNone, 2500134},
     {13224393, 8421504, 8421504, 8421504, 2500134},
     2500134,
     &kSet2010},
};
} // namespace

void TCustomTrackBar::SetComponentStyle(TTMSStyle AStyle)
{
    // These resets apply to every style, including ones with no table row: all slider, tick and
    // thumb pictures are cleared, and the offset, tick position, thumb shape and button spacing
    // are set.
    FSlider->SetOffset(10);
    for (TGDIPPicture* p :
         {&FSlider->Picture(), &FSlider->PictureDisabled(), &FSlider->PictureCompleted(),
          &FSlider->PictureCompletedDisabled(), &FTickMark->Picture(), &FTickMark->PictureDisabled(),
          &FThumb->Picture(), &FThumb->PictureHot(), &FThumb->PictureDown(), &FThumb->PictureDisabled()})
        p->Assign(nullptr);
    FSlider->SetPictureStretched(false);
    FTickMark->SetPosition(tmBottomRight);
    FThumb->SetShape(tsPointer);
    FButtons->SetSpacing(2);
    const StyleRow* row = nullptr;
    // The last matching row is used. A style without a row changes no colours.
    for (const auto& r : kStyles)
        if (r.style == AStyle)
            row = &r;
    if (row) {
        TTrackBarThumb& t = *FThumb;
        TTrackBarButtons& b = *FButtons;
        const HotDown& s = *row->set;
        // The same hot and pressed colours go to both the thumb and the buttons.
        t.SetColorHot(s.hot.color);
        t.SetColorHotTo(s.hot.colorTo);
        t.SetColorMirrorHot(s.hot.mirror);
        t.SetColorMirrorHotTo(s.hot.mirrorTo);
        t.SetBorderColorHot(s.hot.border);
        t.SetColorDown(s.down.color);
        t.SetColorDownTo(s.down.colorTo);
        t.SetColorMirrorDown(s.down.mirror);
        t.SetColorMirrorDownTo(s.down.mirrorTo);
        t.SetBorderColorDown(s.down.border);
        b.SetColorHot(s.hot.color);
        b.SetColorHotTo(s.hot.colorTo);
        b.SetColorMirrorHot(s.hot.mirror);
        b.SetColorMirrorHotTo(s.hot.mirrorTo);
        b.SetBorderColorHot(s.hot.border);
        b.SetColorDown(s.down.color);
        b.SetColorDownTo(s.down.colorTo);
        b.SetColorMirrorDown(s.down.mirror);
        b.SetColorMirrorDownTo(s.down.mirrorTo);
        b.SetBorderColorDown(s.down.border);
        t.SetColor(row->thumb.color);
        t.SetColorTo(row->thumb.colorTo);
        t.SetColorMirror(row->thumb.mirror);
        t.SetColorMirrorTo(row->thumb.mirrorTo);
        t.SetBorderColor(row->thumb.border);
        b.SetColor(row->buttons.color);
        b.SetColorTo(row->buttons.colorTo);
        b.SetColorMirror(row->buttons.mirror);
        b.SetColorMirrorTo(row->buttons.mirrorTo);
        b.SetBorderColor(row->buttons.border);
        t.SetGradient(ggVertical);
        t.SetGradientMirror(ggVertical);
        b.SetGradient(ggVertical);
        b.SetGradientMirror(ggVertical);
        // The row's slider colour is used both for the slider border and for the tick marks.
        FSlider->SetBorderColor(row->slider);
        FTickMark->SetColor(row->slider);
    }
    update();
}

} // namespace fx
