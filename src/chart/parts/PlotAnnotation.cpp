/*
 * Draws one chart annotation in one of several styles, such as text, lines, rectangles, ellipses,
 * images or a polygon, and lets the user select, move and resize it with the mouse. Each of its
 * four coordinates, position X and Y and size X and Y, is read either as a data view percentage or
 * as a value on the axes of a named channel, as UsesChannel decides, and ToPixels and ToValue
 * convert between those and pixels. Draw checks the needed references, sets clip, pen and brush,
 * and DrawStyle dispatches on the style; the style routines record the drawn rect, the click rect
 * and the corner handles that hit testing and dragging then use. A left click snapshots the state,
 * moves recompute the coordinates from that snapshot, and mouse up fires the click and finished
 * events.
 */
#include "chart/parts/PlotAnnotation.h"
#include "chart/parts/KindManagers.h"

#include "chart/axes/PlotAxis.h"
#include "chart/channels/PlotChannelCustom.h"
#include "chart/core/ChartMath.h"
#include "chart/objects/MasterManager.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace chart
{

using namespace fw;

namespace
{
// Returns the overlap of two rects, or a default TRect when they do not overlap; {0,0,10,10} and
// {5,5,20,20} give {5,5,10,10}.
TRect Intersect(const TRect& a, const TRect& b)
{
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
    return r.IsEmpty() ? TRect{} : r;
}

bool Meets(const TRect& a, const TRect& b)
{
    // Edges are inclusive, so rects that only touch count as meeting: {0,0,10,10} meets
    // {10,0,20,10}.
    return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}
} // namespace

TcPlotAnnotation::TcPlotAnnotation(TcPlotOwner* AOwner, const TcPlotHandlers& handlers)
    : TcPlotManagerObject(AOwner, handlers)
{
    FFont.SetName(QStringLiteral("Arial"));
    FFont.SetColor(clWhite);
    // A font change marks the annotation as changed, like any other property.
    FFont.OnChange = [this](TFont*) { DoChange(); };
}

const TPropertyTable& TcPlotAnnotation::PropertyTable() const
{
    return ClassTable();
}

const TPropertyTable& TcPlotAnnotation::ClassTable()
{
    using A = TcPlotAnnotation;
    // Built once on first use and chained to the TcPlotObject table; each entry gives the property
    // name, its type name, getter, setter, default and, for enums, the value names in order.
    static const TPropertyTable table = [] {
        TPropertyTable t(&TcPlotObject::ClassTable());
        const QStringList individual = {"ipriDataView", "ipriChannel", "ipriAuto"};
        const QStringList horizontal = {"iahCenter", "iahLeft", "iahRight"};
        t.Enum("Style", "TcPlotAnnotationStyle", &A::Style, &A::SetStyle, ipasText,
               {"ipasText", "ipasLine", "ipasRectangle", "ipasLineX", "ipasLineY", "ipasImage",
                "ipasTextRectangle", "ipasEllipse", "ipasTextBox", "ipasEllipse2", "ipasPolygon",
                "ipasRectangle2"});
        t.Enum("Reference", "TcPlotReferenceType", &A::Reference, &A::SetReference, iprtDataView,
               {"iprtDataView", "iprtChannel", "iprtXChannelYDataView", "iprtXDataViewYChannel"});
        // The four individual references are indexed 0 to 3 and use the same three value names.
        t.Enum("ReferencePositionX", "TcPlotReferenceIndividual", &A::ReferenceOf<0>, &A::SetReferenceOf<0>,
               ipriAuto, individual);
        t.Enum("ReferencePositionY", "TcPlotReferenceIndividual", &A::ReferenceOf<1>, &A::SetReferenceOf<1>,
               ipriAuto, individual);
        t.Enum("ReferenceSizeX", "TcPlotReferenceIndividual", &A::ReferenceOf<2>, &A::SetReferenceOf<2>,
               ipriAuto, individual);
        t.Enum("ReferenceSizeY", "TcPlotReferenceIndividual", &A::ReferenceOf<3>, &A::SetReferenceOf<3>,
               ipriAuto, individual);
        t.Float("X", &A::X, &A::SetX, 0);
        t.Float("Y", &A::Y, &A::SetY, 0);
        t.Float("X2", &A::X2, &A::SetX2, 0);
        t.Float("Y2", &A::Y2, &A::SetY2, 0);
        t.Float("Width", &A::Width, &A::SetWidth, 0);
        t.Float("Height", &A::Height, &A::SetHeight, 0);
        t.Ordinal("PenColor", "TColor", &A::PenColor, &A::SetPenColor, clWhite);
        t.Enum("PenStyle", "TPenStyle", &A::PenStyle, &A::SetPenStyle, psSolid, PenStyleNames());
        t.Ordinal("PenWidth", "Integer", &A::PenWidth, &A::SetPenWidth, 0).Range(0, 100);
        t.Ordinal("BrushColor", "TColor", &A::BrushColor, &A::SetBrushColor, clWhite);
        t.Enum("BrushStyle", "TBrushStyle", &A::BrushStyle, &A::SetBrushStyle, bsSolid, BrushStyleNames());
        t.String("Text", &A::Text, &A::SetText, QString());
        t.Enum("TextRotation", "TcRotationAngle", &A::TextRotation, &A::SetTextRotation, ira000,
               {"ira000", "ira090", "ira180", "ira270"});
        t.Enum("TextHorzAlignment", "TcAlignmentHorizontal", &A::TextHorzAlignment, &A::SetTextHorzAlignment,
               iahCenter, horizontal);
        t.Enum("TextVertAlignment", "TcAlignmentVertical", &A::TextVertAlignment, &A::SetTextVertAlignment,
               iavCenter, {"iavCenter", "iavTop", "iavBottom"});
        t.Enum("TextLineAlignment", "TcAlignmentHorizontal", &A::TextLineAlignment, &A::SetTextLineAlignment,
               iahCenter, horizontal);
        t.Float("TextHorzMargin", &A::TextHorzMargin, &A::SetTextHorzMargin, 1).Range(-1000, 1000);
        t.Float("TextVertMargin", &A::TextVertMargin, &A::SetTextVertMargin, 1).Range(-1000, 1000);
        t.Object("Font", "TFont", &A::Font);
        t.Ordinal("OuterMargin", "Integer", &A::OuterMargin, &A::SetOuterMargin, 0).Range(-1000, 1000);
        t.Ordinal("ImageListIndex", "Integer", &A::ImageListIndex, &A::SetImageListIndex, 0);
        t.Ordinal("ImageIndex", "Integer", &A::ImageIndex, &A::SetImageIndex, 0);
        t.String("ChannelName", &A::ChannelName, &A::SetChannelName, QString());
        t.Boolean("UserCanMove", &A::UserCanMove, &A::SetUserCanMove, false);
        t.Boolean("UserCanSize", &A::UserCanSize, &A::SetUserCanSize, false);
        t.Boolean("SelectModeOnlyInteraction", &A::SelectModeOnlyInteraction,
                  &A::SetSelectModeOnlyInteraction, true);
        t.Boolean("ClipToAxes", &A::ClipToAxes, &A::SetClipToAxes, false);
        t.Boolean("ShowFocusRect", &A::ShowFocusRect, &A::SetShowFocusRect, true);
        return t;
    }();
    return table;
}

void TcPlotAnnotation::SetCoordinate(double& Field, double Value)
{
    // The coordinates-change event fires only when SetDoubleValue reports that the value changed.
    if (!SetDoubleValue(Value, Field, &TcPlotObject::DoChange))
        return;
    FireEvent(TcPlotEventKind::AnnotationCoordinatesChange);
}

void TcPlotAnnotation::SetChannelName(const QString& v)
{
    if (v == FChannelName)
        return;
    FChannelName = v;
    // The cached channel is dropped so GetChannel looks it up again under the new name.
    FChannel = nullptr;
    DoChange();
}

void TcPlotAnnotation::SetImage(const QImage& v)
{
    FImage = v;
    DoChange();
}

void TcPlotAnnotation::ImageClear()
{
    if (FImage.isNull())
        return;
    FImage = QImage();
    DoChange();
}

bool TcPlotAnnotation::ImageLoadFromFile(const QString& FileName, QString* Error)
{
    QImage image;
    // On failure the current image is kept and Error is left to LoadImageFile.
    if (!LoadImageFile(FileName, image, Error))
        return false;
    SetImage(image);
    return true;
}

int TcPlotAnnotation::PolyPointAdd(double X, double Y)
{
    FPolyPoints.push_back({X, Y});
    // Returns the index of the point just added.
    return int(FPolyPoints.size()) - 1;
}

TcPlotChannelCustom* TcPlotAnnotation::GetChannel()
{
    // Looks the channel up by name only while nothing is cached, so a missing channel is retried
    // on each call.
    if (!FChannel && FOwner && FOwner->Master().ChannelManager())
        FChannel = static_cast<TcPlotChannelCustom*>(
            FOwner->Master().ChannelManager()->GetObjectByName(FChannelName));
    return FChannel;
}

// Coordinates.

bool TcPlotAnnotation::UsesChannel(Coordinate c) const
{
    // An individual setting of data view or channel decides on its own; only ipriAuto falls back
    // to the shared reference type.
    switch (FIndividual[c]) {
    case ipriDataView:
        return false;
    case ipriChannel:
        return true;
    case ipriAuto:
        break;
    }
    // With the mixed reference types only one axis uses the channel: under iprtXChannelYDataView,
    // PositionX and SizeX use the channel while PositionY and SizeY use the data view.
    if (FReference == iprtChannel)
        return true;
    const bool isX = c == PositionX || c == SizeX;
    return isX ? FReference == iprtXChannelYDataView : FReference == iprtXDataViewYChannel;
}

int TcPlotAnnotation::ToPixels(Coordinate c, double Value)
{
    const bool isX = c == PositionX || c == SizeX;
    if (UsesChannel(c)) {
        TcPlotChannelCustom* ch = GetChannel();
        // A missing channel, a channel without axes or a missing data view all map to pixel 0.
        if (!ch || !ch->HasAxes())
            return 0;
        return (isX ? ch->GetXAxis() : ch->GetYAxis())->PositionToPixels(Value);
    }
    if (!FDataView)
        return 0;
    // With swapped axes the X coordinates run vertically.
    return isX != XYAxesReversed() ? FDataView->PositionPercentToPixelsX(Value)
                                   : FDataView->PositionPercentToPixelsY(Value);
}

double TcPlotAnnotation::ToValue(Coordinate c, int Pixels)
{
    const bool isX = c == PositionX || c == SizeX;
    if (UsesChannel(c)) {
        TcPlotChannelCustom* ch = GetChannel();
        if (!ch || !ch->HasAxes())
            return 0;
        // Mirrors ToPixels: the channel's axis or the data view converts pixels back to a value,
        // and a missing source gives 0.
        return (isX ? ch->GetXAxis() : ch->GetYAxis())->PixelsToPosition(Pixels);
    }
    if (!FDataView)
        return 0;
    return isX != XYAxesReversed() ? FDataView->PixelsXToPositionPercent(Pixels)
                                   : FDataView->PixelsYToPositionPercent(Pixels);
}

int TcPlotAnnotation::SizeToPixels(Coordinate c, double Size)
{
    // A size is turned into pixels as the distance between two positions: from the axis minimum
    // for channel coordinates, from 0 for data view ones. With an axis minimum of 10 and a size of
    // 5 it is the pixel distance between 10 and 15, always positive.
    double start = 0;
    if (UsesChannel(c)) {
        TcPlotChannelCustom* ch = GetChannel();
        if (!ch || !ch->HasAxes())
            return 0;
        start = (c == SizeX ? ch->GetXAxis() : ch->GetYAxis())->Min();
    }
    return std::abs(ToPixels(c, start + Size) - ToPixels(c, start));
}

int TcPlotAnnotation::PositionXToPixels(double Value)
{
    return ToPixels(PositionX, Value);
}
int TcPlotAnnotation::PositionYToPixels(double Value)
{
    return ToPixels(PositionY, Value);
}
double TcPlotAnnotation::PixelsXToPosition(int Value)
{
    return ToValue(PositionX, Value);
}
double TcPlotAnnotation::PixelsYToPosition(int Value)
{
    return ToValue(PositionY, Value);
}

bool TcPlotAnnotation::Sizable() const
{
    // Only these box-shaped styles can be resized, and then only when UserCanSize is set.
    switch (FStyle) {
    case ipasRectangle:
    case ipasTextRectangle:
    case ipasEllipse:
    case ipasEllipse2:
    case ipasRectangle2:
        return FUserCanSize;
    default:
        return false;
    }
}

// Drawing.

void TcPlotAnnotation::SetHandles(const TRect& r, const TRect& D)
{
    // The handles are ordered top-left, top-right, bottom-left, bottom-right; GetMouseCursor and
    // DoMouseLeft rely on these indexes.
    const TPoint corners[4] = {{r.Left, r.Top}, {r.Right, r.Top}, {r.Left, r.Bottom}, {r.Right, r.Bottom}};
    for (int i = 0; i < 4; ++i)
        FHandle[i] = Intersect({corners[i].X - 3, corners[i].Y - 3, corners[i].X + 3, corners[i].Y + 3}, D);
}

TRect TcPlotAnnotation::PlaceText(TCanvas& Canvas, TPoint P1, int w, int h)
{
    // Starts from the text rect centred on P1, then shifts it by half its size plus the margin, in
    // widths or heights of "A". Example: w = 40, P1.X = 100, "A" 8 pixels wide and margin 1 give
    // dx = 28, so left alignment moves the left edge from 80 to 108, 8 pixels right of P1.
    TRect r{P1.X - w / 2, P1.Y - h / 2, P1.X - w / 2 + w, P1.Y - h / 2 + h};
    const int dx = int(std::lround(Canvas.TextWidth(QStringLiteral("A")) * FTextHorzMargin)) + w / 2;
    const int dy = int(std::lround(Canvas.TextHeight(QStringLiteral("A")) * FTextVertMargin)) + h / 2;
    const int sx = FTextHorzAlignment == iahLeft ? dx : FTextHorzAlignment == iahRight ? -dx : 0;
    const int sy = FTextVertAlignment == iavTop ? dy : FTextVertAlignment == iavBottom ? -dy : 0;
    return {r.Left + sx, r.Top + sy, r.Right + sx, r.Bottom + sy};
}

void TcPlotAnnotation::DrawText(TCanvas& Canvas, const TRect& r, TColor BackGroundColor)
{
    const TBrushStyle keep = Canvas.Brush.Style;
    // A clear brush keeps the text from painting a background; the caller's brush style is
    // restored afterwards.
    Canvas.Brush.Style = bsClear;
    TRect drawn;
    DrawRotatedText(Canvas, FText, r, FTextRotation, FTextLineAlignment, true, BackGroundColor, drawn);
    Canvas.Brush.Style = keep;
}

void TcPlotAnnotation::Draw(TCanvas& Canvas, TColor BackGroundColor)
{
    // Cleared first, so an annotation that is hidden or not drawn is not hit-tested or dragged.
    FShowing = false;
    if (!Visible())
        return;
    bool viewNeeded = false, channelNeeded = false;
    // Finds which sources the four coordinates need, so a missing data view or channel only stops
    // drawing when a coordinate depends on it.
    for (Coordinate c : {PositionX, PositionY, SizeX, SizeY})
        (UsesChannel(c) ? channelNeeded : viewNeeded) = true;
    if (viewNeeded && !FDataView)
        return;
    TcPlotChannelCustom* ch = channelNeeded ? GetChannel() : nullptr;
    if (channelNeeded && (!ch || !ch->HasAxes()))
        return;
    const TRect D =
        FDataView ? FDataView->DrawRect() : TRect{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};
    // Without a channel there are no axes to clip to.
    if (ch && (FClipToAxes || (FReference == iprtChannel && FOwner && FOwner->ClipAnnotationsToAxesOf()))) {
        TcPlotAxis* x = ch->GetXAxis();
        TcPlotAxis* y = ch->GetYAxis();
        TRect r = RectFromCornersXY(XYAxesReversed(), x->MinPixels(), y->MinPixels(), x->MaxPixels(),
                                    y->MaxPixels());
        // One pixel is added on the right and bottom so the axes' last pixel column and row stay
        // inside the clip.
        Canvas.IntersectClipRect({r.Left, r.Top, r.Right + 1, r.Bottom + 1});
    }
    Canvas.Pen.Color = FPenColor;
    Canvas.Pen.Width = FPenWidth;
    Canvas.Pen.Style = FPenStyle;
    Canvas.Brush.Color = FBrushColor;
    Canvas.Brush.Style = FBrushStyle;
    // A line never counts as showing, so it is never hit-tested and cannot be selected or dragged.
    FShowing = DrawStyle(Canvas, BackGroundColor, D) && FStyle != ipasLine;
}

bool TcPlotAnnotation::DrawStyle(TCanvas& Canvas, TColor BackGroundColor, const TRect& D)
{
    const bool rev = XYAxesReversed();
    const int cx = ToPixels(PositionX, FX), cy = ToPixels(PositionY, FY);
    // Centre and half sizes are worked out along the X and Y axes and swapped into screen order
    // when the axes are reversed; a width of 20 pixels gives a box from cx - 10 to cx + 10.
    const int hw = SizeToPixels(SizeX, FWidth) / 2, hh = SizeToPixels(SizeY, FHeight) / 2;
    const TStyleFrame f{Canvas,
                        BackGroundColor,
                        D,
                        rev,
                        PointXY(rev, cx, cy),
                        PointXY(rev, ToPixels(PositionX, FX2), ToPixels(PositionY, FY2)),
                        RectFromCornersXY(rev, cx - hw, cy - hh, cx + hw, cy + hh)};
    switch (FStyle) {
    case ipasText:
        return DrawTextStyle(f);
    case ipasLine:
        return DrawLineStyle(f);
    case ipasLineX:
    case ipasLineY:
        return DrawAxisLineStyle(f);
    case ipasRectangle:
    case ipasEllipse2:
    case ipasRectangle2:
    case ipasEllipse:
        return DrawShapeStyle(f);
    case ipasTextRectangle:
        return DrawTextRectangleStyle(f);
    case ipasTextBox:
        return DrawTextBoxStyle(f);
    case ipasImage:
        return DrawImageStyle(f);
    case ipasPolygon:
        return DrawPolygonStyle(f);
    }
    return false;
}

void TcPlotAnnotation::ShowHandles(const TStyleFrame& f, const TRect& r)
{
    FDrawRect = r;
    // The click rect is the drawn rect cut to the data view, so the part outside it does not react
    // to the mouse.
    FClickRect = Intersect(r, f.D);
    SetHandles(r, f.D);
    if (UserSelected() && FShowFocusRect) {
        f.Canvas.Brush.Style = bsSolid;
        // Handles are filled with the pen colour for a solid pen and with white otherwise, and
        // only while the annotation is selected.
        f.Canvas.Brush.Color = FPenStyle == psSolid ? FPenColor : clWhite;
        for (const TRect& h : FHandle)
            if (!h.IsEmpty())
                f.Canvas.FillRect(h);
    }
}

bool TcPlotAnnotation::DrawTextStyle(const TStyleFrame& f)
{
    TCanvas& Canvas = f.Canvas;
    Canvas.Font.Assign(FFont);
    int w = GetMaxLineWidth(Canvas, FText), h = GetTextHeight(Canvas, FText);
    // A quarter-turned text swaps its width and height before it is placed.
    if (FTextRotation == ira090 || FTextRotation == ira270)
        std::swap(w, h);
    const TRect r = PlaceText(Canvas, f.P1, w, h);
    if (!Meets(r, f.D))
        return false;
    DrawText(Canvas, r, f.Back);
    FDrawRect = FClickRect = r;
    return true;
}

bool TcPlotAnnotation::DrawLineStyle(const TStyleFrame& f)
{
    const TPoint P1 = f.P1, P2 = f.P2;
    // A line is drawn only when its segment crosses the data view; it records no click rect.
    if (!LineIntersectsRect({P1.X, P1.Y}, {P2.X, P2.Y}, {f.D.Left, f.D.Top, f.D.Right, f.D.Bottom}))
        return false;
    f.Canvas.MoveTo(P1.X, P1.Y);
    f.Canvas.LineTo(P2.X, P2.Y);
    return true;
}

bool TcPlotAnnotation::DrawAxisLineStyle(const TStyleFrame& f)
{
    // Along the other axis over the whole data view; vertical for LineX unless swapped.
    const TRect& D = f.D;
    // LineX is vertical and LineY horizontal, unless the axes are swapped; a position outside the
    // data view draws nothing.
    const bool vertical = (FStyle == ipasLineX) != f.Rev;
    const int p = vertical ? f.P1.X : f.P1.Y;
    if (vertical ? (p < D.Left || p > D.Right) : (p < D.Top || p > D.Bottom))
        return false;
    if (vertical) {
        f.Canvas.MoveTo(p, D.Top);
        f.Canvas.LineTo(p, D.Bottom);
        // The click band reaches 5 pixels to each side of the line across the whole data view.
        FDrawRect = FClickRect = {p - 5, D.Top, p + 5, D.Bottom};
    } else {
        f.Canvas.MoveTo(D.Left, p);
        f.Canvas.LineTo(D.Right, p);
        FDrawRect = FClickRect = {D.Left, p - 5, D.Right, p + 5};
    }
    return true;
}

bool TcPlotAnnotation::DrawShapeStyle(const TStyleFrame& f)
{
    // Rectangle and Ellipse2 use the width and height box around X and Y, while Rectangle2 and
    // Ellipse span the corners (X, Y) and (X2, Y2).
    const bool boxed = FStyle == ipasRectangle || FStyle == ipasEllipse2;
    const TRect r = boxed ? f.B : RectFromCorners(f.P1.X, f.P1.Y, f.P2.X, f.P2.Y);
    if (!Meets(r, f.D))
        return false;
    if (FStyle == ipasRectangle || FStyle == ipasRectangle2)
        f.Canvas.Rectangle(r);
    else
        f.Canvas.Ellipse(r.Left, r.Top, r.Right, r.Bottom);
    ShowHandles(f, r);
    return true;
}

bool TcPlotAnnotation::DrawTextRectangleStyle(const TStyleFrame& f)
{
    TCanvas& Canvas = f.Canvas;
    const TRect& B = f.B;
    if (!Meets(B, f.D))
        return false;
    Canvas.Rectangle(B);
    Canvas.Font.Assign(FFont);
    const int w = GetMaxLineWidth(Canvas, FText), h = GetTextHeight(Canvas, FText);
    // Margins here are counted in widths of "0" and heights of "A"; with B.Left = 100, mx = 8 and
    // w = 40, left alignment gives a text rect from 108 to 148. Centre alignment keeps the whole
    // box.
    const int mx = int(std::lround(Canvas.TextWidth(QStringLiteral("0")) * FTextHorzMargin));
    const int my = int(std::lround(Canvas.TextHeight(QStringLiteral("A")) * FTextVertMargin));
    TRect t = B;
    if (FTextHorzAlignment == iahLeft)
        t = {B.Left + mx, t.Top, B.Left + mx + w, t.Bottom};
    else if (FTextHorzAlignment == iahRight)
        t = {B.Right - mx - w, t.Top, B.Right - mx, t.Bottom};
    if (FTextVertAlignment == iavTop)
        t = {t.Left, B.Top + my, t.Right, B.Top + my + h};
    else if (FTextVertAlignment == iavBottom)
        t = {t.Left, B.Bottom - my - h, t.Right, B.Bottom - my};
    DrawText(Canvas, t, f.Back);
    ShowHandles(f, B);
    return true;
}

bool TcPlotAnnotation::DrawTextBoxStyle(const TStyleFrame& f)
{
    TCanvas& Canvas = f.Canvas;
    Canvas.Font.Assign(FFont);
    // The box is the text plus OuterMargin on each side and is placed like plain text; the text is
    // drawn inset by the margin.
    const int w = GetMaxLineWidth(Canvas, FText) + 2 * FOuterMargin;
    const int h = GetTextHeight(Canvas, FText) + 2 * FOuterMargin;
    const TRect box = PlaceText(Canvas, f.P1, w, h);
    if (!Meets(box, f.D))
        return false;
    Canvas.Rectangle(box);
    DrawText(Canvas,
             {box.Left + FOuterMargin, box.Top + FOuterMargin, box.Right - FOuterMargin,
              box.Bottom - FOuterMargin},
             f.Back);
    FDrawRect = FClickRect = box;
    return true;
}

bool TcPlotAnnotation::DrawImageStyle(const TStyleFrame& f)
{
    const TPoint P1 = f.P1;
    QImage image;
    if (!FImage.isNull()) {
        image = FImage.convertToFormat(QImage::Format_ARGB32);
        // The colour of the bottom-left pixel becomes fully transparent wherever it appears in the
        // image; this is redone on every draw from the stored image.
        const QRgb transparent = image.pixel(0, image.height() - 1);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == transparent)
                    image.setPixel(x, y, qRgba(0, 0, 0, 0));
    } else {
        // Without an own image, an image from one of the owner's lists is used, the list index
        // being clamped to 0 to 2; an image index outside the list draws nothing.
        TCustomImageList* list = FOwner ? FOwner->ImageList(std::clamp(FImageListIndex, 0, 2)) : nullptr;
        if (!list || FImageIndex < 0 || FImageIndex >= list->Count())
            return false;
        const TRect r{P1.X - list->Width() / 2, P1.Y - list->Height() / 2,
                      P1.X - list->Width() / 2 + list->Width(), P1.Y - list->Height() / 2 + list->Height()};
        if (!Meets(r, f.D))
            return false;
        list->Draw(f.Canvas, r.Left, r.Top, FImageIndex, Enabled());
        FDrawRect = FClickRect = r;
        return true;
    }
    const TRect r{P1.X - image.width() / 2, P1.Y - image.height() / 2,
                  P1.X - image.width() / 2 + image.width(), P1.Y - image.height() / 2 + image.height()};
    if (!Meets(r, f.D))
        return false;
    f.Canvas.Draw(r.Left, r.Top, image);
    FDrawRect = FClickRect = r;
    return true;
}

bool TcPlotAnnotation::DrawPolygonStyle(const TStyleFrame& f)
{
    // At least two points are needed.
    if (FPolyPoints.size() < 2)
        return false;
    std::vector<TPoint> points;
    // The box starts inverted so the first point sets it; the + 1 makes its right and bottom edges
    // include the points. Points (10,20) and (30,5) give {10,5,31,21}.
    TRect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const TcPlotAnnotationPoint& v : FPolyPoints) {
        const TPoint p = PointXY(f.Rev, ToPixels(PositionX, v.X), ToPixels(PositionY, v.Y));
        points.push_back(p);
        box = {std::min(box.Left, p.X), std::min(box.Top, p.Y), std::max(box.Right, p.X + 1),
               std::max(box.Bottom, p.Y + 1)};
    }
    if (!Meets(box, f.D))
        return false;
    f.Canvas.Polygon(points);
    ShowHandles(f, box);
    return true;
}

// Mouse.

bool TcPlotAnnotation::iHitTest(const TcPlotMouseData& M)
{
    // With SelectModeOnlyInteraction set, the annotation only reacts while the owner is in select
    // mode.
    if (FSelectModeOnlyInteraction && !(FOwner && FOwner->SelectModeActive()))
        return false;
    if (!FShowing)
        return false;
    const TPoint p{M.X, M.Y};
    if (FClickRect.Contains(p))
        return true;
    // A handle may stick out of the click rect, so the handles are tested as well.
    return std::any_of(std::begin(FHandle), std::end(FHandle), [&](const TRect& h) { return h.Contains(p); });
}

int TcPlotAnnotation::GetMouseCursor(TPoint P)
{
    int cursor = -21;
    // Diagonally opposite handles share a cursor value; the value is then passed through
    // CustomizeMouseCursor.
    if (UserSelected() && Sizable()) {
        if (FHandle[0].Contains(P) || FHandle[3].Contains(P))
            cursor = -8;
        else if (FHandle[1].Contains(P) || FHandle[2].Contains(P))
            cursor = -6;
    }
    return CustomizeMouseCursor(cursor);
}

void TcPlotAnnotation::DoMouseLeft(const TcPlotMouseData& M)
{
    if (!FShowing)
        return;
    FSelectStyle = ipassNone;
    const TPoint p{M.X, M.Y};
    // When handles overlap, the order of these tests decides: top-left, then bottom-right,
    // top-right and bottom-left.
    if (Sizable()) {
        if (FHandle[0].Contains(p))
            FSelectStyle = ipassSizeTopLeft;
        else if (FHandle[3].Contains(p))
            FSelectStyle = ipassSizeBottomRight;
        else if (FHandle[1].Contains(p))
            FSelectStyle = ipassSizeTopRight;
        else if (FHandle[2].Contains(p))
            FSelectStyle = ipassSizeBottomLeft;
    }
    if (FSelectStyle == ipassNone && FUserCanMove)
        FSelectStyle = ipassMove;
    // Everything a drag needs is saved here, so each move is worked out from the state at mouse
    // down rather than added up step by step.
    FMouseDownRect = FDrawRect;
    FMouseDownXValue = FX;
    FMouseDownYValue = FY;
    FMouseDownX2Value = FX2;
    FMouseDownY2Value = FY2;
    FMouseDownX = M.X;
    FMouseDownY = M.Y;
    FMouseDownPositionPixelsX = ToPixels(PositionX, FX);
    FMouseDownPositionPixelsY = ToPixels(PositionY, FY);
    FRectChange = false;
}

void TcPlotAnnotation::DoMouseMove(const TcPlotMouseData& M)
{
    if (!UserSelected() || !FMouseDown || FSelectStyle == ipassNone)
        return;
    const int dx = M.X - FMouseDownX, dy = M.Y - FMouseDownY;
    if (FSelectStyle == ipassMove) {
        // The mouse movement along the X and the Y axis.
        const TPoint d = PointXY(XYAxesReversed(), dx, dy);
        const double x = ToValue(PositionX, FMouseDownPositionPixelsX + d.X);
        const double y = ToValue(PositionY, FMouseDownPositionPixelsY + d.Y);
        FX = x;
        FY = y;
        // Two-corner styles keep the second corner's offset in value units: with X = 10 and X2 =
        // 30 at mouse down and a new X of 15, X2 becomes 35.
        if (FStyle == ipasEllipse || FStyle == ipasRectangle2) {
            FX2 = FMouseDownX2Value - FMouseDownXValue + x;
            FY2 = FMouseDownY2Value - FMouseDownYValue + y;
        }
        FRectChange = true;
        DoChange();
        FireEvent(TcPlotEventKind::AnnotationMoveUser);
        FireEvent(TcPlotEventKind::AnnotationCoordinatesChange);
        return;
    }
    // The dragged handle moves its two edges of the rect saved at mouse down by the mouse delta.
    TRect r = FMouseDownRect;
    if (FSelectStyle == ipassSizeTopLeft || FSelectStyle == ipassSizeBottomLeft)
        r.Left += dx;
    else
        r.Right += dx;
    if (FSelectStyle == ipassSizeTopLeft || FSelectStyle == ipassSizeTopRight)
        r.Top += dy;
    else
        r.Bottom += dy;
    // The rectangle's edges along the X and the Y axis.
    const bool rev = XYAxesReversed();
    const int x1 = rev ? r.Top : r.Left, x2 = rev ? r.Bottom : r.Right;
    const int y1 = rev ? r.Left : r.Top, y2 = rev ? r.Right : r.Bottom;
    // Two-corner styles store the new corners; the others store the centre and a width and height
    // measured through the size coordinates.
    if (FStyle == ipasEllipse || FStyle == ipasRectangle2) {
        FX = ToValue(PositionX, x1);
        FY = ToValue(PositionY, y1);
        FX2 = ToValue(PositionX, x2);
        FY2 = ToValue(PositionY, y2);
    } else {
        FX = (ToValue(PositionX, x1) + ToValue(PositionX, x2)) / 2;
        FY = (ToValue(PositionY, y1) + ToValue(PositionY, y2)) / 2;
        FWidth = std::fabs(ToValue(SizeX, x2) - ToValue(SizeX, x1));
        FHeight = std::fabs(ToValue(SizeY, y2) - ToValue(SizeY, y1));
    }
    FRectChange = true;
    DoChange();
    FireEvent(TcPlotEventKind::AnnotationCoordinatesChange);
    FireEvent(TcPlotEventKind::AnnotationResizeUser);
}

void TcPlotAnnotation::DoMouseUp(const TcPlotMouseData& M)
{
    if (!FMouseDown)
        return;
    // Click or double click fires only if the mouse is still over the annotation at release.
    if (iHitTest(M))
        FireEvent(M.DblClickActive ? TcPlotEventKind::DblClick : TcPlotEventKind::Click);
    // The finished event fires once per drag, and only when the drag changed the coordinates.
    if (FRectChange)
        FireEvent(TcPlotEventKind::AnnotationCoordinatesChangeFinished);
    FRectChange = false;
    FSelectStyle = ipassNone;
}

// Notifications.

void TcPlotAnnotation::NotificationRemove(TcPlotObject* AObject)
{
    // The cached pointers are dropped; the channel is looked up again by name in GetChannel.
    if (AObject == FChannel)
        FChannel = nullptr;
    if (AObject == FDataView)
        FDataView = nullptr;
}

void TcPlotAnnotation::NotificationRename(TcPlotObject* AObject)
{
    // The name follows the channel, so later lookups by name still find it.
    if (AObject == FChannel)
        FChannelName = AObject->Name();
}

void TcPlotAnnotation::NotificationSetFocus(TcPlotObject* AObject)
{
    // Another object becoming selected deselects this annotation.
    if (AObject != this && AObject->UserSelected())
        SetUserSelected(false);
}

} // namespace chart
